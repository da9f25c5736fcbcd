// The document road on a real window on screen, driven through the command line, the menus,
// the keyboard and the window's close button.

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "documenttestsupport.h"
#include "editortestsupport.h"
#include "qruvcodeeditor.h"
#include "qruvcombobox.h"
#include "ruxeditorversionselector.h"

using namespace documenttest;
using namespace editortest;
using Kind = ModalCall::Kind;

namespace {

// The window on screen and active, so that shortcuts reach it.
bool showActive(RuxEditorWindow& window)
{
    // Exposure and activation are granted by the window system some time after these calls, so
    // both are waited for. Each wait gives false on timeout, which is why callers wrap the result
    // in QVERIFY.
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowExposed(&window) && QTest::qWaitForWindowActive(&window);
}

void openFromTheCommandLine(RuxEditorWindow& window, const QString& path)
{
    // argv wants writable char pointers, so both strings live in named byte arrays that keep their
    // memory until the call returns. A temporary from toUtf8() would leave a dangling pointer in
    // argv.
    QByteArray program("velmora");
    QByteArray file = path.toUtf8();
    char* argv[] = {program.data(), file.data()};
    // The count of 2 covers the program name at index 0 and the file at index 1.
    window.loadFileFromCmdLine(2, argv);
}

} // namespace

class TestEditorEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void openNewVersionSaveAsReopen();
    void legacyFileSavesUnderItsJsonName();
    void closingWithUnsavedChangesCancelled();

private:
    QTemporaryDir m_dir;
};

void TestEditorEndToEnd::initTestCase()
{
    useOwnSettingsFolder();
    clearSettings();
    // A failed check here makes Qt Test skip the test functions, so none of them runs without a
    // folder to write to.
    QVERIFY(m_dir.isValid());
}

void TestEditorEndToEnd::openNewVersionSaveAsReopen()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    const QString target = m_dir.filePath(QStringLiteral("greeter with version 3.ruxj"));
    // Declared outside the block so that it outlives the first window and can be compared with
    // what the second one reads.
    ui::xform::def::Transformer saved;
    {
        // The block destroys this window before the next one is made, so the reopened document has
        // to come from the file.
        RuxEditorWindow window;
        QVERIFY(showActive(window));
        openFromTheCommandLine(window, sample);
        QVERIFY(!window.isStartpageActive());
        QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora - ") + sample);

        // New Version: the change log is typed into the dialog's editor.
        ModalResponder responder;
        // The answer is queued before newVersion() runs, because the modal dialog holds that call
        // until it is answered.
        responder.runDialog([](QDialog& dialog) {
            QPlainTextEdit* editor = dialog.findChild<QRUVCodeEditor*>()->textEdit();
            editor->setFocus();
            QTest::keyClicks(editor, QStringLiteral("Says hello in two languages."));
            // Return splits the typed text into two lines, which must come back below as two
            // separate change log entries.
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, QStringLiteral("Keeps the greeting style."));
            // Tab leaves the editor for OK; Space presses it.
            QTest::keyClick(editor, Qt::Key_Tab);
            // The button is taken from the focus, not searched for, so the tab order itself is
            // tested. If Tab stayed in the editor, the cast would give null and Space would not be
            // sent.
            auto* ok = qobject_cast<QPushButton*>(dialog.focusWidget());
            if (ok && ok->text().contains(QLatin1String("OK")))
                QTest::keyClick(ok, Qt::Key_Space);
            return dialog.result();
        });
        window.newVersion();
        QVERIFY(responder.allAnswered());
        QCOMPARE(window.currentVersion(), 3);
        QCOMPARE(window.versionSelector()->comboBox()->currentText(), QStringLiteral("3 (Latest version)"));
        QVERIFY(window.findChild<QAction*>(QStringLiteral("FileSave"))->isEnabled());

        // Save As from the File menu.
        responder.chooseFileToSave(target);
        // The menu is checked to hold this very action, so triggering it stands for choosing the
        // menu entry.
        auto* fileMenu = window.findChild<QMenu*>(QStringLiteral("menuFile"));
        QAction* saveAs = window.findChild<QAction*>(QStringLiteral("FileSaveAs"));
        QVERIFY(fileMenu->actions().contains(saveAs));
        saveAs->trigger();
        QVERIFY(responder.allAnswered());
        saved = window.transformer();
        QCOMPARE(window.filePath(), target);
        QVERIFY(!window.findChild<QAction*>(QStringLiteral("FileSave"))->isEnabled());
        // The newest version comes first in the list: version 3, just created, is at index 0.
        QCOMPARE(saved.versions.at(0).changeLog,
                 (QList<QString>{"Says hello in two languages.", "Keeps the greeting style."}));
        // No answer is queued for this close, as the save has left nothing to ask about.
        QVERIFY(window.close());
    }

    RuxEditorWindow reopened;
    QVERIFY(showActive(reopened));
    ModalResponder responder;
    responder.chooseFileToOpen(target);
    // The shortcut is sent to the window itself, which must be active for it to work. The file
    // choice is queued beforehand.
    QTest::keySequence(&reopened, QKeySequence::Open);
    QVERIFY(responder.allAnswered());
    QCOMPARE(reopened.filePath(), target);
    QCOMPARE(reopened.transformer(), saved);
    QCOMPARE(reopened.currentTransformer(), saved);
    QCOMPARE(reopened.currentVersion(), 3);
}

void TestEditorEndToEnd::legacyFileSavesUnderItsJsonName()
{
    const QString legacy = copyOfExample(QStringLiteral("greeter.rux"), m_dir.path());
    RuxEditorWindow window;
    QVERIFY(showActive(window));
    ModalResponder responder;
    responder.answerWarning(true);
    openFromTheCommandLine(window, legacy);
    QVERIFY(responder.allAnswered());
    // No edit has been made, yet Save is already enabled: a legacy document counts as unsaved as
    // soon as it is open.
    QVERIFY(window.findChild<QAction*>(QStringLiteral("FileSave"))->isEnabled());

    // Ctrl+S takes the Save As road and proposes the JSON name.
    const QString proposed = m_dir.filePath(QStringLiteral("greeter.ruxj"));
    // Clears away any earlier file of that name, so that the file read back below can only come
    // from this save. A missing file does no harm here.
    QFile::remove(proposed);
    responder.chooseFileToSave(proposed);
    QTest::keySequence(&window, QKeySequence::Save);
    QVERIFY(responder.allAnswered());
    // The recorded directory is what the editor passed to the dialog, not what the responder
    // chose. For greeter.rux it must be greeter.ruxj in the same folder.
    QCOMPARE(responder.calls().constLast().directory, proposed);
    QCOMPARE(window.filePath(), proposed);
    QCOMPARE(readDefinitionFile(proposed), window.transformer());
    QCOMPARE(readDefinitionFile(proposed).info.name, QStringLiteral("velmora.samples.LegacyGreeter"));

    QVERIFY(window.close());
}

void TestEditorEndToEnd::closingWithUnsavedChangesCancelled()
{
    RuxEditorWindow window;
    QVERIFY(showActive(window));
    ModalResponder responder;
    // Turning down the New dialog must leave the window on the start page, with no document
    // created.
    responder.rejectDialog();
    QTest::keySequence(&window, QKeySequence::New);
    QVERIFY(responder.allAnswered());
    QVERIFY(window.isStartpageActive());

    openFromTheCommandLine(window, copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path()));
    makeAChange(window);
    // Cancel must stop the exit: the question is asked and the window stays visible.
    responder.answerYesNoCancel(QMessageBox::Cancel);
    window.findChild<QAction*>(QStringLiteral("FileExit"))->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().constLast().title, QStringLiteral("Unsaved Changes"));
    QVERIFY(window.isVisible());

    // The document is still changed after Cancel, so closing asks again. No gives up the changes
    // and lets close() return true.
    responder.answerYesNoCancel(QMessageBox::No);
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
}

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestEditorEndToEnd)
#include "tst_editor_endtoend.moc"
