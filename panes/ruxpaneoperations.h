// The undo operations of the definition panes. Each pane keeps one pending operation while
// the user edits it: the operation holds the values the pane showed when the edit started,
// and when the edit ends (focus leaves the pane) the pane stores the values it shows now and
// hands the operation to the window's undo stack. Undo writes the first values back into the
// pane, redo the second.
//
// The operations refer to their pane, which outlives them, and reach the window's docks
// through IRuxEditorWindow::instance() at the time they run.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <memory>
#include <utility>

#include "iruxeditorwindow.h"
#include "optional.h"
#include "qruvapplicationoperation.h"
#include "qruvapplicationoperationstack.h"
#include "upgradeproperties.h"

class RuxExecutionParameters;
class RuxTransformerProperties;
class RuxVersionInfoWidget;

// ---- The shape every pane snapshot operation shares --------------------------------------

// A pane, the values it showed when the edit started (previous) and the values it showed
// when the edit ended (changed). A subclass says how to tell whether the pane shows
// something else now (isChanged) and how to show a set of values in the pane and bring the
// pane into view (showValues); showing moves the pane's pending operation along, so that an
// undone or redone step never counts as a new edit.
template <typename Pane, typename Values>
class RuxPaneSnapshotOperation : public QRUVApplicationOperation
{
public:
    using ValueType = Values;

    Pane& pane() const { return m_pane; }
    const Values& previousValues() const { return m_previous; }
    const Values& changedValues() const { return m_changed; }
    void setPreviousValues(Values values) { m_previous = std::move(values); }
    void setChangedValues(Values values) { m_changed = std::move(values); }

    // True when the pane shows something other than the previous values.
    virtual bool isChanged() const = 0;

    void doOperation() override { showValues(m_changed); }
    void undoOperation() override { showValues(m_previous); }

protected:
    RuxPaneSnapshotOperation(Pane& pane, Values previous)
        : m_pane(pane)
        , m_previous(std::move(previous))
    { }

    virtual void showValues(const Values& values) = 0;

private:
    Pane& m_pane;
    Values m_previous;
    Values m_changed;
};

// Ends a pane's pending snapshot operation, the way every pane without validation does:
// nothing pending or nothing changed answers 1 and keeps the operation; otherwise the
// operation gets `current()` (the values the pane shows now) as its changed values, goes
// to the window's undo stack, which runs its do step, and a new pending operation starts
// from the same values; the answer is 0.
template <typename Operation, typename ReadValues>
int commitPendingSnapshot(std::unique_ptr<Operation>& pending, ReadValues current)
{
    if (!pending || !pending->isChanged())
        return 1;
    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    if (!window || !window->operationStack()) {
        qWarning("A pane edit cannot be committed: there is no editor window.");
        return 1;
    }
    const typename Operation::ValueType values = current();
    pending->setChangedValues(values);
    auto& pane = pending->pane();
    window->operationStack()->doOperation(std::move(pending));
    pending = std::make_unique<Operation>(pane, values);
    return 0;
}

// ---- Execution instructions --------------------------------------------------------------

struct RuxExecutionParametersValues
{
    // The feature-holding combo box index (0 None, 1 Grouped, 2 All; -1 none shown).
    int index = -1;
    // The execution instruction template as the editor holds it.
    QString text;
};

// One edit of the execution instructions pane: its feature-holding mode and template.
class RuxExecutionParametersOperation
    : public RuxPaneSnapshotOperation<RuxExecutionParameters, RuxExecutionParametersValues>
{
public:
    RuxExecutionParametersOperation(RuxExecutionParameters& pane, int index, const QString& text);
    RuxExecutionParametersOperation(
        RuxExecutionParameters& pane, RuxExecutionParametersValues values);
    ~RuxExecutionParametersOperation() override;

    void setPrev(int index, const QString& text);
    void setChanged(int index, const QString& text);

    // The mode first, then the template text.
    bool isChanged() const override;

protected:
    // The pane's setters leave its pending operation alone, so this step moves it along.
    void showValues(const RuxExecutionParametersValues& values) override;
};

// ---- Version information -----------------------------------------------------------------

struct RuxVersionInfoValues
{
    QList<QString> changeLog;
    bexa::dll::optional<QString> upgradeWarning;
    QList<QString> comments;
};

// One edit of the version information pane: its change log, upgrade warning and developer
// comments.
class RuxVersionInfoOperation
    : public RuxPaneSnapshotOperation<RuxVersionInfoWidget, RuxVersionInfoValues>
{
public:
    RuxVersionInfoOperation(RuxVersionInfoWidget& pane, const QList<QString>& changeLog,
        const bexa::dll::optional<QString>& upgradeWarning, const QList<QString>& comments);
    RuxVersionInfoOperation(RuxVersionInfoWidget& pane, RuxVersionInfoValues values);
    ~RuxVersionInfoOperation() override;

    void setPrev(const QList<QString>& changeLog, bexa::dll::optional<QString> upgradeWarning,
        const QList<QString>& comments);
    void setChanged(const QList<QString>& changeLog, bexa::dll::optional<QString> upgradeWarning,
        const QList<QString>& comments);

    // The change log, then the comments, then the warning, where an empty warning text
    // equals an unset warning.
    bool isChanged() const override;

protected:
    void showValues(const RuxVersionInfoValues& values) override;
};

// ---- Transformer properties --------------------------------------------------------------

struct RuxTransformerPropertiesValues
{
    QList<QString> aliases;
    QList<QString> categories;
    QList<QString> comments;
};

// One edit of the transformer properties page: the alternate names, the categories and the
// developer comments.
class RuxTransformerPropertiesOperation
    : public RuxPaneSnapshotOperation<RuxTransformerProperties, RuxTransformerPropertiesValues>
{
public:
    RuxTransformerPropertiesOperation(RuxTransformerProperties& pane, const QList<QString>& aliases,
        const QList<QString>& categories, const QList<QString>& comments);
    RuxTransformerPropertiesOperation(
        RuxTransformerProperties& pane, RuxTransformerPropertiesValues values);
    ~RuxTransformerPropertiesOperation() override;

    void setPrev(const QList<QString>& aliases, const QList<QString>& categories,
        const QList<QString>& comments);
    void setChanged(const QList<QString>& aliases, const QList<QString>& categories,
        const QList<QString>& comments);

    // Aliases, categories, comments; the order within each list counts.
    bool isChanged() const override;

protected:
    void showValues(const RuxTransformerPropertiesValues& values) override;
};

// ==== Upgrade properties and preview default values =========================================

class RuxUpgradePropertiesWidget;

namespace ui::param::model {
class Form;
}

// One edit of the upgrade properties pane: the version's upgrade properties before and
// after it. The pane keeps one while the user edits and hands it to the undo stack when the
// edit ends; do and undo show the value in the pane again and raise its dock.
class RuxUpgradePropertiesOperation
    : public RuxPaneSnapshotOperation<RuxUpgradePropertiesWidget,
                                      bexa::dll::optional<ui::xform::def::UpgradeProperties>>
{
public:
    // `pane` outlives the operation; `previous` is what the pane shows as the edit starts.
    RuxUpgradePropertiesOperation(RuxUpgradePropertiesWidget* pane,
                                  const bexa::dll::optional<ui::xform::def::UpgradeProperties>& previous);
    ~RuxUpgradePropertiesOperation() override;

    void setPrev(const bexa::dll::optional<ui::xform::def::UpgradeProperties>& value);
    void setChanged(const bexa::dll::optional<ui::xform::def::UpgradeProperties>& value);
    const bexa::dll::optional<ui::xform::def::UpgradeProperties>& previousProperties() const
    {
        return previousValues();
    }

    // Whether the pane shows something else than the previous value. Parameter mappings,
    // which the pane does not show, are carried over from the previous value; a set but
    // empty value and an unset one count as the same.
    bool isChanged() const override;

protected:
    void showValues(const bexa::dll::optional<ui::xform::def::UpgradeProperties>& value) override;
};

// The values entered in the builder's preview taken as the parameters' default values, in
// the builder's parameter model form and in its configuration pane when that shows one of
// them. Undo puts the old defaults back exactly: a parameter that had none has none again.
class QRUVPreviewEditDefaultsOperation : public QRUVApplicationOperation
{
public:
    // `holder` is the builder's holder of its model form; it outlives the operation and each
    // step works on the form it holds then. `first` is the preview form as shown, `second`
    // the form with the values entered. Parameters hidden or in a special state in `first`,
    // and those the holder's form does not have, are left out.
    QRUVPreviewEditDefaultsOperation(std::unique_ptr<ui::param::model::Form>& holder,
                                     const ui::param::model::Form& first,
                                     const ui::param::model::Form& second);
    ~QRUVPreviewEditDefaultsOperation() override;

    void doOperation() override;
    void undoOperation() override;

private:
    using Defaults = QMap<QString, bexa::dll::optional<QVariant>>;
    void setDefaultValues(const Defaults& values);

    std::unique_ptr<ui::param::model::Form>* m_holder;
    // Parameter name to its default value before the operation (unset: it had none).
    Defaults m_oldDefaults;
    // Parameter name to the value entered in the preview.
    QMap<QString, QString> m_newValues;
};

// ==== end of upgrade properties and preview default values ==================================
