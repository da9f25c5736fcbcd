// Versions: the tool bar's selector, switching the version on show, and New Version.

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "documenttestsupport.h"
#include "editortestsupport.h"
#include "qruvcodeeditor.h"
#include "qruvcombobox.h"
#include "qruvguibuildercontroller.h"
#include "ruxeditorversionselector.h"
#include "ruxportmgrwidget.h"
#include "ruxtransformertemplate.h"

using namespace documenttest;
using namespace editortest;

namespace {

// Checks how the editor handles versions: the combo box that lists them, switching the one on
// show, and creating a new one. The selector cases use a bare selector and records that carry
// nothing but a number. The window cases mostly write a sample definition to a temporary folder,
// open it, act, and compare the stored transformer with the selector, the panes, the undo count
// and the save status. Answers for dialogs are queued in a ModalResponder before the call that
// raises them, because the dialog runs inside that call.
QList<ui::xform::def::TransformerVersion> versionsNumbered(const QList<int>& numbers)
{
    QList<ui::xform::def::TransformerVersion> versions;
    for (int number : numbers) {
        ui::xform::def::TransformerVersion version;
        version.version = number;
        versions.append(version);
    }
    return versions;
}

// Reads the texts in list order, so a comparison covers the order of the entries as well as the
// mark on the first one.
QStringList labels(const RuxEditorVersionSelector& selector)
{
    QStringList texts;
    for (int i = 0; i < selector.comboBox()->count(); ++i)
        texts.append(selector.comboBox()->itemText(i));
    return texts;
}

// Reduces versions to their numbers in stored order: {3, 2, 1} means that index 0 holds version 3.
// The tests rely on this when they take versions.at(0) as the newest.
QList<int> numbers(const QList<ui::xform::def::TransformerVersion>& versions)
{
    QList<int> result;
    for (const ui::xform::def::TransformerVersion& version : versions)
        result.append(version.version);
    return result;
}

// Answers the New Version dialog: types `changeLog` into its editor and accepts, or rejects.
std::function<int(QDialog&)> newVersionDialog(const QString& changeLog, bool accept, QString* label = nullptr)
{
    // The closure copies its captures because it runs later, inside the dialog. The string that
    // label points to must therefore outlive the newVersion() call.
    return [=](QDialog& dialog) {
        if (label)
            *label = dialog.findChild<QLabel*>()->text();
        // The text goes in before the dialog ends, also for a rejection, so a cancelled dialog
        // really has input to drop.
        dialog.findChild<QRUVCodeEditor*>()->setText(changeLog);
        if (accept)
            dialog.accept();
        else
            dialog.reject();
        // Hands back the result that accept() or reject() has just set.
        return dialog.result();
    };
}

} // namespace

class TestEditorVersions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void selectorLabels_data();
    void selectorLabels();
    void onlyTheUsersPickEmits();
    void openingShowsTheFirstVersionAndListsNewestFirst();
    void pickingAVersionOverUnsavedChanges_data();
    void pickingAVersionOverUnsavedChanges();
    void switchingLoadsTheVersionAndCountsAsSaved();

    void newVersionFromTheStoredNewest();
    void newVersionChangeLog_data();
    void newVersionChangeLog();
    void newVersionCancelled_data();
    void newVersionCancelled();
    void newVersionWithoutVersionsDoesNothing();
    void newVersionOfAJsonFileKeepsSaveEnabled();

private:
    QString openNumbered(RuxEditorWindow& window, const QList<int>& numbers);
    // The test object keeps the folder until the run ends. The calls of openNumbered() share one
    // file name in it.
    QTemporaryDir m_dir;
};

void TestEditorVersions::initTestCase()
{
    useOwnSettingsFolder();
    // QTest runs no test function after a failure here, so a missing folder shows up once and not
    // as a failed open in each window case.
    QVERIFY(m_dir.isValid());
}

void TestEditorVersions::init()
{
    clearSettings();
}

// Writes the sample with these versions in the given order and opens it. An empty string means
// that opening failed, so callers test the result with isEmpty().
QString TestEditorVersions::openNumbered(RuxEditorWindow& window, const QList<int>& numbers)
{
    const QString path =
        writeDefinitionFile(sampleNumbered(numbers), m_dir.filePath(QStringLiteral("numbered.ruxj")));
    return openQuietly(window, path) ? path : QString();
}

void TestEditorVersions::selectorLabels_data()
{
    QTest::addColumn<QList<int>>("versions");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("currentIndex");
    // The expected index is a position, not a number: in {3, 2, 1} version 2 sits at index 1.
    QTest::newRow("newest first") << QList<int>{3, 2, 1} << 2 << QStringList{"3 (Latest version)", "2", "1"}
                                  << 1;
    // The first of the list is marked, whatever the numbers.
    QTest::newRow("oldest first") << QList<int>{1, 2, 3} << 3 << QStringList{"1 (Latest version)", "2", "3"}
                                  << 2;
    // Version 5 is not in the list, so the selection falls back to the first entry.
    QTest::newRow("unknown current") << QList<int>{2, 1} << 5 << QStringList{"2 (Latest version)", "1"} << 0;
    // QComboBox reports index -1 when it has no entry to select.
    QTest::newRow("empty") << QList<int>{} << -1 << QStringList{} << -1;
}

// Fills the selector twice, so that each row checks a replacement: the entries for 7 and 8 must be
// gone, and the move away from version 8 must not count as a pick.
void TestEditorVersions::selectorLabels()
{
    QFETCH(QList<int>, versions);
    QFETCH(int, current);
    QFETCH(QStringList, labels);
    QFETCH(int, currentIndex);
    RuxEditorVersionSelector selector;
    selector.updateVersions(versionsNumbered({7, 8}), 8);
    // Created after the first filling, so it counts just the signals of the second.
    QSignalSpy picked(&selector, &RuxEditorVersionSelector::versionSelected);
    selector.updateVersions(versionsNumbered(versions), current);
    // The local list hides the helper of the same name, hence the explicit global scope.
    QCOMPARE(::labels(selector), labels);
    QCOMPARE(selector.comboBox()->currentIndex(), currentIndex);
    QCOMPARE(selector.comboBox()->objectName(), QStringLiteral("versionSelector"));
    QCOMPARE(picked.count(), 0);
}

// Drives the selector through its own methods first, which must stay silent, and then through the
// combo box, which must emit once.
void TestEditorVersions::onlyTheUsersPickEmits()
{
    RuxEditorVersionSelector selector;
    selector.show();
    QSignalSpy picked(&selector, &RuxEditorVersionSelector::versionSelected);
    selector.updateVersions(versionsNumbered({3, 2, 1}), 3);
    selector.setVersion(1);
    QCOMPARE(selector.comboBox()->currentData().toInt(), 1);
    // Version 9 is not listed, and the selection stays on version 1. This differs from
    // updateVersions(), which falls back to the first entry.
    selector.setVersion(9);
    QCOMPARE(selector.comboBox()->currentData().toInt(), 1);
    QCOMPARE(picked.count(), 0);

    // The user picks with the keyboard: Up goes to version 2.
    selector.comboBox()->setFocus();
    // The entries are 3, 2, 1 with version 1 current at index 2, so one step up lands on index 1.
    QTest::keyClick(selector.comboBox(), Qt::Key_Up);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0), (QVariantList{2, true}));
    // Picking the version already current changes nothing.
    selector.comboBox()->setCurrentIndex(1);
    QCOMPARE(picked.count(), 1);
}

// The version shown is the first in the file, while the stored list is sorted newest first. A file
// holding 1, 2, 3 keeps the two rules apart: version 1 is on show, yet it is the last entry of the
// list.
void TestEditorVersions::openingShowsTheFirstVersionAndListsNewestFirst()
{
    RuxEditorWindow window;
    QVERIFY(!openNumbered(window, {1, 2, 3}).isEmpty());
    QCOMPARE(window.currentVersion(), 1);
    QCOMPARE(numbers(window.transformer().versions), (QList<int>{3, 2, 1}));
    QCOMPARE(labels(*window.versionSelector()), (QStringList{"3 (Latest version)", "2", "1"}));
    QCOMPARE(window.versionSelector()->comboBox()->currentData().toInt(), 1);
    QVERIFY(window.versionSelector()->isEnabled());

    // Leaving for the start page must empty the selector as well as disable it, so that no entry
    // of the file stays visible.
    window.showStartPage();
    QVERIFY(!window.versionSelector()->isEnabled());
    QCOMPARE(window.versionSelector()->comboBox()->count(), 0);
}

void TestEditorVersions::pickingAVersionOverUnsavedChanges_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<int>("shown");
    // The file lists version 2 first, so the window opens on it and a Cancel must leave it there.
    QTest::newRow("cancel puts the selector back") << QMessageBox::Cancel << 2;
    QTest::newRow("discard loads the pick") << QMessageBox::No << 1;
}

// Picks version 1 while version 2 has unsaved changes. The pick raises a question: Cancel keeps
// the version, the undo stack, the save status and the typed form, while No replaces them with the
// stored state of version 1.
void TestEditorVersions::pickingAVersionOverUnsavedChanges()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(int, shown);
    RuxEditorWindow window;
    QVERIFY(!openNumbered(window, {2, 1}).isEmpty());
    // Puts one command on the undo stack. The form set below adds none, which is why the count
    // expected after Cancel is 1.
    makeAChange(window);
    ui::param::def::Form typed;
    typed.parameters.emplace_back(QStringLiteral("TYPED"));
    window.builderController()->setForm(typed, QString());

    ModalResponder responder;
    responder.answerYesNoCancel(button);
    // The combo box has already moved to index 1 when the question appears, so Cancel has to move
    // it back.
    window.versionSelector()->comboBox()->setCurrentIndex(1);
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(0).text,
             unsavedQuestionText(QStringLiteral("Your changes will be lost when changing versions."),
                                 QStringLiteral("velmora.samples.Greeter")));

    QCOMPARE(window.currentVersion(), shown);
    QCOMPARE(window.versionSelector()->comboBox()->currentData().toInt(), shown);
    const bool cancelled = button == QMessageBox::Cancel;
    QCOMPARE(window.operationStack()->undoCount(), cancelled ? 1 : 0);
    // A save status of true means that nothing waits to be saved.
    QCOMPARE(window.saveAction()->getSaveStatus(), !cancelled);
    // Discard drops what the panes held: they show the stored version.
    QCOMPARE(window.builderController()->formDefinition(),
             cancelled ? typed : window.transformer().versions.at(1).form);
}

// Without changes the switch needs no question, and the panes, the save status and the undo stack
// must look as they do after a fresh load.
void TestEditorVersions::switchingLoadsTheVersionAndCountsAsSaved()
{
    RuxEditorWindow window;
    QVERIFY(!openNumbered(window, {2, 1}).isEmpty());
    ModalResponder responder;
    window.versionSelector()->comboBox()->setCurrentIndex(1);
    QVERIFY(responder.calls().isEmpty());
    QCOMPARE(window.currentVersion(), 1);
    // Index 1 is version 1, since the list runs newest first. The reference stays valid because
    // nothing below alters the list.
    const ui::xform::def::TransformerVersion& stored = window.transformer().versions.at(1);
    QCOMPARE(window.builderController()->formDefinition(), stored.form);
    QCOMPARE(window.portManager()->inputPorts(), stored.inputPorts);
    // currentTransformer() takes in what the panes hold, so it equals the stored definition only
    // when the panes give back what was loaded.
    QCOMPARE(window.currentTransformer(), window.transformer());
    QVERIFY(window.saveAction()->getSaveStatus());
    QCOMPARE(window.operationStack()->undoCount(), 0);
}

// Opens on version 1 while version 2 is the newest, so the version on show and the one to be
// copied are different. The result must come from version 2.
void TestEditorVersions::newVersionFromTheStoredNewest()
{
    RuxEditorWindow window;
    QVERIFY(!openNumbered(window, {1, 2}).isEmpty());
    QCOMPARE(window.currentVersion(), 1);
    // A copy, not a reference, because newVersion() changes the list. It is compared later with
    // the new version and with the old one at its new index.
    const ui::xform::def::TransformerVersion newest = window.transformer().versions.at(0);
    QCOMPARE(newest.version, 2);
    // What the panes show is not copied: the stored newest version is.
    ui::param::def::Form typed;
    typed.parameters.emplace_back(QStringLiteral("TYPED"));
    window.builderController()->setForm(typed, QString());

    QString label;
    ModalResponder responder;
    // No answer to an unsaved changes question is queued: setForm() leaves the undo stack empty,
    // so the dialog is the first call to arrive.
    responder.runDialog(newVersionDialog(QStringLiteral("Adds a third version."), true, &label));
    window.newVersion();
    QVERIFY(responder.allAnswered());
    const ModalCall& call = responder.calls().at(0);
    QCOMPARE(call.title, QStringLiteral("New Version"));
    QCOMPARE(call.parent, &window);
    // The number 3 follows the newest stored version, 2, and not version 1, which is on show.
    QCOMPARE(label, QStringLiteral("Version 3 will be created from the most recent version (version 2)"));

    QCOMPARE(numbers(window.transformer().versions), (QList<int>{3, 2, 1}));
    QCOMPARE(labels(*window.versionSelector()), (QStringList{"3 (Latest version)", "2", "1"}));
    QCOMPARE(window.versionSelector()->comboBox()->currentData().toInt(), 3);
    QCOMPARE(window.currentVersion(), 3);

    const ui::xform::def::TransformerVersion& made = window.transformer().versions.at(0);
    QCOMPARE(made.comments, QList<QString>{ruxeditor::versionBanner(3)});
    // Spells the banner out: 32 equals signs, 11 characters of text with its spaces, and 40 more
    // signs make 83 characters.
    QCOMPARE(made.comments.at(0), QString(QString(32, '=') + " Version 3 " + QString(40, '=')));
    QCOMPARE(made.changeLog, QList<QString>{"Adds a third version."});
    // Present with default values is not the same as absent. The upgrade properties must exist,
    // the upgrade warning must not.
    QVERIFY(made.upgradeProperties.has_value());
    QCOMPARE(*made.upgradeProperties, ui::xform::def::UpgradeProperties());
    QVERIFY(!made.upgradeWarning.has_value());
    // From here to auxIndex the fields are taken over from the stored newest version.
    QCOMPARE(made.form, newest.form);
    QCOMPARE(made.executionTemplate, newest.executionTemplate);
    QCOMPARE(made.featureHolding, newest.featureHolding);
    QCOMPARE(made.inputPorts, newest.inputPorts);
    QCOMPARE(made.outputPorts, newest.outputPorts);
    QCOMPARE(made.deprecated, newest.deprecated);
    QCOMPARE(made.auxText, newest.auxText);
    QCOMPARE(made.auxIndex, newest.auxIndex);
    // The panes show it; the stored versions before it are unchanged.
    QCOMPARE(window.builderController()->formDefinition(), newest.form);
    // The former newest version has moved from index 0 to index 1.
    QCOMPARE(window.transformer().versions.at(1), newest);
    QCOMPARE(window.operationStack()->undoCount(), 0);
    // The undo stack is empty and still there is something to save, so the save status cannot be
    // derived from the stack alone.
    QVERIFY(!window.saveAction()->getSaveStatus());
}

void TestEditorVersions::newVersionChangeLog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<QString>>("changeLog");
    // An empty text gives a list with one empty line, not an empty list.
    QTest::newRow("empty") << "" << QList<QString>{""};
    // The editor trims line ends and trailing empty lines.
    QTest::newRow("ending in a line break") << "a\n" << QList<QString>{"a"};
    // The spaces after "a" are dropped, while the empty line in the middle stays because text
    // follows it.
    QTest::newRow("lines") << "a  \n\nb" << QList<QString>{"a", "", "b"};
}

void TestEditorVersions::newVersionChangeLog()
{
    QFETCH(QString, typed);
    QFETCH(QList<QString>, changeLog);
    RuxEditorWindow window;
    QVERIFY(!openNumbered(window, {1}).isEmpty());
    ModalResponder responder;
    responder.runDialog(newVersionDialog(typed, true));
    window.newVersion();
    // The created version is put at index 0, ahead of version 1.
    QCOMPARE(window.transformer().versions.at(0).changeLog, changeLog);
}

void TestEditorVersions::newVersionCancelled_data()
{
    QTest::addColumn<bool>("inTheQuestion");
    QTest::newRow("the question") << true;
    QTest::newRow("the dialog") << false;
}

// Cancels at either of the two stages, the question about unsaved changes or the dialog itself.
// Both must leave the definition, the current version, the selector and the undo stack as they
// were.
void TestEditorVersions::newVersionCancelled()
{
    QFETCH(bool, inTheQuestion);
    RuxEditorWindow window;
    QVERIFY(!openNumbered(window, {2, 1}).isEmpty());
    makeAChange(window);
    const ui::xform::def::Transformer before = window.transformer();

    ModalResponder responder;
    if (inTheQuestion) {
        responder.answerYesNoCancel(QMessageBox::Cancel);
    } else {
        // No lets the command go on to the dialog, which is then rejected, so two answers are
        // queued in the order they are needed.
        responder.answerYesNoCancel(QMessageBox::No).runDialog(newVersionDialog(QStringLiteral("x"), false));
    }
    window.newVersion();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(0).text,
             unsavedQuestionText(QStringLiteral("Unsaved changes will be lost when creating a new version."),
                                 QStringLiteral("velmora.samples.Greeter")));
    QCOMPARE(window.transformer(), before);
    QCOMPARE(window.currentVersion(), 2);
    QCOMPARE(window.versionSelector()->comboBox()->count(), 2);
    // The change can still be undone in both rows. A No in the question therefore discards nothing
    // by itself while the dialog can still be rejected.
    QCOMPARE(window.operationStack()->undoCount(), 1);
}

// A main page without an opened file has no version to copy from, so the command must return
// without a dialog and without adding one.
void TestEditorVersions::newVersionWithoutVersionsDoesNothing()
{
    RuxEditorWindow window;
    window.showMainPage();
    // No dialog may come: the responder stops the test at any.
    ModalResponder responder;
    window.newVersion();
    QVERIFY(responder.calls().isEmpty());
    QVERIFY(window.transformer().versions.isEmpty());
}

// A new version exists in memory before it is in the file. Saving must stay possible although the
// undo stack gives no sign of a change.
void TestEditorVersions::newVersionOfAJsonFileKeepsSaveEnabled()
{
    RuxEditorWindow window;
    QVERIFY(!openNumbered(window, {1}).isEmpty());
    ModalResponder responder;
    responder.runDialog(newVersionDialog(QString(), true));
    window.newVersion();
    QVERIFY(window.saveAction()->isEnabled());
    // A refresh of the actions finds the undo stack empty: the new version is still unwritten.
    window.updateActionStates();
    QVERIFY(window.saveAction()->isEnabled());
    QVERIFY(!window.saveAction()->getSaveStatus());
    // So closing asks.
    responder.answerYesNoCancel(QMessageBox::Cancel);
    // close() returns false when the window refuses the close event, here because of the Cancel.
    QVERIFY(!window.close());
    QVERIFY(responder.allAnswered());
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestEditorVersions)
#include "tst_editor_versions.moc"
