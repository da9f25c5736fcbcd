// Home, the Tools actions and the Help actions in the editor window: their states, the
// gate and the question before Home, the preview over the test context, the options, the
// conversion and the about dialogs, and the two documentation addresses.

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "editoractionsupport.h"
#include "jsonconversiondialog.h"
#include "qruvabout.h"
#include "qruvmodalresponder.h"
#include "qruvoptionsdialog.h"
#include "qruvoptionspages.h"
#include "qruvparameterdefinitioneditor.h"
#include "qruvquerydialog.h"
#include "qruvqueryview.h"
#include "ruxeditorhelpmenuactions.h"
#include "ruxguibuildercontext.h"
#include "uiparammodelform.h"

using namespace editortest;

namespace {

// Records the addresses the desktop is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival, as documentationPages() compares the whole list.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by its name through the meta-object system, so it must stay a
    // slot that takes one QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

// Runs `check` on the dialog the responder is handed, then closes it.
ModalResponder& inspectDialog(ModalResponder& responder, std::function<void(QDialog&)> check)
{
    // `check` is copied because it runs later, when the action opens the dialog. A QVERIFY that
    // fails inside it leaves only `check`, so reject() is still reached and the dialog can't block
    // the test.
    return responder.runDialog([check](QDialog& dialog) {
        check(dialog);
        dialog.reject();
        return int(QDialog::Rejected);
    });
}

} // namespace

// Each test makes its own window and reaches the actions by their object names. Where an action
// opens a dialog, the answer is queued in a ModalResponder first, because trigger() doesn't return
// until the dialog is closed. The dialog tests do their checks from inside that answer, while the
// dialog exists, and allAnswered() then proves that it really opened.
class TestToolsAndHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useOwnSettingsFolder(); }
    void init() { clearSettings(); }

    void statesOnAndOffTheStartPage();
    void homeStopsAtThePanesErrors();
    void homeShowsTheStartPage();
    void homeAsksAboutUnsavedChanges_data();
    void homeAsksAboutUnsavedChanges();
    void previewCommitsAndUsesTheTestContext();
    void optionsDialogPages();
    void conversionDialogOpensOverTheWindow();
    void aboutDialog();
    void documentationPages();
    void texts();
};

void TestToolsAndHelp::statesOnAndOffTheStartPage()
{
    RuxEditorWindow window;
    const QStringList names { "Home", "preview", "JsonConversion", "ToolsOptions",
        "HelpAboutVelmora", "HelpPackagesVelmora", "HelpRuxEditor" };
    // Home and preview are the only two missing here. The lists are compared in order, so the
    // expected names follow the order of `names`.
    QCOMPARE(enabledActions(window, names),
        (QStringList { "JsonConversion", "ToolsOptions", "HelpAboutVelmora", "HelpPackagesVelmora",
            "HelpRuxEditor" }));
    window.showMainPage();
    QCOMPARE(enabledActions(window, names), names);
}

// The pane's warning has to stop Home before anything is left: the message appears and the main
// page stays.
void TestToolsAndHelp::homeStopsAtThePanesErrors()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    QStringList log;
    auto* pane = new FakePane(QStringLiteral("pane"), log);
    pane->warning = QStringLiteral("Port 0 has no name.");
    putIntoDock(window, pane);

    ModalResponder responder;
    responder.answerWarning();
    actionNamed(window, "Home")->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().constFirst().title, QStringLiteral("Unresolved Errors"));
    QVERIFY(!window.isStartpageActive());
}

// No responder is set up, since a definition that is shown but not changed must lead to the start
// page without a question.
void TestToolsAndHelp::homeShowsTheStartPage()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, editFixture(), 1);
    QAction* home = actionNamed(window, "Home");
    QVERIFY(home->isEnabled());
    home->trigger();
    QVERIFY(window.isStartpageActive());
    QVERIFY(!home->isEnabled());
    QVERIFY(!actionNamed(window, "preview")->isEnabled());
}

void TestToolsAndHelp::homeAsksAboutUnsavedChanges_data()
{
    // The button is passed as an int, a type the data table knows without registration, and is
    // turned back into a StandardButton in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("startPage");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("Discard") << int(QMessageBox::No) << true << false;
    QTest::newRow("Save") << int(QMessageBox::Yes) << true << true;
}

// Works on a copy of the example, because the "Save" row writes to the file. The result is judged
// twice: by the page the window shows and by what is on disk.
void TestToolsAndHelp::homeAsksAboutUnsavedChanges()
{
    QFETCH(int, answer);
    QFETCH(bool, startPage);
    QFETCH(bool, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.ruxj"));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_EXAMPLES_DIR "/sample.ruxj"), path));

    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    window.showStartPage();
    window.startFile(path);
    QVERIFY(!window.isStartpageActive());
    // This is the unsaved change. Its port is recognised by the text "NewInput", which must not
    // occur in the example itself, or the rows that expect no saving would fail.
    actionNamed(window, "addInputPort")->trigger();

    ModalResponder responder;
    responder.answerYesNoCancel(QMessageBox::StandardButton(answer));
    actionNamed(window, "Home")->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().constFirst().title, QStringLiteral("Unsaved Changes"));
    QVERIFY(responder.calls().constFirst().text.startsWith(
        QLatin1String("Your changes will be lost when opening another file.")));
    QCOMPARE(window.isStartpageActive(), startPage);
    // Read from disk and not from the window: after "Discard" the start page is shown too, and
    // only the file tells that row from "Save".
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().contains("NewInput"), saved);
}

// Text typed into the label but not yet finished must be taken over before the preview opens. The
// checks therefore run while the dialog is up, on the stored form as well as on the previewed one.
void TestToolsAndHelp::previewCommitsAndUsesTheTestContext()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    showDefinition(window, editFixture(), 1);
    showParameterPage(window, { "A" });
    QRUVGuiBuilderController* builder = window.builderController();
    // Typed, not finished: no Enter, no click elsewhere.
    builder->definitionEditor()->labelEdit()->setText(QStringLiteral("Typed label"));

    ModalResponder responder;
    inspectDialog(responder, [&](QDialog& dialog) {
        // Index 1, as "A" is the second top-level parameter of the fixture.
        QCOMPARE(builder->formDefinition().parameters.at(1).label, QStringLiteral("Typed label"));
        auto* view = dialog.findChild<QRUVQueryView*>();
        QVERIFY(view);
        // The form hands out its context by a base type, so the cast proves that the preview runs
        // with the test context.
        const auto* context = dynamic_cast<const RuxGuiBuilderTestContext*>(view->form().context());
        QVERIFY(context);
        // Compares addresses, not contents: the context must refer to the builder's own definition
        // and not to a copy of it.
        QCOMPARE(context->getUserParameters(), &builder->formDefinition());
        QVERIFY(!context->getAttributeList().isEmpty());
        QCOMPARE(view->form().parameterByName(QStringLiteral("A"))->definition().label,
            QStringLiteral("Typed label"));
    });
    actionNamed(window, "preview")->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().constFirst().parent, &window);
    // Taking over the typed label is one undoable step, and the preview adds none of its own.
    QCOMPARE(window.operationStack()->undoCount(), 1);
}

// The first page is told by its class. The other two share a class, so they are told apart by
// their connection type, and their order counts.
void TestToolsAndHelp::optionsDialogPages()
{
    RuxEditorWindow window;
    ModalResponder responder;
    inspectDialog(responder, [&](QDialog& dialog) {
        auto* options = qobject_cast<OptionsDialog*>(&dialog);
        QVERIFY(options);
        QCOMPARE(options->parentWidget(), &window);
        QCOMPARE(options->windowTitle(), QStringLiteral("RUV Options"));
        QCOMPARE(options->pageCount(), 3);
        QVERIFY(qobject_cast<FWSettingsPaths*>(options->page(0)));
        QList<int> types;
        for (int i = 1; i < 3; ++i) {
            auto* page = qobject_cast<QRUVNamedConnectionPage*>(options->page(i));
            QVERIFY(page);
            types.append(page->connectionType());
        }
        QCOMPARE(types, (QList<int> { 1, 30 }));
    });
    actionNamed(window, "ToolsOptions")->trigger();
    QVERIFY(responder.allAnswered());
}

void TestToolsAndHelp::conversionDialogOpensOverTheWindow()
{
    RuxEditorWindow window;
    ModalResponder responder;
    inspectDialog(responder, [&](QDialog& dialog) {
        QVERIFY(qobject_cast<JSONConversionDialog*>(&dialog));
        QCOMPARE(dialog.parentWidget(), &window);
    });
    actionNamed(window, "JsonConversion")->trigger();
    QVERIFY(responder.allAnswered());
}

void TestToolsAndHelp::aboutDialog()
{
    RuxEditorWindow window;
    QAction* about = actionNamed(window, "HelpAboutVelmora");
    // On macOS this role makes Qt move the action into the application menu.
    QCOMPARE(about->menuRole(), QAction::AboutRole);
    QCOMPARE(about->text(), QStringLiteral("&About RUV Velmora"));
    QCOMPARE(about->toolTip(), QStringLiteral("About RUV Velmora"));

    // The box takes the name the program has when it opens.
    const QString name = QCoreApplication::applicationName();
    // Changed after the window was built, so a title prepared in advance would still show the old
    // name.
    QCoreApplication::setApplicationName(QStringLiteral("Renamed"));
    ModalResponder responder;
    inspectDialog(responder, [&](QDialog& dialog) {
        QVERIFY(qobject_cast<QRUVAbout*>(&dialog));
        QCOMPARE(dialog.parentWidget(), &window);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About Renamed"));
    });
    about->trigger();
    // Put back before the next check, since a failing QVERIFY leaves the function and the later
    // tests would run under the changed name.
    QCoreApplication::setApplicationName(name);
    QVERIFY(responder.allAnswered());
    // Unlike the title of the box, the action's text doesn't follow the program's name.
    QCOMPARE(about->text(), QStringLiteral("&About RUV Velmora"));
}

void TestToolsAndHelp::documentationPages()
{
    QVERIFY(kPackagesHelpUrl.isValid());
    QVERIFY(kSyntaxHelpUrl.isValid());
    // The built-in addresses are pages of this source tree.
    for (const QUrl& url : { kPackagesHelpUrl, kSyntaxHelpUrl }) {
        // Only a local file can be looked up here; for another address the test stops at
        // isValid().
        if (url.isLocalFile())
            QVERIFY2(QFileInfo::exists(url.toLocalFile()), qPrintable(url.toString()));
    }

    RuxEditorWindow window;
    UrlRecorder recorder;
    // Handlers are registered per scheme. If both addresses share one, the second call just sets
    // the same receiver again.
    for (const QUrl& url : { kPackagesHelpUrl, kSyntaxHelpUrl })
        QDesktopServices::setUrlHandler(url.scheme(), &recorder, "open");
    actionNamed(window, "HelpPackagesVelmora")->trigger();
    actionNamed(window, "HelpRuxEditor")->trigger();
    // Removed before the comparison, which may leave the function early: `recorder` is a local
    // object, and no handler should still point to it afterwards.
    for (const QUrl& url : { kPackagesHelpUrl, kSyntaxHelpUrl })
        QDesktopServices::unsetUrlHandler(url.scheme());
    // Expects one address per action, in the order the actions were triggered.
    QCOMPARE(recorder.opened, (QList<QUrl> { kPackagesHelpUrl, kSyntaxHelpUrl }));
}

// Compares the shown texts letter by letter, including the "&" that marks the access key in a
// menu.
void TestToolsAndHelp::texts()
{
    RuxEditorWindow window;
    QAction* home = actionNamed(window, "Home");
    QCOMPARE(home->text(), QStringLiteral("&Home"));
    QCOMPARE(home->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    // The tool tip is the status tip with the shortcut in brackets, so a new shortcut means
    // changing this text as well.
    QCOMPARE(home->toolTip(), QStringLiteral("Navigate to the home screen (Ctrl+H)"));
    QCOMPARE(home->statusTip(), QStringLiteral("Navigate to the home screen"));
    QVERIFY(!home->icon().isNull());

    QAction* preview = actionNamed(window, "preview");
    QCOMPARE(preview->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    QCOMPARE(preview->statusTip(), QStringLiteral("Preview and test parameter dialog behavior"));
    QCOMPARE(actionNamed(window, "JsonConversion")->text(),
        QStringLiteral("JSON Definition &Conversion..."));
    QCOMPARE(actionNamed(window, "JsonConversion")->statusTip(),
        QStringLiteral("Convert GUILine language to JSON"));
    QCOMPARE(actionNamed(window, "ToolsOptions")->text(), QStringLiteral("RUV &Options..."));
    QCOMPARE(actionNamed(window, "HelpPackagesVelmora")->text(), QStringLiteral("Package SDK..."));
    QCOMPARE(actionNamed(window, "HelpRuxEditor")->text(),
        QStringLiteral("Transformer Specification..."));
    QCOMPARE(actionNamed(window, "HelpRuxEditor")->toolTip(),
        QStringLiteral("View the specification for defining transformers"));
}

QTEST_MAIN(TestToolsAndHelp)
#include "tst_editor_toolshelp.moc"
