/*
 * Draws one row of the port list and turns clicks and keys into changes of the selection. The
 * handlers work through select() and deselect(), which change the row's flags, report to the panel
 * and set the foreground role. That role doubles as paint state: WindowText for a plain row,
 * HighlightedText under the mouse, Highlight when selected; paintEvent takes the border colour
 * from it. A press on one of several selected rows may leave its effect to the release, through
 * two flags that each press resets. The panel is called even from the destructor, so it must still
 * be usable then.
 */
#include "qruvselectionframe.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>

#include "iruxeditorwindow.h"
#include "ports.h"
#include "qruvlabel.h"
#include "qruvresourcemanager.h"
#include "qruvthemesettings.h"
#include "ruvcolour.h"
#include "ruxportbanners.h"
#include "ruxportmgrwidget.h"

namespace {

constexpr int kHoverFallbackAlpha = 50;
constexpr int kStripRight = 8; // the strip covers x = 0..8
constexpr int kGripLeft = 3;
constexpr int kGripRight = 5;

} // namespace

QRUVSelectionFrame::QRUVSelectionFrame(QWidget& parent, QWidget& content, RuxPortMgrWidget& panel,
                                       RuxPortConfigurationPort* portBanner)
    : QWidget(&parent)
    , m_portManager(panel)
    , m_portBanner(portBanner)
{
    // Makes Qt send the HoverEnter and HoverLeave events that event() turns into a change of role.
    setAttribute(Qt::WA_Hover);
    setProperty(QRUVLabel::kAffectsAlignmentPropName, true);
    setForegroundRole(QPalette::WindowText);
    setFocusPolicy(Qt::StrongFocus);
    // Before the content is taken in, which then inherits the palette once, instead of the
    // palette being handed down to every part of it again.
    setHoverColour();
    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setContentsMargins(14, 3, 5, 3);
    m_gridLayout->addWidget(&content, 0, 0);
    // Qt asks every widget it shows to be repainted later, clipped against nothing: the
    // row's parts too. Those asks of the rows out of view are dropped (see eventFilter).
    content.installEventFilter(this);
    // The search goes through all levels but finds only the parts that exist now; one added to the
    // content later is not filtered.
    for (QWidget* part : content.findChildren<QWidget*>())
        part->installEventFilter(this);
}

QRUVSelectionFrame::~QRUVSelectionFrame()
{
    // A row destroyed while selected still has to leave the panel's count. For an unselected row
    // this does nothing.
    setSelectedFlag(false);
}

void QRUVSelectionFrame::setSelectedFlag(bool selected)
{
    // Only a real change is reported, so a row that turns from secondary to primary is not counted
    // twice.
    if (m_isSelected == selected)
        return;
    m_isSelected = selected;
    m_portManager.rowSelectionChanged(*this, selected);
}

void QRUVSelectionFrame::setHoverColour()
{
    const auto themed = QRUVThemeSettings::instance()->themeValue<ui::core::Colour<int>>(
        QStringLiteral("ApplicationPalette/ItemViewSelectionHover"), {});
    QPalette rowPalette = palette();
    QColor hover = themed.isValid() ? themed.toQColorI() : QColor();
    if (!hover.isValid()) {
        hover = rowPalette.color(QPalette::Highlight);
        hover.setAlpha(kHoverFallbackAlpha);
    }
    // HighlightedText holds the hover colour in this palette, not a text colour: it serves the
    // border under the mouse and the strip of a secondary row.
    rowPalette.setBrush(QPalette::HighlightedText, QBrush(hover));
    setPalette(rowPalette);
}

void QRUVSelectionFrame::raiseConfigDock()
{
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance())
        window->raiseConfigDockWidget();
}

void QRUVSelectionFrame::select(bool primary)
{
    // Also entered by a selected row whose rank changes. A call that asks for the state the row
    // already has emits nothing and at most raises the dock.
    if (!m_isSelected || m_isPrimary != primary) {
        setSelectedFlag(true);
        m_isPrimary = primary;
        // The focus change may end other panes' edits and run their operations: they see
        // this row selected already.
        if (primary)
            setFocus(Qt::OtherFocusReason);
        setForegroundRole(QPalette::Highlight);
        updateInView();
        emit selected(this, !primary);
    }
    // The receivers may have changed the selection.
    if (isSelectedPrimary())
        raiseConfigDock();
}

void QRUVSelectionFrame::deselect()
{
    if (!m_isSelected)
        return;
    // Remembered because the flags are cleared before the panel is asked for the remaining rows,
    // so that this row no longer answers as selected.
    const bool wasPrimary = m_isPrimary;
    setSelectedFlag(false);
    m_isPrimary = false;
    setForegroundRole(QPalette::WindowText);
    updateInView();

    if (wasPrimary) {
        const QList<QRUVSelectionFrame*> rest = m_portManager.selectedFrames(true);
        if (!rest.isEmpty()) {
            // With A primary and B and C secondary, deselecting A makes B primary. Receivers of
            // B's signal may have changed the others, so C is selected as secondary again, which
            // does nothing if it still is.
            rest.first()->select(true);
            for (qsizetype i = 1; i < rest.size(); ++i)
                rest.at(i)->select(false);
        }
        if (!m_portManager.primaryFrame())
            m_portManager.paneStack()->hide();
    }
    m_portManager.announceSelectionChange();
}

bool QRUVSelectionFrame::isInput() const
{
    return m_portBanner && m_portBanner->isInput();
}

QString QRUVSelectionFrame::portName() const
{
    return m_portBanner ? m_portBanner->port().name : QString();
}

QString QRUVSelectionFrame::displayedText() const
{
    return m_portBanner ? m_portBanner->getText() : QString();
}

int QRUVSelectionFrame::index() const
{
    return m_portBanner ? m_portManager.layoutIndexOf(this) : -1;
}

bool QRUVSelectionFrame::event(QEvent* event)
{
    // Answering true here ends the event before QWidget sees it, so a row out of view is not
    // marked for repainting.
    if (event->type() == QEvent::UpdateLater && !m_portManager.isInView(*this))
        return true;
    // A selected row keeps its Highlight role while the mouse passes over it.
    if (event->type() == QEvent::HoverEnter && !m_isSelected)
        setForegroundRole(QPalette::HighlightedText);
    else if (event->type() == QEvent::HoverLeave && !m_isSelected)
        setForegroundRole(QPalette::WindowText);
    return QWidget::event(event);
}

bool QRUVSelectionFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A repaint asked for later of a part out of view would only mark it for repainting,
    // which paints nothing of it: a row out of view is painted afresh when scrolled into view.
    if (event->type() == QEvent::UpdateLater && watched->isWidgetType())
        return !m_portManager.isInView(*static_cast<QWidget*>(watched));
    return false;
}

void QRUVSelectionFrame::changeEvent(QEvent* event)
{
    // Not handed to QWidget, whose handler would call update() whether or not the row is in view.
    if (event->type() == QEvent::PaletteChange)
        updateInView();
    else
        QWidget::changeEvent(event);
}

void QRUVSelectionFrame::updateInView()
{
    if (m_portManager.isInView(*this))
        update();
}

bool QRUVSelectionFrame::joinsSelection() const
{
    // The commands act on ports: the header row never stands in a selection of ports.
    const QRUVSelectionFrame* primary = m_portManager.primaryFrame();
    return m_portBanner && primary && primary->portBanner();
}

void QRUVSelectionFrame::mousePressEvent(QMouseEvent* event)
{
    // Cleared on each press, so that a decision left by a press without its release cannot act
    // later.
    m_deselectOnRelease = false;
    m_selectOnRelease = false;
    const bool hasPrimary = m_portManager.primaryFrame() != nullptr;
    const Qt::KeyboardModifiers modifiers = event->modifiers();

    // Shift keeps the selection as it is while some row is primary.
    if (!(hasPrimary && modifiers.testFlag(Qt::ShiftModifier))) {
        const qsizetype selectedCount = m_portManager.selectedRowCount();
        // Ctrl on an unselected row adds it at once, and on the only selected row clears it at
        // once; on one of several it waits for the release. An unselected row that cannot join is
        // treated as in a plain click.
        if (modifiers.testFlag(Qt::ControlModifier) && (m_isSelected || joinsSelection())) {
            if (!m_isSelected)
                select(false);
            else if (selectedCount < 2)
                deselect();
            else
                m_deselectOnRelease = true;
        } else if (selectedCount < 2) {
            if (isSelectedPrimary())
                raiseConfigDock();
            else
                select(true);
        } else if (m_isSelected) {
            // The selection stays whole while the button is held; only the release reduces it to
            // this row.
            m_selectOnRelease = true;
        } else {
            select(true);
        }
    }

    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        setCursor(Qt::SizeAllCursor);
    // Needed after the base call, which ignores the event; an ignored press would go on to the
    // parent widget.
    event->accept();
}

void QRUVSelectionFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button runs the rules for a press, but only the left one completes a postponed change. A
    // right click on one of three selected rows thus leaves all three selected.
    if (event->button() == Qt::LeftButton) {
        unsetCursor();
        if (m_deselectOnRelease) {
            deselect();
        } else if (m_selectOnRelease) {
            selectAlone();
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void QRUVSelectionFrame::selectAlone()
{
    // For a row already primary, select(true) would leave the other rows selected, so the panel
    // clears them instead.
    if (isSelectedPrimary())
        m_portManager.deselectAllBut(this);
    else
        select(true);
}

void QRUVSelectionFrame::keyPressEvent(QKeyEvent* event)
{
    // Enter and the arrows of the numeric keypad carry this modifier and would otherwise fail the
    // NoModifier tests.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        && modifiers == Qt::NoModifier) {
        selectAlone();
    } else if (key == Qt::Key_Space && modifiers == Qt::ControlModifier) {
        // Unlike a Ctrl-click, this takes the row out at once, even when several are selected.
        if (m_isSelected)
            deselect();
        else if (joinsSelection())
            select(false);
        else
            selectAlone();
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && modifiers == Qt::NoModifier) {
        // Asks the panel directly because index() gives -1 for the header row. Where there is no
        // neighbour the selection stays, and the key still counts as handled.
        const int position = m_portManager.layoutIndexOf(this) + (key == Qt::Key_Up ? -1 : 1);
        if (QRUVSelectionFrame* neighbour = m_portManager.frameAt(position)) {
            neighbour->selectAlone();
            // The list follows the keyboard: the row selected is on show.
            m_portManager.ensureWidgetVisible(neighbour, 0, 0);
        }
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void QRUVSelectionFrame::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    const IRuxEditorWindow* window = IRuxEditorWindow::instance();
    const int page = window ? window->getActiveConfigurationPane() : -1;
    // On any other page, or without a window, rows are drawn without their selection and hover
    // colours, though their flags stay set.
    const bool active = page == 0 || page == 1;
    const QPalette& rowPalette = palette();

    QColor border;
    if (active && foregroundRole() != QPalette::WindowText)
        border = rowPalette.color(QPalette::Active, foregroundRole());
    else if (QRUVResourceManager::darkMode())
        border = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    else
        border = rowPalette.color(QPalette::Window).darker(120);

    const int w = width();
    const int h = height();
    QPainter painter(this);
    // The keyboard on a row that is not the primary one: its outline shows it.
    const bool keyboardHere = hasFocus() && !isSelectedPrimary();
    painter.setPen(QPen(keyboardHere ? rowPalette.color(QPalette::Active, QPalette::Highlight) : border, 1));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height: for w = 100 the
    // rectangle is 99 wide and the outline covers x = 0 to 99.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));

    // A primary row's strip has the colour of its border; a secondary row's strip has the hover
    // colour, which tells the two apart.
    const QColor strip =
        active && isSecondarySelection() ? rowPalette.color(QPalette::HighlightedText) : border;
    painter.fillRect(QRect(QPoint(0, 0), QPoint(kStripRight, h - 2)), strip);

    const QColor grip = rowPalette.color(QPalette::Window);
    // For h = 41 the centre is 20, and the dots stand at y = 17, 19, 21 and 23 in both columns.
    const int cy = (h - 1) / 2;
    for (const int dy : {-3, -1, 1, 3}) {
        painter.fillRect(QRect(kGripLeft, cy + dy, 1, 1), grip);
        painter.fillRect(QRect(kGripRight, cy + dy, 1, 1), grip);
    }
}
