// The window's state between runs (geometry, docks, splitter), its preferred size, and the
// recent files in the File menu and on the start page.

#include <QDataStream>
#include <QDockWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>
#include <QtTest>

#include "editorconstants.h"
#include "editortestsupport.h"
#include "qruvdialog.h"
#include "qruvmessagebox.h"
#include "qruvmodalresponder.h"
#include "qruvrecentfilemanager.h"
#include "qruvstartpage.h"
#include "qruvtoolbar.h"
#include "ruxeditorwindow.h"

using namespace editortest;

namespace {

// Larger than the window's preferred 1350 x 890 in both directions, so under this limit the
// preferred size is not cut down.
const QSize kLargeScreen(2000, 1200);

// The fields of a stored window geometry (format 3.0).
struct StoredGeometry
{
    quint32 magic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    QRect frame;
    QRect normal;
    // Starts at -1 so that an unread field cannot pass for screen 0, which the built-in geometry
    // holds.
    qint32 screen = -1;
    quint8 maximised = 0;
    quint8 fullScreen = 0;
    qint32 screenWidth = 0;
    QRect geometry;
    // True only if every field was read and no bytes were left over. The other fields mean
    // something only then.
    bool complete = false;
};

// Reads the fields in the order QWidget::saveGeometry writes them. An empty or cut array gives no
// error here: the fields that could not be read hold no useful value and complete stays false.
StoredGeometry decodeGeometry(const QByteArray& bytes)
{
    StoredGeometry g;
    QDataStream stream(bytes);
    // saveGeometry fixes its stream to this version, so the reader has to use the same one
    // whatever Qt the test is built with.
    stream.setVersion(QDataStream::Qt_4_0);
    stream >> g.magic >> g.major >> g.minor >> g.frame >> g.normal >> g.screen >> g.maximised >> g.fullScreen
        >> g.screenWidth >> g.geometry;
    g.complete = stream.status() == QDataStream::Ok && stream.atEnd();
    return g;
}

// Reads the settings file directly, not through the window, so a test sees what a close has really
// stored. A missing key gives an invalid QVariant, which turns into 0 or an empty array in the
// callers.
QVariant storedWindowState(const QString& key)
{
    QSettings settings(settingsPath(), QSettings::IniFormat);
    return settings.value(QStringLiteral("Window States/2017/") + key);
}

QSplitter* splitterOf(const RuxEditorWindow& window)
{
    return window.findChild<QSplitter*>(QStringLiteral("mainSplitter"));
}

// Asks for the dock's own hidden flag, not isVisible(): a dock behind another tab, or on a page
// that is not showing, still counts as shown.
bool shown(const RuxEditorWindow& window, const QString& dock)
{
    return !window.getDockWidget(dock)->isHidden();
}

// A dock behind another tab is not hidden but has nothing visible on screen, so its visible region
// is empty. This needs an exposed window and a finished layout, which is why callers that expect
// true poll it with QTRY_VERIFY.
bool onTop(const RuxEditorWindow& window, const QString& dock)
{
    return shown(window, dock) && !window.getDockWidget(dock)->visibleRegion().isEmpty();
}

// A second manager on the same settings keys the window uses. Tests fill the list through it
// before they build a window, and later read from it what the window has changed.
std::unique_ptr<QRUVRecentFileManager> recentFiles()
{
    return std::make_unique<QRUVRecentFileManager>(QRUVRecentFileManager::kFileNameStyle, kSettingsName,
                                                   QStringLiteral("Recent File List/File"),
                                                   QStringLiteral("Settings/Max MRU"));
}

// Returns the full paths, which the entries carry as tool tips, in menu order. The object name
// prefix picks the entries out from the other File actions.
QStringList recentEntryPaths(const RuxEditorWindow& window)
{
    QStringList paths;
    for (const QAction* action : window.findChild<QMenu*>(QStringLiteral("menuFile"))->actions()) {
        if (action->objectName().startsWith(QLatin1String("RecentFile")))
            paths.append(action->toolTip());
    }
    return paths;
}

} // namespace

// Most tests here play two runs of the program in one process: a first window is changed and
// closed, which writes the settings, and a second one is built and reads them in its constructor.
// The settings file, the built-in defaults switch and the dialog size provider are shared by the
// whole process, so init() sets all three back before each data row.
class TestEditorWindowState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void builtInGeometry();
    void builtInLayout();
    void windowState_data();
    void windowState();
    void resetTakesTheBuiltInLayout();
    void sizeHint_data();
    void sizeHint();

    void recentFileLimit_data();
    void recentFileLimit();
    void missingRecentFile_data();
    void missingRecentFile();
    void startPageChoosesTheFileItShows_data();
    void startPageChoosesTheFileItShows();

    void restartGetsTheLayoutBack();

private:
    QTemporaryDir m_files;
    // Only builds a path and creates nothing, so the recent files in these tests do not exist on
    // disk. The tests for missing files rely on that.
    QString file(const QString& name) const { return QDir(m_files.path()).filePath(name); }
};

void TestEditorWindowState::initTestCase()
{
    useOwnSettingsFolder();
    QVERIFY(m_files.isValid());
}

void TestEditorWindowState::cleanupTestCase()
{
    // The provider is static and would otherwise outlive the tests; an empty function takes it
    // away.
    QRUVDialog::setMaximumRuvDialogSizeProvider({});
}

// Runs before every data row, not just every test function, so no row sees the window state or
// recent files of the row before.
void TestEditorWindowState::init()
{
    clearSettings();
    ui::core::SettingsManager::instance()->setUseBuiltInDefaults(false);
    QRUVDialog::setMaximumRuvDialogSizeProvider([](const QPoint&, bool) { return kLargeScreen; });
}

void TestEditorWindowState::cleanup()
{
    // A failing QVERIFY leaves a test at once, so the switch is set back here, where it happens on
    // failure too.
    ui::core::SettingsManager::instance()->setUseBuiltInDefaults(false);
}

void TestEditorWindowState::builtInGeometry()
{
    const StoredGeometry g = decodeGeometry(RuxEditorWindow::builtInWindowGeometry());
    // Checked first, since the comparisons below say nothing about a half-read geometry.
    QVERIFY(g.complete);
    QCOMPARE(g.magic, 0x1D9D0CBu);
    QCOMPARE(g.major, quint16(3));
    QCOMPARE(g.minor, quint16(0));
    QCOMPARE(g.normal, QRect(335, 166, 1389, 1024));
    QCOMPARE(g.geometry, g.normal);
    // The frame starts 30 pixels above the window's content (136 against 166), the room for a
    // title bar, and ends at the same bottom: 166 + 1024 - 1 = 1189.
    QCOMPARE(g.frame.top(), 136);
    QCOMPARE(g.frame.bottom(), g.normal.bottom());
    QCOMPARE(g.screen, 0);
    QCOMPARE(g.maximised, quint8(0));
    QCOMPARE(g.fullScreen, quint8(0));
    QCOMPARE(g.screenWidth, 2194);
}

void TestEditorWindowState::builtInLayout()
{
    RuxEditorWindow window;
    // restoreState() returns false if the version passed differs from the one in the saved bytes,
    // so the built-in layout has to be saved with version 0.
    QVERIFY(window.restoreState(RuxEditorWindow::builtInWindowLayout(), 0));
    QVERIFY(showOnMainPage(window));

    QDockWidget* configuration = window.getDockWidget(kConfigDockObjName);
    QCOMPARE(window.dockWidgetArea(configuration), Qt::RightDockWidgetArea);
    // The list holds the other docks of the tab group, not the one asked about. The upgrade dock
    // belongs to it although it is hidden, so it has its place among the tabs when it is shown.
    QCOMPARE(window.tabifiedDockWidgets(configuration),
             (QList<QDockWidget*>{window.getDockWidget(kVersionInfo), window.getDockWidget(kUpgradeProperties)}));
    QTRY_VERIFY(onTop(window, kConfigDockObjName));
    QVERIFY(shown(window, kVersionInfo));
    QVERIFY(!onTop(window, kVersionInfo));
    QVERIFY(!shown(window, kUpgradeProperties));
    QVERIFY(!shown(window, kExecutionParameters));
    // A hidden dock keeps its area, so this one opens at the bottom when the user first asks for
    // it.
    QCOMPARE(window.dockWidgetArea(window.getDockWidget(kExecutionParameters)), Qt::BottomDockWidgetArea);

    auto* toolBar = window.findChild<QRUVToolBar*>(kRuxEditorToolbar);
    QCOMPARE(window.toolBarArea(toolBar), Qt::TopToolBarArea);
    QVERIFY(!toolBar->isHidden());
    QCOMPARE(toolBar->orientation(), Qt::Horizontal);
    // The side areas own the top corners and the bottom area owns both lower ones, so a dock at
    // the bottom runs along the full width of the window.
    QCOMPARE(window.corner(Qt::TopLeftCorner), Qt::LeftDockWidgetArea);
    QCOMPARE(window.corner(Qt::TopRightCorner), Qt::RightDockWidgetArea);
    QCOMPARE(window.corner(Qt::BottomLeftCorner), Qt::BottomDockWidgetArea);
    QCOMPARE(window.corner(Qt::BottomRightCorner), Qt::BottomDockWidgetArea);
}

void TestEditorWindowState::windowState_data()
{
    QTest::addColumn<bool>("closeFirst");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("onStartPage");
    QTest::addColumn<bool>("switchOn");
    // True where the second window must come up as the first was closed. It is false with nothing
    // stored, and also when the switch makes the window ignore what is stored.
    QTest::addColumn<bool>("stateBack");

    QTest::newRow("empty settings") << false << false << false << false << false;
    QTest::newRow("after a close") << true << false << false << false << true;
    QTest::newRow("switch on") << true << false << false << true << false;
    QTest::newRow("close on the start page") << true << false << true << false << true;
    QTest::newRow("close maximised") << true << true << false << false << true;
}

void TestEditorWindowState::windowState()
{
    QFETCH(bool, closeFirst);
    QFETCH(bool, maximised);
    QFETCH(bool, onStartPage);
    QFETCH(bool, switchOn);
    QFETCH(bool, stateBack);

    // Within the offscreen screen, so the window manager's part changes nothing, and above
    // the main page's minimum size.
    const QSize closedSize(1400, 800);
    // Stays empty without a first window. It is compared only when stateBack is true, and each
    // such row also has closeFirst.
    QList<int> closedSplitter;
    if (closeFirst) {
        RuxEditorWindow first;
        first.resize(closedSize);
        QVERIFY(showOnMainPage(first));
        // The built-in layout hides this dock, so finding it shown in the second window proves
        // that the stored layout was used.
        first.raiseExecutionParameterDockWidget();
        splitterOf(first)->setSizes({1, 10000}); // the port list at its narrowest
        QTRY_VERIFY(splitterOf(first)->sizes().value(0) < splitterOf(first)->sizes().value(1) / 2);
        // The splitter treats the requested sizes as proportions and keeps to the minimum widths,
        // so the widths it really took are read back for the later comparison.
        closedSplitter = splitterOf(first)->sizes();
        // Maximised only after the resize and the splitter reading, so the normal size under the
        // maximised window is still 1400 x 800.
        if (maximised) {
            first.showMaximized();
            QTRY_VERIFY(first.isMaximized());
        }
        // Closes with the main page out of sight; its docks and splitter must be stored all the
        // same.
        if (onStartPage)
            first.showStartPage();
        QVERIFY(first.close());
        QCOMPARE(storedWindowState(QStringLiteral("Main Window Saved Build")).toInt(), 23636);
        const StoredGeometry stored =
            decodeGeometry(storedWindowState(QStringLiteral("Main Window Position")).toByteArray());
        // Holds for the maximised row too: the maximised state is dropped on closing, while the
        // normal size is kept.
        QCOMPARE(stored.maximised, quint8(0));
        QCOMPARE(stored.normal.size(), closedSize);
    }
    QFile settingsFile(settingsPath());
    // Turned on only after the first window has closed, so that window stores its state normally
    // and the second has something to ignore.
    ui::core::SettingsManager::instance()->setUseBuiltInDefaults(switchOn);
    // With empty settings there may be no file yet; the failed open then counts as empty content.
    const QByteArray settingsBefore = settingsFile.open(QIODevice::ReadOnly) ? settingsFile.readAll() : QByteArray();
    settingsFile.close();

    RuxEditorWindow second;
    // Compared before show(), so the constructor must already have applied the size.
    QCOMPARE(second.size(), stateBack ? closedSize : QSize(1350, 890));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QVERIFY(!second.isMaximized());
    second.showMainPage();
    QVERIFY(shown(second, kConfigDockObjName));
    QCOMPARE(shown(second, kExecutionParameters), stateBack);
    if (stateBack)
        QTRY_COMPARE(splitterOf(second)->sizes(), closedSplitter);

    // A size unlike the stored one (1420 x 820), so that a close that stored anything would change
    // the file. With the switch on, the file must stay the same byte for byte.
    second.resize(closedSize + QSize(20, 20));
    QVERIFY(second.close());
    if (switchOn) {
        QVERIFY(settingsFile.open(QIODevice::ReadOnly));
        QCOMPARE(settingsFile.readAll(), settingsBefore);
    }
}

void TestEditorWindowState::resetTakesTheBuiltInLayout()
{
    {
        RuxEditorWindow first;
        first.resize(1000, 720);
        first.showMainPage();
        first.raiseExecutionParameterDockWidget();
        QVERIFY(first.close());
    }
    // Taken before the reset, to prove afterwards that the reset changes the window but not the
    // settings.
    const QByteArray stored = storedWindowState(QStringLiteral("Main Window Layout")).toByteArray();
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    // Makes sure the stored layout was in use; otherwise the dock hidden after the reset would
    // prove nothing.
    QVERIFY(shown(window, kExecutionParameters));

    window.findChild<QAction*>(QStringLiteral("ViewResetWindows"))->trigger();
    QVERIFY(!shown(window, kExecutionParameters));
    QVERIFY(shown(window, kConfigDockObjName));
    QCOMPARE(window.size(), QSize(1350, 890));
    // Nothing stored was deleted, and the switch is off again.
    QCOMPARE(storedWindowState(QStringLiteral("Main Window Layout")).toByteArray(), stored);
    QVERIFY(!ui::core::SettingsManager::instance()->useBuiltInDefaults());
}

void TestEditorWindowState::sizeHint_data()
{
    QTest::addColumn<QSize>("largest");
    QTest::addColumn<QSize>("preferred");
    QTest::newRow("small screen") << QSize(800, 600) << QSize(800, 600);
    QTest::newRow("large screen") << QSize(2000, 1200) << QSize(1350, 890);
    // Width and height are limited separately: 1350 is cut to 1000, while 890 fits in 2000 and
    // stays.
    QTest::newRow("tall screen") << QSize(1000, 2000) << QSize(1000, 890);
}

void TestEditorWindowState::sizeHint()
{
    QFETCH(QSize, largest);
    QFETCH(QSize, preferred);
    // Gives the limit only for the arguments expected from the window and an invalid size for
    // others. The value is captured by copy because the provider stays installed after this
    // function returns.
    QRUVDialog::setMaximumRuvDialogSizeProvider([largest](const QPoint& position, bool wholeScreen) {
        return position == QPoint(0, 0) && !wholeScreen ? largest : QSize();
    });
    RuxEditorWindow window;
    QCOMPARE(window.sizeHint(), preferred);
    QCOMPARE(window.size(), preferred);
}

void TestEditorWindowState::recentFileLimit_data()
{
    QTest::addColumn<int>("limitBefore");
    QTest::addColumn<int>("limitAfter");
    QTest::newRow("lowered") << 5 << 2;
    // Going from 2 to 4 shows that a limit only shortens what is listed: the third and fourth file
    // must still be known to come back.
    QTest::newRow("raised") << 2 << 4;
}

void TestEditorWindowState::recentFileLimit()
{
    QFETCH(int, limitBefore);
    QFETCH(int, limitAfter);
    auto manager = recentFiles();
    // Added in reverse, since the file added last is listed first; the list then reads a to e.
    for (const char* name : {"e.ruxj", "d.ruxj", "c.ruxj", "b.ruxj", "a.ruxj"})
        manager->addRecentFile(file(QLatin1String(name)));
    manager->setMaxRecentFiles(limitBefore);
    const QStringList all{file("a.ruxj"), file("b.ruxj"), file("c.ruxj"), file("d.ruxj"), file("e.ruxj")};

    RuxEditorWindow window;
    QCOMPARE(recentEntryPaths(window), all.mid(0, limitBefore));
    manager->setMaxRecentFiles(limitAfter);
    // The limit was changed through the test's own manager, so the window is told to read the list
    // again.
    window.updateRecentFileList();
    QCOMPARE(recentEntryPaths(window), all.mid(0, limitAfter));

    // The entries stand together between Save As and Exit, numbered from 1.
    QStringList expected{QStringLiteral("FileNew"), QStringLiteral("FileOpen"), QStringLiteral("|"),
                         QStringLiteral("FileSave"), QStringLiteral("FileSaveAs"), QStringLiteral("|")};
    for (int number = 1; number <= limitAfter; ++number)
        expected.append(QStringLiteral("RecentFile%1").arg(number));
    expected << QStringLiteral("|") << QStringLiteral("FileExit");
    QCOMPARE(entryNames(window.findChild<QMenu*>(QStringLiteral("menuFile"))->actions()), expected);
}

void TestEditorWindowState::missingRecentFile_data()
{
    QTest::addColumn<bool>("remove");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestEditorWindowState::missingRecentFile()
{
    QFETCH(bool, remove);
    // The name holds markup, to check that the message escapes the path and does not show part of
    // it in bold.
    const QString missing = file("gone <b>old</b>.ruxj");
    auto manager = recentFiles();
    manager->addRecentFile(file("kept.ruxj"));
    manager->addRecentFile(missing);
    RuxEditorWindow window;
    auto* startPage = window.findChild<QRUVStartPage*>();
    QCOMPARE(startPage->recentFileButtons().size(), 2);

    ModalResponder responder;
    // Set before startFile(), which asks its question while it runs.
    responder.answerQuestion(remove);
    window.startFile(missing);
    QVERIFY(responder.allAnswered());
    const ModalCall& call = responder.calls().at(0);
    QCOMPARE(call.kind, ModalCall::Kind::Question);
    QCOMPARE(call.parent, &window);
    QCOMPARE(call.title, QStringLiteral("Opening Transformer"));
    QCOMPARE(call.text, QStringLiteral("File <b>%1</b> does not exist.").arg(QRUVMessageBox::htmlPath(missing)));
    QVERIFY(!call.text.contains(QLatin1String("<b>old")));
    QCOMPARE(call.informativeText, QStringLiteral("Remove it from recent files?"));

    // The missing file was added last and so stands first. Answering no must keep both the file
    // and its place.
    const QStringList left = remove ? QStringList{file("kept.ruxj")} : QStringList{missing, file("kept.ruxj")};
    QCOMPARE(manager->recentFiles(), left);
    // The menu and the start page must follow without an update call from the test.
    QCOMPARE(recentEntryPaths(window), left);
    QCOMPARE(startPage->recentFileButtons().size(), int(left.size()));
}

void TestEditorWindowState::startPageChoosesTheFileItShows_data()
{
    QTest::addColumn<bool>("addedAfterTheMenu");
    QTest::addColumn<int>("index");
    QTest::newRow("listed in the File menu") << false << 1;
    // The new file moves the older ones down one place, so index 2 here means the same file as
    // index 1 in the other row. The File menu still has the old numbering, so looking the index up
    // there would give the wrong file or none.
    QTest::newRow("not yet in the File menu") << true << 2;
}

void TestEditorWindowState::startPageChoosesTheFileItShows()
{
    QFETCH(bool, addedAfterTheMenu);
    QFETCH(int, index);
    auto manager = recentFiles();
    manager->addRecentFile(file("b.ruxj"));
    manager->addRecentFile(file("a.ruxj"));
    RuxEditorWindow window;
    auto* startPage = window.findChild<QRUVStartPage*>();
    if (addedAfterTheMenu) {
        manager->addRecentFile(file("new.ruxj"));
        // Refreshes the start page alone, which leaves its list ahead of the File menu's.
        startPage->load();
    }
    QCOMPARE(startPage->recentFileButtons().size(), int(manager->recentFiles().size()));

    ModalResponder responder;
    // Answering no keeps the file in the list, so recentFile(index) below still gives the path
    // that was asked about.
    responder.answerQuestion(false);
    emit startPage->recentFileSelected(index);
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(0).text,
             QStringLiteral("File <b>%1</b> does not exist.").arg(QRUVMessageBox::htmlPath(manager->recentFile(index))));
}

void TestEditorWindowState::restartGetsTheLayoutBack()
{
    // Wider but lower than the first-run size of 1350 x 890, so neither dimension can match by
    // chance.
    const QSize closedSize(1460, 840);
    QList<int> closedSplitter;
    {
        RuxEditorWindow first;
        QCOMPARE(first.size(), QSize(1350, 890));
        first.resize(closedSize);
        QVERIFY(showOnMainPage(first));
        QTRY_VERIFY(onTop(first, kConfigDockObjName));
        QVERIFY(first.tabifiedDockWidgets(first.getDockWidget(kConfigDockObjName))
                    .contains(first.getDockWidget(kVersionInfo)));
        QVERIFY(shown(first, kVersionInfo));
        QVERIFY(!shown(first, kExecutionParameters));
        QVERIFY(!shown(first, kUpgradeProperties));

        auto* view = first.findChild<QMenu*>(QStringLiteral("menuView"));
        // Stands in for the user opening the View menu, so that whatever the window does at that
        // moment has happened before the action is examined.
        emit view->aboutToShow();
        QAction* toggle = first.findChild<QAction*>(QStringLiteral("menu_") + kExecutionParameters);
        QVERIFY(toggle->isEnabled());
        toggle->trigger();
        QTRY_VERIFY(onTop(first, kExecutionParameters));
        QVERIFY(toggle->isChecked());
        splitterOf(first)->setSizes({1, 10000}); // the port list at its narrowest
        QTRY_VERIFY(splitterOf(first)->sizes().value(0) < splitterOf(first)->sizes().value(1) / 2);
        closedSplitter = splitterOf(first)->sizes();
        QVERIFY(first.close());
    }

    RuxEditorWindow second;
    QCOMPARE(second.size(), closedSize);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    // The window opens on the start page even though it was closed on the main page; the docks and
    // splitter are checked after the switch.
    QVERIFY(second.isStartpageActive());
    second.showMainPage();
    QTRY_VERIFY(onTop(second, kExecutionParameters));
    QTRY_VERIFY(onTop(second, kConfigDockObjName));
    QVERIFY(shown(second, kVersionInfo));
    QVERIFY(!shown(second, kUpgradeProperties));
    QTRY_COMPARE(splitterOf(second)->sizes(), closedSplitter);
}

// Widgets need the QApplication this macro creates.
QTEST_MAIN(TestEditorWindowState)
#include "tst_editorwindow_state.moc"
