/*
 * Implements the undo steps of the editor's panes and of taking preview values as defaults. A pane
 * operation holds the values before and after an edit: isChanged compares the former with what the
 * widgets show, and showValues puts one set back and then has the editor window, if there is one,
 * raise or focus the pane. The preview operation instead collects old defaults and new values by
 * parameter name when it is built, and writes one collection or the other into the form. Building
 * an operation changes neither widgets nor form.
 */
#include "ruxpaneoperations.h"

#include <QList>
#include "iruxeditorwindow.h"
#include "parameter.h"
#include "qruvguibuildercontroller.h"
#include "qruvparameterdefinitioneditor.h"
#include "ruxexecutionparameterswidget.h"
#include "ruxtransformerproperties.h"
#include "ruxupgradepropertieswidget.h"
#include "ruxversioninfowidget.h"
#include "uiparammodelform.h"
#include "uiparammodelparameter.h"

// ---- Execution instructions --------------------------------------------------------------

RuxExecutionParametersOperation::RuxExecutionParametersOperation(
    RuxExecutionParameters& pane, int index, const QString& text)
    : RuxExecutionParametersOperation(pane, RuxExecutionParametersValues { index, text })
{ }

// The values given here are the baseline, the state before the edit; the state after it is
// supplied later.
RuxExecutionParametersOperation::RuxExecutionParametersOperation(
    RuxExecutionParameters& pane, RuxExecutionParametersValues values)
    : RuxPaneSnapshotOperation(pane, std::move(values))
{ }

RuxExecutionParametersOperation::~RuxExecutionParametersOperation() = default;

void RuxExecutionParametersOperation::setPrev(int index, const QString& text)
{
    setPreviousValues({ index, text });
}

void RuxExecutionParametersOperation::setChanged(int index, const QString& text)
{
    setChangedValues({ index, text });
}

// Compares with the widgets, not with the stored changed values, so an edit taken back by hand
// counts as none: a mode switched from 1 to 2 and back to 1 gives false if the text is the same.
bool RuxExecutionParametersOperation::isChanged() const
{
    if (previousValues().index != pane().getFeatureHoldingIndex())
        return true;
    return previousValues().text != pane().getExecutionEditorText();
}

void RuxExecutionParametersOperation::showValues(const RuxExecutionParametersValues& values)
{
    pane().setFeatureHoldingIndex(values.index);
    pane().setExecutionEditorText(values.text);
    // The pending edit must start from the restored values; with its old baseline, the next
    // endOperation would see the undo itself as a new edit. The baseline is read back from the
    // pane, not taken from `values`, so that it matches what the widgets will report later. No
    // pending edit exists until a version has been shown.
    if (RuxExecutionParametersOperation* pending = pane().pendingOperation())
        pending->setPreviousValues(pane().shownValues());
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance())
        window->raiseExecutionParameterDockWidget();
}

// ---- Version information -----------------------------------------------------------------

RuxVersionInfoOperation::RuxVersionInfoOperation(RuxVersionInfoWidget& pane,
    const QList<QString>& changeLog, const bexa::dll::optional<QString>& upgradeWarning,
    const QList<QString>& comments)
    : RuxVersionInfoOperation(pane, RuxVersionInfoValues { changeLog, upgradeWarning, comments })
{ }

RuxVersionInfoOperation::RuxVersionInfoOperation(
    RuxVersionInfoWidget& pane, RuxVersionInfoValues values)
    : RuxPaneSnapshotOperation(pane, std::move(values))
{ }

RuxVersionInfoOperation::~RuxVersionInfoOperation() = default;

void RuxVersionInfoOperation::setPrev(const QList<QString>& changeLog,
    bexa::dll::optional<QString> upgradeWarning, const QList<QString>& comments)
{
    setPreviousValues({ changeLog, std::move(upgradeWarning), comments });
}

void RuxVersionInfoOperation::setChanged(const QList<QString>& changeLog,
    bexa::dll::optional<QString> upgradeWarning, const QList<QString>& comments)
{
    setChangedValues({ changeLog, std::move(upgradeWarning), comments });
}

// The lists are compared entry by entry, so a changed order is a change too. For the warning,
// unset and empty count as the same, because the pane returns plain text that cannot tell them
// apart.
bool RuxVersionInfoOperation::isChanged() const
{
    const RuxVersionInfoValues& previous = previousValues();
    if (previous.changeLog != pane().getChangeLog())
        return true;
    if (previous.comments != pane().getComments())
        return true;
    const QString warning = pane().getUpgradeWarning();
    // With an unset or empty previous warning this is false: an empty field then means no change,
    // and "new" in the field means a change. With "old" before, an emptied field is a change.
    const bool hadWarning
        = previous.upgradeWarning.has_value() && !previous.upgradeWarning->isEmpty();
    if (warning.isEmpty())
        return hadWarning;
    // The previous warning is dereferenced only when hadWarning is true, which implies that it is
    // set.
    return !hadWarning || *previous.upgradeWarning != warning;
}

void RuxVersionInfoOperation::showValues(const RuxVersionInfoValues& values)
{
    pane().setChangeLog(values.changeLog, values.upgradeWarning, values.comments);
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance())
        window->raiseVersionInfoDockWidget();
}

// ---- Transformer properties --------------------------------------------------------------

RuxTransformerPropertiesOperation::RuxTransformerPropertiesOperation(RuxTransformerProperties& pane,
    const QList<QString>& aliases, const QList<QString>& categories, const QList<QString>& comments)
    : RuxTransformerPropertiesOperation(
        pane, RuxTransformerPropertiesValues { aliases, categories, comments })
{ }

RuxTransformerPropertiesOperation::RuxTransformerPropertiesOperation(
    RuxTransformerProperties& pane, RuxTransformerPropertiesValues values)
    : RuxPaneSnapshotOperation(pane, std::move(values))
{ }

RuxTransformerPropertiesOperation::~RuxTransformerPropertiesOperation() = default;

// All three lists have the same type, so swapped arguments would go unnoticed; the order is
// aliases, categories, comments throughout.
void RuxTransformerPropertiesOperation::setPrev(
    const QList<QString>& aliases, const QList<QString>& categories, const QList<QString>& comments)
{
    setPreviousValues({ aliases, categories, comments });
}

void RuxTransformerPropertiesOperation::setChanged(
    const QList<QString>& aliases, const QList<QString>& categories, const QList<QString>& comments)
{
    setChangedValues({ aliases, categories, comments });
}

// Order and duplicates matter: aliases "a", "b" differ from "b", "a".
bool RuxTransformerPropertiesOperation::isChanged() const
{
    const RuxTransformerPropertiesValues& previous = previousValues();
    return previous.aliases != pane().getAliases() || previous.categories != pane().getCategories()
        || previous.comments != pane().getComments();
}

void RuxTransformerPropertiesOperation::showValues(const RuxTransformerPropertiesValues& values)
{
    pane().setInfo(values.aliases, values.categories, values.comments);
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance())
        window->focusXformerConfigurationWidget();
}

// ==== Upgrade properties and preview default values =========================================

using ui::xform::def::UpgradeProperties;
namespace pm = ui::param::model;

// The pane comes as a pointer but is dereferenced at once, so it must not be null.
RuxUpgradePropertiesOperation::RuxUpgradePropertiesOperation(
    RuxUpgradePropertiesWidget* pane, const bexa::dll::optional<UpgradeProperties>& previous)
    : RuxPaneSnapshotOperation(*pane, previous)
{
}

RuxUpgradePropertiesOperation::~RuxUpgradePropertiesOperation() = default;

void RuxUpgradePropertiesOperation::setPrev(const bexa::dll::optional<UpgradeProperties>& value)
{
    setPreviousValues(value);
}

void RuxUpgradePropertiesOperation::setChanged(const bexa::dll::optional<UpgradeProperties>& value)
{
    setChangedValues(value);
}

bool RuxUpgradePropertiesOperation::isChanged() const
{
    const bexa::dll::optional<UpgradeProperties>& previous = previousValues();
    // The pane writes into a copy of the previous properties, so whatever it leaves alone keeps
    // its old value and does not count as a change.
    bexa::dll::optional<UpgradeProperties> current = previous;
    pane().getUpgradeProperties(current);
    if (!previous.has_value() && !current.has_value())
        return false;
    if (previous.has_value() && current.has_value())
        return !(*previous == *current);
    // Exactly one side is set here. It counts as a change only if it differs from the empty
    // properties, so unset against set-but-empty is no change.
    const UpgradeProperties& set = previous.has_value() ? *previous : *current;
    return !(set == RuxUpgradePropertiesWidget::kEmptyUpgradeProperties);
}

void RuxUpgradePropertiesOperation::showValues(const bexa::dll::optional<UpgradeProperties>& value)
{
    pane().setUpgradeProperties(value);
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance())
        window->raiseUpgradePropertiesDockWidget();
}

namespace {

// Writes `value` as the default value of the parameter `name` of `form` exactly: unset
// clears it, a text is set as text, any other value is put into the definition as it is.
void writeDefaultValue(pm::Form& form, const QString& name, const bexa::dll::optional<QVariant>& value)
{
    if (!value.has_value()) {
        form.clearDefaultValue(name);
    } else if (value->metaType().id() == QMetaType::QString) {
        form.setDefaultValue(name, value->toString());
    } else if (pm::Parameter* parameter = form.parameterByName(name, false)) {
        // Values of other types, such as a number restored by an undo, go in through a copy of the
        // definition and so keep their type; as text, 5 would come back as "5". If the form has no
        // parameter of that name, nothing is written.
        ui::param::def::Parameter definition = parameter->definition();
        definition.defaultValue = value;
        parameter->updateDefinition(definition);
    }
}

}  // namespace

// `second` supplies the entered values, `first` decides which parameters take part, and the form
// in `holder` supplies the defaults to return to. Without a form both collections stay empty, and
// doing or undoing the operation writes nothing.
QRUVPreviewEditDefaultsOperation::QRUVPreviewEditDefaultsOperation(std::unique_ptr<pm::Form>& holder,
                                                                   const pm::Form& first,
                                                                   const pm::Form& second)
    : m_holder(&holder)
{
    const pm::Form* form = holder.get();
    if (!form)
        return;
    for (const pm::Parameter* entered : second.parameters()) {
        const QString& name = entered->name();
        const pm::Parameter* shown = first.parameterByName(name, false);
        // A parameter that is hidden or carries a state flag in `first` keeps its default,
        // whatever `second` holds for it.
        if (!shown || shown->hasAnyStateFlag() || shown->hidden())
            continue;
        const pm::Parameter* target = form->parameterByName(name, false);
        if (!target)
            continue;
        // Both collections get the same names, so an undo touches just the parameters that were
        // written. A default that was unset is stored as unset, and the undo clears it again.
        m_oldDefaults.insert(name, target->definition().defaultValue);
        m_newValues.insert(name, entered->value());
    }
}

QRUVPreviewEditDefaultsOperation::~QRUVPreviewEditDefaultsOperation() = default;

// Each new value is wrapped as a set one, even when it is empty, so applying never clears a
// default; only an undo can do that.
void QRUVPreviewEditDefaultsOperation::doOperation()
{
    Defaults values;
    for (auto it = m_newValues.cbegin(); it != m_newValues.cend(); ++it)
        values.insert(it.key(), QVariant(it.value()));
    setDefaultValues(values);
}

void QRUVPreviewEditDefaultsOperation::undoOperation()
{
    setDefaultValues(m_oldDefaults);
}

// Doing and undoing share this path. The form is reached through the holder each time, because the
// holder may contain another form by now than when the operation was built.
void QRUVPreviewEditDefaultsOperation::setDefaultValues(const Defaults& values)
{
    if (!*m_holder)
        return;
    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    QRUVGuiBuilderController* builder = window ? window->builderController() : nullptr;
    // Window, builder and editor may each be missing; the defaults are then written to the form
    // alone. A non-null editor implies a non-null builder, which the loop below relies on.
    auto* editor = builder ? qobject_cast<QRUVParameterDefinitionEditor*>(builder->configurationPane()) : nullptr;
    QString shownName;
    if (editor) {
        ui::param::def::Parameter shown;
        editor->getDefinition(shown);
        shownName = shown.name;
    }

    // Writing a default makes the builder follow it and later rebuild its model form, so the
    // form is read afresh for every parameter and no parameter is held on to.
    QList<QString> names;
    // Copies of the names are gathered before the first write, in the form's order and without
    // duplicates. Names the form no longer has are left out.
    for (const pm::Parameter* parameter : (*m_holder)->parameters()) {
        if (values.contains(parameter->name()) && !names.contains(parameter->name()))
            names.append(parameter->name());
    }
    for (const QString& name : std::as_const(names)) {
        pm::Form* form = m_holder->get();
        // An earlier write may have left the holder empty, and then there is nothing more to write
        // to.
        if (!form)
            return;
        const bexa::dll::optional<QVariant> value = values.value(name);
        writeDefaultValue(*form, name, value);
        // The configuration pane shows this very parameter, so its text has to be renewed before
        // the builder updates from the pane; in the reverse order the builder would work from the
        // old text. An unset default is shown as empty text.
        if (editor && shownName == name) {
            editor->setDefaultValue(value.has_value() ? value->toString() : QString());
            builder->updateParamDefFromConfigPanel();
        }
    }
}

// ==== end of upgrade properties and preview default values ==================================
