// The parameter-form builder: edits the parameter form of the version on show.
//
// It owns two panes: the preview pane shows the form as the user of the transformer will see
// it, and clicking a parameter there selects it (Ctrl adds or removes one, Shift selects a
// run; Up and Down select the one before or after, Shift extending, and Delete deletes the
// selection); the configuration pane edits the definition of the selected parameter. Every change
// to the form is one undoable operation handed to the host's undo stack
// (QRUVGuiBuilderCallback::operationStack()).
//
// The edited form lives in the controller at one address for the controller's whole life, so
// a host context may keep a reference to it (formDefinition()).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstddef>
#include <memory>

#include "parameter.h"
#include "qruvapplicationoperation.h"

class QMenu;
class QRUVApplicationOperationStack;
class QRUVBuilderPreviewPane;
class QRUVGuiBuilderCallback;
class QRUVParameterDefinitionEditor;
class QWidget;
struct QRUVBuilderState;
struct QRUVBuilderStepState;

namespace ui::param::def {
class IUIContext;
}
namespace ui::param::model {
class Form;
class Parameter;
} // namespace ui::param::model

class QRUVGuiBuilderController : public QObject
{
    Q_OBJECT

public:
    // Names of parameters the builder never deletes, cuts, copies or moves: the transformer's
    // own name parameter and the group that holds it. They may be selected and their labels
    // edited, but they never count as a selection for those edits.
    static const QSet<QString> kPermanentParameters;

    // `context` answers the forms the builder shows; `callback` gives the undo stack. Both
    // must outlive every call but the destructor, which touches neither. The panes are
    // created as children of `parent`; the host places them.
    QRUVGuiBuilderController(ui::param::def::IUIContext& context,
        const QRUVGuiBuilderCallback& callback, QWidget& parent);
    ~QRUVGuiBuilderController() override;

    QRUVGuiBuilderController(const QRUVGuiBuilderController&) = delete;
    QRUVGuiBuilderController& operator=(const QRUVGuiBuilderController&) = delete;

    // The form being edited; the reference stays valid for the controller's life.
    const ui::param::def::Form& formDefinition() const { return m_form; }

    // Shows `form` for editing; no undo step. The selection is cleared. `text` is a caption
    // shown above the preview (none when empty).
    void setForm(const ui::param::def::Form& form, const QString& text);

    QWidget* previewPane() const;
    QWidget* configurationPane() const;
    QRUVParameterDefinitionEditor* definitionEditor() const;

    // Marks the preview pane as the place the user works in (the selection shows in the
    // highlight colour) or not.
    void setPreviewPaneActive(bool active);
    bool isPreviewPaneActive() const { return m_previewActive; }

    // Replaces the entries of `menu` by one entry per common parameter kind; each adds a new,
    // uniquely named parameter after the selection.
    void populateAddMenu(QMenu* menu) const;
    // What an entry of the add menu does: adds a parameter of that kind after the selection
    // (at the end of the form when nothing is selected) and selects it.
    void addParameter(ui::param::def::SettingsKind kind);

    // The names of the selected parameters, in form order.
    QList<QString> selectedParameters() const;
    // The selected parameter the configuration pane shows; empty when none.
    QString primarySelection() const { return m_primary; }
    // Selects the parameters named (the first becomes the primary one); unknown names are
    // left out. Pending edits of the configuration pane are committed first.
    void selectParameters(const QList<QString>& names);
    // What a click in the preview pane does: no modifier selects `name` alone, Ctrl adds or
    // removes it, Shift selects the run from the primary selection to it. An empty name (a
    // click beside every parameter) deselects all, unless a modifier is held.
    void clickParameter(const QString& name, Qt::KeyboardModifiers modifiers);
    void deselectAll();

    // The MoveType bits that make sense for the selection (permanent parameters left out):
    // the parameters sit in one list (the form's or one group's) and do not already form an
    // unbroken block at the end they would move to.
    int allowedSelectionMoves() const;

    // Edits of the selection; each is one undo step, and none when it changes nothing.
    void onDeleteSelectedParameters();
    void onCopySelectedParameters();
    void onCutSelectedParameters();
    void onPasteParameters();
    void onMoveSelectedParameters(QRUVApplicationOperation::MoveType type);

    // Takes what the configuration pane holds into the form as one undo step (none when
    // nothing changed), also text still being typed in a field or a cell. An edited name
    // that is empty or taken is refused: the pane shows why and the old name stays.
    //
    // The builder's own edits, its preview and every undo or redo of the host's stack
    // (QRUVApplicationOperationStack::aboutToUndoOrRedo) commit first. A host calls it before
    // it reads formDefinition() for anything else (saving, assembling the definition).
    void commitChanges();
    // Whether commitChanges would find an edit now: the configuration pane shows something
    // else than the form holds, or a choice is being typed into its cell. Only looks; it may
    // be asked while the user types.
    bool holdsPendingChange() const;
    // Writes the configuration pane's values into the definition of the parameter it shows,
    // without an undo step of its own: for undo steps that changed the pane.
    void updateParamDefFromConfigPanel();

    // Commits pending edits, then shows the form as a parameter dialog over `context`,
    // titled `title` (the document's name when empty), with `prompt` above the form, leaving out
    // the parameters named in `hiddenParameters`. Returns when the dialog is closed. When the user
    // accepts it with "use as defaults" ticked, the values entered become default values through
    // the callback's applyDefaultsFromPreview (one undo step).
    void showPreview(ui::param::def::IUIContext& context, const QString& title,
        const QString& prompt, const QList<QString>& hiddenParameters);

    // The parameter model form the preview pane shows (rebuilt with every change).
    ui::param::model::Form* modelForm() const { return m_modelForm.get(); }

    // For the builder's undo steps: puts the form and the selection back.
    void restoreState(const QRUVBuilderState& state);
    void restoreState(const QRUVBuilderStepState& state);

signals:
    // The form's parameters changed (added, removed, renamed, moved or edited).
    void parametersChanged();
    // The set of selected parameters changed.
    void selectionChanged();
    // The primary selection changed; the name is empty when nothing is selected.
    void primarySelectionChanged(const QString& name);

private:
    QRUVBuilderState currentState() const;
    // The selection as a state keeps it: the primary parameter first.
    QList<QString> currentSelection() const;
    // Hands one undo step from the current state to `after` to the stack.
    void pushEdit(QRUVBuilderState after);
    // The same for an edit of the top-level parameter at `index` alone, which becomes `after`.
    void pushParameterEdit(std::size_t index, ui::param::def::Parameter after,
        QList<QString> selection);
    void pushOperation(std::unique_ptr<QRUVApplicationOperation> operation);
    // What follows putting a form back: the preview, the selection and the signals.
    void afterRestore(bool formChanged, const QList<QString>& selection);
    // Sets the selection (form order; the primary one falls back to the last selected) and
    // shows the primary one in the configuration pane; with `notify` the selection signals
    // follow a change.
    void applySelection(QList<QString> names, QString primary, bool notify = true);
    void rebuildPreview();
    // Brings the preview up to the form by replacing only the parameters that changed, when
    // the form kept its shape and few changed; false when it takes a new view.
    bool updatePreviewInPlace();
    void connectModelParameter(ui::param::model::Parameter* parameter);
    void scheduleRebuild();
    void connectModelForm();
    void onModelDefinitionChanged(const QString& name);
    void showPrimaryInEditor();
    QList<QString> editableSelection() const;
    QList<QString> flatNames() const;
    // Follows the host's undo stack, so that an undo or redo commits the pane's edit first.
    void watchStack();

    ui::param::def::IUIContext& m_context;
    const QRUVGuiBuilderCallback& m_callback;
    ui::param::def::Form m_form;
    QString m_caption;
    QList<QString> m_selection; // form order
    QString m_primary;
    QString m_anchor; // where a Shift-click run starts
    std::unique_ptr<ui::param::model::Form> m_modelForm;
    QPointer<QRUVBuilderPreviewPane> m_previewPane;
    QPointer<QRUVParameterDefinitionEditor> m_editor;
    QPointer<QRUVApplicationOperationStack> m_watchedStack;
    bool m_previewActive = false;
    bool m_committing = false;
    bool m_rebuildScheduled = false;
    int m_syncingModel = 0;
};
