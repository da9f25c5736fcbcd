// The recent-file list: its settings round trip and limit, the menu entries
// and the start page over it.

#include "qruvrecentfileaction.h"
#include "qruvrecentfilemanager.h"
#include "qruvstartpage.h"
#include "ruvsettingsmanager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Checks the recent-file manager, the menu actions and the start page through their public calls,
// then reads the settings back to see what was stored. The managers and raw QSettings objects of a
// test share one settings file and the two keys below, so what one writes another can read. init()
// deletes that file first, so a test begins with no stored list or limit. Actions and pages hold a
// plain pointer to a manager, so each test creates the manager before them and it outlives them.
const QString kSettingsName = QStringLiteral("qruvext_app_recentfiles");
const QString kListKey = QStringLiteral("Recent File List/File");
const QString kLimitKey = QStringLiteral("Settings/Max MRU");

// Each call gives a fresh object that the caller owns. In a one-line use such as
// settings()->setValue(kLimitKey, 2) it dies at the end of the statement, and the QSettings
// destructor writes out pending changes, so the next line can count on the new value.
std::unique_ptr<QSettings> settings()
{
    return std::unique_ptr<QSettings>(ui::core::SettingsManager::instance()->getApplicationSettings(kSettingsName));
}

// Two managers made here share nothing but the settings, so a second one stands in for the next
// run of the program.
std::unique_ptr<QRUVRecentFileManager> newManager(int style = QRUVRecentFileManager::kFileNameStyle)
{
    return std::make_unique<QRUVRecentFileManager>(style, kSettingsName, kListKey, kLimitKey);
}

} // namespace

// Qt Test runs the private slots in the order declared here, calls init() before each of them and
// before each data row, and feeds a slot from its namesake ending in _data.
class TestRecentFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void listSurvivesSettingsRoundTrip();
    void addMovesToFrontWithoutDuplicates();
    void limitIsHonoured();
    void limitChangedElsewhereTakesEffect();
    void unreadableLimitUsesDefault_data();
    void unreadableLimitUsesDefault();
    void removeRecentFile();
    void oddPathsRoundTrip_data();
    void oddPathsRoundTrip();
    void actionsFollowTheList();
    void actionTriggerReportsCurrentEntry();
    void startPageListsFilesInManagerOrder();
    void startPageReloadFromItsOwnClick();
    void startPageActionButtons();
    void startPageTabOrderStartsWithTheActions();
    void startPageElidesLongFoldersInTheMiddle();

private:
    // Lives as long as the test object and is shared by its tests, so a file created in one test
    // is still there in the next.
    QTemporaryDir m_files;
    // Only builds a path and creates nothing. Most listed entries therefore name files that do not
    // exist, which the manager accepts.
    QString file(const QString& name) const { return QDir(m_files.path()).filePath(name); }
};

void TestRecentFiles::initTestCase()
{
    // Makes QStandardPaths answer with its test locations; set here, before a test first asks the
    // settings manager for its file.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_files.isValid());
}

void TestRecentFiles::init()
{
    // The result is ignored on purpose: before the first test there may be no file to remove.
    QFile::remove(ui::core::SettingsManager::instance()->applicationSettingsPath(kSettingsName));
}

void TestRecentFiles::listSurvivesSettingsRoundTrip()
{
    {
        // The inner block destroys this manager before the next one is made, so the list below can
        // come only from the settings.
        auto manager = newManager();
        manager->addRecentFile(file("a.ruxj"));
        manager->addRecentFile(file("b.ruxj"));
    }
    auto reread = newManager();
    QCOMPARE(reread->recentFiles(), (QStringList{file("b.ruxj"), file("a.ruxj")}));
    QCOMPARE(reread->numRecentMenuItems(), 2);
    QCOMPARE(reread->recentFile(1), file("a.ruxj"));
    // Indexes count from 0, so with two entries 2 is the first one past the end and gives an empty
    // string.
    QCOMPARE(reread->recentFile(2), QString());
    // The layout in the settings file: one string list under the list key.
    QCOMPARE(settings()->value(kListKey).toStringList(), (QStringList{file("b.ruxj"), file("a.ruxj")}));
}

void TestRecentFiles::addMovesToFrontWithoutDuplicates()
{
    auto manager = newManager();
    // Connected before the first add, so the count further down covers all four calls.
    QSignalSpy changed(manager.get(), &QRUVRecentFileManager::recentFilesChanged);
    manager->addRecentFile(file("a.ruxj"));
    manager->addRecentFile(file("b.ruxj"));
    // The list goes [a], [b, a], [a, b]. The folder "sub" does not exist, so the two spellings
    // have to be matched by cleaning up the path text; resolving it on disk would fail.
    manager->addRecentFile(file("sub/../a.ruxj")); // same file, other spelling
    manager->addRecentFile(QString());             // ignored
    QCOMPARE(manager->recentFiles(), (QStringList{file("a.ruxj"), file("b.ruxj")}));
    // One signal for each of the three real paths, including the one that only moved to the front;
    // the empty path gives none.
    QCOMPARE(changed.count(), 3);
    // A relative path is stored absolute.
    manager->addRecentFile(QStringLiteral("relative.ruxj"));
    QCOMPARE(manager->recentFile(0), QDir::current().absoluteFilePath(QStringLiteral("relative.ruxj")));
}

void TestRecentFiles::limitIsHonoured()
{
    auto manager = newManager();
    // Nothing is stored yet, so this is the built-in default.
    QCOMPARE(manager->maxRecentFiles(), QRUVRecentFileManager::kDefaultLimit);
    manager->setMaxRecentFiles(3);
    // Read through a separate QSettings object: the setter must store the limit at once, not when
    // the manager is destroyed.
    QCOMPARE(settings()->value(kLimitKey).toInt(), 3);
    for (const char* name : {"1.ruxj", "2.ruxj", "3.ruxj", "4.ruxj", "5.ruxj"})
        manager->addRecentFile(file(QString::fromLatin1(name)));
    // With a limit of 3, adding the fourth file drops 1.ruxj and adding the fifth drops 2.ruxj.
    QCOMPARE(manager->recentFiles(), (QStringList{file("5.ruxj"), file("4.ruxj"), file("3.ruxj")}));
    QCOMPARE(manager->numRecentMenuItems(), 3);
    // The stored list is cut as well, not just the answer of recentFiles().
    QCOMPARE(settings()->value(kListKey).toStringList().size(), 3);
    // Zero is a valid limit and leaves the menu without entries; it does not mean "no limit".
    manager->setMaxRecentFiles(0);
    QCOMPARE(manager->numRecentMenuItems(), 0);
    manager->setMaxRecentFiles(1000);
    // Too large a value is brought down to the maximum instead of being refused.
    QCOMPARE(manager->maxRecentFiles(), QRUVRecentFileManager::kMaxLimit);
}

void TestRecentFiles::limitChangedElsewhereTakesEffect()
{
    auto manager = newManager();
    for (const char* name : {"1.ruxj", "2.ruxj", "3.ruxj", "4.ruxj"})
        manager->addRecentFile(file(QString::fromLatin1(name)));
    // Written behind the manager's back, without setMaxRecentFiles(), so the manager passes only
    // if it looks the limit up again when asked.
    settings()->setValue(kLimitKey, 2);
    QCOMPARE(manager->numRecentMenuItems(), 2);
    // The settings still hold 4, 3, 2, 1; the limit of 2 cuts only the answer to its first two
    // names.
    QCOMPARE(manager->recentFiles(), (QStringList{file("4.ruxj"), file("3.ruxj")}));
    // Raising it again brings back what is still stored.
    settings()->setValue(kLimitKey, 8);
    QCOMPARE(manager->numRecentMenuItems(), 4);
}

void TestRecentFiles::unreadableLimitUsesDefault_data()
{
    QTest::addColumn<QVariant>("stored");
    // Plain toInt() turns "many" into 0, which would be taken as the valid limit that empties the
    // menu. Unreadable text has to be told apart from a stored 0.
    QTest::newRow("text") << QVariant(QStringLiteral("many"));
    QTest::newRow("negative") << QVariant(-3);
    QTest::newRow("empty") << QVariant(QString());
}

void TestRecentFiles::unreadableLimitUsesDefault()
{
    QFETCH(QVariant, stored);
    // Stored before the manager exists, so the value is already there when its constructor runs.
    settings()->setValue(kLimitKey, stored);
    QCOMPARE(newManager()->maxRecentFiles(), QRUVRecentFileManager::kDefaultLimit);
}

void TestRecentFiles::removeRecentFile()
{
    auto manager = newManager();
    manager->addRecentFile(file("a.ruxj"));
    manager->addRecentFile(file("b.ruxj"));
    manager->removeRecentFile(file("a.ruxj"));
    QCOMPARE(manager->recentFiles(), QStringList{file("b.ruxj")});
    // Created after the first removal, so it counts only what follows: removing a path that is not
    // listed must not signal a change.
    QSignalSpy changed(manager.get(), &QRUVRecentFileManager::recentFilesChanged);
    manager->removeRecentFile(file("never.ruxj"));
    QCOMPARE(changed.count(), 0);
    manager->removeRecentFile(file("b.ruxj"));
    QCOMPARE(manager->numRecentMenuItems(), 0);
    // Removing the last entry deletes the key itself rather than storing an empty list.
    QVERIFY(!settings()->contains(kListKey));
}

void TestRecentFiles::oddPathsRoundTrip_data()
{
    QTest::addColumn<QStringList>("names");
    // INI files separate list items with commas, and a list of one is written like a plain string,
    // so this name could come back split in two.
    QTest::newRow("comma alone") << QStringList{"a, b.ruxj"};
    QTest::newRow("comma in list") << QStringList{"x.ruxj", "a,b.ruxj"};
    QTest::newRow("quotes and semicolon") << QStringList{"say \"hi\"; now.ruxj"};
    QTest::newRow("non-ASCII") << QStringList{"Grüße ☃.ruxj"};
    // QSettings marks its encoded values with a leading @ and a type name; text of that form
    // inside a path must stay plain text.
    QTest::newRow("at sign") << QStringList{"@Variant(x).ruxj"};
}

void TestRecentFiles::oddPathsRoundTrip()
{
    QFETCH(QStringList, names);
    {
        auto manager = newManager();
        for (const QString& name : names)
            manager->addRecentFile(file(name));
    }
    QStringList expected;
    // Each add goes to the front, so the expected list is the reverse of the row: x.ruxj, then
    // "a,b.ruxj" gives "a,b.ruxj", x.ruxj.
    for (const QString& name : names)
        expected.prepend(file(name));
    QCOMPARE(newManager()->recentFiles(), expected);
}

void TestRecentFiles::actionsFollowTheList()
{
    auto manager = newManager();
    QObject owner;
    // Actions count positions from 1 while recentFile() counts from 0, so position 1 shows entry
    // 0. The owner deletes both actions, and it goes before the manager does.
    auto* first = new RecentFileAction(&owner, manager.get(), 1);
    auto* tenth = new RecentFileAction(&owner, manager.get(), 10);
    QVERIFY(!first->isVisible());
    QCOMPARE(first->text(), QString());

    // Room for all eleven files added below, so that a tenth entry exists whatever the default
    // limit is.
    manager->setMaxRecentFiles(12);
    for (int i = 1; i <= 10; ++i)
        manager->addRecentFile(file(QStringLiteral("f%1.ruxj").arg(i)));
    manager->addRecentFile(file("Tom & Jerry.ruxj"));
    // The adds changed the list after the actions were built; refresh() and updateState() each
    // bring an action up to date.
    first->refresh();
    tenth->updateState();
    // A single & marks the shortcut key, here the digit; the one in the file name is doubled so
    // that the menu shows it as a character.
    QCOMPARE(first->text(), QStringLiteral("&1 Tom && Jerry.ruxj"));
    QCOMPARE(first->toolTip(), QDir::toNativeSeparators(file("Tom & Jerry.ruxj")));
    QVERIFY(first->isVisible());
    // The order is Tom & Jerry, f10, f9 and so on down to f1, so position 10, entry 9, is f2.
    QCOMPARE(tenth->text(), QStringLiteral("10 f2.ruxj")); // no mnemonic past 9

    // The same stored list through a manager of the other style: the text now carries the whole
    // path, not just the name.
    QRUVRecentFileManager fullPaths(QRUVRecentFileManager::kFullPathStyle, kSettingsName, kListKey, kLimitKey);
    // A child of owner that lives on the stack: declared after owner, it is destroyed first and
    // leaves the parent's child list, so it is not deleted twice.
    RecentFileAction full(&owner, &fullPaths, 2);
    QCOMPARE(full.text(), QStringLiteral("&2 ") + QDir::toNativeSeparators(file("f10.ruxj")));
}

void TestRecentFiles::actionTriggerReportsCurrentEntry()
{
    auto manager = newManager();
    manager->addRecentFile(file("old.ruxj"));
    RecentFileAction action(nullptr, manager.get(), 1);
    QSignalSpy executed(&action, &RecentFileAction::executed);
    // The list changed after the last refresh: the trigger reads it afresh.
    manager->addRecentFile(file("new.ruxj"));
    action.onTriggered();
    QCOMPARE(executed.count(), 1);
    QCOMPARE(executed.at(0).at(0).toString(), file("new.ruxj"));
    // The signal carries the full path and then the display name.
    QCOMPARE(executed.at(0).at(1).toString(), QStringLiteral("new.ruxj"));
    // An entry past the list's end reports nothing.
    RecentFileAction beyond(nullptr, manager.get(), 5);
    QSignalSpy none(&beyond, &RecentFileAction::executed);
    // Tried both by calling the slot directly and through QAction's own trigger().
    beyond.onTriggered();
    beyond.trigger();
    QCOMPARE(none.count(), 0);
}

void TestRecentFiles::startPageListsFilesInManagerOrder()
{
    auto manager = newManager();
    QFile existing(file("here.ruxj"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    // Never created on disk, yet it must still get a button in its place in the list.
    manager->addRecentFile(file("gone.ruxj"));
    manager->addRecentFile(file("here.ruxj"));

    QRUVStartPage page(manager.get());
    QCOMPARE(page.recentFileButtons().size(), 2);
    QVERIFY(page.recentFileButtons().at(0)->text().startsWith(QStringLiteral("here.ruxj")));
    QVERIFY(page.recentFileButtons().at(1)->text().startsWith(QStringLiteral("gone.ruxj")));

    QSignalSpy selected(&page, &QRUVStartPage::recentFileSelected);
    QTest::mouseClick(page.recentFileButtons().at(1), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    // The second button reports 1, the manager's own index counted from 0.
    QCOMPARE(selected.at(0).at(0).toInt(), 1);
    // The index names the manager's entry and the matching File menu entry (index + 1).
    RecentFileAction menuEntry(nullptr, manager.get(), selected.at(0).at(0).toInt() + 1);
    QCOMPARE(menuEntry.path(), manager->recentFile(1));

    manager->addRecentFile(file("third.ruxj"));
    QCOMPARE(page.recentFileButtons().size(), 2); // until load()
    page.load();
    QCOMPARE(page.recentFileButtons().size(), 3);
    QVERIFY(page.recentFileButtons().at(0)->text().startsWith(QStringLiteral("third.ruxj")));
}

void TestRecentFiles::startPageReloadFromItsOwnClick()
{
    // The window answers a click on a missing file by removing it and
    // reloading the page, all inside the button's click.
    auto manager = newManager();
    manager->addRecentFile(file("a.ruxj"));
    manager->addRecentFile(file("b.ruxj"));
    QRUVStartPage page(manager.get());
    // Runs inside the click: the button emits, the entry goes and load() replaces the buttons,
    // while the clicked button is still in its own event handler. Deleting it on the spot would
    // destroy an object still in use.
    connect(&page, &QRUVStartPage::recentFileSelected, &page, [&](int index) {
        manager->removeRecentFile(manager->recentFile(index));
        page.load();
    });
    QTest::mouseClick(page.recentFileButtons().at(0), Qt::LeftButton);
    // Deferred deletions normally wait for the event loop, so they are carried out here; the
    // checks then run with the replaced buttons gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Index 0 was b.ruxj, the newest, so a.ruxj is what remains.
    QCOMPARE(page.recentFileButtons().size(), 1);
    QVERIFY(page.recentFileButtons().at(0)->text().startsWith(QStringLiteral("a.ruxj")));
}

void TestRecentFiles::startPageActionButtons()
{
    auto manager = newManager();
    QRUVStartPage page(manager.get());
    QStringList ran;
    QPushButton* newButton = page.addActionButton(QStringLiteral("New Transformer"), QIcon(":/images/new.png"),
                                                  [&] { ran << QStringLiteral("new"); });
    QPushButton* openButton = page.addActionButton(QStringLiteral("Open Transformer"), QIcon(":/images/open.png"),
                                                   [&] { ran << QStringLiteral("open"); });
    QCOMPARE(newButton->text(), QStringLiteral("New Transformer"));
    QVERIFY(!newButton->icon().isNull());
    // Clicked in the opposite order to their creation, so the result shows that each button runs
    // its own callback.
    QTest::mouseClick(openButton, Qt::LeftButton);
    QTest::mouseClick(newButton, Qt::LeftButton);
    QCOMPARE(ran, (QStringList{"open", "new"}));
}

void TestRecentFiles::startPageTabOrderStartsWithTheActions()
{
    // As the window builds it: the page lists the files, then gets its actions.
    auto manager = newManager();
    manager->addRecentFile(file("a.ruxj"));
    manager->addRecentFile(file("b.ruxj"));
    // The file buttons exist before the action buttons, so a tab order that simply followed
    // creation would put the files first.
    QRUVStartPage page(manager.get());
    QPushButton* newButton = page.addActionButton(QStringLiteral("New Transformer"), QIcon(), [] {});
    QPushButton* openButton = page.addActionButton(QStringLiteral("Open Transformer"), QIcon(), [] {});
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QList<QWidget*> stops;
    // The focus chain is a ring, so the walk ends when it is back at the page. It also holds
    // widgets that take no Tab focus or are hidden, which are skipped.
    for (QWidget* widget = page.nextInFocusChain(); widget != &page; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&page))
            stops.append(widget);
    }
    const QList<QPushButton*> recent = page.recentFileButtons();
    QCOMPARE(stops, (QList<QWidget*>{newButton, openButton, recent.at(0), recent.at(1)}));

    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Activating the page must already put the focus on the first action, without a key press.
    QCOMPARE(QApplication::focusWidget(), newButton);
    QTest::keyClick(newButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), openButton);
}

void TestRecentFiles::startPageElidesLongFoldersInTheMiddle()
{
    const QString folder = file("customer-integrations/2024/very/deep/folder/structure/transformers");
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("Greeter.ruxj"));
    QFile existing(path);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    auto manager = newManager();
    manager->addRecentFile(path);
    QRUVStartPage page(manager.get());
    // Narrow enough that the long folder cannot be shown whole next to the file name.
    page.resize(560, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // value(0) gives a null pointer for an empty list, so the next check fails cleanly where at(0)
    // would assert.
    auto* button = qobject_cast<QRUVRecentFileButton*>(page.recentFileButtons().value(0));
    QVERIFY(button);
    QCOMPARE(button->toolTip(), QDir::toNativeSeparators(path));
    // The button stays within the page; the folder keeps its start and its end.
    QVERIFY(button->mapTo(&page, button->rect().bottomRight()).x() < page.width());
    const QString shown = button->shownFolder();
    const QString whole = QDir::toNativeSeparators(folder);
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    // Splits the shown text at the ellipsis: "/tmp/a…/transformers" would give "/tmp/a" and
    // "/transformers", which must be the start and the end of the real folder.
    QVERIFY(whole.startsWith(shown.section(QChar(0x2026), 0, 0)));
    QVERIFY(whole.endsWith(shown.section(QChar(0x2026), 1)));
    QVERIFY(shown.endsWith(QStringLiteral("transformers")));

    // Drawn: the folder in a lighter colour than the file name.
    const QImage image = button->grab().toImage();
    // Gives the lowest grey value in the area, 0 for black to 255 for white. The right edge is
    // capped at the image width because a text rectangle may reach past it; an empty area gives
    // 255.
    auto darkest = [&image](const QRect& area) {
        int value = 255;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= std::min(area.right(), image.width() - 1); ++x)
                value = std::min(value, qGray(image.pixel(x, y)));
        }
        return value;
    };
    const int name = darkest(button->fileNameRect());
    const int folderShade = darkest(button->folderRect());
    QVERIFY2(name < folderShade, qPrintable(QStringLiteral("%1 %2").arg(name).arg(folderShade)));
    // Without this, a folder that was not painted would pass the comparison above, since the bare
    // light background is lighter than the name too.
    QVERIFY(folderShade < 200); // drawn, not left out
}

QTEST_MAIN(TestRecentFiles)
#include "tst_qruvext_app_recentfiles.moc"
