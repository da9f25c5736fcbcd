// The Edit actions in the editor window: their enabled state on each page of the
// configuration dock, where new ports go, the rejected port, Paste and the clipboard, Undo
// and Redo, the keys, the two tool-bar menus, and what each action does on each page. Every
// Edit action ends the panes' pending edits first, also when a shortcut triggers it.

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

#include "editoractionsupport.h"
#include "mimedatautil.h"
#include "qruvaction.h"
#include "qruvmodalresponder.h"
#include "qruvtoolbar.h"
#include "ruxeditoreditmenuactions.h"
#include "userparametermime.h"
#include "xformdef.h"

using namespace editortest;
using portfixtures::inId;
using portfixtures::outId;

// Drives a real editor window per case and checks what its Edit actions offer and do. A case loads
// a definition, brings the window into a state through row selection, the parameter page, the
// clipboard or logged undo steps, then triggers an action or presses its keys. The result is read
// back from the port panel, the form builder, the operation stack and the clipboard. A selection
// also decides the active page of the dock, so the setup step picks both the target and the page.
// The clipboard is shared by the whole process and has to be emptied between cases, while the undo
// stack starts afresh with each window.
Q_DECLARE_METATYPE(PortOccurrence)
Q_DECLARE_METATYPE(std::optional<PortOccurrence>)

namespace {

using Setup = std::function<void(RuxEditorWindow&)>;

// Ports In1, In2, In3 and Out1, Out2 (rows: header, In1, In2, In3, Out1, Out2); parameters
// TRANSFORMER_GROUP (permanent), A, B, C.
ui::xform::def::Transformer fixture()
{
    // The third input is what gives the inputs a real middle: In1 can only go down, In3 only up
    // and In2 both ways. The expected move actions and all the six-character selection strings
    // count on it.
    ui::xform::def::Transformer transformer = editFixture();
    transformer.versions.first().inputPorts.push_back(portfixtures::inputPort("In3"));
    return transformer;
}

// The character at index n of `state` stands for row n, and row 0 is the header: `P` is the
// primary row, `s` a further selected row, `-` an unselected one. In the fixture "-Ps---"
// therefore selects In1 as primary and In2 with it. The primary row also settles the page: the
// header leads to page 0, a port to page 1.
void selectRows(RuxEditorWindow& window, const QString& state)
{
    portfixtures::setSelectionState(*window.portManager(), state);
}

void putPortsOnTheClipboard()
{
    // No delete is needed: the clipboard takes ownership of the mime data in setMimeData().
    auto* data = new QMimeData;
    ruxeditor::toMimeData(
        std::vector<ui::xform::def::InputPort> { portfixtures::inputPort("Copied") }, *data);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Puts one parameter P on the clipboard in the parameter format, the counterpart of the port
// helper. Tests use it both as something to paste on the parameter page and as data the port page
// has to refuse.
void putParametersOnTheClipboard()
{
    std::vector<ui::param::def::Parameter> parameters;
    parameters.emplace_back(QStringLiteral("P"), QStringLiteral("P"));
    // `release()` gives up the smart pointer's ownership because the clipboard becomes the owner;
    // keeping it would delete the data twice.
    QGuiApplication::clipboard()->setMimeData(
        ui::param::model::userparametermime::toMimeData(parameters).release());
}

// Puts a step on the undo stack that changes no definition and only writes "do <name>" and "undo
// <name>" into `log`. The operation goes on writing there when it is undone later, so `log` has to
// live as long as the step can still be run.
void pushStep(RuxEditorWindow& window, QStringList& log, const QString& name)
{
    window.operationStack()->doOperation(std::make_unique<LoggedOperation>(name, log));
}

QStringList parameterNames(const RuxEditorWindow& window)
{
    return window.builderController()->formDefinition().parameterNames();
}

// Goes through the tool bar because a QAction has no widget of its own; the bar creates the button
// for it. The result is null when the bar shows something other than a QToolButton for the action.
QAbstractButton* toolButtonOf(RuxEditorWindow& window, const QString& actionName)
{
    auto* toolBar = window.findChild<QRUVToolBar*>(kRuxEditorToolbar);
    return qobject_cast<QToolButton*>(toolBar->widgetForAction(actionNamed(window, actionName)));
}

// Runs `open` and closes the pop-up it shows; answers the pop-up (null when none showed).
QWidget* popupShownBy(const std::function<void()>& open)
{
    // A QPointer, since closing a pop-up may delete it; the caller then gets null instead of a
    // dangling pointer.
    QPointer<QWidget> shown;
    // The timer has to be set before `open` runs. A menu opened with a nested event loop blocks
    // inside `open`, and only a timer already waiting can fire in that loop and close the menu.
    QTimer::singleShot(0, [&shown] {
        shown = QApplication::activePopupWidget();
        if (shown)
            shown->close();
    });
    open();
    // Covers a pop-up that was shown without blocking: `open` has returned by then and the timer
    // may not have fired yet. It must fire before this function ends, as its lambda refers to the
    // local `shown`.
    QCoreApplication::processEvents();
    return shown;
}

} // namespace

// Qt Test runs a test function once for each row of the function with the same name plus `_data`,
// and calls init() before each of those runs. Every test builds its own window, so undo counts
// start at 0 and can be compared as absolute numbers.
class TestEditActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useOwnSettingsFolder(); }
    void init()
    {
        clearSettings();
        // Without this, ports or parameters left by an earlier case would turn Paste on in a later
        // one and break the exact lists of enabled actions.
        QGuiApplication::clipboard()->clear();
    }

    void enabledStates_data();
    void enabledStates();
    void anchor_data();
    void anchor();
    void newPortsGoAfterTheAnchor();
    void rejectedIsOffWhileThePlainRejectedPortExists();
    void rejectedWithADisplayNameAddsAnother();
    void pasteWithoutClipboardData();
    void pasteFollowsTheClipboard();
    void parameterMovesFollowTheBuildersAllowedMoves();
    void inputThenUndo();
    void undoRemovesTheUniquelyNamedPort();
    void pageCommands_data();
    void pageCommands();
    void commandsDoNothingOnTheTransformerPage();
    void deleteAnswersBothKeys();
    void undoShortcutEndsThePendingEditFirst();
    void editActionsStopWhileAPaneKeepsEditing_data();
    void editActionsStopWhileAPaneKeepsEditing();
    void portAndParameterOpenTheirMenus_data();
    void portAndParameterOpenTheirMenus();
    void actionTexts();
};

// Each row gives a setup, the page it must lead to and the full list of actions that are then on.
// The list is compared in order, so new names have to go in at the place where enabledActions()
// reports them: adding, delete, the moves, cut, copy, paste.
void TestEditActions::enabledStates_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("enabled");

    // These three stay on for every page and selection below, as the fixture has no rejected port.
    // Only the start page turns them off.
    const QStringList adding { "addPort", "addParameter", "addRejectedPort" };
    const auto row = [](const char* tag, bool shown, Setup setup, int page, QStringList enabled) {
        QTest::newRow(tag) << shown << setup << page << enabled;
    };
    // Gives the window a step to undo, a step to redo and ports to paste, and still expects an
    // empty list: the start page overrules all of them.
    row("start page, a step to undo", false,
        [](RuxEditorWindow& window) {
            // Static because the lambda returns long before the window is destroyed, and the
            // operations on the stack still refer to the list. A plain local would leave them with
            // a dangling reference.
            static QStringList steps;
            pushStep(window, steps, "step");
            window.operationStack()->doOperation(
                std::make_unique<LoggedOperation>("undone", steps));
            window.operationStack()->undo();
            putPortsOnTheClipboard();
        },
        0, {});
    row(
        "transformer page", true, [](RuxEditorWindow&) {}, 0, adding);
    row(
        "transformer page, clipboard and steps", true,
        [](RuxEditorWindow& window) {
            static QStringList steps;
            pushStep(window, steps, "step");
            pushStep(window, steps, "undone");
            window.operationStack()->undo();
            putPortsOnTheClipboard();
        },
        0, adding + QStringList { "undo", "redo" });
    // In1 is selected too, but the header is the primary row. The page is therefore 0 and none of
    // the delete, move or copy actions may come on for In1.
    row(
        "header first, a port too", true,
        [](RuxEditorWindow& window) { selectRows(window, "Ps----"); }, 0, adding);
    // In1 has no input above it, so both upward moves are off. Moves stay within a direction,
    // which is also why the last output below loses only the downward ones.
    row(
        "first input", true, [](RuxEditorWindow& window) { selectRows(window, "-P----"); }, 1,
        adding + QStringList { "delete", "movedown", "movebottom", "cut", "copy" });
    row(
        "middle input", true, [](RuxEditorWindow& window) { selectRows(window, "--P---"); }, 1,
        adding
            + QStringList {
                "delete", "moveup", "movedown", "movetop", "movebottom", "cut", "copy" });
    row(
        "last output", true, [](RuxEditorWindow& window) { selectRows(window, "-----P"); }, 1,
        adding + QStringList { "delete", "moveup", "movetop", "cut", "copy" });
    // In1 and In2 form a block that already touches the top, so it can only go down.
    row(
        "a block from the first input", true,
        [](RuxEditorWindow& window) { selectRows(window, "-Ps---"); }, 1,
        adding + QStringList { "delete", "movedown", "movebottom", "cut", "copy" });
    // In1 and In3 are selected with In2 between them. In1 still has room below and In3 room above,
    // so all four moves are on although the selection touches both ends of the inputs.
    row(
        "first input with a gap", true,
        [](RuxEditorWindow& window) { selectRows(window, "-P-s--"); }, 1,
        adding
            + QStringList {
                "delete", "moveup", "movedown", "movetop", "movebottom", "cut", "copy" });
    // In2 and Out1 lie in different directions. Delete can handle such a mix; moves, Cut and Copy
    // are off for it.
    row(
        "inputs and outputs", true, [](RuxEditorWindow& window) { selectRows(window, "--P-s-"); },
        1, adding + QStringList { "delete" });
    // Selects first and fills the clipboard after; the next row does it the other way round.
    // Together they require Paste to be right whichever of the two changed last. The two parameter
    // rows further down repeat the pair for page 2.
    row(
        "a port, ports on the clipboard", true,
        [](RuxEditorWindow& window) {
            selectRows(window, "--P---");
            putPortsOnTheClipboard();
        },
        1,
        adding
            + QStringList {
                "delete", "moveup", "movedown", "movetop", "movebottom", "cut", "copy", "paste" });
    row(
        "a port, parameters on the clipboard", true,
        [](RuxEditorWindow& window) {
            putParametersOnTheClipboard();
            selectRows(window, "-----P");
        },
        1, adding + QStringList { "delete", "moveup", "movetop", "cut", "copy" });
    // With only this parameter selected no page command is on, not even Copy. The next row shows
    // that having B in the selection as well brings them back.
    row(
        "permanent parameter", true,
        [](RuxEditorWindow& window) { showParameterPage(window, { "XFORMER_NAME" }); }, 2, adding);
    row(
        "permanent and other parameters", true,
        [](RuxEditorWindow& window) {
            showParameterPage(window, { "TRANSFORMER_GROUP", "B" });
        },
        2,
        adding
            + QStringList {
                "delete", "moveup", "movedown", "movetop", "movebottom", "cut", "copy" });
    row(
        "last parameter", true, [](RuxEditorWindow& window) { showParameterPage(window, { "C" }); },
        2, adding + QStringList { "delete", "moveup", "movetop", "cut", "copy" });
    // Unlike In1 among the inputs, A is not the first in its list: XFORMER_NAME stands before it.
    // That is why the upward moves are on here.
    row(
        "a parameter, parameters on the clipboard", true,
        [](RuxEditorWindow& window) {
            showParameterPage(window, { "A" });
            putParametersOnTheClipboard();
        },
        2,
        adding
            + QStringList {
                "delete", "moveup", "movedown", "movetop", "movebottom", "cut", "copy", "paste" });
    row(
        "a parameter, ports on the clipboard", true,
        [](RuxEditorWindow& window) {
            putPortsOnTheClipboard();
            showParameterPage(window, { "A" });
        },
        2,
        adding
            + QStringList {
                "delete", "moveup", "movedown", "movetop", "movebottom", "cut", "copy" });
    // The parameter page is active but has no selection, so the page alone must not turn on
    // Delete, the moves, Cut or Copy.
    row(
        "nothing selected in the builder", true,
        [](RuxEditorWindow& window) { showParameterPage(window, {}); }, 2, adding);
}

void TestEditActions::enabledStates()
{
    QFETCH(bool, shown);
    QFETCH(Setup, setup);
    QFETCH(int, page);
    QFETCH(QStringList, enabled);

    RuxEditorWindow window;
    // For the start page row the window is neither shown nor given a definition; setup() then
    // works on a window as it was just constructed.
    if (shown) {
        QVERIFY(showOnMainPage(window));
        showDefinition(window, fixture(), 1);
    }
    setup(window);
    QCOMPARE(window.isStartpageActive(), !shown);
    QCOMPARE(window.getActiveConfigurationPane(), page);
    QCOMPARE(enabledActions(window), enabled);
    // New Version is checked on its own because the expected lists leave it out: it depends only
    // on whether a definition is shown, not on page or selection.
    QCOMPARE(actionNamed(window, "newversion")->isEnabled(), shown);
    // Input and Output keep no state of their own.
    QVERIFY(actionNamed(window, "addInputPort")->isEnabled());
    QVERIFY(actionNamed(window, "addOutputPort")->isEnabled());
}

using Anchor = std::optional<PortOccurrence>;

// The rule behind the rows: the first selected port is the anchor if it has the wanted direction;
// otherwise the last port of that direction is; with no such port there is no anchor. For example,
// with In1 selected and an output wanted among Out1 and Out2, the anchor is Out2.
void TestEditActions::anchor_data()
{
    QTest::addColumn<QList<PortOccurrence>>("selected");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<bool>("input");
    QTest::addColumn<Anchor>("anchor");
    // The occurrence counts from 0 among ports with the same identifier, so that ports sharing a
    // name can be told apart. In "Twin", "Twin", "Out" the second twin is occurrence 1.
    const auto port = [](const PortIdentifier& id, int occurrence = 0) {
        return PortOccurrence { id, occurrence };
    };

    QTest::newRow("nothing selected, no inputs")
        << QList<PortOccurrence> {} << QStringList {} << QStringList { "Out" } << true << Anchor();
    QTest::newRow("nothing selected, two inputs")
        << QList<PortOccurrence> {} << QStringList { "In1", "In2" } << QStringList {} << true
        << Anchor(port(inId("In2")));
    QTest::newRow("an output selected, inputs there")
        << QList<PortOccurrence> { port(outId("Out1")) } << QStringList { "In1", "In2" }
        << QStringList { "Out1" } << true << Anchor(port(inId("In2")));
    QTest::newRow("an output selected, no inputs")
        << QList<PortOccurrence> { port(outId("Out1")) } << QStringList {}
        << QStringList { "Out1", "Out2" } << true << Anchor();
    // The header is not a port and so does not appear in `selected`; In1 is then the first entry
    // and becomes the anchor.
    QTest::newRow("the header first, an input too")
        << QList<PortOccurrence> { port(inId("In1")) } << QStringList { "In1", "In2" }
        << QStringList {} << true << Anchor(port(inId("In1")));
    QTest::newRow("an input selected, output wanted")
        << QList<PortOccurrence> { port(inId("In1")) } << QStringList { "In1" }
        << QStringList { "Out1", "Out2" } << false << Anchor(port(outId("Out2")));
    QTest::newRow("an input selected, output wanted, no outputs")
        << QList<PortOccurrence> { port(inId("In1")) } << QStringList { "In1" } << QStringList {}
        << false << Anchor();
    // The first entry is the primary port. In2 comes first and is an input, so it wins over the
    // last input, In3, and the selected output does not matter.
    QTest::newRow("the primary port counts")
        << QList<PortOccurrence> { port(inId("In2")), port(outId("Out1")) }
        << QStringList { "In1", "In2", "In3" } << QStringList { "Out1", "Out2" } << true
        << Anchor(port(inId("In2")));
    QTest::newRow("the second twin selected")
        << QList<PortOccurrence> { port(outId("Twin"), 1) } << QStringList {}
        << QStringList { "Twin", "Twin", "Out" } << false << Anchor(port(outId("Twin"), 1));
    // The last output is found by position but must be reported with its occurrence. Answering
    // occurrence 0 would place a new port between the twins.
    QTest::newRow("nothing selected, twins last")
        << QList<PortOccurrence> {} << QStringList {} << QStringList { "Out", "Twin", "Twin" }
        << false << Anchor(port(outId("Twin"), 1));
    // An empty name is still a valid identifier. If it were taken for "nothing selected", the
    // anchor would be the last output, Out.
    QTest::newRow("an output without a name selected")
        << QList<PortOccurrence> { port(outId("")) } << QStringList {}
        << QStringList { "", "Out" } << false << Anchor(port(outId("")));
}

void TestEditActions::anchor()
{
    QFETCH(QList<PortOccurrence>, selected);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, outputs);
    QFETCH(bool, input);
    QFETCH(Anchor, anchor);
    std::vector<ui::xform::def::InputPort> inputPorts;
    for (const QString& name : inputs)
        inputPorts.push_back(portfixtures::inputPort(name));
    std::vector<ui::xform::def::OutputPort> outputPorts;
    for (const QString& name : outputs)
        outputPorts.push_back(portfixtures::outputPort(name));
    const Anchor found = insertEndLocation(selected, inputPorts, outputPorts, input);
    // A mismatch returns from the test here, so `*found` below is only read when both hold a
    // value.
    QCOMPARE(found.has_value(), anchor.has_value());
    if (anchor)
        QVERIFY(*found == *anchor);
}

// The panel puts a new port after an anchor of its direction, and first among its direction
// otherwise.
void TestEditActions::newPortsGoAfterTheAnchor()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, portfixtures::transformerWith({}, { "Out1", "Out2" }), 1);
    // Selects Out1. There is no input to serve as anchor, so the new input becomes the first of
    // its direction, which puts it right below the header and above the outputs.
    selectRows(window, "-P-");
    actionNamed(window, "addInputPort")->trigger();
    QCOMPARE(portfixtures::rowNames(*window.portManager()),
        (QStringList { "header", "NewInput", "Out1", "Out2" }));
    // The selected NewInput has the wrong direction for an output, so the anchor falls back to the
    // last output, Out2.
    selectRows(window, "-P--");
    actionNamed(window, "addOutputPort")->trigger();
    QCOMPARE(portfixtures::rowNames(*window.portManager()),
        (QStringList { "header", "NewInput", "Out1", "Out2", "NewOutput" }));
    // Index 3 is Out2. It is an output itself, so the rejected port goes directly behind it and
    // not to the end after NewOutput.
    selectRows(window, "---P--");
    actionNamed(window, "addRejectedPort")->trigger();
    QCOMPARE(portfixtures::rowNames(*window.portManager()),
        (QStringList { "header", "NewInput", "Out1", "Out2", "<REJECTED>", "NewOutput" }));
    QCOMPARE(window.operationStack()->undoCount(), 3);
}

void TestEditActions::rejectedIsOffWhileThePlainRejectedPortExists()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, fixture(), 1);
    QAction* rejected = actionNamed(window, "addRejectedPort");
    QVERIFY(rejected->isEnabled());
    selectRows(window, "----P-");
    rejected->trigger();
    QCOMPARE(portfixtures::rowNames(*window.portManager()),
        (QStringList { "header", "In1", "In2", "In3", "Out1", "<REJECTED>", "Out2" }));
    // Out1 was selected, so the outputs are now Out1, <REJECTED>, Out2 and the new port has index
    // 1. The second check on the attributes makes sure that the comparison did not merely match
    // two empty sets.
    const std::vector<ui::xform::def::OutputPort> outputs = window.portManager()->outputPorts();
    QVERIFY(outputs.at(1).attributes == ui::xform::def::createRejectedAttributesAdded());
    QVERIFY(!outputs.at(1).attributes.empty());

    // Off on every page.
    QVERIFY(!rejected->isEnabled());
    window.focusXformerConfigurationWidget();
    QCOMPARE(window.getActiveConfigurationPane(), 0);
    QVERIFY(!rejected->isEnabled());
    showParameterPage(window, { "A" });
    QCOMPARE(window.getActiveConfigurationPane(), 2);
    QVERIFY(!rejected->isEnabled());

    // On again once it is gone.
    window.operationStack()->undo();
    window.updateActionStates();
    QVERIFY(rejected->isEnabled());
}

// The sample already has a port listed as <REJECTED>, yet the action stays on, on the port page
// and on the parameter page alike. The port it adds gets the suffix _1 to keep the names unique.
void TestEditActions::rejectedWithADisplayNameAddsAnother()
{
    QList<QString> errors;
    const ui::xform::def::Transformer sample = portfixtures::sampleTransformer(errors);
    QCOMPARE(errors, QList<QString>());
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, sample, 2);
    QCOMPARE(portfixtures::portNames(*window.portManager()),
        (QStringList { "Input", "Output", "<REJECTED>" }));
    QAction* rejected = actionNamed(window, "addRejectedPort");
    QVERIFY(rejected->isEnabled());
    showParameterPage(window, { "PARAMETERS_GROUP" });
    QVERIFY(rejected->isEnabled());

    rejected->trigger();
    QCOMPARE(portfixtures::portNames(*window.portManager()),
        (QStringList { "Input", "Output", "<REJECTED>", "<REJECTED>_1" }));
}

void TestEditActions::pasteWithoutClipboardData()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, fixture(), 1);
    QGuiApplication::clipboard()->clear();
    selectRows(window, "-P----");
    // The cast gives access to updateState() and onTriggered(). A disabled QAction ignores
    // trigger(), so only a direct call of onTriggered() reaches the code that has to cope with an
    // empty clipboard.
    auto* paste = qobject_cast<QRUVAbstractTriggeredAction*>(actionNamed(window, "paste"));
    paste->updateState();
    QVERIFY(!paste->isEnabled());
    paste->onTriggered();
    showParameterPage(window, { "A" });
    paste->updateState();
    QVERIFY(!paste->isEnabled());
    paste->onTriggered();
    QCOMPARE(window.operationStack()->undoCount(), 0);
    QCOMPARE(portfixtures::portNames(*window.portManager()).size(), 5);
}

// Paste follows what the clipboard holds as it changes, with the selection left alone, and
// on each page by what that page pastes.
void TestEditActions::pasteFollowsTheClipboard()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, fixture(), 1);
    selectRows(window, "-P----");
    QAction* paste = actionNamed(window, "paste");
    QVERIFY(!paste->isEnabled());

    // From here on each check follows its clipboard change directly, with no event processing
    // between them. Paste must already have followed when the clipboard call returns.
    putPortsOnTheClipboard();
    QVERIFY(paste->isEnabled());
    QGuiApplication::clipboard()->clear();
    QVERIFY(!paste->isEnabled());
    putParametersOnTheClipboard();
    QVERIFY(!paste->isEnabled());
    showParameterPage(window, { "A" });
    QVERIFY(paste->isEnabled());
    putPortsOnTheClipboard();
    QVERIFY(!paste->isEnabled());
    // The clipboard is untouched in this step: the ports refused on the parameter page become
    // pasteable just because selecting a port brings its page back.
    selectRows(window, "--P---");
    QVERIFY(paste->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    QVERIFY(!paste->isEnabled());
}

// C is the last parameter, so only the upward moves are possible. The test reads the builder's own
// answer first and then the four actions, so a failure shows which of the two sides is off.
void TestEditActions::parameterMovesFollowTheBuildersAllowedMoves()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, fixture(), 1);
    showParameterPage(window, { "C" });
    QCOMPARE(window.builderController()->allowedSelectionMoves(), 5);
    QCOMPARE(enabledActions(window, { "moveup", "movedown", "movetop", "movebottom" }),
        (QStringList { "moveup", "movetop" }));
}

void TestEditActions::inputThenUndo()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, fixture(), 1);
    QAction* undo = actionNamed(window, "undo");
    QAction* redo = actionNamed(window, "redo");
    QVERIFY(!undo->isEnabled());

    // Nothing has been selected, so the new input goes behind the last one, In3. Redo further down
    // has to restore it at that same place and not at the end of the list.
    actionNamed(window, "addInputPort")->trigger();
    QCOMPARE(portfixtures::portNames(*window.portManager()),
        (QStringList { "In1", "In2", "In3", "NewInput", "Out1", "Out2" }));
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());

    undo->trigger();
    QCOMPARE(portfixtures::portNames(*window.portManager()),
        (QStringList { "In1", "In2", "In3", "Out1", "Out2" }));
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());

    redo->trigger();
    QCOMPARE(portfixtures::portNames(*window.portManager()),
        (QStringList { "In1", "In2", "In3", "NewInput", "Out1", "Out2" }));
    QVERIFY(undo->isEnabled());
    QVERIFY(!redo->isEnabled());
}

// The name NewInput is taken, so the new input becomes NewInput_1; NewInput_1x only starts the
// same way and must not count as a clash. Undo then has to remove exactly the added ports, in
// reverse order, and leave the similarly named ones alone.
void TestEditActions::undoRemovesTheUniquelyNamedPort()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(
        window, portfixtures::transformerWith({ "NewInput", "NewInput_1x" }, { "NewOutput" }), 1);
    selectRows(window, "-P--");
    actionNamed(window, "addInputPort")->trigger();
    actionNamed(window, "addOutputPort")->trigger();
    QCOMPARE(portfixtures::rowNames(*window.portManager()),
        (QStringList {
            "header", "NewInput", "NewInput_1", "NewInput_1x", "NewOutput", "NewOutput_1" }));
    actionNamed(window, "undo")->trigger();
    actionNamed(window, "undo")->trigger();
    QCOMPARE(portfixtures::rowNames(*window.portManager()),
        (QStringList { "header", "NewInput", "NewInput_1x", "NewOutput" }));
}

// Each row lists the ports and the parameters expected afterwards, also for the page the command
// does not work on, which must stay as it was. An empty `clipboard` means that the clipboard is
// not checked.
void TestEditActions::pageCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<int>("undoSteps");
    QTest::addColumn<QString>("clipboard");

    const QStringList ports { "In1", "In2", "In3", "Out1", "Out2" };
    const QStringList parameters { "XFORMER_NAME", "A", "B", "C" };
    const QString portType = ruxeditor::kPortMimeData;
    const QString parameterType
        = QString::fromLatin1(ui::param::model::userparametermime::kFWPublishedParameterMimeData);
    const Setup in2 = [](RuxEditorWindow& window) { selectRows(window, "--P---"); };
    const Setup in1AndIn2 = [](RuxEditorWindow& window) { selectRows(window, "-Ps---"); };
    const Setup parameterA = [](RuxEditorWindow& window) { showParameterPage(window, { "A" }); };

    QTest::newRow("delete ports") << "delete" << in1AndIn2 << QStringList { "In3", "Out1", "Out2" }
                                  << parameters << 1 << "";
    QTest::newRow("delete a parameter")
        << "delete" << parameterA << ports << QStringList { "XFORMER_NAME", "B", "C" } << 1 << "";
    // Both inputs pass In3 as one block, keep their order and stay above the outputs. The move is
    // a single undo step although two ports are selected.
    QTest::newRow("ports down") << "movedown" << in1AndIn2
                                << QStringList { "In3", "In1", "In2", "Out1", "Out2" } << parameters
                                << 1 << "";
    QTest::newRow("port to the top")
        << "movetop" << in2 << QStringList { "In2", "In1", "In3", "Out1", "Out2" } << parameters
        << 1 << "";
    QTest::newRow("parameter to the bottom")
        << "movebottom" << parameterA << ports << QStringList { "XFORMER_NAME", "B", "C", "A" } << 1
        << "";
    // Copy changes no definition and so must leave the undo stack empty, while Cut below is one
    // step and also fills the clipboard.
    QTest::newRow("copy a port") << "copy" << in2 << ports << parameters << 0 << portType;
    QTest::newRow("copy a parameter")
        << "copy" << parameterA << ports << parameters << 0 << parameterType;
    QTest::newRow("cut a port") << "cut" << in2 << QStringList { "In1", "In3", "Out1", "Out2" }
                                << parameters << 1 << portType;
    QTest::newRow("cut a parameter")
        << "cut" << parameterA << ports << QStringList { "XFORMER_NAME", "B", "C" } << 1
        << parameterType;
    // The pasted port follows the selected one: with In2 selected, Copied lands between In2 and
    // In3. Parameters behave alike, with P placed right after A.
    QTest::newRow("paste ports") << "paste" << Setup([](RuxEditorWindow& window) {
        putPortsOnTheClipboard();
        selectRows(window, "--P---");
    }) << QStringList { "In1", "In2", "Copied", "In3", "Out1", "Out2" }
                                 << parameters << 1 << portType;
    QTest::newRow("paste parameters") << "paste" << Setup([](RuxEditorWindow& window) {
        putParametersOnTheClipboard();
        showParameterPage(window, { "A" });
    }) << ports << QStringList { "XFORMER_NAME", "A", "P", "B", "C" }
                                      << 1 << parameterType;
}

void TestEditActions::pageCommands()
{
    QFETCH(QString, action);
    QFETCH(Setup, setup);
    QFETCH(QStringList, ports);
    QFETCH(QStringList, parameters);
    QFETCH(int, undoSteps);
    QFETCH(QString, clipboard);

    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, fixture(), 1);
    setup(window);
    // trigger() on a disabled action does nothing at all, so this check tells a wrongly disabled
    // action apart from a command that went wrong.
    QVERIFY(actionNamed(window, action)->isEnabled());
    actionNamed(window, action)->trigger();
    QCOMPARE(portfixtures::portNames(*window.portManager()), ports);
    QCOMPARE(parameterNames(window), parameters);
    QCOMPARE(window.operationStack()->undoCount(), undoSteps);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // With a format given, the clipboard must offer it, and a clipboard without data fails. With
    // no format given, the expression is true whatever the clipboard holds.
    QCOMPARE(data && !clipboard.isEmpty() ? data->hasFormat(clipboard) : clipboard.isEmpty(), true);
}

// Shown on page 0, the page-dependent actions are off; run anyway, they change nothing.
void TestEditActions::commandsDoNothingOnTheTransformerPage()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, fixture(), 1);
    // Every command gets something it could work on: In1 is selected beside the header, ports are
    // on the clipboard and A is selected in the builder. Only the active page, still 0, may hold
    // the commands back.
    selectRows(window, "Ps----");
    putPortsOnTheClipboard();
    window.builderController()->selectParameters({ "A" });
    QCOMPARE(window.getActiveConfigurationPane(), 0);
    for (const char* name :
        { "delete", "moveup", "movedown", "movetop", "movebottom", "cut", "copy", "paste" }) {
        auto* action = qobject_cast<QRUVAbstractTriggeredAction*>(actionNamed(window, name));
        QVERIFY2(!action->isEnabled(), name);
        action->onTriggered();
    }
    QCOMPARE(portfixtures::portNames(*window.portManager()),
        (QStringList { "In1", "In2", "In3", "Out1", "Out2" }));
    QCOMPARE(parameterNames(window), (QStringList { "XFORMER_NAME", "A", "B", "C" }));
    QCOMPARE(window.operationStack()->undoCount(), 0);
    // Cut or Copy acting on parameter A would have replaced the port data.
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(ruxeditor::kPortMimeData));
}

void TestEditActions::deleteAnswersBothKeys()
{
    RuxEditorWindow window;
    // Shortcuts are only matched in an active window, so the tests that press keys use
    // showActive() and not showOnMainPage().
    QVERIFY(showActive(window));
    showDefinition(window, fixture(), 1);
    QCOMPARE(actionNamed(window, "delete")->shortcuts(),
        (QList<QKeySequence> {
            QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace) }));

    selectRows(window, "-P----");
    QTest::keyClick(window.portManager(), Qt::Key_Delete);
    QCOMPARE(portfixtures::portNames(*window.portManager()),
        (QStringList { "In2", "In3", "Out1", "Out2" }));
    // In1 is gone by now, so the rows are header, In2, In3, Out1, Out2 and index 4 is Out2.
    selectRows(window, "----P");
    QTest::keyClick(window.portManager(), Qt::Key_Backspace);
    QCOMPARE(
        portfixtures::portNames(*window.portManager()), (QStringList { "In2", "In3", "Out1" }));
    QCOMPARE(window.operationStack()->undoCount(), 2);
}

// A shortcut moves no focus, so the pane still holds its edit when Undo runs: Undo ends it
// first and so takes back exactly that edit.
void TestEditActions::undoShortcutEndsThePendingEditFirst()
{
    RuxEditorWindow window;
    QVERIFY(showActive(window));
    showDefinition(window, fixture(), 1);
    QStringList log;
    auto* pane = new PendingEditPane(log, window);
    putIntoDock(window, pane);
    // Needed to have Undo enabled before the key press, since a disabled action does not answer
    // its shortcut. It also shows which step is taken back: the pane's edit, pushed during the key
    // press, and not this earlier one.
    pushStep(window, log, "earlier edit");
    window.portManager()->setFocus();

    QTest::keyClick(window.portManager(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(log, (QStringList { "do earlier edit", "pending", "do pane edit", "undo pane edit" }));
    // What remains to undo is the earlier edit; the pane's edit has moved to the redo side.
    QCOMPARE(window.operationStack()->undoCount(), 1);
    QCOMPARE(window.operationStack()->redoCount(), 1);
}

void TestEditActions::editActionsStopWhileAPaneKeepsEditing_data()
{
    QTest::addColumn<QString>("action");
    for (const char* name :
        { "addInputPort", "addOutputPort", "addRejectedPort", "delete", "moveup", "movedown",
            "movetop", "movebottom", "cut", "copy", "paste", "undo", "redo", "newversion" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

// First makes all the listed actions available at once: a step on either side of the stack, ports
// to paste and In2, which can move both ways. Then a pane that keeps its edit joins the dock, and
// the triggered action has to ask it once and go no further.
void TestEditActions::editActionsStopWhileAPaneKeepsEditing()
{
    QFETCH(QString, action);
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, fixture(), 1);
    QStringList steps;
    pushStep(window, steps, "done");
    pushStep(window, steps, "undone");
    window.operationStack()->undo();
    putPortsOnTheClipboard();
    selectRows(window, "--P---");
    QVERIFY(actionNamed(window, action)->isEnabled());

    QStringList asked;
    auto* pane = new FakePane(QStringLiteral("invalid"), asked);
    pane->answer = 2;
    // The pane goes in after the whole setup, so `asked` holds only what the trigger below caused.
    putIntoDock(window, pane);
    // The document code's New Version asks further questions: none may come.
    ModalResponder responder;
    actionNamed(window, action)->trigger();

    QCOMPARE(asked, QStringList { "invalid" });
    QCOMPARE(portfixtures::portNames(*window.portManager()),
        (QStringList { "In1", "In2", "In3", "Out1", "Out2" }));
    // An Undo that went through would have added "undo done" to the log, a Redo "do undone".
    QCOMPARE(steps, (QStringList { "do done", "do undone", "undo undone" }));
    QCOMPARE(window.operationStack()->undoCount(), 1);
    QCOMPARE(window.operationStack()->redoCount(), 1);
    // Looks at the content and not just at the format: Cut or Copy of In2 would also leave port
    // data, but with the name In2. The size check stops the test before front() could run on an
    // empty vector.
    const auto clipboardPorts
        = std::get<0>(ruxeditor::fromMimeData(QGuiApplication::clipboard()->mimeData()));
    QCOMPARE(clipboardPorts.size(), size_t(1));
    QCOMPARE(clipboardPorts.front().name, QStringLiteral("Copied"));
    QVERIFY(responder.calls().isEmpty());
}

void TestEditActions::portAndParameterOpenTheirMenus_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("Port") << "addPort"
                          << "addPortMenu" << QKeySequence(Qt::CTRL | Qt::Key_P);
    QTest::newRow("Parameter") << "addParameter"
                               << "addParameterMenu" << QKeySequence(Qt::CTRL | Qt::Key_I);
}

void TestEditActions::portAndParameterOpenTheirMenus()
{
    QFETCH(QString, action);
    QFETCH(QString, menu);
    QFETCH(QKeySequence, shortcut);
    RuxEditorWindow window;
    QVERIFY(showActive(window));
    showDefinition(window, fixture(), 1);
    auto* expected = window.findChild<QMenu*>(menu);
    QAbstractButton* button = toolButtonOf(window, action);
    QCOMPARE(qobject_cast<QToolButton*>(button)->menu(), expected);
    QCOMPARE(qobject_cast<QToolButton*>(button)->popupMode(), QToolButton::InstantPopup);
    QCOMPARE(actionNamed(window, action)->shortcut(), shortcut);

    // By the shortcut: the menu opens at the button.
    QWidget* shown = popupShownBy([&] { QTest::keySequence(&window, shortcut); });
    QCOMPARE(shown, expected);
    QVERIFY(!expected->actions().isEmpty());
    // The lower left corner of the button in screen coordinates, which is also what pos() gives
    // for a menu, as that is a window of its own. The menu keeps its position after popupShownBy()
    // has closed it. The distance adds both offsets: 2 across and 1 down passes, 2 and 2 does not.
    const QPoint buttonCorner = button->mapToGlobal(QPoint(0, button->height()));
    QVERIFY2((expected->pos() - buttonCorner).manhattanLength() < 4,
        qPrintable(QStringLiteral("menu at %1,%2, button corner %3,%4")
                       .arg(expected->pos().x())
                       .arg(expected->pos().y())
                       .arg(buttonCorner.x())
                       .arg(buttonCorner.y())));

    // A press on the button opens it at once; the action itself does not run.
    QSignalSpy triggered(actionNamed(window, action), &QAction::triggered);
    // Only a press, no release: with InstantPopup the menu has to open on the press already. The
    // spy is created after the shortcut part, so it counts this press alone.
    shown = popupShownBy([&] { QTest::mousePress(button, Qt::LeftButton); });
    QCOMPARE(shown, expected);
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(window.operationStack()->undoCount(), 0);
}

// Needs no shown window or definition, as the actions get their texts when the window is
// constructed. Actions are looked up by the first column; the id in the second is a separate value
// and often differs, such as menuAddPort for addPort.
void TestEditActions::actionTexts()
{
    RuxEditorWindow window;
    struct Expected
    {
        const char* name;
        const char* id;
        const char* text;
        const char* tip;
    };
    for (const Expected& e :
        { Expected { "addPort", "menuAddPort", "&Port", "Add a port to the transformer" },
            Expected { "addParameter", "menuAddParameter", "&Parameter",
                "Add a parameter to the transformer" },
            Expected { "addInputPort", "addPortMenuAction", "&Input",
                "Add an input port to the transformer" },
            Expected { "addRejectedPort", "menuAddRejectedPort", "<&Rejected>",
                "Add a <Rejected> port to the transformer" },
            Expected { "movebottom", "moveup", "&Bottom",
                "Move currently selected objects to the bottom" },
            Expected { "cut", "cut", "Cu&t", "Cut currently selected object" },
            Expected { "undo", "undo", "Undo", "" },
            Expected { "newversion", "newversion", "New &Version...",
                "Create new transformer version" } }) {
        auto* action = qobject_cast<QRUVAction*>(actionNamed(window, e.name));
        QVERIFY2(action, e.name);
        QCOMPARE(action->id(), QString::fromLatin1(e.id));
        QCOMPARE(action->text(), QString::fromLatin1(e.text));
        // An empty tip in the table means that the tips of that action are not checked.
        if (*e.tip) {
            QCOMPARE(action->statusTip(), QString::fromLatin1(e.tip));
            QCOMPARE(action->toolTip(), QString::fromLatin1(e.tip));
        }
        QVERIFY2(!action->icon().isNull(), e.name);
    }
    // By default QAction derives the icon text from the text without the ampersand and the dots.
    // This shorter text with its own ampersand must therefore have been set explicitly.
    QCOMPARE(actionNamed(window, "newversion")->iconText(), QStringLiteral("&Version"));
    QCOMPARE(actionNamed(window, "movetop")->shortcut(),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    QCOMPARE(actionNamed(window, "copy")->shortcut(), QKeySequence(QKeySequence::Copy));
}

// Creates the application object and runs the private slots. The moc file has to be included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEditActions)
#include "tst_editor_editactions.moc"
