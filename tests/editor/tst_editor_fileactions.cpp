// The File actions: how they look, when they are enabled, what they ask before they run, and
// the document's save status.

#include <QPushButton>
#include <QTemporaryDir>

#include "documenttestsupport.h"
#include "editortestsupport.h"
#include "qruvstartpage.h"

using namespace documenttest;
using namespace editortest;
using Kind = ModalCall::Kind;

namespace {

// The lookup goes by object name, so these tests depend on names such as "FileSave" and not on the
// menu texts. findChild() gives null when the window has no action of that name.
QAction* action(const RuxEditorWindow& window, const QString& name)
{
    return window.findChild<QAction*>(name);
}

} // namespace

class TestEditorFileActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void looks_data();
    void looks();
    void saveStatus_data();
    void saveStatus();
    void saveAsIsOffOnTheStartPage();

    void openOffersThreeFilters();
    void openStopsAtPaneErrors();
    void openAsksAboutUnsavedChanges_data();
    void openAsksAboutUnsavedChanges();
    void saveStopsAtPaneErrorsButSaveAsDoesNot();
    void startPageButtonsTriggerNewAndOpen_data();
    void startPageButtonsTriggerNewAndOpen();

private:
    // One folder serves the whole run and is removed with the test object. Files that one row
    // writes, such as new.ruxj, are still there for the rows after it.
    QTemporaryDir m_dir;
};

void TestEditorFileActions::initTestCase()
{
    // This has to come before the first window is built, so that no test reads or writes the
    // settings of the user who runs it.
    useOwnSettingsFolder();
    QVERIFY(m_dir.isValid());
}

// Qt Test calls this before each test function and each data row, so settings stored by one window
// do not reach the next.
void TestEditorFileActions::init()
{
    clearSettings();
}

// The tool tip comes in two forms because the shortcut depends on the platform. With Ctrl+N for
// New, "%0" gives way to the key and the tip reads "Create new transformer (Ctrl+N)".
void TestEditorFileActions::looks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence::StandardKey>("key");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("toolTipWithoutKey");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<bool>("enabledOnTheStartPage");
    QTest::newRow("New") << "FileNew" << "&New..." << QKeySequence::New << "Create new transformer (%0)"
                         << "Create new transformer" << "Create new transformer" << true;
    QTest::newRow("Open") << "FileOpen" << "&Open..." << QKeySequence::Open
                          << "Open an existing transformer file (%0)"
                          << "Open an existing transformer file" << "Open an existing transformer file" << true;
    QTest::newRow("Save") << "FileSave" << "&Save" << QKeySequence::Save << "Save (%0)" << "Save"
                          << "Save transformer file" << false;
    QTest::newRow("Save As") << "FileSaveAs" << "&Save As" << QKeySequence::SaveAs << "Save As(%0)" << "Save As"
                             << "Save transformer file as" << false;
}

void TestEditorFileActions::looks()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence::StandardKey, key);
    QFETCH(QString, toolTip);
    QFETCH(QString, toolTipWithoutKey);
    QFETCH(QString, statusTip);
    QFETCH(bool, enabledOnTheStartPage);
    RuxEditorWindow window;
    auto* found = qobject_cast<QRUVAction*>(action(window, name));
    // The cast gives null both for a missing action and for one that is not a QRUVAction, so this
    // one check covers both before the pointer is used.
    QVERIFY(found);
    // A standard key can have several bindings or none. value(0) takes the first, and gives an
    // empty sequence instead of failing when the list is empty.
    const QKeySequence shortcut = QKeySequence::keyBindings(key).value(0);
    QCOMPARE(found->text(), text);
    // The toolbar shows the menu text without its mnemonic mark: "&New..." becomes "New...".
    // remove() changes the string in place, hence the copy.
    QCOMPARE(found->toolbarText(), QString(text).remove(QLatin1Char('&')));
    QCOMPARE(found->shortcut(), shortcut);
    // Where the platform has no such key, the tip names no key: no empty brackets.
    QCOMPARE(found->toolTip(), shortcut.isEmpty()
                                   ? toolTipWithoutKey
                                   : QString(toolTip).replace(QStringLiteral("%0"),
                                                              shortcut.toString(QKeySequence::PortableText)));
    QCOMPARE(found->statusTip(), statusTip);
    QVERIFY(!found->icon().isNull());
    QCOMPARE(found->isEnabled(), enabledOnTheStartPage);
    // The state set up with the window and the state worked out by a refresh must agree, so the
    // same value is compared on both sides of this call.
    window.updateActionStates();
    QCOMPARE(found->isEnabled(), enabledOnTheStartPage);
}

// A status of true means that there is nothing to save. The last column gives the button's state
// once updateActionStates() has run again, which shows whether a refresh keeps what the event set.
void TestEditorFileActions::saveStatus_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("status");
    QTest::addColumn<bool>("enabledAfterRefresh");
    QTest::newRow("start page") << "start page" << true << false;
    QTest::newRow("file opened") << "opened" << true << false;
    QTest::newRow("undo stack changed") << "changed" << false << true;
    // Undoing the only change does not bring the saved status back: the document still counts as
    // unsaved.
    QTest::newRow("undone back to the file") << "undone" << false << true;
    QTest::newRow("version selected") << "version selected" << true << false;
    QTest::newRow("saved") << "saved" << true << false;
    QTest::newRow("saved as") << "saved as" << true << false;
    QTest::newRow("new transformer") << "new" << false << true;
    QTest::newRow("new version") << "new version" << false << true;
    // A legacy file can only be kept by saving it as JSON: the main page's refresh of the
    // actions marks it unsaved.
    QTest::newRow("legacy file") << "legacy" << false << true;
    QTest::newRow("start page after changes") << "changes then start page" << true << false;
}

void TestEditorFileActions::saveStatus()
{
    QFETCH(QString, event);
    QFETCH(bool, status);
    QFETCH(bool, enabledAfterRefresh);
    RuxEditorWindow window;
    RuxEditorFileSaveAction* save = window.saveAction();
    // The typed accessor and the lookup by name must lead to the same object, or the checks below
    // would watch a different action from the one in the menu.
    QCOMPARE(save, action(window, QStringLiteral("FileSave")));
    const QString path = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    ModalResponder responder;

    // Both rows start from a transformer that has no file yet. "saved as" then has to turn the
    // unsaved status, checked here first, into a saved one.
    if (event == QLatin1String("new") || event == QLatin1String("saved as")) {
        window.createNewTransformer(infoNamed(QStringLiteral("pub.pkg.New")));
        QVERIFY(!save->getSaveStatus());
        QVERIFY(save->isEnabled());
        if (event == QLatin1String("saved as")) {
            responder.chooseFileToSave(m_dir.filePath(QStringLiteral("new.ruxj")));
            window.saveAs();
        }
    } else if (event == QLatin1String("legacy")) {
        // Opening the old format raises a warning while openTransformer() is still running, so the
        // answer has to be queued before the call.
        responder.answerWarning(true);
        window.openTransformer(copyOfExample(QStringLiteral("greeter.rux"), m_dir.path()));
    } else if (event != QLatin1String("start page")) {
        QVERIFY(openQuietly(window, path));
        QVERIFY(save->getSaveStatus());
        // No change is made in this row, so the unsaved status it expects can come only from
        // newVersion().
        if (event == QLatin1String("new version")) {
            responder.acceptDialog();
            window.newVersion();
        } else if (event != QLatin1String("opened")) {
            // The remaining events all start from a changed document. Without the two checks
            // below, rows that end with a status of true, such as "saved", could pass although the
            // event did nothing.
            makeAChange(window);
            QVERIFY(!save->getSaveStatus());
            QVERIFY(save->isEnabled());
        }
        // "opened", "changed" and "new version" match no branch here, since their event has
        // already happened.
        if (event == QLatin1String("undone"))
            window.operationStack()->undo();
        else if (event == QLatin1String("version selected"))
            window.onVersionSelected(1, false);
        else if (event == QLatin1String("saved"))
            window.save();
        else if (event == QLatin1String("changes then start page"))
            window.showStartPage();
    }
    QVERIFY(responder.allAnswered());
    QCOMPARE(save->getSaveStatus(), status);
    // Right after the event, before any explicit refresh, the button must already be the opposite
    // of the status.
    QCOMPARE(save->isEnabled(), !status);
    window.updateActionStates();
    QCOMPARE(save->getSaveStatus(), status);
    QCOMPARE(save->isEnabled(), enabledAfterRefresh);
}

void TestEditorFileActions::saveAsIsOffOnTheStartPage()
{
    RuxEditorWindow window;
    QAction* saveAs = action(window, QStringLiteral("FileSaveAs"));
    QVERIFY(!saveAs->isEnabled());
    QVERIFY(openQuietly(window, copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path())));
    QVERIFY(saveAs->isEnabled());
    // The document opened above had switched Save As on, so this shows that going back switches it
    // off again, while Open and New stay available.
    window.showStartPage();
    QVERIFY(!saveAs->isEnabled());
    QVERIFY(action(window, QStringLiteral("FileOpen"))->isEnabled());
    QVERIFY(action(window, QStringLiteral("FileNew"))->isEnabled());
}

void TestEditorFileActions::openOffersThreeFilters()
{
    RuxEditorWindow window;
    const QString path = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    ModalResponder responder;
    // The answers are used in the order they are queued. The empty path stands for a cancelled
    // file dialog, the second one for a chosen file.
    responder.chooseFileToOpen(QString()).chooseFileToOpen(path);
    action(window, QStringLiteral("FileOpen"))->trigger();
    QVERIFY(window.isStartpageActive());

    action(window, QStringLiteral("FileOpen"))->trigger();
    QVERIFY(responder.allAnswered());
    // The first call is the one examined because no file had been opened when it was made, so its
    // directory is expected to be empty.
    const ModalCall& call = responder.calls().at(0);
    QCOMPARE(call.kind, Kind::OpenFile);
    QCOMPARE(call.parent, &window);
    QCOMPARE(call.title, QStringLiteral("Open"));
    QCOMPARE(call.directory, QString());
    QCOMPARE(call.filter,
             QStringLiteral("RUV Flowloom Files (*.ruxj);;RUV Flowloom Files [deprecated] (*.rux);;"
                            "All Files (*)"));
    QCOMPARE(window.filePath(), path);
}

void TestEditorFileActions::openStopsAtPaneErrors()
{
    RuxEditorWindow window;
    QVERIFY(openQuietly(window, copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path())));
    makeAChange(window);
    installEditingPane(window)->warning = QStringLiteral("The pane is not right.");
    ModalResponder responder;
    responder.answerWarning();
    action(window, QStringLiteral("FileOpen"))->trigger();
    QVERIFY(responder.allAnswered());
    // The document has unsaved changes as well, so a single call proves that the pane's error
    // comes first: neither the question about the changes nor the file dialog follows it.
    QCOMPARE(responder.calls().size(), 1);
    QCOMPARE(responder.calls().at(0).title, QStringLiteral("Unresolved Errors"));
}

void TestEditorFileActions::openAsksAboutUnsavedChanges_data()
{
    // The helper supplies the "button" column. The argument names the bool column, which has to
    // match the name that the test fetches.
    cancelOrDiscardRows("asksForAFile");
}

void TestEditorFileActions::openAsksAboutUnsavedChanges()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(bool, asksForAFile);
    RuxEditorWindow window;
    window.createNewTransformer(infoNamed(QStringLiteral("pub.pkg.New")));
    ModalResponder responder;
    responder.answerYesNoCancel(button);
    // Only the row that goes on past the question reaches the file dialog. It is cancelled there
    // with an empty path, so the document must survive in every row.
    if (asksForAFile)
        responder.chooseFileToOpen(QString());
    action(window, QStringLiteral("FileOpen"))->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(
        responder.calls().at(0).text,
        unsavedQuestionText(RuxEditorFileOpenAction::unsavedChangesPrefix(), QStringLiteral("pub.pkg.New")));
    // The comparison above takes the prefix from the action itself and would not notice a changed
    // wording, so the text is spelled out here.
    QCOMPARE(RuxEditorFileOpenAction::unsavedChangesPrefix(),
             QStringLiteral("Your changes will be lost when opening another file."));
    QCOMPARE(window.transformer().info.name, QStringLiteral("pub.pkg.New"));
}

void TestEditorFileActions::saveStopsAtPaneErrorsButSaveAsDoesNot()
{
    RuxEditorWindow window;
    window.createNewTransformer(infoNamed(QStringLiteral("pub.pkg.New")));
    installEditingPane(window)->warning = QStringLiteral("The pane is not right.");
    ModalResponder responder;
    responder.answerWarning();
    action(window, QStringLiteral("FileSave"))->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().constLast().title, QStringLiteral("Unresolved Errors"));

    // The pane still holds its warning, yet only a file answer is queued: Save As has to go
    // straight to the file dialog.
    responder.chooseFileToSave(QString());
    action(window, QStringLiteral("FileSaveAs"))->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().constLast().kind, Kind::SaveFile);
    // The responder keeps its calls across both triggers, so two means one warning from Save and
    // one file dialog from Save As.
    QCOMPARE(responder.calls().size(), 2);
}

void TestEditorFileActions::startPageButtonsTriggerNewAndOpen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("New Transformer") << "New Transformer" << Kind::Dialog << "New Transformer";
    QTest::newRow("Open Transformer") << "Open Transformer" << Kind::OpenFile << "Open";
}

void TestEditorFileActions::startPageButtonsTriggerNewAndOpen()
{
    QFETCH(QString, button);
    QFETCH(Kind, kind);
    QFETCH(QString, title);
    RuxEditorWindow window;
    QPushButton* found = nullptr;
    // The buttons are found by the text they show. The loop does not stop at a match, so with
    // equal texts the last one would be used.
    for (QPushButton* candidate : window.findChild<QRUVStartPage*>()->findChildren<QPushButton*>()) {
        if (candidate->text() == button)
            found = candidate;
    }
    QVERIFY(found);
    QVERIFY(!found->icon().isNull());
    ModalResponder responder;
    // The two buttons lead to different kinds of dialog, and each needs its own way to cancel.
    // Cancelling is what lets the last check expect the start page in both rows.
    if (kind == Kind::Dialog)
        responder.rejectDialog();
    else
        responder.chooseFileToOpen(QString());
    QTest::mouseClick(found, Qt::LeftButton);
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().size(), 1);
    QCOMPARE(responder.calls().at(0).kind, kind);
    QCOMPARE(responder.calls().at(0).title, title);
    QVERIFY(window.isStartpageActive());
}

QTEST_MAIN(TestEditorFileActions)
#include "tst_editor_fileactions.moc"
