/*
 * Puts the View menu's commands to work: the dock toggles, the way back to the start page and the
 * window reset. A toggle and its dock keep in step both ways: the toggle shows or closes the dock,
 * and the dock's show and hide events, seen through an event filter, set the check mark. The
 * window is reached through its instance or a guarded pointer, and nothing happens when it is
 * gone.
 */
#include "ruxeditorviewmenuactions.h"

#include <QDockWidget>
#include <QEvent>

#include "qruvresourcemanager.h"
#include "ruxeditoractiontips.h"
#include "ruxeditorfilemenuactions.h"
#include "ruxeditorwindow.h"

RuxEditorViewDockWidgetAction::RuxEditorViewDockWidgetAction(QDockWidget& dock, QObject* parent)
    : QRUVAbstractToggledAction(QStringLiteral("menu_") + dock.objectName(), parent)
    , m_dockWidget(&dock)
{
    const QString title = dock.windowTitle();
    setText(title);
    setToolTip(tr("Show/hide %1 window").arg(title));
    setStatusTip(toolTip());
    dock.installEventFilter(this);
}

bool RuxEditorViewDockWidgetAction::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dockWidget) {
        if (event->type() == QEvent::Show) {
            setCheckedSilently(true);
            // False lets the dock handle the event itself; the filter only listens.
            return false;
        }
        if (event->type() == QEvent::Hide) {
            setCheckedSilently(false);
            return false;
        }
    }
    return QRUVAbstractToggledAction::eventFilter(watched, event);
}

void RuxEditorViewDockWidgetAction::updateState()
{
    const RuxEditorWindow* window = RuxEditorWindow::instance();
    updateEnabled(window && !window->isStartpageActive());
}

void RuxEditorViewDockWidgetAction::onToggled(bool checked)
{
    if (!m_dockWidget)
        return;
    // A dock behind another tab has an empty visible region, so unchecking it falls through to
    // show and raise, and the mark is set again.
    if (!checked && !m_dockWidget->visibleRegion().isEmpty()) {
        m_dockWidget->close();
        setCheckedSilently(false);
        return;
    }
    m_dockWidget->show();
    m_dockWidget->raise();
    setCheckedSilently(true);
}

RuxEditorStartpageAction::RuxEditorStartpageAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("Home"), parent)
{
    setIcon(QRUVResourceManager::getThemeIcon(QStringLiteral("document-rux-home"),
                                              QStringLiteral(":/images/rux_home.png")));
    setText(tr("&Home"));
    setShortcut(QKeySequence(tr("Ctrl+H"), QKeySequence::NativeText));
    setToolTip(ruxeditor::toolTipWithShortcut(tr("Navigate to the home screen (%0)"), shortcut()));
    setStatusTip(tr("Navigate to the home screen"));
}

void RuxEditorStartpageAction::updateState()
{
    const RuxEditorWindow* window = RuxEditorWindow::instance();
    updateEnabled(window && !window->isStartpageActive());
}

void RuxEditorStartpageAction::onTriggered()
{
    RuxEditorWindow* window = RuxEditorWindow::instance();
    // The error check and the question both come before showStartPage, because that clears the
    // undo stack.
    if (!window || !window->showAllOperationWidgetError())
        return;
    // The same question File > Open asks.
    if (window->showUnsavedChangesDialog(RuxEditorFileOpenAction::unsavedChangesPrefix()) == 0)
        return;
    window->showStartPage();
}

RuxEditorResetWindowAction::RuxEditorResetWindowAction(RuxEditorWindow* window)
    : QRUVResetWindowsAction(window)
    , m_window(window)
{
}

void RuxEditorResetWindowAction::resetWindowState()
{
    if (m_window)
        m_window->restoreWindowState();
}

QMainWindow* RuxEditorResetWindowAction::mainWindow()
{
    return m_window;
}
