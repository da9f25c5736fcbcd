#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

#include "iruxeditorwindow.h"
#include "transformer.h"

class QDockWidget;
class QRUVApplicationOperationStack;
class QRUVGuiBuilderController;
class QStackedWidget;
class RuxExecutionParameters;
class RuxGuiBuilderCallback;
class RuxGuiBuilderContext;
class RuxPortMgrWidget;
class RuxUpgradePropertiesWidget;
class RuxVersionInfoWidget;

// A small main window for the port and pane tests: it implements the window services the
// port list, the panes and their operations use, with a real undo stack and builder, the four
// docks named as in the editor, and an application filter that ends the other visible panes'
// pending edits on a press or a focus-in, as the editor's window does.
class PortTestWindow : public QMainWindow, public IRuxEditorWindow
{
    Q_OBJECT

public:
    PortTestWindow();
    ~PortTestWindow() override;

    // Loads `version` of `transformer` into the port list, the builder and the panes, selects
    // the header and clears the undo stack: what the editor does when it shows a version.
    void showVersion(const ui::xform::def::Transformer& transformer, int version);

    QRUVApplicationOperationStack* operationStack() const override { return m_stack; }
    RuxPortMgrWidget* portManager() const override { return m_portManager; }
    QRUVGuiBuilderController* builderController() const override { return m_builder.get(); }
    ui::xform::def::Transformer currentTransformer() const override;
    int getActiveConfigurationPane() const override;

    void raiseConfigDockWidget() override;
    void raiseExecutionParameterDockWidget() override;
    void raiseUpgradePropertiesDockWidget() override;
    void raiseVersionInfoDockWidget() override;
    void focusXformerConfigurationWidget() override;

    RuxExecutionParameters* executionPane() const { return m_executionPane; }
    RuxVersionInfoWidget* versionInfoPane() const { return m_versionInfoPane; }
    RuxUpgradePropertiesWidget* upgradePane() const { return m_upgradePane; }
    QStackedWidget* configurationStack() const { return m_configurationStack; }
    QDockWidget* dock(const QString& objectName) const;

    // Every raise call, in order, by the dock's object name ("focusXformer" for
    // focusXformerConfigurationWidget).
    QStringList raiseLog;
    // The answers of the panes' endOperation as the filter asked them.
    QList<int> endOperationAnswers;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void raiseDock(const QString& objectName);
    void updatePortConfigDock();
    // Ends the pending edits of the visible panes the widget is not inside; true when one
    // answered 2 (the event must be swallowed).
    bool endOtherOperations(QWidget* widget);

    QRUVApplicationOperationStack* m_stack = nullptr;
    std::unique_ptr<RuxGuiBuilderContext> m_context;
    std::unique_ptr<RuxGuiBuilderCallback> m_callback;
    std::unique_ptr<QRUVGuiBuilderController> m_builder;
    RuxPortMgrWidget* m_portManager = nullptr;
    RuxExecutionParameters* m_executionPane = nullptr;
    RuxVersionInfoWidget* m_versionInfoPane = nullptr;
    RuxUpgradePropertiesWidget* m_upgradePane = nullptr;
    QStackedWidget* m_configurationStack = nullptr;
    QList<QDockWidget*> m_docks;
    ui::xform::def::Transformer m_transformer;
    int m_version = -1;
};
