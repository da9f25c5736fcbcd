#pragma once

class QRUVApplicationOperationStack;
class QRUVGuiBuilderController;
class RuxPortMgrWidget;

namespace ui::xform::def {
struct Transformer;
}

// What the port list, the panes, their operations and the builder contexts use of the
// editor's main window. Ports and panes cannot link the window itself (the window links
// them), so the window implements this interface and sets itself as the one instance.
//
// instance() is never null while panes, operations and contexts exist in the program; it is
// set by the window at the start of its constructor and cleared first in its destructor.
// Callers reach the window through it at the time they run and keep no pointer to it.
class IRuxEditorWindow
{
public:
    static IRuxEditorWindow* instance() { return s_instance; }

    // The undo stack every edit is handed to.
    virtual QRUVApplicationOperationStack* operationStack() const = 0;
    // The port list panel of the version on show.
    virtual RuxPortMgrWidget* portManager() const = 0;
    // The parameter-form builder of the version on show.
    virtual QRUVGuiBuilderController* builderController() const = 0;
    // The whole definition as the panes show it now.
    virtual ui::xform::def::Transformer currentTransformer() const = 0;

    // The page the configuration dock shows: 0 the transformer properties, 1 the port
    // configuration, 2 the builder's parameter configuration.
    virtual int getActiveConfigurationPane() const = 0;

    // Each shows and raises its dock.
    virtual void raiseConfigDockWidget() = 0;
    virtual void raiseExecutionParameterDockWidget() = 0;
    virtual void raiseUpgradePropertiesDockWidget() = 0;
    virtual void raiseVersionInfoDockWidget() = 0;
    // Raises the configuration dock and selects the port list's header, so the dock shows
    // the transformer properties.
    virtual void focusXformerConfigurationWidget() = 0;

protected:
    IRuxEditorWindow() = default;
    virtual ~IRuxEditorWindow() = default;
    IRuxEditorWindow(const IRuxEditorWindow&) = delete;
    IRuxEditorWindow& operator=(const IRuxEditorWindow&) = delete;

    static void setInstance(IRuxEditorWindow* window) { s_instance = window; }

private:
    static inline IRuxEditorWindow* s_instance = nullptr;
};
