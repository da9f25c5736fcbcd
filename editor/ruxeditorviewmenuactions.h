#pragma once

#include <QPointer>

#include "qruvaction.h"
#include "qruvcommonactions.h"

class QDockWidget;
class RuxEditorWindow;

// View > one entry per dock: the check mark shows whether the dock is open. Unchecking a dock
// that is covered by another tab brings it to the front instead of closing it.
class RuxEditorViewDockWidgetAction : public QRUVAbstractToggledAction
{
    Q_OBJECT

public:
    RuxEditorViewDockWidgetAction(QDockWidget& dock, QObject* parent = nullptr);

    // Follows the dock's show and hide events.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Off on the start page.
    void updateState() override;
    void onToggled(bool checked) override;

private:
    // The dock, as a widget: its events arrive also while it is being destroyed.
    QPointer<QWidget> m_dockWidget;
};

// View > Home: back to the start page, after the panes' errors are resolved and the user
// decided about unsaved changes.
class RuxEditorStartpageAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RuxEditorStartpageAction(QObject* parent = nullptr);

public slots:
    // Off on the start page.
    void updateState() override;
    void onTriggered() override;
};

// View > Reset Windows: the editor window takes its built-in layout.
class RuxEditorResetWindowAction : public QRUVResetWindowsAction
{
    Q_OBJECT

public:
    explicit RuxEditorResetWindowAction(RuxEditorWindow* window);

    void resetWindowState() override;
    QMainWindow* mainWindow() override;

private:
    QPointer<RuxEditorWindow> m_window;
};
