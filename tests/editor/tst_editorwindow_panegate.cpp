// The pane gate and the application event filter: which panes end their pending edit for a
// press or a focus change, what a pane that refuses does to the event, the errors gathered
// before a command, and what closing and destroying the window do to pending edits.
//
// Recording panes stand in every dock (getDockWidget(name)->setWidget(pane)), so the cases
// run the same whatever the real panes do.

#include <QDockWidget>
#include <QKeyEvent>
#include <QMap>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

#include "editorconstants.h"
#include "editortestsupport.h"
#include "qruvapplicationoperationstack.h"
#include "qruvguibuildercontroller.h"
#include "qruvmodalresponder.h"
#include "qruvtoolbar.h"
#include "qruvwidgetutil.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"

using namespace editortest;

namespace {

using Answers = QMap<QString, int>;
using Warnings = QMap<QString, QString>;

// Checks which panes are asked to end a pending edit, in what order, and what their answers do to
// the event or command behind it. A recording pane in each dock writes its name to one shared log
// when asked, so the log shows both the choice and the order. Answer 2 refuses: it stops the round
// and holds the event or command back, while 0 and 1 let it go on. Errors take a separate path:
// showAllOperationWidgetError() gathers the warnings into one box without asking a pane to end its
// edit. Closing the window uses both, the errors first.
const QStringList kDockNames{kConfigDockObjName, kExecutionParameters, kVersionInfo, kUpgradeProperties};

// Sends the event synchronously through the application, so its event filters have seen it and the
// log is complete when the call returns.
void sendEventOfType(QObject* target, QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
        sendPress(target);
        break;
    case QEvent::FocusIn:
        sendFocusIn(target);
        break;
    case QEvent::MouseButtonRelease: {
        QMouseEvent release(type, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        break;
    }
    case QEvent::KeyPress: {
        QKeyEvent key(type, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(target, &key);
        break;
    }
    // Any other type is sent as a focus event, so a new row with a type of another class needs its
    // own case. The rows here reach this with FocusOut.
    default: {
        QFocusEvent focus(type, Qt::OtherFocusReason);
        QApplication::sendEvent(target, &focus);
        break;
    }
    }
}

// A shown main window on its main page with a recording pane in every dock, each dock open
// and on top, and a tool bar button whose action counts its runs.
class PaneWindow
{
public:
    // Must succeed before anything else is used. It returns false when the main page does not come
    // up, the tool bar made no button for the action, or a dock does not get on screen in time.
    bool setUp()
    {
        // Gives the docks room, since settle() waits until each open one has a visible region.
        window.resize(1000, 700);
        if (!showOnMainPage(window))
            return false;
        for (const QString& name : kDockNames) {
            QDockWidget* dock = window.getDockWidget(name);
            auto* pane = new FakePane(name, log);
            panes.insert(name, pane);
            // The dock becomes the pane's parent and deletes it, so the map of panes holds plain
            // pointers.
            dock->setWidget(pane);
            // Adding a dock again takes it out of its tab group, and the vertical direction sets
            // the docks of an area below each other, so none starts behind a tab.
            window.addDockWidget(name == kExecutionParameters ? Qt::BottomDockWidgetArea : Qt::RightDockWidgetArea,
                                 dock, Qt::Vertical);
            dock->show();
        }
        action = new QAction(QStringLiteral("Run"), &window);
        QObject::connect(action, &QAction::triggered, &window, [this] { ++actionRuns; });
        auto* toolBar = window.findChild<QRUVToolBar*>(kRuxEditorToolbar);
        toolBar->addAction(action);
        // The press must land on the button the tool bar made for the action, not on the tool bar.
        toolButton = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        return toolButton && settle();
    }

    // Waits until every open dock is on screen.
    bool settle()
    {
        // qWaitFor() processes events while it polls and returns false after its time limit, so a
        // layout that never settles fails the test instead of hanging it.
        return QTest::qWaitFor([this] {
            for (const QString& name : kDockNames) {
                QDockWidget* dock = window.getDockWidget(name);
                // A covered dock has no visible region however long the wait, so the names in
                // covered are let through.
                if (!dock->isHidden() && dock->visibleRegion().isEmpty() && !covered.contains(name))
                    return false;
            }
            return true;
        });
    }

    // Touches just the panes named, and the others keep the answer they were created with. The
    // keys must be dock names, since the map has no pane for anything else.
    void setAnswers(const Answers& answers)
    {
        // Iterators are used because a range-based loop over a QMap gives the values without their
        // keys.
        for (auto it = answers.cbegin(); it != answers.cend(); ++it)
            panes.value(it.key())->answer = it.value();
    }

    void setWarnings(const Warnings& warnings)
    {
        for (auto it = warnings.cbegin(); it != warnings.cend(); ++it)
            panes.value(it.key())->warning = it.value();
    }

    // Covers one dock by another tab and closes one (none when the name is empty); the log
    // starts afresh.
    bool coverAndClose(const QString& coveredDock, const QString& closedDock)
    {
        if (!coveredDock.isEmpty()) {
            // The dock in front must be a different one: upgrade properties when version info is
            // to be covered, version info in the other cases.
            QDockWidget* front =
                window.getDockWidget(coveredDock == kVersionInfo ? kUpgradeProperties : kVersionInfo);
            // tabifyDockWidget() puts the second dock on top of the first, so the one meant to
            // cover it has to be raised afterwards.
            window.tabifyDockWidget(front, window.getDockWidget(coveredDock));
            front->raise();
            covered.append(coveredDock);
        }
        if (!closedDock.isEmpty())
            window.getDockWidget(closedDock)->close();
        // Rearranging docks can move the focus and so make panes write to the log. The cases want
        // just what follows.
        log.clear();
        return settle();
    }

    // Turns a row's word into the receiver of the event. Any name but the three words must be a
    // dock's, and gives the field inside its pane.
    QObject* target(const QString& name)
    {
        if (name == QLatin1String("toolbutton"))
            return toolButton;
        // The menu bar lies outside the docks, so a press on it belongs to no pane.
        if (name == QLatin1String("elsewhere"))
            return window.menuBar();
        if (name == QLatin1String("object"))
            return window.operationStack();
        return panes.value(name)->field();
    }

    RuxEditorWindow window;
    QStringList log;
    QMap<QString, FakePane*> panes;
    // Docks that are open but behind a tab, for which settle() must not wait.
    QStringList covered;
    QAction* action = nullptr;
    QToolButton* toolButton = nullptr;
    int actionRuns = 0;
};

// Hands the focus to another widget when it goes, as a field may when it is destroyed.
class FocusHandOver : public QObject
{
public:
    // As a child of the owner it is destroyed together with it, which sets the moment of the
    // hand-over.
    FocusHandOver(QObject* owner, QWidget* next) : QObject(owner), m_next(next) {}
    // Sends a focus event in the middle of the owner's destruction, so the application's event
    // filter can run while the window is partly gone.
    ~FocusHandOver() override
    {
        if (m_next)
            sendFocusIn(m_next);
    }

private:
    // Becomes null when the widget is deleted, so no event is sent to a widget that went first.
    QPointer<QWidget> m_next;
};

} // namespace

class TestEditorWindowPaneGate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useOwnSettingsFolder(); }
    void init() { clearSettings(); }

    void filter_data();
    void filter();
    void configurationDockShowingAnotherPageIsPassedOver();
    void pressesMoveTheSelectionBetweenPortsAndBuilder();

    void gate_data();
    void gate();
    void noPaneIsAskedWhileTheGateRuns();

    void commitPendingOperations_data();
    void commitPendingOperations();

    void closing_data();
    void closing();
    void destroyingAShownWindowWithTheFocusInThePreviewPane();
};

// In each row "asked" is the exact log expected, with its order, and "swallowed" says that the
// receiver must not see the event.
void TestEditorWindowPaneGate::filter_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QString>("asking");
    QTest::addColumn<QString>("covered");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("swallowed");
    QTest::addColumn<int>("actionRuns");

    // The type travels through the table as an int, and filter() casts it back.
    const int press = QEvent::MouseButtonPress;
    const int focusIn = QEvent::FocusIn;
    const QStringList all = kDockNames;
    const QString none;
    const QString config = kConfigDockObjName;
    const QString execution = kExecutionParameters;
    const QString versionInfo = kVersionInfo;
    const QString upgrade = kUpgradeProperties;

    // The pane that takes the press is left out, because its own edit goes on.
    QTest::newRow("press in a pane ends the others")
        << execution << press << Answers{} << none << none << none << QStringList{config, versionInfo, upgrade}
        << false << 0;
    QTest::newRow("focus in a pane ends the others")
        << config << focusIn << Answers{} << none << none << none << QStringList{execution, versionInfo, upgrade}
        << false << 0;
    QTest::newRow("press elsewhere ends every pane")
        << "elsewhere" << press << Answers{} << none << none << none << all << false << 0;
    QTest::newRow("release passes") << config << int(QEvent::MouseButtonRelease) << Answers{} << none << none << none
                                    << QStringList{} << false << 0;
    QTest::newRow("key press passes")
        << config << int(QEvent::KeyPress) << Answers{} << none << none << none << QStringList{} << false << 0;
    QTest::newRow("focus out passes")
        << "elsewhere" << int(QEvent::FocusOut) << Answers{} << none << none << none << QStringList{} << false << 0;
    QTest::newRow("object that is no widget")
        << "object" << focusIn << Answers{} << none << none << none << QStringList{} << false << 0;
    // The docks are asked in the order of kDockNames: configuration agrees, execution parameters
    // refuses, and the last two are not reached.
    QTest::newRow("answer 2 swallows and stops the later docks")
        << "elsewhere" << press << Answers{{execution, 2}} << none << none << none << QStringList{config, execution}
        << true << 0;
    QTest::newRow("first dock answers 2")
        << upgrade << focusIn << Answers{{config, 2}} << none << none << none << QStringList{config} << true << 0;
    QTest::newRow("pushed edits go on")
        << "elsewhere" << press << Answers{{config, 0}, {versionInfo, 0}} << none << none << none << all << false
        << 0;
    QTest::newRow("covered dock is passed over") << "elsewhere" << press << Answers{} << none << upgrade << none
                                                 << QStringList{config, execution, versionInfo} << false << 0;
    QTest::newRow("closed dock is passed over") << "elsewhere" << press << Answers{} << none << none << execution
                                                << QStringList{config, versionInfo, upgrade} << false << 0;
    // The question to the user costs the button its press, yet the action must run once. With the
    // press swallowed, that run cannot come from the button itself.
    QTest::newRow("tool button after the user reverted")
        << "toolbutton" << press << Answers{} << config << none << none << all << true << 1;
    QTest::newRow("tool button while the user keeps editing")
        << "toolbutton" << press << Answers{{config, 2}} << config << none << none << QStringList{config} << true
        << 0;
    // No question was asked, so the press reaches the button. The count stays 0 because a tool
    // button triggers on release and none is sent.
    QTest::newRow("tool button with nothing invalid")
        << "toolbutton" << press << Answers{{config, 0}} << none << none << none << all << false << 0;
    // Outside tool buttons the press goes on to its receiver even after a question, and there is
    // no action to make up for.
    QTest::newRow("line edit after the user reverted")
        << execution << press << Answers{} << config << none << none << QStringList{config, versionInfo, upgrade}
        << false << 0;
}

void TestEditorWindowPaneGate::filter()
{
    QFETCH(QString, target);
    QFETCH(int, eventType);
    QFETCH(Answers, answers);
    QFETCH(QString, asking);
    QFETCH(QString, covered);
    QFETCH(QString, closed);
    QFETCH(QStringList, asked);
    QFETCH(bool, swallowed);
    QFETCH(int, actionRuns);

    PaneWindow fixture;
    QVERIFY(fixture.setUp());
    fixture.setAnswers(answers);
    // Marks the pane as one that puts a question to the user when its edit is invalid.
    if (!asking.isEmpty())
        fixture.panes.value(asking)->asksAboutInvalidInput = true;
    QVERIFY(fixture.coverAndClose(covered, closed));

    QObject* receiver = fixture.target(target);
    const auto type = QEvent::Type(eventType);
    // Filters on the application run before those on the receiver. When the probe counts nothing,
    // the event was stopped before it got there.
    EventProbe probe(receiver, type);
    sendEventOfType(receiver, type);

    QCOMPARE(fixture.log, asked);
    QCOMPARE(probe.received == 0, swallowed);
    QCOMPARE(fixture.actionRuns, actionRuns);
}

void TestEditorWindowPaneGate::configurationDockShowingAnotherPageIsPassedOver()
{
    // Only the transformer properties and the port panes speak for the configuration dock;
    // on any other page (the builder's) the dock is left out, even by a page that keeps edits.
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    QStringList log;
    auto* stack = window.findChild<QStackedWidget*>(QStringLiteral("configurationStack"));
    auto* page = new FakePane(QStringLiteral("page"), log);
    // Would make the gate below fail if this page were consulted.
    page->warning = QStringLiteral("A page error");
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    QCOMPARE(window.getActiveConfigurationPane(), 2);
    // Makes sure the dock is on top, so that being covered cannot be the reason why it is passed
    // over.
    QTRY_VERIFY(!window.getDockWidget(kConfigDockObjName)->visibleRegion().isEmpty());

    sendPress(window.menuBar());
    bool interrupted = false;
    QVERIFY(!window.dockWidgetFilter(window.menuBar(), interrupted));
    QVERIFY(window.commitPendingOperations());
    QVERIFY(window.showAllOperationWidgetError());
    // One empty log covers the four ways in: the press, the direct call of the filter, the commit
    // and the error check.
    QCOMPARE(log, QStringList());
}

// A press moves the active side between the port list and the builder, and with it the dock's
// page, the builder's selection and the action states.
void TestEditorWindowPaneGate::pressesMoveTheSelectionBetweenPortsAndBuilder()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    auto* recording = new RecordingAction(QStringLiteral("recording"), &window);
    window.addUpdatableAction(recording);
    ui::param::def::Form form;
    form.parameters.emplace_back(QStringLiteral("p"), QStringLiteral("P"));
    QRUVGuiBuilderController* builder = window.builderController();
    builder->setForm(form, QString());
    builder->selectParameters({QStringLiteral("p")});
    // Showing the window may already have put the focus into the preview pane.
    sendPress(window.portManager());
    QCOMPARE(window.getActiveConfigurationPane(), 0);
    // Counting starts here, because the setup above may already have refreshed the actions.
    recording->updates = 0;

    sendPress(builder->previewPane());
    QCOMPARE(window.getActiveConfigurationPane(), 2);
    QVERIFY(builder->isPreviewPaneActive());
    QCOMPARE(recording->updates, 1);
    sendFocusIn(builder->previewPane());
    // The preview pane is active already, so a focus event in it must not refresh the actions
    // again.
    QCOMPARE(recording->updates, 1);

    sendPress(window.portManager());
    QCOMPARE(window.getActiveConfigurationPane(), 0);
    QVERIFY(!builder->isPreviewPaneActive());
    QCOMPARE(builder->selectedParameters(), QList<QString>());
    // Several steps of the change can refresh the actions, such as the cleared selection, so the
    // test asks for more than the 1 counted so far and not for an exact number.
    QVERIFY(recording->updates > 1);

    // The start page keeps the dock's page as it is.
    sendPress(builder->previewPane());
    window.showStartPage();
    sendPress(window.portManager());
    // The port list was pressed, yet page 2 stays because the start page is on show.
    QCOMPARE(window.getActiveConfigurationPane(), 2);
}

void TestEditorWindowPaneGate::gate_data()
{
    QTest::addColumn<Warnings>("warnings");
    QTest::addColumn<QString>("covered");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QString>("informativeText");

    const QString intro = QStringLiteral("Please resolve the following errors:<br><br>");
    QTest::newRow("no errors") << Warnings{} << QString() << QString() << QString();
    // The markup in the warning must arrive unchanged, so it is not escaped on the way into the
    // text.
    QTest::newRow("one error") << Warnings{{kExecutionParameters, "The template is <b>empty</b>."}} << QString()
                               << QString() << intro + "The template is <b>empty</b>.";
    // The errors are listed in dock order, with configuration before upgrade properties, and
    // joined by an empty line.
    QTest::newRow("two errors in dock order")
        << Warnings{{kUpgradeProperties, "Second"}, {kConfigDockObjName, "First"}} << QString() << QString()
        << intro + "First<br><br>Second";
    // The event filter passes over covered and closed docks, but the gate must not: an error the
    // user cannot see still blocks the command.
    QTest::newRow("covered dock reports")
        << Warnings{{kUpgradeProperties, "Covered"}} << QString(kUpgradeProperties) << QString() << intro + "Covered";
    QTest::newRow("closed dock reports")
        << Warnings{{kExecutionParameters, "Closed"}} << QString() << QString(kExecutionParameters)
        << intro + "Closed";
}

// The gate returns true when no pane reports an error. Otherwise it shows one warning box with all
// of the errors and returns false.
void TestEditorWindowPaneGate::gate()
{
    QFETCH(Warnings, warnings);
    QFETCH(QString, covered);
    QFETCH(QString, closed);
    QFETCH(QString, informativeText);

    PaneWindow fixture;
    QVERIFY(fixture.setUp());
    fixture.setWarnings(warnings);
    QVERIFY(fixture.coverAndClose(covered, closed));

    ModalResponder responder;
    // An answer is queued just for rows that expect a box, and allAnswered() then proves that it
    // came.
    if (!informativeText.isEmpty())
        responder.answerWarning();
    QCOMPARE(fixture.window.showAllOperationWidgetError(), informativeText.isEmpty());
    QVERIFY(responder.allAnswered());
    QCOMPARE(fixture.log, QStringList());  // the gate only reports
    if (informativeText.isEmpty()) {
        QCOMPARE(responder.calls().size(), 0);
        return;
    }
    QCOMPARE(responder.calls().size(), 1);
    const ModalCall& call = responder.calls().at(0);
    QCOMPARE(call.kind, ModalCall::Kind::Warning);
    QCOMPARE(call.parent, &fixture.window);
    QCOMPARE(call.title, QStringLiteral("Unresolved Errors"));
    QCOMPARE(call.text, QStringLiteral("There are still errors inside this transformer:"));
    QCOMPARE(call.informativeText, informativeText);
    QVERIFY(!call.asksQuestion);
}

// A warning box moves the focus and takes clicks while the gate is still running. Those events
// must not make panes end their edits in the middle of the check, so the test sends a press from
// inside the request for a warning.
void TestEditorWindowPaneGate::noPaneIsAskedWhileTheGateRuns()
{
    PaneWindow fixture;
    QVERIFY(fixture.setUp());
    FakePane* reporting = fixture.panes.value(kVersionInfo);
    reporting->warning = QStringLiteral("Invalid");
    // What the warning box's own focus changes and presses would do.
    reporting->whileAskedForWarning = [&fixture] { sendPress(fixture.window.menuBar()); };
    fixture.log.clear();

    ModalResponder responder;
    responder.answerWarning();
    QVERIFY(!fixture.window.showAllOperationWidgetError());
    QCOMPARE(fixture.log, QStringList());

    reporting->whileAskedForWarning = nullptr;
    sendPress(fixture.window.menuBar());
    // The same press asks the panes again once the gate is done, so the hold is lifted also after
    // a gate that failed.
    QCOMPARE(fixture.log, kDockNames);
}

void TestEditorWindowPaneGate::commitPendingOperations_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("result");
    QTest::newRow("every pane, open or not") << Answers{{kConfigDockObjName, 0}} << kDockNames << true;
    // Version info refuses, so upgrade properties, the last in order, is not asked.
    QTest::newRow("answer 2 stops")
        << Answers{{kVersionInfo, 2}} << QStringList{kConfigDockObjName, kExecutionParameters, kVersionInfo} << false;
}

// Before a command the edits in covered and closed docks count as well, unlike for a press. One
// dock is covered and one closed here, and both still appear in the log.
void TestEditorWindowPaneGate::commitPendingOperations()
{
    QFETCH(Answers, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, result);
    PaneWindow fixture;
    QVERIFY(fixture.setUp());
    fixture.setAnswers(answers);
    QVERIFY(fixture.coverAndClose(kUpgradeProperties, kExecutionParameters));

    QCOMPARE(fixture.window.commitPendingOperations(), result);
    QCOMPARE(fixture.log, asked);
}

void TestEditorWindowPaneGate::closing_data()
{
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("closes");
    // Answers 0 and 1 both let the window close, and each pane is asked on the way.
    QTest::newRow("pending edit is committed") << QString() << 0 << kDockNames << true;
    QTest::newRow("nothing pending") << QString() << 1 << kDockNames << true;
    // Configuration is asked first and agrees. Execution parameters refuses, so the last two are
    // not asked and the window stays open.
    QTest::newRow("invalid edit kept") << QString() << 2 << QStringList{kConfigDockObjName, kExecutionParameters}
                                       << false;
    // The error check comes before the commit, which is why the log stays empty.
    QTest::newRow("unresolved error") << QStringLiteral("Invalid") << 1 << QStringList{} << false;
}

void TestEditorWindowPaneGate::closing()
{
    QFETCH(QString, warning);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(bool, closes);
    PaneWindow fixture;
    QVERIFY(fixture.setUp());
    FakePane* pane = fixture.panes.value(kExecutionParameters);
    pane->warning = warning;
    pane->answer = answer;
    // Drops what the panes logged while the window was being set up.
    fixture.log.clear();

    ModalResponder responder;
    if (!warning.isEmpty())
        responder.answerWarning();
    // Closing by shortcut or by the window manager: no press, no focus change.
    QCOMPARE(fixture.window.close(), closes);
    QVERIFY(responder.allAnswered());
    QCOMPARE(fixture.log, asked);
    QCOMPARE(fixture.window.isVisible(), !closes);
    // init() cleared the settings, so the file exists only if this close wrote it. A refused close
    // must leave nothing behind.
    QCOMPARE(QFile::exists(settingsPath()), closes);
}

// Destroys the window while a field in the preview pane has the focus. The field's end sends a
// focus event to the port list, and handling it must not reach members that are already gone.
void TestEditorWindowPaneGate::destroyingAShownWindowWithTheFocusInThePreviewPane()
{
    // Held by pointer, so the test can choose the moment of destruction.
    auto window = std::make_unique<RuxEditorWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->showMainPage();
    ui::param::def::Form form;
    form.parameters.emplace_back(QStringLiteral("first"), QStringLiteral("First"));
    form.parameters.emplace_back(QStringLiteral("second"), QStringLiteral("Second"));
    window->builderController()->setForm(form, QString());
    window->activateWindow();
    // QApplication::focusWidget() names a field only while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QWidget* previewPane = window->builderController()->previewPane();
    QWidget* field = nullptr;
    // The preview may build its fields after setForm() has returned, so the search is repeated
    // until a line edit turns up.
    QTRY_VERIFY((field = previewPane->findChild<QLineEdit*>()) != nullptr);
    field->setFocus();
    // Repeated as well, because the focus can arrive later and may rest on a widget inside the
    // pane.
    QTRY_VERIFY(isChildWidget(previewPane, QApplication::focusWidget()));
    // The builder takes its preview pane with it, while the window's other members are gone
    // already; the port list stays until the window's children go.
    new FocusHandOver(field, window->portManager());

    window.reset();
    QCOMPARE(IRuxEditorWindow::instance(), nullptr);
    // Delivers what the destruction left in the event queue, so that a late event would show up in
    // this test and not in a later one.
    QCoreApplication::processEvents();
}

QTEST_MAIN(TestEditorWindowPaneGate)
#include "tst_editorwindow_panegate.moc"
