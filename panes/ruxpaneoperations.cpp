#include "ruxpaneoperations.h"

#include "ruxexecutionparameterswidget.h"
#include "ruxtransformerproperties.h"
#include "ruxversioninfowidget.h"

// ---- Execution instructions --------------------------------------------------------------

RuxExecutionParametersOperation::RuxExecutionParametersOperation(
    RuxExecutionParameters& pane, int index, const QString& text)
    : RuxExecutionParametersOperation(pane, RuxExecutionParametersValues { index, text })
{ }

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

bool RuxVersionInfoOperation::isChanged() const
{
    const RuxVersionInfoValues& previous = previousValues();
    if (previous.changeLog != pane().getChangeLog())
        return true;
    if (previous.comments != pane().getComments())
        return true;
    const QString warning = pane().getUpgradeWarning();
    const bool hadWarning
        = previous.upgradeWarning.has_value() && !previous.upgradeWarning->isEmpty();
    if (warning.isEmpty())
        return hadWarning;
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
