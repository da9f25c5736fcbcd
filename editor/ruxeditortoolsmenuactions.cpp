/*
 * Sets up the tool actions, each of which opens its own dialog or preview from a trigger. The
 * options and conversion dialogs live on the stack and run modally, so they are gone when the
 * trigger returns. The preview works on the builder's form instead and first has the builder bring
 * its definition up to date.
 */
#include "ruxeditortoolsmenuactions.h"

#include <QList>
#include <QString>

#include "jsonconversiondialog.h"
#include "qruvguibuildercontroller.h"
#include "qruvoptionsdialog.h"
#include "qruvoptionspages.h"
#include "qruvresourcemanager.h"
#include "ruxeditorwindow.h"
#include "ruxguibuildercontext.h"

namespace {

// The named-connection categories of the RUV engine the options dialog lists, in order.
constexpr RUV_NamedConnectionType kFirstConnectionType = 1;
constexpr RUV_NamedConnectionType kSecondConnectionType = 30;

} // namespace

// Takes the parent by reference because the options dialog later uses it, through parentWidget(),
// as its own parent.
RuxEditorToolsOptionsAction::RuxEditorToolsOptionsAction(QWidget& parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("ToolsOptions"), &parent)
{
    setIcon(QRUVResourceManager::getResourceIcon(QStringLiteral(":/images/options.png")));
    setText(tr("RUV &Options..."));
    setToolTip(tr("RUV Options"));
    setStatusTip(tr("Edit options for RUV applications"));
}

void RuxEditorToolsOptionsAction::onTriggered()
{
    OptionsDialog dialog(parentWidget());
    dialog.setWindowTitle(tr("RUV Options"));
    // The pages are children of the dialog and go away with it. They are added in the order they
    // are to be listed, paths first and then the two connection categories.
    dialog.addPage(new FWSettingsPaths(&dialog));
    dialog.addPage(new QRUVNamedConnectionPage(kFirstConnectionType, &dialog));
    dialog.addPage(new QRUVNamedConnectionPage(kSecondConnectionType, &dialog));
    dialog.exec();
}

RuxEditorJsonConversionAction::RuxEditorJsonConversionAction(QWidget& parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("JsonConversion"), &parent)
{
    setText(tr("JSON Definition &Conversion..."));
    setToolTip(tr("JSON Definition Conversion"));
    setStatusTip(tr("Convert GUILine language to JSON"));
}

void RuxEditorJsonConversionAction::onTriggered()
{
    // A child of the main window, so that it and its file selectors stay in front of it.
    JSONConversionDialog dialog(RuxEditorWindow::instance());
    dialog.exec();
}

RuxEditorPreviewAction::RuxEditorPreviewAction(QObject& parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("preview"), &parent)
{
    setIcon(
        QRUVResourceManager::getResourceIcon(QStringLiteral(":/images/preview_parameters.png")));
    setText(tr("Preview"));
    // Parsed as native text, so a translation may use the key names of its own language.
    setShortcut(QKeySequence(tr("Ctrl+Shift+P"), QKeySequence::NativeText));
    setToolTip(tr("Preview and test parameter dialog behavior"));
    setStatusTip(toolTip());
}

// There must be a window with a document page on show, since the trigger takes the builder from
// that window.
void RuxEditorPreviewAction::updateState()
{
    const RuxEditorWindow* window = RuxEditorWindow::instance();
    updateEnabled(window && !window->isStartpageActive());
}

void RuxEditorPreviewAction::onTriggered()
{
    QRUVGuiBuilderController* builder = RuxEditorWindow::instance()->builderController();
    // The order matters: pending edits are committed first, then the configuration panel is
    // carried into the parameter definition, and only then is the form read for the context.
    // Reading formDefinition() earlier could preview the form without the latest edits.
    builder->commitChanges();
    builder->updateParamDefFromConfigPanel();
    // A new context for each preview, so values tried in one are not carried to the next through
    // it.
    RuxGuiBuilderTestContext context;
    context.setForm(builder->formDefinition());
    builder->showPreview(context, QString(), QString(), QList<QString>());
}
