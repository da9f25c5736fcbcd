#include "ruxeditorviewmenuactions.h"

#include <QDockWidget>
#include <QEvent>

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
    if (!checked && !m_dockWidget->visibleRegion().isEmpty()) {
        m_dockWidget->close();
        setCheckedSilently(false);
        return;
    }
    m_dockWidget->show();
    m_dockWidget->raise();
    setCheckedSilently(true);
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
