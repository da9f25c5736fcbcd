/*
 * Drives the editing of a parameter form: it owns the form definition, a model form built from it,
 * a preview pane and a configuration pane. Clicks and menu actions first go through commitChanges,
 * which turns what was typed in the configuration pane into an edit. An edit is made on a copy and
 * wrapped in an operation holding the states before and after; restoreState then writes one of
 * them back, refreshes the preview and applies the selection. Names identify parameters
 * throughout, so the selection is checked against the form again after each such change.
 */
#include "qruvguibuildercontroller.h"

#include "iuicontext.h"
#include "qruvapplicationoperationstack.h"
#include "qruvbuilderformtree.h"
#include "qruvbuilderoperations.h"
#include "qruvbuilderpreviewpane.h"
#include "qruvguibuildercallback.h"
#include "qruvmessagebox.h"
#include "qruvparameterdefinitioneditor.h"
#include "qruvquerydialog.h"
#include "qruvqueryview.h"
#include "qruvwidgetutil.h"
#include "ruvstringlist.h"
#include "uiparammodelform.h"
#include "uiparammodelformchanges.h"
#include "uiparammodelvalidator.h"
#include "userparametermime.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pd = ui::param::def;
namespace pm = ui::param::model;
using qruvbuilder::Location;
using qruvbuilder::ParameterList;

// Parameters with these names cannot be renamed or moved to another group, and editableSelection
// keeps them, and groups that hold them, out of delete, cut, copy and move.
const QSet<QString> QRUVGuiBuilderController::kPermanentParameters {
    QStringLiteral("TRANSFORMER_GROUP"),
    QStringLiteral("XFORMER_NAME"),
};

namespace {

// One kind of parameter that can be added. The texts are only marked for translation here and go
// through tr() when used, since the table is constant and built before a language is known.
struct AddEntry
{
    pd::SettingsKind kind;
    const char* menuText;
    const char* label;
    // Starting point for the new parameter's name and the tail of the menu action's object name,
    // so it is not translated.
    const char* baseName;
};

// The entries of the add menu, in menu order.
constexpr AddEntry kAddEntries[] = {
    { pd::SettingsKind::Text, QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "&Text"),
        QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "Text"), "TEXT" },
    { pd::SettingsKind::Number, QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "&Number"),
        QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "Number"), "NUMBER" },
    { pd::SettingsKind::Checkbox, QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "C&heckbox"),
        QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "Checkbox"), "CHECKBOX" },
    { pd::SettingsKind::Dropdown, QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "&Choice"),
        QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "Choice"), "CHOICE" },
    { pd::SettingsKind::Listbox, QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "&List Box"),
        QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "List Box"), "LIST_BOX" },
    { pd::SettingsKind::File, QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "&File/Folder"),
        QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "File"), "FILE" },
    { pd::SettingsKind::Group, QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "&Group"),
        QT_TRANSLATE_NOOP("QRUVGuiBuilderController", "Group"), "GROUP" },
};

// Returns null for a kind that has no menu entry; addParameter then falls back to the base name
// PARAMETER and an empty label.
const AddEntry* addEntry(pd::SettingsKind kind)
{
    for (const AddEntry& entry : kAddEntries) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

bool isPermanent(const QString& name)
{
    return QRUVGuiBuilderController::kPermanentParameters.contains(name);
}

// True when the parameter or one of its members is permanent.
bool holdsPermanent(const pd::Parameter& parameter)
{
    for (const QString& name : qruvbuilder::namesWithin(parameter)) {
        if (isPermanent(name))
            return true;
    }
    return false;
}

// Leaves the parameters named in `hidden` (with their members) out of `parameters`.
void leaveOut(ParameterList& parameters, const QSet<QString>& hidden)
{
    parameters.erase(
        std::remove_if(parameters.begin(), parameters.end(),
            [&hidden](const pd::Parameter& parameter) { return hidden.contains(parameter.name); }),
        parameters.end());
    // Runs after the erase, so the members of a group that was left out are not visited; they went
    // with the group.
    for (pd::Parameter& parameter : parameters) {
        if (ParameterList* members = qruvbuilder::membersOf(parameter))
            leaveOut(*members, hidden);
    }
}

} // namespace

// The controller gets no QObject parent, so whoever creates it has to destroy it. rebuildPreview
// comes last because it hands the first, still empty, model form to the preview pane, which must
// exist and be connected by then.
QRUVGuiBuilderController::QRUVGuiBuilderController(
    pd::IUIContext& context, const QRUVGuiBuilderCallback& callback, QWidget& parent)
    : QObject(nullptr)
    , m_context(context)
    , m_callback(callback)
{
    m_previewPane = new QRUVBuilderPreviewPane(&parent);
    m_editor = new QRUVParameterDefinitionEditor(&parent);
    connect(m_previewPane, &QRUVBuilderPreviewPane::parameterPressed, this,
        &QRUVGuiBuilderController::clickParameter);
    // The keyboard selects as a click does: Shift extends from where the selection started.
    connect(m_previewPane, &QRUVBuilderPreviewPane::parameterStepped, this,
        &QRUVGuiBuilderController::clickParameter);
    connect(m_previewPane, &QRUVBuilderPreviewPane::deleteRequested, this,
        &QRUVGuiBuilderController::onDeleteSelectedParameters);
    connect(m_editor, &QRUVParameterDefinitionEditor::definitionEdited, this,
        &QRUVGuiBuilderController::commitChanges);
    rebuildPreview();
}

QRUVGuiBuilderController::~QRUVGuiBuilderController()
{
    // The host has destroyed the context and the callback already: neither is touched here.
    // The panes go before the model form their view shows.
    if (m_editor)
        m_editor->disconnect(this);
    // Disconnected first, so that a signal sent while the pane is being destroyed, such as an edit
    // finishing, does not call back into a controller that is itself going away.
    delete m_editor;
    if (m_previewPane)
        m_previewPane->disconnect(this);
    delete m_previewPane;
    m_modelForm.reset();
}

// Replaces the whole form without an undo step. Text still pending in the configuration pane is
// dropped, not committed, since it belongs to the form being replaced. Selection, primary and
// anchor are emptied before the rebuild because rebuildPreview passes them on to the pane.
void QRUVGuiBuilderController::setForm(const pd::Form& form, const QString& text)
{
    m_form = form;
    m_caption = text;
    if (m_previewPane)
        m_previewPane->setCaption(text);
    m_selection.clear();
    m_primary.clear();
    m_anchor.clear();
    if (m_editor)
        m_editor->clearDefinition();
    rebuildPreview();
    emit parametersChanged();
    emit selectionChanged();
    emit primarySelectionChanged(QString());
}

QWidget* QRUVGuiBuilderController::previewPane() const
{
    return m_previewPane;
}

QWidget* QRUVGuiBuilderController::configurationPane() const
{
    return m_editor;
}

QRUVParameterDefinitionEditor* QRUVGuiBuilderController::definitionEditor() const
{
    return m_editor;
}

void QRUVGuiBuilderController::setPreviewPaneActive(bool active)
{
    m_previewActive = active;
    if (m_previewPane)
        m_previewPane->setActive(active);
}

// ---- selection ------------------------------------------------------------------------------

QList<QString> QRUVGuiBuilderController::selectedParameters() const
{
    return m_selection;
}

QList<QString> QRUVGuiBuilderController::flatNames() const
{
    return qruvbuilder::allNames(m_form);
}

// The one place that changes the selection together with both panes. It does not commit, and it
// refills the configuration pane, so callers that must keep typed text run commitChanges first.
// With a form A, B, C, the names C, A, X and the primary X give the selection A, C with C as
// primary, as an unknown primary falls back to the last selected name.
void QRUVGuiBuilderController::applySelection(QList<QString> names, QString primary, bool notify)
{
    // Form order, each name once, unknown names left out.
    QList<QString> ordered;
    for (const QString& name : flatNames()) {
        if (names.contains(name) && !ordered.contains(name))
            ordered.append(name);
    }
    if (!ordered.contains(primary))
        primary = ordered.isEmpty() ? QString() : ordered.constLast();
    // Compared before the members are overwritten; afterwards there would be no difference left to
    // report.
    const bool changed = ordered != m_selection || primary != m_primary;
    const bool primaryChanged = primary != m_primary;
    m_selection = ordered;
    m_primary = primary;
    // An anchor that has left the selection falls back to the primary. Callers that want another
    // anchor set it after this call.
    if (!m_selection.contains(m_anchor))
        m_anchor = m_primary;
    if (m_previewPane)
        m_previewPane->setSelection(m_selection, m_primary);
    showPrimaryInEditor();
    if (notify && changed)
        emit selectionChanged();
    if (notify && primaryChanged)
        emit primarySelectionChanged(m_primary);
}

// The first name given becomes the primary, if the form has it, and also the anchor for a later
// Shift click.
void QRUVGuiBuilderController::selectParameters(const QList<QString>& names)
{
    commitChanges();
    applySelection(names, names.value(0));
    m_anchor = m_primary;
}

void QRUVGuiBuilderController::clickParameter(const QString& name, Qt::KeyboardModifiers modifiers)
{
    // Committed before the names are read: the commit may rename a parameter, and the lookup below
    // has to see the form as it is afterwards. A name that no longer exists ends the click without
    // changing the selection further.
    commitChanges();
    const bool toggle = modifiers & Qt::ControlModifier;
    const bool range = modifiers & Qt::ShiftModifier;
    // An empty name stands for no parameter: it clears the selection, unless Ctrl or Shift is
    // held, in which case the selection built so far is kept.
    if (name.isEmpty()) {
        if (!toggle && !range)
            applySelection({}, QString());
        return;
    }
    const QList<QString> names = flatNames();
    if (!names.contains(name))
        return;

    if (range && !m_anchor.isEmpty() && names.contains(m_anchor)) {
        const qsizetype from = names.indexOf(m_anchor);
        const qsizetype to = names.indexOf(name);
        // Works in both directions. With A, B, C, D, E, the anchor D and a click on B, from is 3
        // and to is 1, so three names are taken from index 1: B, C, D.
        QList<QString> run = names.mid(std::min(from, to), std::abs(to - from) + 1);
        // Ctrl with Shift adds the run to what is selected already. Names that occur twice are
        // merged in applySelection.
        if (toggle)
            run += m_selection;
        const QString anchor = m_anchor;
        applySelection(run, name);
        // The anchor stays where the range started, so the next Shift click measures from there
        // again: after B to D with anchor D, a Shift click on E selects D, E.
        m_anchor = anchor;
        return;
    }
    if (toggle) {
        QList<QString> selection = m_selection;
        if (selection.contains(name)) {
            selection.removeAll(name);
            // Taking out the primary passes an empty one, which makes applySelection choose the
            // last name that remains. Taking B, the primary, out of A, B, C leaves A, C with C as
            // primary.
            applySelection(selection, m_primary == name ? QString() : m_primary);
        } else {
            selection.append(name);
            applySelection(selection, name);
        }
        // Set even when the click took the name out of the selection; applySelection would have
        // moved the anchor to the primary in that case.
        m_anchor = name;
        return;
    }
    applySelection({ name }, name);
    m_anchor = name;
}

void QRUVGuiBuilderController::deselectAll()
{
    commitChanges();
    applySelection({}, QString());
}

// The selected parameters that may be deleted, copied or moved, in form order. A group is left out
// as a whole when a permanent parameter sits inside it, because the operation would carry that
// parameter along.
QList<QString> QRUVGuiBuilderController::editableSelection() const
{
    QList<QString> names;
    for (const QString& name : m_selection) {
        const pd::Parameter* parameter = qruvbuilder::findParameter(m_form, name);
        if (parameter && !holdsPermanent(*parameter))
            names.append(name);
    }
    return names;
}

// Judges the same list that onMoveSelectedParameters moves, so the moves offered and the moves
// carried out agree.
int QRUVGuiBuilderController::allowedSelectionMoves() const
{
    return qruvbuilder::allowedMoves(m_form, editableSelection());
}

// Refills the configuration pane from the form and thereby overwrites what was typed there. An
// empty or unknown primary clears the pane, after which commitChanges has nothing to do.
void QRUVGuiBuilderController::showPrimaryInEditor()
{
    if (!m_editor)
        return;
    const Location location = qruvbuilder::locate(m_form, m_primary);
    if (m_primary.isEmpty() || !location.isValid()) {
        m_editor->clearDefinition();
        return;
    }
    watchStack();
    const pd::Parameter& parameter = location.parameter();
    // A group cannot be moved into itself or into one of its own members. For a group G1 that
    // holds G2, next to a group G3, only G3 is offered.
    const QList<QString> within = qruvbuilder::namesWithin(parameter);
    QList<QString> groups;
    for (const QString& group : qruvbuilder::groupNames(m_form)) {
        if (!within.contains(group))
            groups.append(group);
    }
    m_editor->setDefinition(parameter, location.groupName, groups, isPermanent(parameter.name));
}

void QRUVGuiBuilderController::watchStack()
{
    // Asked for only once the pane shows a parameter: the host may still be setting up when
    // it builds the controller.
    QRUVApplicationOperationStack* stack = m_callback.operationStack();
    // Called whenever a parameter is shown, so the same stack turns up again and again; connecting
    // to it each time would run commitChanges several times per undo.
    if (stack == m_watchedStack)
        return;
    if (m_watchedStack)
        disconnect(m_watchedStack, nullptr, this, nullptr);
    m_watchedStack = stack;
    if (stack) {
        // Text still in the configuration pane becomes an edit of its own before the stack undoes
        // or redoes, instead of being overwritten when the restored state refills the pane.
        connect(stack, &QRUVApplicationOperationStack::aboutToUndoOrRedo, this,
            &QRUVGuiBuilderController::commitChanges);
    }
}

// ---- edits ----------------------------------------------------------------------------------

QRUVBuilderState QRUVGuiBuilderController::currentState() const
{
    // Copies the whole form, so callers can change the result freely while m_form stays as the
    // state before the edit.
    return QRUVBuilderState { m_form, currentSelection() };
}

// Puts the primary first, as restoring a state reads the first name as the primary. The selection
// A, B, C with primary B is returned as B, A, C.
QList<QString> QRUVGuiBuilderController::currentSelection() const
{
    QList<QString> selection;
    if (!m_primary.isEmpty())
        selection.append(m_primary);
    for (const QString& name : m_selection) {
        if (name != m_primary)
            selection.append(name);
    }
    return selection;
}

// Does not touch m_form itself; the operation does that through restoreState. When the form is the
// same before and after, only the selection is applied and no undo step arises.
void QRUVGuiBuilderController::pushEdit(QRUVBuilderState after)
{
    if (after.form == m_form) {
        applySelection(after.selection, after.selection.value(0));
        return;
    }
    pushOperation(
        std::make_unique<QRUVBuilderFormOperation>(*this, currentState(), std::move(after)));
}

// The counterpart of pushEdit for a change inside one top-level parameter: the operation stores
// that parameter before and after, not the form. The index must be a valid position in
// m_form.parameters, as it is not checked here.
void QRUVGuiBuilderController::pushParameterEdit(
    std::size_t index, pd::Parameter after, QList<QString> selection)
{
    if (after == m_form.parameters[index]) {
        applySelection(selection, selection.value(0));
        return;
    }
    pushOperation(std::make_unique<QRUVBuilderFormOperation>(*this, index,
        m_form.parameters[index], std::move(after), currentSelection(), std::move(selection)));
}

void QRUVGuiBuilderController::pushOperation(std::unique_ptr<QRUVApplicationOperation> operation)
{
    if (QRUVApplicationOperationStack* stack = m_callback.operationStack()) {
        stack->doOperation(std::move(operation));
    } else {
        // Without a stack both phases run right here and the operation is destroyed on return, so
        // the edit takes effect but cannot be undone.
        operation->preDoOperation();
        operation->doOperation();
    }
}

void QRUVGuiBuilderController::restoreState(const QRUVBuilderState& state)
{
    afterRestore(qruvbuilder::assignForm(m_form, state.form), state.selection);
}

void QRUVGuiBuilderController::restoreState(const QRUVBuilderStepState& state)
{
    // A step carries either a whole form or just the parameters it changed. In both cases the
    // assignment reports whether m_form differs afterwards, which decides on the rebuild.
    const bool formChanged = state.form ? qruvbuilder::assignForm(m_form, *state.form)
                                        : qruvbuilder::assignParameters(m_form, state.parameters);
    afterRestore(formChanged, state.selection);
}

// Common end of both restoreState methods. The preview is brought up to date before the new
// selection is applied, so that the pane already shows the parameters to be marked. The selection
// is applied without notification because the signals are sent unconditionally below and would
// otherwise be sent twice.
void QRUVGuiBuilderController::afterRestore(bool formChanged, const QList<QString>& selection)
{
    if (formChanged)
        rebuildPreview();
    applySelection(selection, selection.value(0), false);
    m_anchor = m_primary;
    // Moves and renames change what the selection allows even when it stays the same.
    emit selectionChanged();
    emit primarySelectionChanged(m_primary);
    if (formChanged)
        emit parametersChanged();
}

void QRUVGuiBuilderController::populateAddMenu(QMenu* menu) const
{
    if (!menu)
        return;
    menu->clear();
    // The connections belong to the menu and may outlive the controller, so the slot checks a
    // guarded pointer. The cast is needed because filling the menu is const while choosing an
    // entry edits the form.
    const QPointer<QRUVGuiBuilderController> self(const_cast<QRUVGuiBuilderController*>(this));
    for (const AddEntry& entry : kAddEntries) {
        QAction* action = menu->addAction(tr(entry.menuText));
        action->setObjectName(
            QStringLiteral("addParameter_%1").arg(QLatin1StringView(entry.baseName)));
        const pd::SettingsKind kind = entry.kind;
        connect(action, &QAction::triggered, menu, [self, kind] {
            if (self)
                self->addParameter(kind);
        });
    }
}

// Commits first, so that the new name is chosen against the names as they stand after a pending
// rename. The new parameter goes in as an edit and ends up as the only selected one.
void QRUVGuiBuilderController::addParameter(pd::SettingsKind kind)
{
    commitChanges();
    const AddEntry* entry = addEntry(kind);
    const QString base = entry ? QString::fromLatin1(entry->baseName) : QStringLiteral("PARAMETER");
    const QString label = entry ? tr(entry->label) : QString();
    const QString name
        = ui::core::findNewName(base, qruvbuilder::nameSet(m_form), 0, QLatin1Char('_'));

    pd::ParameterSettings settings;
    ui::fields::emplaceKind(settings, static_cast<int>(kind));
    pd::Parameter parameter(name, label, pd::Parameter::LiteralType { 0 }, std::move(settings));
    // Kinds that offer choices get an empty list of choices from the start.
    if (QRUVParameterDefinitionEditor::offersChoices(static_cast<int>(kind))) {
        pd::ChoiceSettings choice;
        choice.choices = std::vector<pd::ChoiceElement>();
        parameter.choice = std::move(choice);
    }

    QRUVBuilderState after = currentState();
    ParameterList added;
    added.push_back(std::move(parameter));
    // Inserts relative to the last selected parameter in form order, which need not be the
    // primary. With nothing selected, value(-1) yields an empty name instead of reading out of
    // range.
    qruvbuilder::insertAfter(
        after.form, m_selection.value(m_selection.size() - 1), std::move(added));
    after.selection = { name };
    pushEdit(std::move(after));
}

void QRUVGuiBuilderController::onDeleteSelectedParameters()
{
    commitChanges();
    const QList<QString> names = editableSelection();
    if (names.isEmpty())
        return;
    QRUVBuilderState after = currentState();

    // What to select afterwards: what follows the first deleted parameter in its list, else
    // what precedes it, else the group that held it.
    const Location first = qruvbuilder::locate(after.form, names.constFirst());
    // Group and index are noted before anything is removed, since the name they are found by is
    // gone afterwards.
    const QString group = first.groupName;
    const std::size_t position = first.index;

    for (const QString& name : names)
        qruvbuilder::removeParameter(after.form, name);

    const ParameterList* list = &after.form.parameters;
    if (!group.isEmpty()) {
        const Location holder = qruvbuilder::locate(after.form, group);
        list = holder.isValid() ? qruvbuilder::membersOf(holder.parameter()) : nullptr;
    }
    QString next;
    // The index now points at what moved up. Deleting B and C from A, B, C, D gives position 1 in
    // A, D, so D is selected; deleting D gives position 3 in a list of three, so the last one, C,
    // is taken.
    if (list && position < list->size())
        next = (*list)[position].name;
    else if (list && !list->empty())
        next = list->back().name;
    else if (!group.isEmpty() && qruvbuilder::findParameter(after.form, group))
        next = group;
    after.selection = next.isEmpty() ? QList<QString>() : QList<QString> { next };
    pushEdit(std::move(after));
}

void QRUVGuiBuilderController::onCopySelectedParameters()
{
    commitChanges();
    const QList<QString> names = editableSelection();
    if (names.isEmpty())
        return;
    // A selected group carries its members; members selected with it are not copied twice.
    ParameterList copied;
    for (const QString& name : names) {
        bool insideSelected = false;
        for (const QString& other : names) {
            const pd::Parameter* candidate = qruvbuilder::findParameter(m_form, other);
            if (other != name && candidate && qruvbuilder::holdsName(*candidate, name)) {
                insideSelected = true;
                break;
            }
        }
        // The lookup cannot fail here: editableSelection returns only names it has just found in
        // m_form, and nothing changes the form in between.
        if (!insideSelected)
            copied.push_back(*qruvbuilder::findParameter(m_form, name));
    }
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(
        ui::param::model::userparametermime::toMimeData(copied).release());
}

// Both steps take the same editable selection, so what is deleted is what was copied. With only
// permanent parameters selected, the clipboard and the form both stay as they are.
void QRUVGuiBuilderController::onCutSelectedParameters()
{
    onCopySelectedParameters();
    onDeleteSelectedParameters();
}

void QRUVGuiBuilderController::onPasteParameters()
{
    commitChanges();
    QString error;
    ParameterList pasted = ui::param::model::userparametermime::fromMimeData(
        QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard), &error);
    // Only unreadable parameters are reported. A clipboard that yields neither an error nor a
    // parameter is passed over silently.
    if (!error.isEmpty()) {
        QRUVMessageBox::showError(m_previewPane ? m_previewPane->window() : nullptr,
            tr("The clipboard holds parameters that cannot be pasted."),
            QRUVMessageBox::htmlEscaped(error), tr("Paste Parameters"));
        return;
    }
    if (pasted.empty())
        return;

    QSet<QString> used = qruvbuilder::nameSet(m_form);
    QList<QString> names;
    for (pd::Parameter& parameter : pasted) {
        qruvbuilder::makeNamesUnique(parameter, used);
        // Read after the renaming, because these names become the selection and must match the
        // parameters as inserted. The first one pasted becomes the primary.
        names.append(parameter.name);
    }
    QRUVBuilderState after = currentState();
    qruvbuilder::insertAfter(
        after.form, m_selection.value(m_selection.size() - 1), std::move(pasted));
    after.selection = names;
    pushEdit(std::move(after));
}

void QRUVGuiBuilderController::onMoveSelectedParameters(QRUVApplicationOperation::MoveType type)
{
    commitChanges();
    QRUVBuilderState after = currentState();
    // The selection in the copied state stays the same, so the moved parameters remain selected.
    // When nothing could be moved, no step is pushed.
    if (qruvbuilder::moveParameters(after.form, editableSelection(), type))
        pushEdit(std::move(after));
}

// Tells whether commitChanges would find something to take over, without ending an edit or
// changing the form. A cell editor that is still open counts as a change, whatever its text, since
// finishing it is left to the commit.
bool QRUVGuiBuilderController::holdsPendingChange() const
{
    if (!m_editor || !m_editor->hasDefinition())
        return false;
    if (qruv::hasOpenCellEditor(*m_editor->choicesTable()))
        return true;
    // Read only: locate takes the form it may change.
    const Location location = qruvbuilder::locate(const_cast<pd::Form&>(m_form), m_editor->shownName());
    if (!location.isValid())
        return false;
    pd::Parameter edited = location.parameter();
    m_editor->getDefinition(edited);
    return !(edited == location.parameter()) || m_editor->groupName() != location.groupName;
}

// Takes the content of the configuration pane into the form as one edit. A refused name does not
// hold back the other fields: the old name is put back and the rest is committed. With nothing
// changed, pushParameterEdit sees equal parameters and makes no undo step, so calling this often
// is harmless.
void QRUVGuiBuilderController::commitChanges()
{
    // Finishing the editors and refilling the pane can report an edit and lead back here; the flag
    // makes such a nested call return at once.
    if (m_committing || !m_editor || !m_editor->hasDefinition())
        return;
    const QScopedValueRollback<bool> guard(m_committing, true);
    // Must precede the reading below, so that text in an editor still open reaches the definition.
    m_editor->finishEditing();

    const QString oldName = m_editor->shownName();
    const Location location = qruvbuilder::locate(m_form, oldName);
    if (!location.isValid())
        return;
    // Starts from the stored parameter and lets the pane write its fields over it, so that both
    // can be compared as whole definitions.
    pd::Parameter edited = location.parameter();
    m_editor->getDefinition(edited);

    QString message;
    if (edited.name != oldName) {
        if (isPermanent(oldName))
            message = tr("The name of this parameter cannot change.");
        else if (edited.name.isEmpty())
            message = tr("A parameter needs a name.");
        else if (qruvbuilder::nameSet(m_form).contains(edited.name))
            message = tr("Another parameter is already named \"%1\".").arg(edited.name);
        if (!message.isEmpty())
            edited.name = oldName;
    }

    QList<QString> selection = currentSelection();
    if (edited.name != oldName) {
        // The selection follows the rename. With the old name in it, applySelection would no
        // longer find the parameter and would drop it.
        for (QString& name : selection) {
            if (name == oldName)
                name = edited.name;
        }
    }
    const QString group = m_editor->groupName();
    // Changing the group touches two places in the form, so this step keeps the whole form. The
    // parameter is first replaced under its old name and then moved under its new one. For a
    // permanent parameter another group is ignored and the branch below is taken.
    if (group != location.groupName && !isPermanent(edited.name)) {
        QRUVBuilderState after { m_form, std::move(selection) };
        qruvbuilder::locate(after.form, oldName).parameter() = edited;
        qruvbuilder::moveIntoGroup(after.form, edited.name, group);
        pushEdit(std::move(after));
    } else {
        // Only the top-level parameter that holds it changes: the step keeps that one alone
        // instead of two copies of the whole form.
        const std::size_t index = qruvbuilder::topLevelIndexHolding(m_form, oldName);
        // Locating works on a form, so the top-level parameter is wrapped in one of its own. In a
        // form A, G, B with Y inside G, editing Y gives index 1: G is copied, Y is changed in the
        // copy, and G alone goes into the step.
        pd::Form holder;
        holder.parameters.push_back(m_form.parameters[index]);
        qruvbuilder::locate(holder, oldName).parameter() = edited;
        pushParameterEdit(index, std::move(holder.parameters.front()), std::move(selection));
    }

    // Shown after the edit has been pushed, because pushing refills the pane. The pane is filled
    // once more with the name that was kept, and then the reason is set.
    if (!message.isEmpty()) {
        showPrimaryInEditor();
        m_editor->setNameMessage(message);
    }
}

// Writes the configuration pane straight into m_form, without an undo step and without regard to
// its name and group fields. A change of the default value alone is passed on to the model form at
// once; other changes reach it with the scheduled rebuild.
void QRUVGuiBuilderController::updateParamDefFromConfigPanel()
{
    if (!m_editor || !m_editor->hasDefinition())
        return;
    const QString oldName = m_editor->shownName();
    const Location location = qruvbuilder::locate(m_form, oldName);
    if (!location.isValid())
        return;
    pd::Parameter edited = location.parameter();
    m_editor->getDefinition(edited);
    // Renames go through commitChanges, which checks the new name.
    edited.name = oldName;
    pd::Parameter& parameter = location.parameter();
    if (edited == parameter) {
        showPrimaryInEditor();
        return;
    }
    // Finds out whether the default value is all that changed: the old parameter with the new
    // default then equals the edited one.
    pd::Parameter withNewDefault = parameter;
    withNewDefault.defaultValue = edited.defaultValue;
    const bool onlyDefault = withNewDefault == edited;
    parameter = std::move(edited);

    // The model form follows without being rebuilt now: the caller may be walking through it.
    if (pm::Parameter* model = m_modelForm ? m_modelForm->parameterByName(oldName) : nullptr;
        model && onlyDefault) {
        // Setting the default makes the model report a changed definition; while the counter is
        // above zero, onModelDefinitionChanged ignores that report, as m_form has the value
        // already.
        const QScopedValueRollback<int> syncing(m_syncingModel, m_syncingModel + 1);
        if (parameter.defaultValue.has_value())
            model->setDefaultValue(parameter.defaultValue->toString());
        else
            model->clearDefaultValue();
    }
    scheduleRebuild();
    showPrimaryInEditor();
    emit parametersChanged();
}

// ---- the preview pane and the model form ------------------------------------------------------

namespace {

// Up to this many changed parameters the preview is always updated in place; beyond, only
// while they are at most a quarter of the form.
constexpr qsizetype kFewChanges = 8;

} // namespace

// Brings the preview in line with m_form, in place where possible and otherwise with a new model
// form and view.
void QRUVGuiBuilderController::rebuildPreview()
{
    // Cleared first, so that a rebuild still waiting in the event loop finds nothing left to do.
    m_rebuildScheduled = false;
    if (updatePreviewInPlace()) {
        m_previewPane->setSelection(m_selection, m_primary);
        return;
    }
    // The old model form is kept alive past the creation of the new one because the pane's view
    // still shows it. It is cut off from the controller and then handed to the pane, which
    // replaces the view; without a pane it is destroyed on return.
    std::unique_ptr<pm::Form> retired = std::move(m_modelForm);
    if (retired) {
        for (pm::Parameter* parameter : retired->parameters())
            QObject::disconnect(parameter, nullptr, this, nullptr);
    }
    m_modelForm = std::make_unique<pm::Form>(m_form, &m_context);
    connectModelForm();
    if (m_previewPane) {
        m_previewPane->showForm(m_modelForm.get(), retired.release());
        m_previewPane->setSelection(m_selection, m_primary);
    }
}

bool QRUVGuiBuilderController::updatePreviewInPlace()
{
    // Replacing single parameters makes sense only while the view shows this very model form.
    if (!m_modelForm || !m_previewPane || !m_previewPane->view()
        || &m_previewPane->view()->form() != m_modelForm.get())
        return false;
    const std::optional<QList<pm::ParameterChange>> changes
        = pm::changedParameters(*m_modelForm, m_form, m_previewPane->touchedParameters());
    if (!changes)
        return false;
    const qsizetype count = changes->size();
    // Eight changes are done in place in a form of any size. With nine, 9 * 4 = 36 is compared
    // with the size: a form of 40 is updated in place, one of 35 is built anew.
    if (count > kFewChanges && count * 4 > m_modelForm->parameters().size())
        return false;

    QList<qsizetype> indexes;
    QList<QObject*> retired;
    for (const pm::ParameterChange& change : *changes) {
        pm::Parameter* old = m_modelForm->replaceParameter(change.index, *change.definition);
        if (!old)
            continue;
        // The replaced parameter lives on until the view has let go of it, so its connection is
        // cut here and its successor gets one of its own.
        QObject::disconnect(old, nullptr, this, nullptr);
        connectModelParameter(m_modelForm->parameters().at(change.index));
        indexes.append(change.index);
        retired.append(old);
    }
    // When the view cannot take them, the model form changed already: false has the caller
    // build the view anew.
    return m_previewPane->replaceParameters(indexes, retired);
}

// Gathers several changes into one rebuild, which runs once control is back in the event loop. The
// timer is bound to the controller and does not fire after its destruction.
void QRUVGuiBuilderController::scheduleRebuild()
{
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildScheduled)
            rebuildPreview();
    });
}

void QRUVGuiBuilderController::connectModelForm()
{
    for (pm::Parameter* parameter : m_modelForm->parameters())
        connectModelParameter(parameter);
}

void QRUVGuiBuilderController::connectModelParameter(pm::Parameter* parameter)
{
    // The name is read when the signal arrives. Capturing the pointer is sound because the
    // connection ends with the parameter that sends the signal.
    connect(parameter, &pm::Parameter::definitionChanged, this,
        [this, parameter] { onModelDefinitionChanged(parameter->name()); });
}

// Carries a default value set in the model form back into m_form; the rest of the definition is
// not taken over. Equal values end the call, so no rebuild is scheduled for them.
void QRUVGuiBuilderController::onModelDefinitionChanged(const QString& name)
{
    // A default value set in the model form (the preview's defaults) belongs to the form.
    if (m_syncingModel > 0 || !m_modelForm)
        return;
    const pm::Parameter* model = m_modelForm->parameterByName(name);
    const Location location = qruvbuilder::locate(m_form, name);
    if (!model || !location.isValid())
        return;
    pd::Parameter& parameter = location.parameter();
    if (parameter.defaultValue == model->definition().defaultValue)
        return;
    // The configuration pane follows when it shows this parameter and holds no edit of its own.
    bool refreshPane = false;
    if (m_editor && m_editor->hasDefinition() && m_editor->shownName() == name) {
        // Decided before the new default is stored. Afterwards the pane's old default would differ
        // from the form and look like an edit of the user's.
        pd::Parameter onShow = parameter;
        m_editor->getDefinition(onShow);
        refreshPane = onShow == parameter;
    }
    parameter.defaultValue = model->definition().defaultValue;
    if (refreshPane)
        showPrimaryInEditor();
    scheduleRebuild();
    emit parametersChanged();
}

// ---- the preview dialog -----------------------------------------------------------------------

void QRUVGuiBuilderController::showPreview(pd::IUIContext& context, const QString& title,
    const QString& prompt, const QList<QString>& hiddenParameters)
{
    // The preview is to show the form with the latest typed changes. What is hidden is then
    // removed from a copy, so the edited form keeps it.
    commitChanges();
    pd::Form shown = m_form;
    leaveOut(shown.parameters, QSet<QString>(hiddenParameters.begin(), hiddenParameters.end()));

    // Declared before the dialog, so that the dialog and its view go first.
    pm::Form entered(shown, &context);
    auto* view = new QRUVQueryView(entered, nullptr, nullptr, nullptr, true);
    QRUVQueryDialog dialog(view, m_previewPane ? m_previewPane->window() : nullptr);
    dialog.setObjectName(QStringLiteral("builderPreviewDialog"));
    QString windowTitle = title;
    if (windowTitle.isEmpty()) {
        const QString document = m_callback.docName();
        windowTitle = document.isEmpty() ? tr("Parameter Preview")
                                         : tr("Parameter Preview - %1").arg(document);
    }
    dialog.setWindowTitle(windowTitle);
    if (!prompt.isEmpty()) {
        auto* promptLabel = new QLabel(prompt, view);
        promptLabel->setObjectName(QStringLiteral("builderPreviewPrompt"));
        promptLabel->setWordWrap(true);
        view->outerLayout()->insertWidget(0, promptLabel);
    }
    bool useAsDefaults = false;
    // Like other buttons with the accept role it closes the dialog as accepted, so the flag is
    // needed to tell that this one was pressed.
    QPushButton* defaultsButton
        = dialog.buttonBox()->addButton(tr("Use as &Defaults"), QDialogButtonBox::AcceptRole);
    defaultsButton->setObjectName(QStringLiteral("useAsDefaultsButton"));
    defaultsButton->setToolTip(tr("Close the preview and keep the values you changed as the "
                                  "parameters' default values."));
    // Open while fields are refused: refused fields are left out of the defaults.
    connect(
        defaultsButton, &QPushButton::clicked, &dialog, [&useAsDefaults] { useAsDefaults = true; });

    // Kept for comparison after the dialog closes: a value changed from 5 to 7 counts as changed,
    // one changed and set back to 5 does not.
    QMap<QString, QString> initialValues;
    for (const pm::Parameter* parameter : entered.parameters())
        initialValues.insert(parameter->name(), parameter->value());

    const int result = dialog.exec();
    if (result != QDialog::Accepted || !useAsDefaults)
        return;

    // The values the user changed, each in a form of its own parameters (groups without
    // their members), so that only those become default values.
    pd::Form changedDefinition;
    QList<QPair<QString, QString>> changedValues;
    for (const pm::Parameter* parameter : entered.parameters()) {
        if (parameter->value() == initialValues.value(parameter->name()))
            continue;
        pd::Parameter definition = parameter->definition();
        // The parameters are listed flat here, so a changed member has an entry of its own; left
        // inside its group as well, it would appear twice.
        if (ParameterList* members = qruvbuilder::membersOf(definition))
            members->clear();
        changedDefinition.parameters.push_back(std::move(definition));
        changedValues.append({ parameter->name(), parameter->value() });
    }
    if (changedValues.isEmpty())
        return;
    pm::Form changed(changedDefinition, &context);
    // The definitions still carry their old defaults, so the entered values are set one by one on
    // the new model form.
    for (const auto& [name, value] : changedValues) {
        if (pm::Parameter* parameter = changed.parameterByName(name))
            parameter->setValue(value);
    }
    // The model form goes along because the host writes the defaults into it; from there
    // onModelDefinitionChanged brings them into m_form.
    m_callback.applyDefaultsFromPreview(m_modelForm, entered, changed);
}
