/*
 * Builds the rows of the port list as stacked widgets: a background cut from one theme pixmap, a
 * text label over it and, for a port row, an icon on top. A derived constructor calls getBanner(),
 * which creates the label and fixes the height, and then installs the returned layout itself. The
 * whole text is stored apart from the label, and the shown text is cut from it again at each
 * resize. Before getBanner() has run there is no label, so text is stored but not shown.
 */
#include "ruxportbanners.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QRectF>
#include <QResizeEvent>
#include <QStackedLayout>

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

// The label has no parent until a layout takes it. Scaled contents let the slice fill whatever
// size the layout gives it.
QLabel* newSliceLabel(const QPixmap& pixmap, const QRectF& part)
{
    auto* label = new QLabel;
    label->setPixmap(pixmap.copy(part.toRect()));
    label->setScaledContents(true);
    return label;
}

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
    if (m_textLabel)
        m_textLabel->setText(text);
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
    // A port row 300 pixels wide with a side margin of 20 leaves 300 - 40 - 12 = 248 pixels for
    // the text.
    const qreal available = width() - 2 * m_sideMargin - kEliderSlack;
    const Qt::TextElideMode mode = QRUVThemeSettings::instance()->getTextTruncationMethod();
    m_textLabel->setText(QFontMetricsF(font()).elidedText(m_fullText, mode, available));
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

QStackedLayout* RuxBannerBase::getBanner(const QString& themeKey)
{
    auto* banner = new QStackedLayout;
    banner->setStackingMode(QStackedLayout::StackAll);

    const QRUVThemeSettings* theme = QRUVThemeSettings::instance();
    const QPixmap pixmap = theme->loadPixmap(themeKey);
    QRectF middle(pixmap.rect());
    QRectF left;
    QRectF right;
    splitBannerRect(middle, left, right);
    QLabel* leftLabel = newSliceLabel(pixmap, left);
    QLabel* middleLabel = newSliceLabel(pixmap, middle);
    QLabel* rightLabel = newSliceLabel(pixmap, right);

    // The zoomed height is cut to whole pixels: 25 at a zoom of 1.5 gives 37. The end labels
    // become squares of that height, like the squares they were cut from, so only the middle is
    // stretched out of proportion.
    const int height = int(pixmap.height() * theme->defaultZoomScale());
    setFixedHeight(height);
    middleLabel->setFixedHeight(height);
    leftLabel->setFixedSize(height, height);
    rightLabel->setFixedSize(height, height);
    middleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* background = new QWidget;
    auto* slices = new QHBoxLayout(background);
    slices->setSpacing(0);
    slices->setContentsMargins(0, 0, 0, 0);
    slices->addWidget(leftLabel);
    slices->addWidget(middleLabel);
    slices->addWidget(rightLabel);

    m_textLabel = new QLabel;
    m_textLabel->setIndent(kTextIndent);
    m_textLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);

    banner->addWidget(background);
    banner->addWidget(m_textLabel);
    // In StackAll mode the current widget is the one raised: the text lies over the background.
    banner->setCurrentWidget(m_textLabel);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->setSpacing(0);
    return banner;
}

void RuxBannerBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideText();
}

RuxPortConfigurationHeader::RuxPortConfigurationHeader(QWidget* parent)
    : RuxBannerBase(parent)
{
    setLayout(getBanner(QStringLiteral("banner_xformer_t")));
    // The header's background is dark: its text is drawn light.
    textLabel()->setForegroundRole(QPalette::BrightText);
}

RuxPortConfigurationPort::RuxPortConfigurationPort(QWidget* parent, RuxPortMgrWidget& panel,
                                                   bool isInput,
                                                   const ui::xform::def::BasePort& port)
    : RuxBannerBase(parent)
    , m_forInput(isInput)
    , m_port(port)
    , m_portManager(panel)
{
    // Must be set before setText() below, whose eliding subtracts this margin on both sides.
    m_sideMargin = kPortSideMargin;
    auto* outer = new QStackedLayout;
    outer->setStackingMode(QStackedLayout::StackAll);
    outer->setContentsMargins(0, 0, 0, 0);
    QStackedLayout* background = getBanner(QStringLiteral("banner_xformfeat_t"));

    auto* icon = new QLabel;
    icon->setPixmap(QRUVResourceManager::getPixmapFromSVG(
        isInput ? QStringLiteral(":/themes/Default/port_input.svg")
                : QStringLiteral(":/themes/Default/port_output.svg"),
        QSize(kIconSize, kIconSize), QIcon::Normal, QIcon::Off));

    // The banner's layout gets a widget of its own, so that it can be one page of the outer stack.
    auto* body = new QWidget;
    body->setLayout(background);
    body->setContentsMargins(m_sideMargin, 0, m_sideMargin, 0);
    // With the margin of 20 the icon starts 12 pixels from its edge of the row, 8 pixels outside
    // the background.
    icon->setContentsMargins(m_sideMargin - 8, 0, m_sideMargin - 8, 0);
    icon->setAlignment(isInput ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);

    outer->addWidget(body);
    outer->addWidget(icon);
    outer->setCurrentWidget(icon);
    setText(port.getDisplayText());
    setLayout(outer);
}
