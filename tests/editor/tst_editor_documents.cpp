// The window as document controller: opening files (JSON, legacy, workflow), the command
// line, drops, saving, the unsaved-changes question and the title.

#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include "documenttestsupport.h"
#include "editortestsupport.h"
#include "qruvguibuildercontroller.h"
#include "qruvmessagebox.h"
#include "qruvrecentfilemanager.h"
#include "ruvsettingsmanager.h"

using namespace documenttest;
using namespace editortest;
using Kind = ModalCall::Kind;

namespace {

// Shared by the tests of opening through openTransformer and through the command line, which both
// expect their boxes under the same title.
const QString kOpeningTitle = QStringLiteral("Opening Transformer");
// The JSON reader and the legacy reader share this main text. What is wrong in the file stands in
// the box's informative text, which the rows check separately.
const QString kErrorsInFile = QStringLiteral("There are errors in your json file:");

// How a row of the open table answers the boxes it expects.
enum class Answer { None, Confirm, Decline };

} // namespace

// Each test builds its own window, but all share one scratch folder for the whole run, and only
// the settings are cleared in between. Files written by one test or row are therefore still there
// for the next, so a test that needs a name to be absent removes it first.
class TestEditorDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void openingShowsTheFilesFirstVersion();
    void openingAFailure_data();
    void openingAFailure();
    void legacyFileKeepsItsPathAndSavesAsJson();
    void workflowFileGoesToFlowloom_data();
    void workflowFileGoesToFlowloom();

    void commandLine_data();
    void commandLine();
    void dragEnter_data();
    void dragEnter();
    void dropAsksFirst_data();
    void dropAsksFirst();
    void title();

    void saveRoundTrip();
    void failedWriteKeepsFileAndDocument();
    void valueThatWouldNotReadBackIsNotSaved();
    void saveOfALegacyFileProposesJson();
    void saveAsRefusesALegacyName();
    void currentTransformerRefreshesTheVersionOnShow();
    void currentTransformerAddsAMissingVersion();

    void unsavedQuestion_data();
    void unsavedQuestion();
    void recentFileOverUnsavedEdits_data();
    void recentFileOverUnsavedEdits();

private:
    // Only builds a path and creates nothing, so it also serves for files that must not exist.
    QString scratch(const QString& name) const { return m_dir.filePath(name); }
    // Lives as long as the test object: it exists before initTestCase runs and is deleted with its
    // content when the object goes.
    QTemporaryDir m_dir;
};

void TestEditorDocuments::initTestCase()
{
    // Has to come before the first window is built, or that window would work with the settings of
    // the user who runs the tests.
    useOwnSettingsFolder();
    // A failure here keeps Qt Test from running any test function. Without the check, filePath of
    // an invalid folder would give empty paths to all of them.
    QVERIFY(m_dir.isValid());
}

// Qt Test calls this before each test function and before each row of a data-driven one. The
// recent files thus start empty, which the comparison with exactly one recent file relies on, and
// the command stored by the workflow test does not reach later rows.
void TestEditorDocuments::init()
{
    clearSettings();
}

void TestEditorDocuments::openingShowsTheFilesFirstVersion()
{
    RuxEditorWindow window;
    const QString path = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    QVERIFY(openQuietly(window, path));

    // The file is read a second time, apart from the window, to have something to compare with.
    const ui::xform::def::Transformer sample = readDefinitionFile(path);
    QCOMPARE(window.transformer(), sample);
    QCOMPARE(window.currentVersion(), sample.versions.constFirst().version);
    QVERIFY(!window.isStartpageActive());
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora - ") + path);
    QVERIFY(window.saveAction()->getSaveStatus());
    // Filling the port list and the builder must leave no undo step, or the first Undo would take
    // apart the definition just opened.
    QCOMPARE(window.operationStack()->undoCount(), 0);
    QCOMPARE(window.builderController()->formDefinition(), sample.versions.constFirst().form);
    // transformer() is the stored definition, while currentTransformer() puts it together with
    // what the panes show. Both being equal to the file shows that the way into the panes and back
    // changes nothing.
    QCOMPARE(window.currentTransformer(), sample);
    QCOMPARE(window.findChild<QRUVRecentFileManager*>()->recentFiles(), QStringList{path});
}

void TestEditorDocuments::openingAFailure_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");  // null: a copy of the example of that name
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Kind>("kind");           // of the last box
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative"); // a part of the last box's informative text

    const QString cannotOpen = QStringLiteral("Cannot open file");
    // The question about the conversion is the only box here, so the expected text is that of the
    // question itself. The empty last column checks nothing, because every string contains the
    // empty string.
    QTest::newRow("legacy declined")
        << "greeter.rux" << QByteArray() << Answer::Decline << Kind::Warning
        << "Saving will convert the rux information and save it in a new file in ruxj. "
           "The newer won't be compatible with older flowloom versions."
        << "";
    // Two boxes come in the confirmed legacy rows: first the question about the conversion, then
    // the report of the error. Kind, text and informative text describe the second.
    QTest::newRow("legacy without transformer") << "no-transformer.rux" << QByteArray() << Answer::Confirm
                                                << Kind::Warning << kErrorsInFile
                                                << "There should be a Transformer in the RUX file.";
    QTest::newRow("legacy with two transformers") << "two-transformers.rux" << QByteArray() << Answer::Confirm
                                                  << Kind::Warning << kErrorsInFile
                                                  << "There should only be one Transformer in the RUX file.";
    QTest::newRow("legacy reader error")
        << "broken.rux" << QByteArray("RUX 1\nTRANSFORMER a.b\n    BOGUS x\n") << Answer::Confirm
        << Kind::Warning << kErrorsInFile << "Line 3";
    // Upper case is no legacy name: the JSON reader gets the legacy text.
    QTest::newRow("upper-case RUX") << "greeter.RUX" << QByteArray() << Answer::None << Kind::Warning
                                    << kErrorsInFile << "The text is not valid JSON";
    // QByteArray("") is empty but not null, so the test writes a file of zero bytes. A null
    // QByteArray() would make it look for an example named empty.ruxj instead.
    QTest::newRow("empty file") << "empty.ruxj" << QByteArray("") << Answer::None << Kind::Error << cannotOpen
                                << "The File read no content.";
    // The marker keeps the test from creating the file. A file that is not there gets the same
    // message as one without content.
    QTest::newRow("missing file") << "missing.ruxj" << QByteArray("<missing>") << Answer::None << Kind::Error
                                  << cannotOpen << "The File read no content.";
    QTest::newRow("reader errors") << "errors.ruxj" << QByteArray(R"({"info": {"name": 5}, "versions": []})")
                                   << Answer::None << Kind::Warning << kErrorsInFile << "info.name";
    // The JSON is well formed and its info is complete, so the empty list of versions is the one
    // thing to report.
    QTest::newRow("no versions") << "noversions.ruxj"
                                 << QByteArray(R"({"info": {"name": "a.b", "categories": [], "aliases": [], "comments": [],)"
                                               R"( "opaqueFlags": 0}, "versions": []})")
                                 << Answer::None << Kind::Warning << kErrorsInFile
                                 << "There should be at least one version in the transformer.";
    // The legacy message names the line of the TRANSFORMER entry, the second one. The quotes are
    // expected as &quot; because the informative text is HTML.
    QTest::newRow("legacy without versions") << "noversions.rux" << QByteArray("RUX 1\nTRANSFORMER a.b\n")
                                             << Answer::Confirm << Kind::Warning << kErrorsInFile
                                             << "Line 2: the transformer &quot;a.b&quot; has no VERSION.";
    // The file name itself looks like a tag. It has to appear in the form htmlPath gives it,
    // inside the bold tags that belong to the message.
    QTest::newRow("path with markup")
        << "a<b>c.ruxj" << QByteArray("") << Answer::None << Kind::Error << cannotOpen
        << "<b>" + QRUVMessageBox::htmlPath(scratch("a<b>c.ruxj")) + "</b>";
    // The unknown key comes from the file and ends up in the error text, so its angle brackets
    // must arrive escaped and not as italics.
    QTest::newRow("reader error with markup")
        << "markup.ruxj"
        << QByteArray(R"({"info": {"name": "a.b", "<i>k</i>": 1}, "versions": [{"version": 1}]})")
        << Answer::None << Kind::Warning << kErrorsInFile << "&lt;i&gt;k&lt;/i&gt;";
}

// Opens a good file first, so that there is a document to lose, then the failing one, and compares
// the window's state before and after. A failed or declined opening must leave the shown document
// as it was.
void TestEditorDocuments::openingAFailure()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(Answer, answer);
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    QFETCH(QString, informative);

    QString path = scratch(fileName);
    // A file left by an earlier test would make QFile::copy fail, since it does not overwrite, and
    // would make a "<missing>" row find a file.
    QFile::remove(path);
    if (content.isNull()) {
        // The upper-case row takes the content of the lower-case example, so only the name differs
        // from a file that the legacy reader accepts.
        const QString example =
            fileName == QLatin1String("greeter.RUX") ? QStringLiteral("greeter.rux") : fileName;
        QVERIFY(QFile::copy(examplePath(example), path));
    } else if (content != "<missing>") {
        QVERIFY(writeFile(path, content));
    }

    RuxEditorWindow window;
    QVERIFY(openQuietly(window, copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path())));
    const DocumentState before = DocumentState::of(window);

    // The answers are queued in the order in which the boxes come. Confirm with a Warning queues
    // two, yes to the question and then closing the report; Decline queues one; None with an Error
    // queues only the closing of the error box.
    ModalResponder responder;
    if (answer != Answer::None)
        responder.answerWarning(answer == Answer::Confirm);
    if (kind == Kind::Error)
        responder.closeError();
    else if (answer != Answer::Decline)
        responder.answerWarning();
    window.openTransformer(path);

    QVERIFY(responder.allAnswered());
    QVERIFY(responder.unexpectedCalls().isEmpty());
    const ModalCall& call = responder.calls().constLast();
    QCOMPARE(call.kind, kind);
    QCOMPARE(call.parent, &window);
    QCOMPARE(call.title, kOpeningTitle);
    QCOMPARE(call.text, text);
    QVERIFY2(call.informativeText.contains(informative), qPrintable(call.informativeText));
    // In a row without an answer the last box must be a plain report; only rows that confirm or
    // decline may meet a question.
    QVERIFY(!call.asksQuestion || answer != Answer::None);
    QVERIFY(DocumentState::of(window) == before);
}

void TestEditorDocuments::legacyFileKeepsItsPathAndSavesAsJson()
{
    RuxEditorWindow window;
    const QString path = copyOfExample(QStringLiteral("greeter.rux"), m_dir.path());
    ModalResponder responder;
    // Agrees to the conversion; with a refusal the file would not be opened at all, as the "legacy
    // declined" row shows.
    responder.answerWarning(true);
    window.openTransformer(path);
    QVERIFY(responder.allAnswered());
    QVERIFY(responder.calls().at(0).asksQuestion);

    QCOMPARE(window.filePath(), path);
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora - ") + path);
    QCOMPARE(window.transformer().info.name, QStringLiteral("velmora.samples.LegacyGreeter"));
    QCOMPARE(window.currentVersion(), 2);
    // Nothing was edited, yet the document counts as unsaved: the converted definition exists only
    // in the window, while the path still names the legacy file.
    QVERIFY(window.isUnsaved());
}

void TestEditorDocuments::workflowFileGoesToFlowloom_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("declined") << false;
}

void TestEditorDocuments::workflowFileGoesToFlowloom()
{
    QFETCH(bool, confirm);
    // A workflow file, named as a definition: the header decides.
    const QString path = scratch(QStringLiteral("workflow.ruxj"));
    QVERIFY(writeFile(path, QByteArray("RUW0001\n<workflow/>\n")));
    const QString recorded = scratch(QStringLiteral("flowloom-arguments.json"));
    // Both rows use the same record file. Without this, the declined row would find the one
    // written by the confirmed row and fail.
    QFile::remove(recorded);
    // The program started by the window inherits this variable and learns from it where to write
    // its arguments.
    qputenv("VELMORA_ARGRECORDER_OUT", recorded.toLocal8Bit());

    RuxEditorWindow window;
    {
        // The block destroys the QSettings object before the file is opened. Its destructor writes
        // the value out, so the window finds the command when it looks for it.
        std::unique_ptr<QSettings> settings(
            ui::core::SettingsManager::instance()->getApplicationSettings(kSettingsName));
        settings->setValue(QStringLiteral("RUV Commands/Flowloom"), QStringLiteral(ARGRECORDER_PATH));
    }
    const DocumentState before = DocumentState::of(window);
    ModalResponder responder;
    responder.answerWarning(confirm);
    window.openTransformer(path);
    QVERIFY(responder.allAnswered());
    const ModalCall& call = responder.calls().at(0);
    QCOMPARE(call.text, QStringLiteral("RUV Flowloom File detected"));
    QCOMPARE(call.informativeText,
             QStringLiteral("The selected file to open was created by RUV Flowloom and is not "
                            "compatible with RUV Velmora. RUV Velmora should be used to create "
                            "transformers for inclusion in a package."));
    QCOMPARE(call.question, QStringLiteral("Would you like to open this file in RUV Flowloom?"));
    QCOMPARE(call.title, kOpeningTitle);
    // Holds for both answers: passing the file on to the other program must not change the
    // document shown here either.
    QVERIFY(DocumentState::of(window) == before);

    if (!confirm) {
        // That nothing starts cannot be waited for as an event, so a program started by mistake
        // gets a moment to leave its record.
        QTest::qWait(100);
        QVERIFY(!QFile::exists(recorded));
        return;
    }
    // The program runs on its own, so its record appears some time after openTransformer returns.
    // The file can exist before it has content, hence the check for both.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recorded) && !readFile(recorded).isEmpty(), 10000);
    QCOMPARE(QJsonDocument::fromJson(readFile(recorded)).array().toVariantList(),
             (QVariantList{path, QStringLiteral("--FORCE_OPEN")}));
}

void TestEditorDocuments::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opened");       // file name opened, empty for none
    QTest::addColumn<QString>("informative");  // of the error box, empty for none

    QTest::newRow("none") << QStringList{} << "" << "";
    // An empty argument counts as no argument: no box comes and the start page stays.
    QTest::newRow("empty") << QStringList{""} << "" << "";
    // Arguments that start with a dash are passed over, and the first file name ends the search:
    // "-x" is skipped, "one.ruxj" is opened and "two.ruxj" is ignored.
    QTest::newRow("first file only") << QStringList{"-x", "one.ruxj", "two.ruxj"} << "one.ruxj" << "";
    QTest::newRow("legacy name") << QStringList{"--no-settings", "one.rux"} << "one.rux" << "";
    QTest::newRow("other extension") << QStringList{"notes.txt"} << ""
                                     << "We only allow file inputs with extension .rux and .ruxj.";
    // The path is filled in for %1 by the test, in the form htmlPath gives it.
    QTest::newRow("missing file")
        << QStringList{"missing.ruxj"} << ""
        << "We were unable to open <b>%1</b>.<br>The file might not exist, have no read "
           "permissions, or is empty";
}

void TestEditorDocuments::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    QFETCH(QString, informative);
    // The arguments are bare file names, so they resolve against the current folder. The window is
    // then expected to report the same bare name as its path, not an absolute one.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QFile::remove(QStringLiteral("missing.ruxj"));
    writeFile(QStringLiteral("notes.txt"), "notes");
    copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    // From the second row on these copies already exist and QFile::copy returns false. The result
    // is not checked, because the earlier copies serve as well.
    QFile::copy(QStringLiteral("sample.ruxj"), QStringLiteral("one.ruxj"));
    QFile::copy(QStringLiteral("sample.ruxj"), QStringLiteral("two.ruxj"));
    QFile::copy(examplePath(QStringLiteral("greeter.rux")), QStringLiteral("one.rux"));

    // The byte arrays own the text and argv only points into them, so this list must stay alive
    // and unchanged until the call is over. The program name comes first, as in a real argv: the
    // "first file only" row gives four entries.
    QList<QByteArray> utf8{"velmora"};
    for (const QString& argument : arguments)
        utf8.append(argument.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& argument : utf8)
        argv.push_back(argument.data());

    RuxEditorWindow window;
    ModalResponder responder;
    // A legacy file asks about the conversion from the command line too; unanswered, it would not
    // be opened.
    if (opened.endsWith(QLatin1String(".rux")))
        responder.answerWarning(true);
    if (!informative.isEmpty())
        responder.closeError();
    window.loadFileFromCmdLine(int(argv.size()), argv.data());

    QVERIFY(responder.allAnswered());
    QCOMPARE(window.filePath(), opened);
    // When nothing was opened, whether for lack of a file name or after an error, the window must
    // still be on its start page.
    QCOMPARE(window.isStartpageActive(), opened.isEmpty());
    if (!informative.isEmpty()) {
        const ModalCall& call = responder.calls().constLast();
        QCOMPARE(call.kind, Kind::Error);
        QCOMPARE(call.text, QStringLiteral("Cannot open file"));
        QCOMPARE(call.title, kOpeningTitle);
        if (informative.contains(QLatin1String("%1")))
            informative = informative.arg(QRUVMessageBox::htmlPath(arguments.constLast()));
        QCOMPARE(call.informativeText, informative);
    }
}

void TestEditorDocuments::dragEnter_data()
{
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("accepted");
    // None of these files is created: the window decides by the URLs alone whether it takes the
    // drag.
    const QUrl ruxj = QUrl::fromLocalFile(scratch(QStringLiteral("a.ruxj")));
    const QUrl rux = QUrl::fromLocalFile(scratch(QStringLiteral("a.rux")));
    QTest::newRow("one .ruxj") << QList<QUrl>{ruxj} << true;
    QTest::newRow("one .rux") << QList<QUrl>{rux} << true;
    // Each of the two would be accepted alone; it is their number that is refused.
    QTest::newRow("two files") << QList<QUrl>{ruxj, rux} << false;
    QTest::newRow("text file") << QList<QUrl>{QUrl::fromLocalFile(scratch(QStringLiteral("a.txt")))} << false;
    // The extension is compared with its case, as for the legacy name "greeter.RUX" in the
    // failures of opening.
    QTest::newRow("upper case") << QList<QUrl>{QUrl::fromLocalFile(scratch(QStringLiteral("a.RUXJ")))}
                                << false;
    QTest::newRow("not local") << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.ruxj"))} << false;
    QTest::newRow("no files") << QList<QUrl>{} << false;
}

void TestEditorDocuments::dragEnter()
{
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, accepted);
    RuxEditorWindow window;
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts from a refused event, so that an accepted one at the end can only be the window's
    // doing.
    event.ignore();
    QApplication::sendEvent(&window, &event);
    QCOMPARE(event.isAccepted(), accepted);
}

void TestEditorDocuments::dropAsksFirst_data()
{
    // The name given here is the column that the test fetches as its expected outcome, so the two
    // must stay the same.
    cancelOrDiscardRows("opens");
}

void TestEditorDocuments::dropAsksFirst()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(bool, opens);
    const QString path = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    // A new document that was never saved, so there is something to ask about and no path to go
    // back to.
    window.createNewTransformer(infoNamed(QStringLiteral("pub.pkg.Unsaved")));

    // The drag and drop events only point to this object and do not own it, so it has to outlive
    // both.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    ModalResponder responder;
    responder.answerYesNoCancel(button);
    // As a user's drop comes: into a window on screen, after the drag entered it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QApplication::sendEvent(&window, &event);
    QVERIFY(event.isAccepted());
    // The question comes once the drop has returned.
    QVERIFY(responder.calls().isEmpty());
    // Runs the event loop until the postponed question has come and been answered. A plain check
    // would fail, since nothing processes events in between.
    QTRY_VERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(0).text, unsavedQuestionText(QString(), QStringLiteral("pub.pkg.Unsaved")));
    // After Cancel the new document stays, and as it has no file its path is empty.
    QCOMPARE(window.filePath(), opens ? path : QString());
}

// The title has three forms: the program's name alone on the start page, with the path for a
// document from a file, and with the transformer's name for one that has no file yet.
void TestEditorDocuments::title()
{
    RuxEditorWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora"));
    const QString path = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    QVERIFY(openQuietly(window, path));
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora - ") + path);

    ModalResponder responder;
    window.createNewTransformer(infoNamed(QStringLiteral("pub.pkg.Greeter")));
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora - pub.pkg.Greeter"));
    window.showStartPage();
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora"));
    // Neither creating a document over the opened one nor going back to the start page asks about
    // unsaved changes, although the new document was never saved. Asking is left to the callers of
    // these methods.
    QVERIFY(responder.calls().isEmpty());
}

void TestEditorDocuments::saveRoundTrip()
{
    RuxEditorWindow window;
    QVERIFY(openQuietly(window, copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path())));
    makeAChange(window);
    // Taken before saving, as the one reference for the file, for the stored definition and for
    // the second save.
    const ui::xform::def::Transformer assembled = window.currentTransformer();

    const QString target = scratch(QStringLiteral("saved as.ruxj"));
    QFile::remove(target);
    ModalResponder responder;
    responder.chooseFileToSave(target);
    window.saveAs();
    QVERIFY(responder.allAnswered());
    const ModalCall& call = responder.calls().at(0);
    QCOMPARE(call.title, QStringLiteral("Save Transformer as"));
    QCOMPARE(call.filter, QStringLiteral("RUV Flowloom Files (*.ruxj);;All Files (*)"));
    // The file dialog has no parent, unlike the message boxes, which belong to the window.
    QCOMPARE(call.parent, nullptr);

    QCOMPARE(readDefinitionFile(target), assembled);
    // Saving also makes the assembled definition the stored one; before, the edits were only in
    // the panes.
    QCOMPARE(window.transformer(), assembled);
    QCOMPARE(window.filePath(), target);
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora - ") + target);
    QVERIFY(window.saveAction()->getSaveStatus());
    QCOMPARE(window.findChild<QRUVRecentFileManager*>()->recentFiles().value(0), target);

    // Save writes in place, without a dialog.
    makeAChange(window);
    // With the file gone, finding it again below proves that save() wrote it and did not just
    // reset the status.
    QVERIFY(QFile::remove(target));
    window.save();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().size(), 1);
    // The same definition is expected although another change was made: makeAChange affects the
    // save status here, not the content.
    QCOMPARE(readDefinitionFile(target), assembled);
    QVERIFY(window.saveAction()->getSaveStatus());
}

void TestEditorDocuments::failedWriteKeepsFileAndDocument()
{
    // The folder of the file goes away: the write fails (no permission tricks: CI runs as root).
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("vanishing-XXXXXX")));
    QVERIFY(folder.isValid());
    const QString path = copyOfExample(QStringLiteral("sample.ruxj"), folder.path());
    RuxEditorWindow window;
    QVERIFY(openQuietly(window, path));
    makeAChange(window);
    // Removed only after the file was opened and changed, so the window holds a valid path that
    // can no longer be written.
    QVERIFY(folder.remove());
    const DocumentState before = DocumentState::of(window);

    ModalResponder responder;
    responder.closeError();
    window.save();
    QVERIFY(responder.allAnswered());
    const ModalCall& call = responder.calls().at(0);
    QCOMPARE(call.kind, Kind::Error);
    QCOMPARE(call.text, QStringLiteral("Cannot save file"));
    QCOMPARE(call.informativeText, QStringLiteral("We were unable to save <b>%1</b>.").arg(QRUVMessageBox::htmlPath(path)));
    QCOMPARE(call.title, QStringLiteral("Saving Transformer"));
    // The state was taken after the change, so this also means that the document still counts as
    // changed and keeps its path.
    QVERIFY(DocumentState::of(window) == before);
    QVERIFY(window.saveAction()->isEnabled());

    // Save As into a folder that does not exist: nothing written, nothing changed; an
    // existing file beside it keeps its content.
    const QString existing = copyOfExample(QStringLiteral("minimal.ruxj"), m_dir.path());
    const QByteArray existingContent = readFile(existing);
    // The closing tag contains a slash, so the path splits there: the file would be "b>.ruxj" in a
    // folder "<b>x<" inside "no such folder". Neither folder exists, and the message must show the
    // whole path with its brackets intact.
    const QString target = m_dir.filePath(QStringLiteral("no such folder/<b>x</b>.ruxj"));
    // The responder is used a second time and its calls add up, which is why the check below looks
    // at the last call and not at the first.
    responder.chooseFileToSave(target).closeError();
    window.saveAs();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().constLast().informativeText,
             QStringLiteral("We were unable to save <b>%1</b>.").arg(QRUVMessageBox::htmlPath(target)));
    QVERIFY(!QFile::exists(target));
    QVERIFY(DocumentState::of(window) == before);
    QCOMPARE(readFile(existing), existingContent);
}

void TestEditorDocuments::valueThatWouldNotReadBackIsNotSaved()
{
    const QString path = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    const QByteArray content = readFile(path);
    RuxEditorWindow window;
    QVERIFY(openQuietly(window, path));
    // A default value the file form cannot hold: a date beyond the year 9999.
    ui::param::def::Form form = window.builderController()->formDefinition();
    // front() on an empty list is undefined, so the sample must have a parameter before its
    // default is replaced.
    QVERIFY(!form.parameters.empty());
    // QDate itself accepts this year, so the value is valid in the window and fails only on its
    // way to the file.
    form.parameters.front().defaultValue = QVariant(QDate(10000, 1, 1));
    window.builderController()->setForm(form, QString());
    makeAChange(window);

    ModalResponder responder;
    responder.closeError();
    window.save();
    QVERIFY(responder.allAnswered());
    const ModalCall& call = responder.calls().at(0);
    QCOMPARE(call.kind, Kind::Error);
    QCOMPARE(call.text, QStringLiteral("Cannot save file"));
    // The message has to name the field, so that the user can find the value that stops the save.
    QVERIFY2(call.informativeText.contains(QStringLiteral("defaultValue")), qPrintable(call.informativeText));
    // The file must be intact byte for byte: the value has to be found out before the old content
    // is overwritten.
    QCOMPARE(readFile(path), content);
    QVERIFY(!window.saveAction()->getSaveStatus());
}

void TestEditorDocuments::saveOfALegacyFileProposesJson()
{
    const QString path = copyOfExample(QStringLiteral("greeter.rux"), m_dir.path());
    RuxEditorWindow window;
    ModalResponder responder;
    responder.answerWarning(true);
    window.openTransformer(path);

    // An empty name stands for a cancelled dialog.
    responder.chooseFileToSave(QString());
    window.save();
    QVERIFY(responder.allAnswered());
    const ModalCall& call = responder.calls().constLast();
    QCOMPARE(call.kind, Kind::SaveFile);
    // The proposal keeps folder and base name and changes only the extension, from greeter.rux to
    // greeter.ruxj. Save turns into Save As here because the legacy file is not written.
    QCOMPARE(call.directory, m_dir.filePath(QStringLiteral("greeter.ruxj")));
    QCOMPARE(window.filePath(), path);
    QVERIFY(!QFile::exists(call.directory));
}

void TestEditorDocuments::saveAsRefusesALegacyName()
{
    const QString legacy = copyOfExample(QStringLiteral("greeter.rux"), m_dir.path());
    const QByteArray legacyContent = readFile(legacy);
    RuxEditorWindow window;
    QVERIFY(openQuietly(window, copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path())));
    makeAChange(window);
    const DocumentState before = DocumentState::of(window);

    // Refused, then the dialog again, cancelled.
    ModalResponder responder;
    // Three boxes in a row: the legacy name is chosen, the warning refuses it, and the dialog that
    // then comes again is cancelled. The warning is therefore the call at index 1.
    responder.chooseFileToSave(legacy).answerWarning().chooseFileToSave(QString());
    window.saveAs();
    QVERIFY(responder.allAnswered());
    const ModalCall& call = responder.calls().at(1);
    QCOMPARE(call.kind, Kind::Warning);
    QCOMPARE(call.text, QStringLiteral("Cannot save file"));
    QCOMPARE(call.informativeText,
             QStringLiteral("Legacy <b>.rux</b> files are read only: choose a name ending in .ruxj."));
    QCOMPARE(call.title, QStringLiteral("Saving Transformer"));
    QCOMPARE(readFile(legacy), legacyContent);
    QVERIFY(DocumentState::of(window) == before);
}

void TestEditorDocuments::currentTransformerRefreshesTheVersionOnShow()
{
    const ui::xform::def::Transformer file = sampleNumbered({1, 2, 3});
    const QString path = writeDefinitionFile(file, scratch(QStringLiteral("one-two-three.ruxj")));
    RuxEditorWindow window;
    QVERIFY(openQuietly(window, path));
    // The window shows the version that comes first in the file, not the highest number.
    QCOMPARE(window.currentVersion(), 1);

    ui::param::def::Form edited;
    edited.parameters.emplace_back(QStringLiteral("EDITED"), QStringLiteral("Edited"));
    window.builderController()->setForm(edited, QString());

    const ui::xform::def::Transformer assembled = window.currentTransformer();
    QCOMPARE(assembled.versions.size(), 3);
    // The versions are held with the highest number first: index 0 is version 3, the last in the
    // file, and index 2 is version 1, the one on show. Only the latter takes the edited form; the
    // other two must equal the file.
    QCOMPARE(assembled.versions.at(0), file.versions.at(2));
    QCOMPARE(assembled.versions.at(1), file.versions.at(1));
    QCOMPARE(assembled.versions.at(2).version, 1);
    QCOMPARE(assembled.versions.at(2).form, edited);
    QCOMPARE(assembled.versions.at(2).inputPorts, file.versions.at(0).inputPorts);
    // The stored definition is not touched.
    QCOMPARE(window.transformer().versions.at(2), file.versions.at(0));
}

void TestEditorDocuments::currentTransformerAddsAMissingVersion()
{
    const ui::xform::def::Transformer file = sampleNumbered({1, 2, 3});
    RuxEditorWindow window;
    QVERIFY(openQuietly(window, writeDefinitionFile(file, scratch(QStringLiteral("one-two-three.ruxj")))));
    window.onVersionSelected(2, false);
    // The file has no version 7. Selecting it makes it the current number, but there is no
    // definition to load into the panes.
    window.onVersionSelected(7, false);
    QCOMPARE(window.currentVersion(), 7);

    const ui::xform::def::Transformer assembled = window.currentTransformer();
    QList<int> numbers;
    for (const ui::xform::def::TransformerVersion& version : assembled.versions)
        numbers.append(version.version);
    QCOMPARE(numbers, (QList<int>{7, 3, 2, 1}));
    // The panes still show version 2; the added version takes what they show.
    QCOMPARE(assembled.versions.at(0).form, file.versions.at(1).form);
    // Only the form carries over from version 2; the added version is expected without input
    // ports.
    QCOMPARE(assembled.versions.at(0).inputPorts, std::vector<ui::xform::def::InputPort>{});
    QCOMPARE(assembled.versions.at(2), file.versions.at(1));
}

void TestEditorDocuments::unsavedQuestion_data()
{
    QTest::addColumn<QString>("document");  // "start page", "saved", "changed", "new"
    QTest::addColumn<QString>("pane");      // "", "pending", "keeps editing"
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QMessageBox::StandardButton>("button");
    QTest::addColumn<QString>("saveTo");    // for Save As: empty cancels, "<missing>" fails
    // 1 means go on, with nothing unsaved or after a successful save; 2 means go on and drop the
    // changes; 0 means stay, after Cancel, a cancelled Save As, a failed write or a pane that does
    // not let go of its edit.
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("statusAfter");

    const auto none = QMessageBox::NoButton;
    QTest::newRow("start page") << "start page" << "" << false << none << "" << 1 << true;
    QTest::newRow("saved JSON file") << "saved" << "" << false << none << "" << 1 << true;
    QTest::newRow("new document asks") << "new" << "" << true << QMessageBox::No << "" << 2 << false;
    // Discard leaves the status at unsaved: the answer only lets the caller go on and does not
    // mark the document as saved.
    QTest::newRow("discard") << "changed" << "" << true << QMessageBox::No << "" << 2 << false;
    QTest::newRow("cancel") << "changed" << "" << true << QMessageBox::Cancel << "" << 0 << false;
    QTest::newRow("save") << "changed" << "" << true << QMessageBox::Yes << "" << 1 << true;
    QTest::newRow("save as cancelled") << "new" << "" << true << QMessageBox::Yes << "" << 0 << false;
    QTest::newRow("save as written")
        << "new" << "" << true << QMessageBox::Yes << "written.ruxj" << 1 << true;
    QTest::newRow("write fails") << "new" << "" << true << QMessageBox::Yes << "<missing>" << 0 << false;
    // A shortcut moved no focus: the edit is still pending in the pane.
    QTest::newRow("pending edit") << "saved" << "pending" << true << QMessageBox::Cancel << "" << 0 << false;
    // The pane stops everything before the question is reached, so no box comes although the
    // result is 0, and the status stays at saved.
    QTest::newRow("pane keeps editing") << "saved" << "keeps editing" << false << none << "" << 0 << true;
    QTest::newRow("pending edit saved")
        << "saved" << "pending" << true << QMessageBox::Yes << "" << 1 << true;
}

void TestEditorDocuments::unsavedQuestion()
{
    QFETCH(QString, document);
    QFETCH(QString, pane);
    QFETCH(bool, asks);
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(QString, saveTo);
    QFETCH(int, result);
    QFETCH(bool, statusAfter);

    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    // Installed before the document is chosen but given its behaviour only afterwards, so that
    // opening or creating the document meets a pane with nothing to hold back.
    EditingPane* editing = installEditingPane(window);
    const QString path = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    QString name = QStringLiteral("velmora.samples.Greeter");
    if (document == QLatin1String("start page")) {
        window.showStartPage();
    } else if (document == QLatin1String("new")) {
        name = QStringLiteral("pub.pkg.New");
        window.createNewTransformer(infoNamed(name));
    } else {
        QVERIFY(openQuietly(window, path));
        if (document == QLatin1String("changed"))
            makeAChange(window);
    }
    editing->pendingEdit = pane == QLatin1String("pending");
    editing->keepsEditing = pane == QLatin1String("keeps editing");
    const QByteArray fileBefore = readFile(path);

    ModalResponder responder;
    if (asks)
        responder.answerYesNoCancel(button);
    // Only the new document has no path and needs the file dialog; the changed sample is saved in
    // place. An empty saveTo cancels the dialog, "written.ruxj" goes to the scratch folder, and
    // "<missing>" becomes missing/x.ruxj, whose folder does not exist, so an error box follows.
    if (button == QMessageBox::Yes && document == QLatin1String("new")) {
        QString target = saveTo.isEmpty() ? QString() : scratch(saveTo);
        if (saveTo == QLatin1String("<missing>"))
            target = scratch(QStringLiteral("missing/x.ruxj"));
        responder.chooseFileToSave(target);
        if (saveTo == QLatin1String("<missing>"))
            responder.closeError();
    }
    const QString prefix = RuxEditorFileOpenAction::unsavedChangesPrefix();
    QCOMPARE(window.showUnsavedChangesDialog(prefix), result);

    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().isEmpty(), !asks);
    if (asks) {
        const ModalCall& call = responder.calls().at(0);
        QCOMPARE(call.kind, Kind::YesNoCancelQuestion);
        QCOMPARE(call.parent, &window);
        QCOMPARE(call.text, unsavedQuestionText(prefix, name));
        QCOMPARE(call.title, QStringLiteral("Unsaved Changes"));
        QCOMPARE(call.yesText, QStringLiteral("Save"));
        QCOMPARE(call.noText, QStringLiteral("Discard"));
    }
    QCOMPARE(window.saveAction()->getSaveStatus(), statusAfter);
    // After Save the sample's file must hold what the window shows; after any other outcome it
    // must be unchanged, byte for byte. The new document is left out, since it never had this
    // file.
    if (document != QLatin1String("new") && button == QMessageBox::Yes)
        QCOMPARE(readDefinitionFile(path), window.currentTransformer());
    else if (document != QLatin1String("new"))
        QCOMPARE(readFile(path), fileBefore);
    // The pane's edit was ended through the stack exactly once, and it stays there to be undone
    // even when the question was cancelled.
    if (pane == QLatin1String("pending"))
        QCOMPARE(window.operationStack()->undoCount(), 1);
}

void TestEditorDocuments::recentFileOverUnsavedEdits_data()
{
    cancelOrDiscardRows("opens");
}

void TestEditorDocuments::recentFileOverUnsavedEdits()
{
    QFETCH(QMessageBox::StandardButton, button);
    QFETCH(bool, opens);
    const QString recent = copyOfExample(QStringLiteral("minimal.ruxj"), m_dir.path());
    RuxEditorWindow window;
    QVERIFY(openQuietly(window, copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path())));
    makeAChange(window);
    const QString before = window.filePath();

    ModalResponder responder;
    responder.answerYesNoCancel(button);
    // Unlike a drop, this asks before it returns, so the answer can be checked at once, and its
    // question carries the prefix that the drop leaves empty.
    window.startFile(recent);
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(0).text,
             unsavedQuestionText(RuxEditorFileOpenAction::unsavedChangesPrefix(),
                                 QStringLiteral("velmora.samples.Greeter")));
    QCOMPARE(window.filePath(), opens ? recent : before);
}

// Creates the QApplication that the widgets need and runs the slots. The moc include after it is
// required because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestEditorDocuments)
#include "tst_editor_documents.moc"
