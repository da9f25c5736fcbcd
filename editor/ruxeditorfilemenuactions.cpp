/*
 * Puts the File menu's New, Open, Save and Save As entries to work on the one editor window, which
 * each handler fetches through RuxEditorWindow::instance() when it is triggered. New, Open and
 * Save first let the window report errors in its panes. New and Open then ask about unsaved
 * changes, where the answer 0 means stop, and only after that show their own dialog and hand the
 * result to the window. Save also carries the saved or unsaved status of the document, which the
 * window sets and every change of the operation stack clears.
 */
#include "ruxeditorfilemenuactions.h"

#include <QKeySequence>
#include <QPushButton>

#include "constants.h"
#include "qruvapplicationoperationstack.h"
#include "qruvenablewhenvalid.h"
#include "qruvlineedit.h"
#include "qruvparameter.h"
#include "qruvquerydialog.h"
#include "qruvresourcemanager.h"
#include "qruvselectfile.h"
#include "ruvfilefilter.h"
#include "ruxeditoractiontips.h"
#include "ruxeditorwindow.h"
#include "ruxtransformerproperties.h"
#include "uiparammodelvalidator.h"

namespace pm = ui::param::model;

namespace {

void setShortcutAndTips(QAction& action, QKeySequence::StandardKey key, const QString& toolTipPattern,
                        const QString& statusTip)
{
    // A standard key can stand for several sequences, or for none on some platforms. The tool tip
    // shows the primary one, so the shortcuts have to be set before the text is made.
    action.setShortcuts(key);
    action.setToolTip(ruxeditor::toolTipWithShortcut(toolTipPattern, action.shortcut()));
    action.setStatusTip(statusTip);
}

// False also while there is no window, so an action that asks early stays off.
bool onMainPage()
{
    const RuxEditorWindow* window = RuxEditorWindow::instance();
    return window && !window->isStartpageActive();
}

// The package field judges its text by the package-name rule; an empty package is allowed
// (the name then stands alone).
void validatePackageName(QRUVParameter& package)
{
    // The validator goes on the line edit, so a parameter shown by another kind of editor is left
    // as it is.
    if (!package.lineEdit())
        return;
    auto* validator = new pm::SingleStringValidator;
    validator->setFunction(new PackageNameValidateFunc);
    validator->setOptions(pm::SingleStringValidator::AcceptEmpty);
    package.lineEdit()->setRUVValidator(validator);
}

// A transformer needs a name: the information's name and the Python module's come from it.
void requireName(QRUVParameter& name)
{
    if (name.lineEdit())
        name.lineEdit()->setRUVValidator(new pm::SingleStringValidator);
}

} // namespace

// ---- New ------------------------------------------------------------------------------------

RuxEditorFileNewAction::RuxEditorFileNewAction(QWidget* parent)
    : QRUVAbstractTriggeredAction(
        QRUVResourceManager::getThemeIcon(QStringLiteral("document-new"), QStringLiteral(":/images/new.png")),
        tr("&New..."), QStringLiteral("FileNew"), parent)
{
    setShortcutAndTips(*this, QKeySequence::New, tr("Create new transformer (%0)"),
                       tr("Create new transformer"));
}

// Deliberately changes nothing: a refresh from outside leaves New enabled on either page.
void RuxEditorFileNewAction::updateState() {}

void RuxEditorFileNewAction::onTriggered()
{
    RuxEditorWindow* window = RuxEditorWindow::instance();
    if (!window || !window->showAllOperationWidgetError())
        return;
    const QString prefix = tr("Your changes will be lost when creating a new transformer.");
    // Saving (1) and discarding (2) both go on. Discarding does not drop the edits yet: the
    // document stays in the panes until createNewTransformer replaces it, so cancelling the dialog
    // below still leaves it there.
    if (window->showUnsavedChangesDialog(prefix) == 0)
        return;

    // The dialog owns the view, and the line edits their validators.
    auto* view = new RuxTransformerProperties(true, nullptr);
    QRUVQueryDialog dialog(view, nullptr);
    if (QRUVParameter* package = view->parameterNamed(kTransformerPackName))
        validatePackageName(*package);
    if (QRUVParameter* name = view->parameterNamed(kTransformerName))
        requireName(*name);

    // One collection of validators serves two users: the object that ties the OK button to it, and
    // the dialog itself.
    pm::ValidateFields* fields = view->validateFields();
    new QRUVEnableWhenValid(dialog.okButton(), fields);
    for (const QString& key : {kTransformerCategories, kTransformerPackName, kTransformerName}) {
        if (QRUVParameter* field = view->parameterNamed(key))
            fields->add(field->getValidator());
    }
    dialog.setValidatedFields(fields);
    dialog.setWindowTitle(tr("New Transformer"));

    if (dialog.exec() != QDialog::Accepted)
        return;
    ui::xform::def::TransformerInfo info;
    view->updateInfo(info);
    window->createNewTransformer(info);
}

// ---- Open -----------------------------------------------------------------------------------

RuxEditorFileOpenAction::RuxEditorFileOpenAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QRUVResourceManager::getThemeIcon(QStringLiteral("document-open"),
                                                                    QStringLiteral(":/images/open.png")),
                                  tr("&Open..."), QStringLiteral("FileOpen"), parent)
{
    setShortcutAndTips(*this, QKeySequence::Open, tr("Open an existing transformer file (%0)"),
                       tr("Open an existing transformer file"));
}

QString RuxEditorFileOpenAction::unsavedChangesPrefix()
{
    return tr("Your changes will be lost when opening another file.");
}

QString RuxEditorFileOpenAction::fileFilter()
{
    // Labels and patterns alternate, separated by bars, so a translation must keep the bars and
    // the order. The first pair is the current JSON form, the second the legacy one.
    const QString filter = tr("RUV Flowloom Files (*.ruxj)|*.ruxj|")
                           + tr("RUV Flowloom Files [deprecated] (*.rux)|*.rux|") + tr("All Files")
                           + QStringLiteral(" (*)|*");
    return ui::core::toQtFileFilter(ui::core::toFilterList(filter));
}

void RuxEditorFileOpenAction::onTriggered()
{
    RuxEditorWindow* window = RuxEditorWindow::instance();
    if (!window || !window->showAllOperationWidgetError())
        return;
    if (window->showUnsavedChangesDialog(unsavedChangesPrefix()) == 0)
        return;
    // Asked again here because the question above runs its own event loop, and saving may have
    // followed it; the action's state can differ from what it was at the start.
    if (!isEnabled())
        return;
    const QString path = QRUVSelectFileToOpen(parentWidget(), tr("Open"), QString(), fileFilter());
    if (!path.isEmpty())
        window->openTransformer(path);
}

// ---- Save -----------------------------------------------------------------------------------

RuxEditorFileSaveAction::RuxEditorFileSaveAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QRUVResourceManager::getThemeIcon(QStringLiteral("document-save"),
                                                                    QStringLiteral(":/images/save.png")),
                                  tr("&Save"), QStringLiteral("FileSave"), parent)
{
    setShortcutAndTips(*this, QKeySequence::Save, tr("Save (%0)"), tr("Save transformer file"));
    setEnabled(false);
    // The window registers itself as the instance and creates its operation stack before it makes
    // this action; in another order the connection would be missing or have no stack to listen to.
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance()) {
        connect(window->operationStack(), &QRUVApplicationOperationStack::stackChanged, this,
                &RuxEditorFileSaveAction::updateStateOnStackChange);
    }
}

void RuxEditorFileSaveAction::setSaveStatus(bool saved)
{
    // Clearing the operation stack also reports a change and resets this status, so a caller that
    // clears the stack must call this afterwards.
    m_saveStatus = saved;
    updateEnabled(!saved);
}

void RuxEditorFileSaveAction::updateState()
{
    const RuxEditorWindow* window = RuxEditorWindow::instance();
    if (!window || window->isStartpageActive()) {
        updateEnabled(false);
        return;
    }
    // A document without a JSON file can only be kept by saving it.
    if (window->isUnsaved())
        m_saveStatus = false;
    // Unwritten changes keep Save on, also those the undo stack does not hold: a new version,
    // and text a pane holds while the user is still typing (Save commits it first).
    updateEnabled(!m_saveStatus || window->holdsPendingChange());
}

void RuxEditorFileSaveAction::onTriggered()
{
    RuxEditorWindow* window = RuxEditorWindow::instance();
    if (window && window->showAllOperationWidgetError())
        window->save();
}

void RuxEditorFileSaveAction::updateStateOnStackChange()
{
    // Undo is a change like any other: stepping back to the state last written still leaves the
    // document marked as unsaved.
    m_saveStatus = false;
    updateEnabled(true);
}

// ---- Save As --------------------------------------------------------------------------------

RuxEditorFileSaveAsAction::RuxEditorFileSaveAsAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QRUVResourceManager::getThemeIcon(QStringLiteral("document-saveas"),
                                                                    QStringLiteral(":/images/saveas.png")),
                                  tr("&Save As"), QStringLiteral("FileSaveAs"), parent)
{
    setShortcutAndTips(*this, QKeySequence::SaveAs, tr("Save As(%0)"), tr("Save transformer file as"));
    setEnabled(false);
}

void RuxEditorFileSaveAsAction::updateState()
{
    updateEnabled(onMainPage());
}

void RuxEditorFileSaveAsAction::onTriggered()
{
    // No check for pane errors here: saveAs commits the pending edits itself and gives up when a
    // pane refuses.
    if (RuxEditorWindow* window = RuxEditorWindow::instance())
        window->saveAs();
}
