/*
 * Shows a title, a column of action buttons and a scrolling list of recent files, whose buttons
 * paint their own text so that the folder can be shortened. The constructor builds the fixed parts
 * and ends with load(), which remakes the recent-file buttons from the manager's current list.
 * Nothing here listens to the manager, so load() must be called again when its list changes.
 * Clicking a recent file only emits its index; clicking an action runs the callback stored at that
 * button's position in m_callbacks.
 */
#include "qruvstartpage.h"

#include "qruvrecentfilemanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room around a recent file's texts, and between its file name and its folder.
constexpr int kRecentPadding = 8;
// Used both in the button's text and for measuring, so the size hints and folderRect agree on the
// width of the gap.
const QString kNameFolderGap = QStringLiteral("   ");

QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    return label;
}

} // namespace

QRUVStartPage::QRUVStartPage(QRUVRecentFileManager* manager, QWidget* parent)
    : QWidget(parent)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("QRUVStartPage"));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("startPageTitle"));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.2);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    auto* actions = new QWidget(this);
    m_actionLayout = new QVBoxLayout(actions);
    m_actionLayout->setContentsMargins(0, 0, 0, 0);
    m_actionLayout->addWidget(sectionLabel(tr("Start"), actions));

    auto* recent = new QWidget(this);
    auto* recentOuter = new QVBoxLayout(recent);
    recentOuter->setContentsMargins(0, 0, 0, 0);
    recentOuter->addWidget(sectionLabel(tr("Recent Files"), recent));
    auto* scroll = new QScrollArea(recent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes from file to file; the area follows the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // With no sideways scrolling and a resizable widget, the list follows the width of the area,
    // and long entries shorten their folder instead of running out of view.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget(scroll);
    m_recentLayout = new QVBoxLayout(list);
    m_recentLayout->setContentsMargins(0, 0, 0, 0);
    m_noRecentFiles = new QLabel(tr("No recent files"), list);
    // Disabled only to grey the text.
    m_noRecentFiles->setEnabled(false);
    m_recentLayout->addWidget(m_noRecentFiles);
    m_recentLayout->addStretch(1);
    scroll->setWidget(list);
    recentOuter->addWidget(scroll, 1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(actions, 0, Qt::AlignTop);
    columns->addSpacing(48);
    columns->addWidget(recent, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 36, 48, 36);
    layout->addWidget(m_title);
    layout->addSpacing(24);
    layout->addLayout(columns, 1);

    // Comes last because load() uses the title, the list layout and the "No recent files" label.
    load();
}

QPushButton* QRUVStartPage::addActionButton(const QString& text, const QIcon& icon, std::function<void()> callback)
{
    auto* button = new QPushButton(icon, text, this);
    // Named before the callback is appended, so the number in the name equals the index used
    // below: the first button is startPageAction0 and runs callback 0.
    button->setObjectName(QStringLiteral("startPageAction%1").arg(m_callbacks.size()));
    button->setIconSize(QSize(32, 32));
    button->setFlat(true);
    // The frame shows where the keyboard is.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { text-align: left; padding: 6px 12px; border: 1px solid transparent; }"
        "QPushButton:focus { border: 1px solid palette(highlight); border-radius: 3px; }"));
    button->setMinimumWidth(220);
    m_callbacks.append(std::move(callback));
    // The click handler captures this index, not a reference to the element, because a later
    // append may move the list's storage.
    const qsizetype index = m_callbacks.size() - 1;
    connect(button, &QPushButton::clicked, this, [this, index] {
        // Copy first: the callback may reload or even replace this page.
        const std::function<void()> action = m_callbacks.value(index);
        // Calling an empty std::function throws, so a button given no callback does nothing.
        if (action)
            action();
    });
    m_actionLayout->addWidget(button);
    m_actionButtons.append(button);
    // The Tab order follows the order the buttons were made in: the recent files are made
    // again, so that they come after every action.
    if (!m_recentButtons.isEmpty())
        load();
    return button;
}

void QRUVStartPage::load()
{
    // Read again on each load, so an application name set after the page was made appears the next
    // time.
    m_title->setText(QCoreApplication::applicationName());
    m_title->setVisible(!m_title->text().isEmpty());

    // deleteLater: load() may run from a recent-file button's own click.
    for (QPushButton* button : std::as_const(m_recentButtons)) {
        // deleteLater leaves the button alive until control returns to the event loop. Taking it
        // out of the layout and hiding it now keeps the old entries from showing beside the new
        // ones.
        m_recentLayout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_recentButtons.clear();
    // Without a manager the list is empty, and the page shows the "No recent files" label.
    const QStringList files = m_manager ? m_manager->recentFiles() : QStringList();
    for (int index = 0; index < files.size(); ++index) {
        const QString& path = files.at(index);
        // The path is split for display: /home/docs/a.txt gives the name a.txt and the folder
        // /home/docs.
        const QFileInfo info(path);
        const QString folder = QDir::toNativeSeparators(info.absolutePath());
        // A file that is gone stays listed (choosing it offers to remove it) but looks dimmed.
        auto* button = new QRUVRecentFileButton(info.fileName(), folder, info.exists(),
                                                m_recentLayout->parentWidget());
        button->setObjectName(QStringLiteral("recentFile%1").arg(index));
        button->setToolTip(QDir::toNativeSeparators(path));
        // The index is the position at this load, so it matches the manager's list only until that
        // list changes.
        connect(button, &QPushButton::clicked, this, [this, index] { emit recentFileSelected(index); });
        // Inserting at the index keeps list order and pushes the label and the stretch down;
        // appending would put the files below the stretch.
        m_recentLayout->insertWidget(index, button);
        m_recentButtons.append(button);
    }
    m_noRecentFiles->setVisible(files.isEmpty());
}

QList<QPushButton*> QRUVStartPage::recentFileButtons() const
{
    return m_recentButtons;
}

// ---- QRUVRecentFileButton -------------------------------------------------------------------

QRUVRecentFileButton::QRUVRecentFileButton(const QString& fileName, const QString& folder,
                                           bool exists, QWidget* parent)
    : QPushButton(fileName + kNameFolderGap + folder, parent)
    , m_fileName(fileName)
    , m_folder(folder)
    , m_exists(exists)
{
    setFlat(true);
    // Narrower than its whole text: the folder is elided then.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QRect QRUVRecentFileButton::textArea() const
{
    return rect().adjusted(kRecentPadding, 0, -kRecentPadding, 0);
}

// The cap keeps a long name inside the padding when the button is narrower than the name.
QRect QRUVRecentFileButton::fileNameRect() const
{
    QRect area = textArea();
    area.setWidth(std::min(area.width(), fontMetrics().horizontalAdvance(m_fileName)));
    return area;
}

// QRect::right() is the last pixel inside, hence the 1. In a button 300 wide with a 60 pixel name
// and a 9 pixel gap, the text area runs from 8 to 291, the name from 8 to 67 and the folder from
// 77 to 291, which is 215 pixels.
QRect QRUVRecentFileButton::folderRect() const
{
    QRect area = textArea();
    area.setLeft(fileNameRect().right() + 1 + fontMetrics().horizontalAdvance(kNameFolderGap));
    return area;
}

// In a narrow button the folder's left edge can pass its right edge and make the width negative,
// hence the clamp. Eliding in the middle keeps the start of the path and its last folder.
QString QRUVRecentFileButton::shownFolder() const
{
    return fontMetrics().elidedText(m_folder, Qt::ElideMiddle, std::max(0, folderRect().width()));
}

QSize QRUVRecentFileButton::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // The width is measured here because paintEvent uses its own padding; only the height is left
    // to the style.
    return QSize(metrics.horizontalAdvance(text()) + 2 * kRecentPadding,
                 QPushButton::sizeHint().height());
}

QSize QRUVRecentFileButton::minimumSizeHint() const
{
    // The file name whole; the folder may shrink to its ends.
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(m_fileName + kNameFolderGap) + 2 * kRecentPadding,
                 QPushButton::sizeHint().height());
}

void QRUVRecentFileButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // With the text cleared the style draws just the button itself, and the name and folder follow
    // below in separate colours. text() stays whole, and sizeHint relies on it.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    if (hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        // The half-pixel inset centres the one-pixel line on the outermost pixels, so it is not
        // cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }

    // Only the colours come from the disabled group: the button of a missing file stays enabled
    // and can still be clicked.
    const QPalette::ColorGroup group = m_exists && isEnabled() ? QPalette::Active : QPalette::Disabled;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setPen(palette().color(group, QPalette::ButtonText));
    painter.drawText(fileNameRect(), flags, m_fileName);
    painter.setPen(palette().color(group, QPalette::PlaceholderText));
    painter.drawText(folderRect(), flags, shownFolder());
}
