// The main window's frame: what it shows after construction, its menus and tool bar, page
// switching, the docks and their View toggles, and the refresh of the action states.

#include <QClipboard>
#include <QDockWidget>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QtTest>

#include "editorconstants.h"
#include "editortestsupport.h"
#include "qruvapplicationoperationstack.h"
#include "qruvguibuildercontroller.h"
#include "qruvtoolbar.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"

using namespace editortest;

namespace {

// Checks the frame around the editor's panes: the state after construction, the contents of menus
// and tool bar, the switch between start page and main page, the docks with their toggles, and the
// refresh of the actions. Each test builds its own window, drives it through methods, actions or
// signals, and finds many widgets by object name, so those names are part of what is checked. A
// dock's state is read in two ways: open, which includes one behind another tab, and on top, which
// needs a visible region and thus a window on screen.
const QStringList kDockNames{kConfigDockObjName, kExecutionParameters, kVersionInfo, kUpgradeProperties};

// Lists the open docks in the order of kDockNames, whatever order they were opened in, so expected
// lists must follow that order.
QStringList shownDocks(const RuxEditorWindow& window)
{
    QStringList shown;
    for (const QString& name : kDockNames) {
        // isHidden() tells the dock's own state and so works in a window that was never shown,
        // where isVisible() would be false for each dock.
        if (!window.getDockWidget(name)->isHidden())
            shown.append(name);
    }
    return shown;
}

// The visible region tells a dock in front from one behind another tab, which isHidden() does not
// report. The region follows the layout, so a caller may have to wait for it after a change.
bool onTop(const QDockWidget* dock)
{
    return !dock->isHidden() && !dock->visibleRegion().isEmpty();
}

// Builds the action's name from the dock's, in the pattern of the View row below, such as
// menu_VersionInfo. The result is null when no action has that name.
QAction* viewToggle(const RuxEditorWindow& window, const QString& dockName)
{
    return window.findChild<QAction*>(QStringLiteral("menu_") + dockName);
}

} // namespace

class TestEditorWindowFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useOwnSettingsFolder(); }
    // Runs before each test function and each data row. A window writes settings when it closes,
    // and the next one must not start from them.
    void init() { clearSettings(); }

    void afterConstruction();
    void instanceIsClearedWithTheWindow();
    void menusAndToolbar_data();
    void menusAndToolbar();
    void definitionCarriesTheBuildersForm();
    void exitClosesTheWindow();
    void addParameterMenuIsFilledByTheBuilder();

    void mainPageBringsTheRememberedLayoutBack();
    void startPageWithEveryDockHiddenKeepsTheEarlierLayout();
    void floatingDocks();
    void raisingADock_data();
    void raisingADock();
    void unknownDockNames();
    void focusXformerConfigurationShowsTheProperties();

    void dockTogglesAreOffOnTheStartPage();
    void dockToggleFollowsTheDock();
    void uncheckingACoveredDockRaisesIt();

    void actionStatesAreRefreshed_data();
    void actionStatesAreRefreshed();
};

// Fixes the state before a page is chosen or a file is opened: the start page is active, the docks
// exist but are hidden, and the Edit menu is off.
void TestEditorWindowFrame::afterConstruction()
{
    RuxEditorWindow window;
    // The interface and the window class each have an instance() of their own, and both must
    // return this window.
    QCOMPARE(IRuxEditorWindow::instance(), &window);
    QCOMPARE(RuxEditorWindow::instance(), &window);
    QVERIFY(window.isStartpageActive());
    QCOMPARE(shownDocks(window), QStringList());
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora"));
    auto* edit = window.findChild<QMenu*>(QStringLiteral("menuEdit"));
    QVERIFY(!edit->isEnabled());
    // The menu's action is checked as well as the menu, since the action is what the menu bar
    // offers to the user.
    QVERIFY(!edit->menuAction()->isEnabled());
    // Page 0 is the one focusXformerConfigurationWidget() returns to. A press in the builder's
    // preview pane leads to page 2.
    QCOMPARE(window.getActiveConfigurationPane(), 0);
    QVERIFY(window.acceptDrops());
    QCOMPARE(window.menuBar()->objectName(), kRuxEditorMenuBar);
}

// The inner block destroys the window before the checks, so both pointers must be reset by the
// destruction and not be left pointing at a dead window.
void TestEditorWindowFrame::instanceIsClearedWithTheWindow()
{
    {
        RuxEditorWindow window;
        window.show();
    }
    QCOMPARE(IRuxEditorWindow::instance(), nullptr);
    QCOMPARE(RuxEditorWindow::instance(), nullptr);
}

// Each row names a place and lists its entries in order. A new, moved or removed action has to be
// entered here too, and in the rows for the tool bar and the updatable actions if it belongs
// there.
void TestEditorWindowFrame::menusAndToolbar_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("entries");
    // Stands for a separator in the lists that entryNames() returns.
    const QString sep = QStringLiteral("|");
    QTest::newRow("menu bar") << "menubar"
                              << QStringList{"menuFile", "menuEdit", "menuView", "menuTools", "menuHelp"};
    // The two separators in a row are both expected. By default QMenu draws neighbouring
    // separators as one, but the comparison is with the list of actions and not with what is
    // drawn.
    QTest::newRow("File") << "menuFile"
                          << QStringList{"FileNew", "FileOpen", sep, "FileSave", "FileSaveAs", sep, sep, "FileExit"};
    // The separator at the end is part of the list for the same reason, even if the menu does not
    // draw it.
    QTest::newRow("Edit") << "menuEdit"
                          << QStringList{"addInputPort", "addOutputPort", sep, "addParameterMenu", sep,
                                         "moveup", "movedown", "movetop", "movebottom", sep,
                                         "cut", "copy", "paste", "delete", sep, "undo", "redo", sep,
                                         "newversion", sep};
    QTest::newRow("port menu") << "addPortMenu"
                               << QStringList{"addInputPort", "addOutputPort", sep, "addRejectedPort"};
    QTest::newRow("View") << "menuView"
                          << QStringList{"Home", "menu_Configuration", "menu_ExecutionParameters", "menu_VersionInfo",
                                         "menu_UpgradeProperties", sep, "ViewResetWindows"};
    QTest::newRow("Tools") << "menuTools" << QStringList{"preview", sep, "JsonConversion", sep, "ToolsOptions"};
    QTest::newRow("Help") << "menuHelp"
                          << QStringList{"HelpContents", sep, "HelpPackagesVelmora", "HelpRuxEditor", sep,
                                         "HelpKnowhall", "HelpContactSupport", sep, "HelpAboutVelmora"};
    QTest::newRow("toolbar") << "toolbar"
                             << QStringList{"FileNew", "FileOpen", "FileSave", sep, "Home", sep, "addPort",
                                            "addParameter", sep, "moveup", "movedown", "movetop", "movebottom",
                                            sep, "cut", "copy", "paste", "delete", sep, "undo", "redo", sep,
                                            "preview", sep, "newversion", "toolbarSpacer", "versionSelectorAction"};
    // These actions take part in the refresh of the states. The order is compared too, so an
    // addition must be entered at its place in the list.
    QTest::newRow("updatable actions")
        << "updatable"
        << QStringList{"FileSave", "FileSaveAs", "Home", "undo", "redo", "delete", "addPort", "addRejectedPort",
                       "addParameter", "preview", "cut", "copy", "paste", "moveup", "movedown", "movetop",
                       "movebottom", "newversion", "ViewResetWindows"};
}

// Three places have a branch of their own. Any other name is taken as the object name of a QMenu,
// so a row for a further menu needs no code here.
void TestEditorWindowFrame::menusAndToolbar()
{
    QFETCH(QString, place);
    QFETCH(QStringList, entries);
    RuxEditorWindow window;
    QList<QAction*> actions;
    if (place == QLatin1String("menubar"))
        actions = window.menuBar()->actions();
    else if (place == QLatin1String("toolbar"))
        actions = window.findChild<QRUVToolBar*>(kRuxEditorToolbar)->actions();
    else if (place == QLatin1String("updatable"))
        actions = window.updatableActions();
    else
        actions = window.findChild<QMenu*>(place)->actions();
    QCOMPARE(entryNames(actions), entries);
}

// Changes the form in the builder alone and expects it in the assembled definition. value(0) gives
// a default version for an empty list, so a missing version fails the comparison instead of
// stopping the program.
void TestEditorWindowFrame::definitionCarriesTheBuildersForm()
{
    RuxEditorWindow window;
    ui::param::def::Form form;
    form.parameters.emplace_back(QStringLiteral("p"), QStringLiteral("P"));
    window.builderController()->setForm(form, QString());
    // The version on show takes the form the builder holds now.
    QCOMPARE(window.currentTransformer().versions.value(0).form.parameterNames(), QList<QString>{"p"});
}

void TestEditorWindowFrame::exitClosesTheWindow()
{
    RuxEditorWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QAction*>(QStringLiteral("FileExit"))->trigger();
    QVERIFY(!window.isVisible());
}

// The menu is empty until it is about to open, so nothing may rely on its entries before that
// signal.
void TestEditorWindowFrame::addParameterMenuIsFilledByTheBuilder()
{
    RuxEditorWindow window;
    window.showMainPage();
    auto* menu = window.findChild<QMenu*>(QStringLiteral("addParameterMenu"));
    QCOMPARE(menu->title(), QStringLiteral("&Add Parameter"));
    QVERIFY(menu->actions().isEmpty());
    // Emitted by hand, which fills the menu without opening a popup.
    emit menu->aboutToShow();
    QVERIFY(!menu->actions().isEmpty());

    menu->actions().constFirst()->trigger();
    // QCOMPARE wants the same type on both sides, hence the size_t.
    QCOMPARE(window.builderController()->formDefinition().parameters.size(), size_t(1));
    // Adding a parameter by the menu is one undoable step, unlike setForm(), which leaves the
    // stack alone.
    QCOMPARE(window.operationStack()->undoCount(), 1);
}

// The main page must bring back the docks that were open when it was left. The test leaves it once
// with a third dock open and expects three docks on return.
void TestEditorWindowFrame::mainPageBringsTheRememberedLayoutBack()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    // With the settings cleared, the first visit to the main page opens these two docks.
    QCOMPARE(shownDocks(window), (QStringList{kConfigDockObjName, kVersionInfo}));
    QVERIFY(!window.isStartpageActive());
    QVERIFY(window.findChild<QMenu*>(QStringLiteral("menuEdit"))->isEnabled());

    window.raiseExecutionParameterDockWidget();
    window.showStartPage();
    QCOMPARE(shownDocks(window), QStringList());
    window.showMainPage();
    // The dock raised last stands in the middle because shownDocks() follows kDockNames.
    QCOMPARE(shownDocks(window), (QStringList{kConfigDockObjName, kExecutionParameters, kVersionInfo}));
}

// A layout without an open dock must not replace the remembered one. The first visit to the start
// page remembers three docks. All are then closed, and the second visit must keep the three, or
// the user would come back to a main page without docks.
void TestEditorWindowFrame::startPageWithEveryDockHiddenKeepsTheEarlierLayout()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    window.raiseUpgradePropertiesDockWidget();
    window.showStartPage();
    window.showMainPage();
    for (const QString& name : kDockNames)
        window.getDockWidget(name)->close();
    window.showStartPage();
    window.showMainPage();
    QCOMPARE(shownDocks(window), (QStringList{kConfigDockObjName, kVersionInfo, kUpgradeProperties}));
}

// A floating dock is a window of its own and needs separate handling. With these arguments
// hideDockWidgets() spares it and hides the docked ones, while the start page hides it as well.
void TestEditorWindowFrame::floatingDocks()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    QDockWidget* floating = window.getDockWidget(kVersionInfo);
    floating->setFloating(true);
    floating->show();

    window.hideDockWidgets(false, true);
    QCOMPARE(shownDocks(window), QStringList{kVersionInfo});
    window.showStartPage();
    QCOMPARE(shownDocks(window), QStringList());
}

void TestEditorWindowFrame::raisingADock_data()
{
    QTest::addColumn<QString>("dock");
    QTest::addColumn<bool>("closeFirst");
    // std::function accepts a pointer to a member function and calls it on the window passed in,
    // so each row can name its own method.
    QTest::addColumn<std::function<void(RuxEditorWindow&)>>("raise");
    // The main page opens this dock, but behind the configuration dock in the same tab group.
    QTest::newRow("covered by its tab group")
        << kVersionInfo << false << std::function<void(RuxEditorWindow&)>(&RuxEditorWindow::raiseVersionInfoDockWidget);
    QTest::newRow("closed")
        << kConfigDockObjName << true << std::function<void(RuxEditorWindow&)>(&RuxEditorWindow::raiseConfigDockWidget);
    QTest::newRow("hidden by the layout")
        << kUpgradeProperties << false
        << std::function<void(RuxEditorWindow&)>(&RuxEditorWindow::raiseUpgradePropertiesDockWidget);
    QTest::newRow("hidden in another area")
        << kExecutionParameters << false
        << std::function<void(RuxEditorWindow&)>(&RuxEditorWindow::raiseExecutionParameterDockWidget);
}

// Each row starts with a dock that is not on top, for a different reason, and one call must bring
// it to the front.
void TestEditorWindowFrame::raisingADock()
{
    QFETCH(QString, dock);
    QFETCH(bool, closeFirst);
    QFETCH(std::function<void(RuxEditorWindow&)>, raise);
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    QDockWidget* target = window.getDockWidget(dock);
    if (closeFirst)
        target->close();
    // Lets pending events run first, so that the check below sees the finished layout.
    QTest::qWait(0);
    QVERIFY(!onTop(target));

    raise(window);
    // The dock gets its visible region when the layout is done, which may be after raise()
    // returns, so the check is repeated for a while.
    QTRY_VERIFY(onTop(target));
}

// An unknown name must change nothing, and getDockWidget() must return null for it. The names are
// case sensitive: "configuration" in lower case finds no dock.
void TestEditorWindowFrame::unknownDockNames()
{
    RuxEditorWindow window;
    window.showMainPage();
    const QStringList before = shownDocks(window);
    window.raiseDockWidget(QStringLiteral("Nowhere"));
    window.raiseDockWidget(QStringLiteral("configuration"));
    QCOMPARE(shownDocks(window), before);
    QCOMPARE(window.getDockWidget(QStringLiteral("configuration")), nullptr);
    QCOMPARE(window.getDockWidget(kVersionInfo)->objectName(), kVersionInfo);
}

void TestEditorWindowFrame::focusXformerConfigurationShowsTheProperties()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    // Turns the dock to the builder's page, so that there is another page to come back from.
    sendPress(window.builderController()->previewPane());
    QCOMPARE(window.getActiveConfigurationPane(), 2);
    window.getDockWidget(kConfigDockObjName)->close();

    // Two things are expected of one call: the closed dock opens again, and it shows page 0.
    window.focusXformerConfigurationWidget();
    QVERIFY(!window.getDockWidget(kConfigDockObjName)->isHidden());
    QCOMPARE(window.getActiveConfigurationPane(), 0);
}

// The signal is emitted before each look at the toggles, as opening the View menu would do, so the
// states are read at the moment a user would see them.
void TestEditorWindowFrame::dockTogglesAreOffOnTheStartPage()
{
    RuxEditorWindow window;
    auto* view = window.findChild<QMenu*>(QStringLiteral("menuView"));
    emit view->aboutToShow();
    for (const QString& name : kDockNames)
        QVERIFY2(!viewToggle(window, name)->isEnabled(), qPrintable(name));
    window.showMainPage();
    emit view->aboutToShow();
    for (const QString& name : kDockNames)
        QVERIFY2(viewToggle(window, name)->isEnabled(), qPrintable(name));
    QCOMPARE(viewToggle(window, kVersionInfo)->text(), QStringLiteral("&Version Information"));
    QCOMPARE(viewToggle(window, kVersionInfo)->toolTip(), QStringLiteral("Show/hide Version Information window"));
}

// The check mark must agree with the dock whether the page switch, the dock's own button or the
// toggle itself changed it.
void TestEditorWindowFrame::dockToggleFollowsTheDock()
{
    RuxEditorWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction* toggle = viewToggle(window, kConfigDockObjName);
    QVERIFY(!toggle->isChecked());
    window.showMainPage();
    QVERIFY(toggle->isChecked());

    // The dock's own close button.
    QSignalSpy toggled(toggle, &QAction::toggled);
    window.getDockWidget(kConfigDockObjName)->close();
    QVERIFY(!toggle->isChecked());
    // The mark went off without a toggled() signal, so code that listens to it is not run for a
    // change the dock made itself.
    QCOMPARE(toggled.count(), 0);

    // trigger() flips the mark and emits triggered(), just as a click in the menu does.
    toggle->trigger();
    QVERIFY(onTop(window.getDockWidget(kConfigDockObjName)));
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    QVERIFY(window.getDockWidget(kConfigDockObjName)->isHidden());
    QVERIFY(!toggle->isChecked());
}

// An open dock behind another tab has a checked toggle although the user cannot see it. Using the
// toggle must bring the dock to the front instead of closing it.
void TestEditorWindowFrame::uncheckingACoveredDockRaisesIt()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    QDockWidget* covered = window.getDockWidget(kVersionInfo);
    QTRY_VERIFY(covered->visibleRegion().isEmpty());
    QAction* toggle = viewToggle(window, kVersionInfo);
    QVERIFY(toggle->isChecked());

    toggle->trigger();
    QTRY_VERIFY(onTop(covered));
    // The trigger itself took the mark off, so it has to be set again for a dock that stays open.
    QVERIFY(toggle->isChecked());
    QVERIFY(!onTop(window.getDockWidget(kConfigDockObjName)));
}

void TestEditorWindowFrame::actionStatesAreRefreshed_data()
{
    QTest::addColumn<std::function<void(RuxEditorWindow&)>>("cause");
    QTest::newRow("clipboard") << std::function<void(RuxEditorWindow&)>([](RuxEditorWindow&) {
        QGuiApplication::clipboard()->setText(QStringLiteral("something new"));
    });
    QTest::newRow("port list selection") << std::function<void(RuxEditorWindow&)>(
        [](RuxEditorWindow& window) { emit window.portManager()->selectionChanged(); });
    // Works because the test puts a parameter named "p" into the form before it runs the cause.
    QTest::newRow("builder's primary selection") << std::function<void(RuxEditorWindow&)>(
        [](RuxEditorWindow& window) { window.builderController()->selectParameters({QStringLiteral("p")}); });
}

// Registers two recording actions with a plain QAction and a null between them. The second one is
// updated only if the refresh gets past both.
void TestEditorWindowFrame::actionStatesAreRefreshed()
{
    QFETCH(std::function<void(RuxEditorWindow&)>, cause);
    RuxEditorWindow window;
    ui::param::def::Form form;
    form.parameters.emplace_back(QStringLiteral("p"), QStringLiteral("P"));
    // Set before the recording actions are registered, so a refresh it may cause is not counted.
    window.builderController()->setForm(form, QString());
    auto* first = new RecordingAction(QStringLiteral("first"), &window);
    auto* plain = new QAction(QStringLiteral("plain"), &window);
    auto* second = new RecordingAction(QStringLiteral("second"), &window);
    window.addUpdatableAction(first);
    window.addUpdatableAction(plain);
    window.addUpdatableAction(nullptr);
    window.addUpdatableAction(second);

    cause(window);
    // Each cause must lead to exactly one refresh. Zero would mean a lost connection, two a
    // doubled one.
    QCOMPARE(first->updates, 1);
    QCOMPARE(second->updates, 1);
}

QTEST_MAIN(TestEditorWindowFrame)
#include "tst_editorwindow_frame.moc"
