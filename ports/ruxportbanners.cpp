#include "ruxportbanners.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOption>

#include "ports.h"
#include "qruvresourcemanager.h"
#include "qruvthemesettings.h"
#include "qruvwidgetutil.h"

namespace {

// Only the measured width of this text is used, as the minimum width of a banner; the text itself
// is not shown.
const QString kReasonableWidthText = QStringLiteral("ReasonableSizedXFormername");
constexpr int kEliderSlack = 12; // pixels the label keeps free beside the elided text
constexpr int kTextIndent = 6;
constexpr int kPortSideMargin = 20;
constexpr int kIconSize = 10;

// A theme pixmap cut into its left end, stretching middle and right end.
struct BannerSlices
{
    QPixmap left;
    QPixmap middle;
    QPixmap right;
};

// The slices of the theme's pixmap `themeKey`, cut once per theme and key: every row of the
// port list shares them.
const BannerSlices& slicesOf(const QString& themeKey)
{
    static QHash<QString, BannerSlices> cache;
    const QRUVThemeSettings* theme = QRUVThemeSettings::instance();
    const QString key = theme->themeName() + QLatin1Char('/') + themeKey;
    auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    const QPixmap pixmap = theme->loadPixmap(themeKey);
    QRectF middle(pixmap.rect());
    QRectF left;
    QRectF right;
    RuxBannerBase::splitBannerRect(middle, left, right);
    return *cache.insert(key,
        { pixmap.copy(left.toRect()), pixmap.copy(middle.toRect()), pixmap.copy(right.toRect()) });
}

// `pixmap` scaled smoothly to fill `size` (in device-independent pixels) on `widget`. Rows of
// one size share one scaled copy of each slice.
QPixmap scaledTo(const QPixmap& pixmap, const QSize& size, const QWidget& widget)
{
    return QRUVResourceManager::getScaledPixmap(pixmap, size, widget.devicePixelRatioF());
}

// The themed background of a banner: the square ends at its left and right edges and the
// middle stretched between them, each slice scaled to its place. It paints the slices
// itself instead of holding a label per slice, and keeps the banner's text label over its
// whole area. The label has a fixed size, set here at each resize: a new text in it then
// leaves the port list's layout alone (it is elided to this width anyway).
class RuxBannerBackground : public QWidget
{
public:
    RuxBannerBackground(const BannerSlices& slices, int height, QLabel& textLabel, QWidget& parent)
        : QWidget(&parent)
        , m_slices(slices)
        , m_textLabel(textLabel)
    {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_textLabel.setParent(this);
        const QSize ends(height, height);
        m_left = scaledTo(m_slices.left, ends, *this);
        m_right = scaledTo(m_slices.right, ends, *this);
    }

    QSize sizeHint() const override
    {
        return QSize(2 * height() + m_slices.middle.width(), height());
    }
    QSize minimumSizeHint() const override { return QSize(2 * height(), height()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_textLabel.setFixedSize(size());
        m_textLabel.move(0, 0);
        m_middle = scaledTo(m_slices.middle, middleRect().size(), *this);
    }

    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            update();
    }

    void paintEvent(QPaintEvent* event) override
    {
        Q_UNUSED(event);
        QPainter painter(this);
        const int h = height();
        drawSlice(painter, QRect(0, 0, h, h), m_left);
        drawSlice(painter, middleRect(), m_middle);
        drawSlice(painter, QRect(width() - h, 0, h, h), m_right);
    }

private:
    // Where the middle slice goes: between the two square ends.
    QRect middleRect() const
    {
        return QRect(height(), 0, qMax(0, width() - 2 * height()), height());
    }

    // Draws a slice as a label scaling its pixmap would, greyed while disabled.
    void drawSlice(QPainter& painter, const QRect& place, const QPixmap& slice) const
    {
        if (slice.isNull() || place.isEmpty())
            return;
        QPixmap shown = slice;
        if (!isEnabled()) {
            QStyleOption option;
            option.initFrom(this);
            shown = style()->generatedIconPixmap(QIcon::Disabled, slice, &option);
        }
        style()->drawItemPixmap(&painter, place, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }

    const BannerSlices& m_slices;
    QLabel& m_textLabel;
    QPixmap m_left;
    QPixmap m_middle;
    QPixmap m_right;
};

// A banner's parts, laid out: the background over the whole banner but for a margin at each
// side, and the port's icon, when there is one, over the whole banner above it. What a
// stacked layout of the background (in a widget holding the margins) and the icon gave, with
// one widget and two layouts less per row.
class RuxBannerLayout : public QLayout
{
public:
    explicit RuxBannerLayout(int sideMargin)
        : m_sideMargin(sideMargin)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(0);
    }

    ~RuxBannerLayout() override
    {
        qDeleteAll(m_items);
    }

    // The first item added is the background, the second the icon.
    void addItem(QLayoutItem* item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }

    QSize sizeHint() const override
    {
        return combined([](const QLayoutItem& item) { return item.widget()->sizeHint(); });
    }
    QSize minimumSize() const override
    {
        return combined([](const QLayoutItem& item) { return item.minimumSize(); });
    }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        for (qsizetype i = 0; i < m_items.size(); ++i)
            m_items.at(i)->setGeometry(i == 0 ? insetBackground(rect) : rect);
    }

private:
    QRect insetBackground(const QRect& rect) const
    {
        return rect.adjusted(m_sideMargin, 0, -m_sideMargin, 0);
    }

    // The background's size with the margins, or the icon's where larger.
    template <class SizeOf> QSize combined(SizeOf sizeOf) const
    {
        QSize size(0, 0);
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            QSize itemSize = sizeOf(*m_items.at(i));
            if (i == 0)
                itemSize += QSize(2 * m_sideMargin, 0);
            size = size.expandedTo(itemSize);
        }
        return size;
    }

    const int m_sideMargin;
    QList<QLayoutItem*> m_items;
};

} // namespace

RuxBannerBase::RuxBannerBase(QWidget* parent)
    : QWidget(parent)
{
    setMinimumWidth(getTextWidthForWidget(kReasonableWidthText, this));
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
}

void RuxBannerBase::setText(const QString& text)
{
    m_fullText = text;
    elideText();
}

QString RuxBannerBase::shownText() const
{
    return m_textLabel ? m_textLabel->text() : QString();
}

void RuxBannerBase::elideText()
{
    if (!m_textLabel)
        return;
    // Until the banner has its size (a row laid out the first time) there is no width to
    // elide to; the first resize does it.
    if (!m_sized) {
        m_textLabel->setText(m_fullText);
        return;
    }
    const qreal available = width() - 2 * m_sideMargin - kEliderSlack;
    const Qt::TextElideMode mode = QRUVThemeSettings::instance()->getTextTruncationMethod();
    // Eliding shapes the text: not again for what the label shows already.
    const Elided wanted{ m_fullText, available, mode, font() };
    if (m_elided && *m_elided == wanted)
        return;
    m_textLabel->setText(QFontMetricsF(wanted.font).elidedText(m_fullText, mode, available));
    m_elided = wanted;
}

void RuxBannerBase::splitBannerRect(QRectF& rect, QRectF& left, QRectF& right)
{
    // `rect` is both source and result, so its values are copied before it is overwritten. A rect
    // of 100 x 20 at x 0 gives a left square from 0 to 20, a right one from 80 to 100 and a middle
    // from 18 to 82. The middle has a positive width only if the width exceeds twice the height
    // less 4.
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    left = QRectF(x, y, h, h);
    right = QRectF(x + w - h, y, h, h);
    rect = QRectF(x + h - 2, y, w - 2 * h + 4, h);
}

QLayout* RuxBannerBase::getBanner(const QString& themeKey)
{
    const QRUVThemeSettings* theme = QRUVThemeSettings::instance();
    const BannerSlices& slices = slicesOf(themeKey);
    const int height = int(slices.left.height() * theme->defaultZoomScale());
    setFixedHeight(height);

    // Every widget has its parent before a layout shows it: shown without one, it would become
    // a window of its own for a moment.
    m_textLabel = new QLabel(this);
    m_textLabel->setIndent(kTextIndent);
    m_textLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);

    // The background holds the text label over it, outside any layout.
    auto* banner = new RuxBannerLayout(m_sideMargin);
    banner->addWidget(new RuxBannerBackground(slices, height, *m_textLabel, *this));
    return banner;
}

void RuxBannerBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sized = true;
    elideText();
}

RuxPortConfigurationHeader::RuxPortConfigurationHeader(QWidget* parent)
    : RuxBannerBase(parent)
{
    setLayout(getBanner(QStringLiteral("banner_xformer_t")));
    // The header's background is dark: its text is drawn light.
    textLabel()->setForegroundRole(QPalette::BrightText);
}

RuxPortConfigurationPort::RuxPortConfigurationPort(
    QWidget* parent, RuxPortMgrWidget& panel, bool isInput, const ui::xform::def::BasePort& port)
    : RuxBannerBase(parent)
    , m_forInput(isInput)
    , m_port(port)
    , m_portManager(panel)
{
    m_sideMargin = kPortSideMargin;
    QLayout* banner = getBanner(QStringLiteral("banner_xformfeat_t"));

    // Parented before the layout shows it (see getBanner); the icon lies over the background.
    auto* icon = new QLabel(this);
    icon->setPixmap(QRUVResourceManager::getPixmapFromSVG(isInput
            ? QStringLiteral(":/themes/Default/port_input.svg")
            : QStringLiteral(":/themes/Default/port_output.svg"),
        QSize(kIconSize, kIconSize), QIcon::Normal, QIcon::Off));
    icon->setContentsMargins(m_sideMargin - 8, 0, m_sideMargin - 8, 0);
    icon->setAlignment(
        isInput ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    banner->addWidget(icon);
    setText(port.getDisplayText());
    setLayout(banner);
}
