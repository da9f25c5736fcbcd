/*
 * Enables and runs the editor's port, parameter, clipboard, undo and new-version actions, which
 * keep no pointer to the window but look it up, with its page, at the moment they need it.
 * Enabling goes through updateState(), which asks pageState() or the start-page test; work goes
 * through onTriggered(), which first has the window commit the panes' pending edits and stops if
 * that fails. Changes to ports made here are handed to the window's operation stack as operations,
 * while other commands go to the port widget, the parameter builder or the window. New ports are
 * placed by insertEndLocation(), which works on identities rather than row numbers.
 */
#include "ruxeditoreditmenuactions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>

#include <algorithm>
#include <functional>
#include <memory>

#include "qruvapplicationoperationstack.h"
#include "qruvguibuildercontroller.h"
#include "qruvresourcemanager.h"
#include "qruvselectionframe.h"
#include "ruxeditoroperations.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"
#include "xformdef.h"

namespace {

// The pages the actions tell apart: the start page (or no window), and the pages of the
// configuration dock that the actions work on.
constexpr int kStartPage = -1;
// These two values are compared directly with what getActiveConfigurationPane() returns, so they
// have to change together with the order of the dock's pages.
constexpr int kPortsPage = 1;
constexpr int kParametersPage = 2;

// Treats a missing window like the start page. A result other than kStartPage therefore tells the
// caller that RuxEditorWindow::instance() is not null.
int activePage()
{
    const RuxEditorWindow* window = RuxEditorWindow::instance();
    if (!window || window->isStartpageActive())
        return kStartPage;
    return window->getActiveConfigurationPane();
}

// True also means that a window exists, so conditions that go on to use the window put this test
// first and rely on && to stop there.
bool offTheStartPage()
{
    return activePage() != kStartPage;
}

// Ends every pane's pending edit, so that what the user typed becomes its own undo step
// before the action's; false when a pane's input is invalid and the user keeps editing.
bool pendingEditsEnded()
{
    // Without a window the answer is false too, so code that runs after a true result may use the
    // window without testing it again.
    RuxEditorWindow* window = RuxEditorWindow::instance();
    return window && window->commitPendingOperations();
}

using PortsRule = std::function<bool(RuxPortMgrWidget&)>;
using ParametersRule = std::function<bool(QRUVGuiBuilderController&)>;
using PortsCommand = std::function<void(RuxPortMgrWidget&)>;
using ParametersCommand = std::function<void(QRUVGuiBuilderController&)>;

// The state of an action that follows the page: off on the start page and on page 0.
bool pageState(const PortsRule& onPorts, const ParametersRule& onParameters)
{
    // Only the rule of the page on show is called. The instance() pointers can be dereferenced
    // here because activePage() gives these page numbers only when it found a window.
    switch (activePage()) {
    case kPortsPage:
        return onPorts(*RuxEditorWindow::instance()->portManager());
    case kParametersPage:
        return onParameters(*RuxEditorWindow::instance()->builderController());
    default:
        return false;
    }
}

// Runs the command of the page on show; nothing on page 0.
void runOnPage(const PortsCommand& onPorts, const ParametersCommand& onParameters)
{
    // The page is read after the commit, so the command goes to the page that is on show once the
    // edits have ended.
    if (!pendingEditsEnded())
        return;
    switch (activePage()) {
    case kPortsPage:
        onPorts(*RuxEditorWindow::instance()->portManager());
        break;
    case kParametersPage:
        onParameters(*RuxEditorWindow::instance()->builderController());
        break;
    default:
        break;
    }
}

// Some selected parameter is not one the builder keeps whatever happens.
bool hasEditableSelection(const QRUVGuiBuilderController& builder)
{
    // One editable name is enough: a permanent parameter selected together with an ordinary one
    // gives true, an empty selection gives false. Nothing is filtered out here, so the builder's
    // commands still meet the permanent names in its selection.
    for (const QString& name : builder.selectedParameters()) {
        if (!QRUVGuiBuilderController::kPermanentParameters.contains(name))
            return true;
    }
    return false;
}

// The data belongs to the clipboard and may go away when its contents change, so callers use the
// pointer at once and don't store it.
const QMimeData* clipboardData()
{
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

// The text, the tip (status and tool tip alike), the icon and the shortcut of an action.
void setAppearance(QAction& action, const QString& text, const QString& tip, const QIcon& icon,
    const QKeySequence& shortcut)
{
    // An empty tip leaves Qt to show a tool tip made from the action's text, which is what Undo
    // and Redo get. setShortcut() replaces the whole list of shortcuts, so an action with several
    // keys must set them after this call.
    action.setText(text);
    action.setStatusTip(tip);
    action.setToolTip(tip);
    action.setIcon(icon);
    action.setShortcut(shortcut);
}

QIcon resourceIcon(const char* resource)
{
    return QRUVResourceManager::getResourceIcon(QString::fromLatin1(resource));
}

QIcon themeIcon(const char* themeName, const char* fallback)
{
    return QRUVResourceManager::getThemeIcon(
        QString::fromLatin1(themeName), QString::fromLatin1(fallback));
}

// A shortcut text as the user's platform writes it.
QKeySequence shortcutOf(const QString& text)
{
    return QKeySequence(text, QKeySequence::NativeText);
}

// Null when there is no window. The undo and redo constructors test for that; the other callers
// have already learned from offTheStartPage() or pendingEditsEnded() that a window exists.
QRUVApplicationOperationStack* operationStack()
{
    const RuxEditorWindow* window = RuxEditorWindow::instance();
    return window ? window->operationStack() : nullptr;
}

void addPort(const QString& name, bool input,
    const std::vector<ui::xform::def::OutputPort::Attribute>& attributes)
{
    // The commit has to come before getInsertEndLocation() below: the location names a port by its
    // identity, and ending an edit may change the texts that identity is made of.
    if (!pendingEditsEnded())
        return;
    operationStack()->doOperation(std::make_unique<QRUVPortAddOperation>(
        name, getInsertEndLocation(input), input, attributes));
}

PortIdentifier rejectedPortIdentifier()
{
    return PortIdentifier(QString(), REJECTED_PORT_NAME, QString(), false);
}

// The last of the ports, by identity; none when there are none.
template <typename Port>
std::optional<PortOccurrence> lastOf(const std::vector<Port>& ports)
{
    // This test also protects back() and cend() - 1 below, which need at least one port.
    if (ports.empty())
        return std::nullopt;
    const PortIdentifier last(ports.back());
    // Counts the equal ports above the last one, leaving the last itself out. For ports A, B, A
    // the result is A with 1, the second A; for A, B, C it is C with 0.
    const auto above = std::count_if(ports.cbegin(), ports.cend() - 1,
        [&last](const Port& port) { return last == port; });
    return PortOccurrence { last, int(above) };
}

} // namespace

// Only the first selected port is looked at. With an output first and an input second, a new input
// goes after the last input of the list, not after the selected one.
std::optional<PortOccurrence> insertEndLocation(const QList<PortOccurrence>& selected,
    const std::vector<ui::xform::def::InputPort>& inputPorts,
    const std::vector<ui::xform::def::OutputPort>& outputPorts, bool input)
{
    // A selected output without a name has the texts of no port, yet it is a row.
    if (!selected.isEmpty() && selected.constFirst().id.isInput == input)
        return selected.constFirst();
    return input ? lastOf(inputPorts) : lastOf(outputPorts);
}

// Needs an existing window, since the port manager is taken from it without a test.
std::optional<PortOccurrence> getInsertEndLocation(bool input)
{
    const RuxPortMgrWidget* ports = RuxEditorWindow::instance()->portManager();
    QList<QRUVSelectionFrame*> selected = ports->selectedFrames(true);
    // Rows without a port banner are dropped before the conversion, so that the first entry handed
    // on is the first selected row that has one.
    selected.removeIf([](const QRUVSelectionFrame* row) { return !row->portBanner(); });
    return insertEndLocation(
        ports->occurrencesOf(selected), ports->inputPorts(), ports->outputPorts(), input);
}

// ---- the two tool-bar menus -------------------------------------------------------------

RUXEditorInsertPortAction::RUXEditorInsertPortAction(QObject* parent)
    : QRUVAction(QStringLiteral("menuAddPort"), parent)
{
    setObjectName(QStringLiteral("addPort"));
    setAppearance(*this, tr("&Port"), tr("Add a port to the transformer"),
        resourceIcon(":/images/rux_add_port.png"), shortcutOf(tr("Ctrl+P")));
}

void RUXEditorInsertPortAction::updateState()
{
    updateEnabled(offTheStartPage());
}

RUXEditorAddParameterAction::RUXEditorAddParameterAction(QObject* parent)
    : QRUVAction(QStringLiteral("menuAddParameter"), parent)
{
    setObjectName(QStringLiteral("addParameter"));
    setAppearance(*this, tr("&Parameter"), tr("Add a parameter to the transformer"),
        resourceIcon(":/images/rux_add_parameter.png"), shortcutOf(tr("Ctrl+I")));
}

void RUXEditorAddParameterAction::updateState()
{
    updateEnabled(offTheStartPage());
}

// ---- adding ports -----------------------------------------------------------------------

RUXEditorInsertPortMenuAction::RUXEditorInsertPortMenuAction(bool input, QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("addPortMenuAction"), parent)
    , m_isInput(input)
{
    // The shortcut texts name two keys after Ctrl, which no key press matches.
    if (input) {
        setObjectName(QStringLiteral("addInputPort"));
        setAppearance(*this, tr("&Input"), tr("Add an input port to the transformer"),
            resourceIcon(":/images/rux_add_input_port.png"), shortcutOf(tr("Ctrl+P+I")));
    } else {
        setObjectName(QStringLiteral("addOutputPort"));
        setAppearance(*this, tr("&Output"), tr("Add an output port to the transformer"),
            resourceIcon(":/images/rux_add_output_port.png"), shortcutOf(tr("Ctrl+P+O")));
    }
}

void RUXEditorInsertPortMenuAction::onTriggered()
{
    addPort(m_isInput ? QStringLiteral("NewInput") : QStringLiteral("NewOutput"), m_isInput, {});
}

RUXEditorRejectedPortAction::RUXEditorRejectedPortAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("menuAddRejectedPort"), parent)
{
    setObjectName(QStringLiteral("addRejectedPort"));
    setAppearance(*this, tr("<&Rejected>"), tr("Add a <Rejected> port to the transformer"),
        resourceIcon(":/images/rux_add_parameter.png"), shortcutOf(tr("Ctrl+I+R")));
}

// The start-page test must stay on the left: it keeps the port manager from being asked for when
// there is no window.
void RUXEditorRejectedPortAction::updateState()
{
    // Only a port named "<REJECTED>" without a display name is the rejected port; one the user
    // gave a display name does not count.
    updateEnabled(offTheStartPage()
        && !RuxEditorWindow::instance()->portManager()->isOutputPort(rejectedPortIdentifier()));
}

void RUXEditorRejectedPortAction::onTriggered()
{
    // Unlike a new plain output, which starts with an empty attribute list, this port is created
    // with its attributes already in place.
    addPort(REJECTED_PORT_NAME, false, ui::xform::def::createRejectedAttributesAdded());
}

// ---- the page-dependent actions ---------------------------------------------------------

RUXEditorDeleteAction::RUXEditorDeleteAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("delete"), parent)
{
    setAppearance(*this, tr("&Delete"), tr("Delete currently selected object"),
        themeIcon("edit-delete", ":/images/delete.png"), QKeySequence());
    // Must follow setAppearance(), whose empty key sequence would otherwise clear both keys again.
    setShortcuts({ QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace) });
}

void RUXEditorDeleteAction::updateState()
{
    updateEnabled(pageState([](RuxPortMgrWidget& ports) { return !ports.selectedPort().isNull(); },
        hasEditableSelection));
}

void RUXEditorDeleteAction::onTriggered()
{
    // The member functions are wrapped in std::function and called on the object runOnPage()
    // passes, so they must be callable without further arguments.
    runOnPage(&RuxPortMgrWidget::deleteSelectedPorts,
        &QRUVGuiBuilderController::onDeleteSelectedParameters);
}

RUXEditorMoveAction::RUXEditorMoveAction(
    QRUVApplicationOperation::MoveType moveType, QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("moveup"), parent)
    , m_moveType(moveType)
{
    // All four directions hand the same "moveup" to the base class; the cases other than MoveUp
    // then set an object name of their own.
    switch (moveType) {
    case QRUVApplicationOperation::MoveUp:
        setAppearance(*this, tr("&Up"), tr("Move currently selected objects up"),
            themeIcon("move-up", ":/images/gb_move_up.png"), shortcutOf(tr("Ctrl+Up")));
        break;
    case QRUVApplicationOperation::MoveDown:
        setObjectName(QStringLiteral("movedown"));
        setAppearance(*this, tr("&Down"), tr("Move currently selected objects down"),
            themeIcon("move-down", ":/images/gb_move_down.png"), shortcutOf(tr("Ctrl+Down")));
        break;
    case QRUVApplicationOperation::MoveTop:
        setObjectName(QStringLiteral("movetop"));
        setAppearance(*this, tr("&Top"), tr("Move currently selected objects to the top"),
            themeIcon("move-top", ":/images/gb_move_top.png"), shortcutOf(tr("Ctrl+Shift+Up")));
        break;
    case QRUVApplicationOperation::MoveBottom:
        setObjectName(QStringLiteral("movebottom"));
        setAppearance(*this, tr("&Bottom"), tr("Move currently selected objects to the bottom"),
            themeIcon("move-bottom", ":/images/gb_move_bottom.png"),
            shortcutOf(tr("Ctrl+Shift+Down")));
        break;
    }
}

void RUXEditorMoveAction::updateState()
{
    // The port list is asked only for a direction, so Top is enabled under the same condition as
    // Up, and Bottom under the same as Down.
    const bool up = m_moveType == QRUVApplicationOperation::MoveUp
        || m_moveType == QRUVApplicationOperation::MoveTop;
    const int moveType = m_moveType;
    updateEnabled(pageState([up](RuxPortMgrWidget& ports) { return ports.canMove(up); },
        [moveType](QRUVGuiBuilderController& builder) {
            // The builder answers with a set of bits, one test for each action: if the set holds
            // MoveUp but not MoveTop, Up is on and Top is off. This needs MoveType values that
            // share no bits.
            return (builder.allowedSelectionMoves() & moveType) != 0;
        }));
}

void RUXEditorMoveAction::onTriggered()
{
    const QRUVApplicationOperation::MoveType moveType = m_moveType;
    runOnPage(
        [moveType](RuxPortMgrWidget& ports) {
            // All selected ports go into a single operation, so they move as one step. They are
            // passed as occurrences, which tell ports with equal texts apart.
            operationStack()->doOperation(
                std::make_unique<QRUVPortMoveOperation>(ports.selectedPortOccurrences(), moveType));
        },
        [moveType](
            QRUVGuiBuilderController& builder) { builder.onMoveSelectedParameters(moveType); });
}

RUXEditorCopyAction::RUXEditorCopyAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("copy"), parent)
{
    setAppearance(*this, tr("&Copy"), tr("Copy currently selected object"),
        themeIcon("edit-copy", ":/images/copy.png"), QKeySequence(QKeySequence::Copy));
}

void RUXEditorCopyAction::updateState()
{
    updateEnabled(pageState(&RuxPortMgrWidget::canCopySelected, hasEditableSelection));
}

void RUXEditorCopyAction::onTriggered()
{
    // Copying also passes through the commit in runOnPage(), so text still being typed is settled
    // before the copy, and nothing is copied while a pane's input is invalid.
    runOnPage(
        &RuxPortMgrWidget::copySelectedPorts, &QRUVGuiBuilderController::onCopySelectedParameters);
}

RUXEditorCutAction::RUXEditorCutAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("cut"), parent)
{
    setAppearance(*this, tr("Cu&t"), tr("Cut currently selected object"),
        themeIcon("edit-cut", ":/images/cut.png"), QKeySequence(QKeySequence::Cut));
}

void RUXEditorCutAction::updateState()
{
    // Cut is enabled by the same rules as Copy, so a selection of nothing but permanent parameters
    // turns it off.
    updateEnabled(pageState(&RuxPortMgrWidget::canCopySelected, hasEditableSelection));
}

void RUXEditorCutAction::onTriggered()
{
    runOnPage(
        &RuxPortMgrWidget::cutSelectedPorts, &QRUVGuiBuilderController::onCutSelectedParameters);
}

RUXEditorPasteAction::RUXEditorPasteAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("paste"), parent)
{
    setAppearance(*this, tr("&Paste"), tr("Paste clipboard object"),
        themeIcon("edit-paste", ":/images/paste.png"), QKeySequence(QKeySequence::Paste));
    // The remembered answer is dropped before updateState() runs; in the other order the state
    // would be worked out from the previous contents. Passing this as the context ends the
    // connection when the action is destroyed.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        m_clipboardHolds.reset();
        updateState();
    });
}

void RUXEditorPasteAction::updateState()
{
    // pageState() calls a rule only on its own page, so on the start page and page 0 the clipboard
    // isn't read at all.
    updateEnabled(pageState([this](RuxPortMgrWidget&) { return clipboardHolds().ports; },
        [this](QRUVGuiBuilderController&) { return clipboardHolds().parameters; }));
}

const RUXEditorPasteAction::ClipboardHolds& RUXEditorPasteAction::clipboardHolds()
{
    if (!m_clipboardHolds) {
        // The clipboard may hold no data at all (the null forms answer false).
        const QMimeData* data = clipboardData();
        // Both answers are taken in one reading, so changing between the port and parameter pages
        // needs no second one. Only the two flags are kept, not the data pointer.
        m_clipboardHolds = ClipboardHolds { ruxeditor::mimeDataContainsPorts(data),
            ui::param::model::userparametermime::mimeDataContainsParameters(data) };
    }
    return *m_clipboardHolds;
}

void RUXEditorPasteAction::onTriggered()
{
    runOnPage(&RuxPortMgrWidget::pastePorts, &QRUVGuiBuilderController::onPasteParameters);
}

// ---- undo and redo ----------------------------------------------------------------------

RUXEditorUndoAction::RUXEditorUndoAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("undo"), parent)
{
    setAppearance(*this, tr("Undo"), QString(), themeIcon("edit-undo", ":/images/undo.png"),
        QKeySequence(QKeySequence::Undo));
    // Undo depends on the stack as well as on the page, so it also refreshes at each stack change.
    // If there is no window at construction, no connection is made, and none is made later.
    if (QRUVApplicationOperationStack* stack = operationStack())
        connect(stack, &QRUVApplicationOperationStack::stackChanged, this,
            &RUXEditorUndoAction::updateState);
}

void RUXEditorUndoAction::updateState()
{
    updateEnabled(offTheStartPage() && operationStack()->undoCount() > 0);
}

void RUXEditorUndoAction::onTriggered()
{
    // Pending text is committed first and so is what gets undone: with one step on the stack and
    // an edit still open, the commit makes it two, and undo() takes back the typing while the
    // older step stays.
    if (pendingEditsEnded())
        operationStack()->undo();
}

RUXEditorRedoAction::RUXEditorRedoAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("redo"), parent)
{
    setAppearance(*this, tr("Redo"), QString(), themeIcon("edit-redo", ":/images/redo.png"),
        QKeySequence(QKeySequence::Redo));
    if (QRUVApplicationOperationStack* stack = operationStack())
        connect(stack, &QRUVApplicationOperationStack::stackChanged, this,
            &RUXEditorRedoAction::updateState);
}

void RUXEditorRedoAction::updateState()
{
    // As with Undo, the count may be read only after the start-page test has shown that there is a
    // window and so a stack to ask.
    updateEnabled(offTheStartPage() && operationStack()->redoCount() > 0);
}

void RUXEditorRedoAction::onTriggered()
{
    // The commit comes first here too, so redo() works on the stack as the ended edits left it.
    if (pendingEditsEnded())
        operationStack()->redo();
}

// ---- new version ------------------------------------------------------------------------

RUXEditorNewVersionAction::RUXEditorNewVersionAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("newversion"), parent)
{
    setAppearance(*this, tr("New &Version..."), tr("Create new transformer version"),
        resourceIcon(":/images/rux_new_version.png"), shortcutOf(tr("Ctrl+E")));
    // Tool buttons show this shorter text; menus keep the full one with its dots.
    setIconText(tr("&Version"));
}

void RUXEditorNewVersionAction::updateState()
{
    updateEnabled(offTheStartPage());
}

void RUXEditorNewVersionAction::onTriggered()
{
    // The edits are ended before the version is made, so newVersion() starts from a definition
    // that includes them, and a failed commit makes no version.
    if (pendingEditsEnded())
        RuxEditorWindow::instance()->newVersion();
}
