// A session in a shown window with the real port list: the sample definition, ports added,
// undone, redone, copied, pasted and deleted from the Edit menu and the keyboard, then GUI
// lines typed into the conversion dialog and their JSON saved and read back.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "editoractionsupport.h"
#include "jsoncodec.h"
#include "jsonconversiondialog.h"
#include "qruvcodeeditor.h"
#include "qruvmodalresponder.h"
#include "uiparammodelguilines.h"

using namespace editortest;

namespace {

// Opens the file as File > Open does; without the window's document code the sample is shown
// in the panes directly.
bool openDefinition(RuxEditorWindow& window, const QString& path)
{
    // Going to the start page first gives the check below its meaning: if that page is still
    // active after startFile, no document was opened.
    window.showStartPage();
    window.startFile(path);
    if (!window.isStartpageActive())
        return true;
    QList<QString> errors;
    const ui::xform::def::Transformer sample = portfixtures::sampleTransformer(errors);
    if (!errors.isEmpty() || sample.versions.isEmpty())
        return false;
    // This fallback shows the first version listed and clears the undo history, so the undo counts
    // in the tests start from zero on this path.
    showDefinition(window, sample, sample.versions.constFirst().version);
    return true;
}

// Searches the actions placed in the Edit menu itself, not the whole window as actionNamed does,
// so finding an entry also shows that the menu offers it.
QAction* editMenuEntry(const RuxEditorWindow& window, const QString& name)
{
    for (QAction* action : window.findChild<QMenu*>(QStringLiteral("menuEdit"))->actions()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

QPushButton* buttonNamed(const QDialog& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class TestEditorSession : public QObject
{
    Q_OBJECT

private slots:
    // Has to run before the first window is built, because the window keeps its state and recent
    // files in these settings.
    void initTestCase() { useOwnSettingsFolder(); }

    void portsThroughTheEditMenuAndKeys();
    void guiLinesToASavedForm();
};

void TestEditorSession::portsThroughTheEditMenuAndKeys()
{
    RuxEditorWindow window;
    window.resize(1200, 800);
    QVERIFY(showActive(window));
    QVERIFY(openDefinition(window, QStringLiteral(VELMORA_EXAMPLES_DIR "/sample.ruxj")));
    RuxPortMgrWidget& panel = *window.portManager();
    const QStringList shown { "header", "Input", "Output", "<REJECTED>" };
    QCOMPARE(portfixtures::rowNames(panel), shown);

    // Edit > Input: after the last input, selected, on the port page.
    editMenuEntry(window, "addInputPort")->trigger();
    QCOMPARE(portfixtures::rowNames(panel),
        (QStringList { "header", "Input", "NewInput", "Output", "<REJECTED>" }));
    // One character stands for each row: the P at index 2 of five is NewInput, the row just added.
    QCOMPARE(portfixtures::selectionState(panel), QStringLiteral("--P--"));
    QCOMPARE(window.getActiveConfigurationPane(), 1);

    // Undo and Redo by their keys.
    panel.setFocus();
    QTest::keySequence(&window, QKeySequence::Undo);
    QCOMPARE(portfixtures::rowNames(panel), shown);
    // Adding the port was a single step, so one undo empties the undo side of the stack and
    // disables the action.
    QVERIFY(!actionNamed(window, "undo")->isEnabled());
    QTest::keySequence(&window, QKeySequence::Redo);
    QCOMPARE(portfixtures::rowNames(panel),
        (QStringList { "header", "Input", "NewInput", "Output", "<REJECTED>" }));

    // Copy the output and paste it after itself: a copy under a new name.
    portfixtures::setSelectionState(panel, "---P-");
    // Index 3 of the five rows is Output. Copying fills the clipboard and adds no undo step.
    QTest::keySequence(&window, QKeySequence::Copy);
    QVERIFY(actionNamed(window, "paste")->isEnabled());
    QTest::keySequence(&window, QKeySequence::Paste);
    QCOMPARE(portfixtures::rowNames(panel),
        (QStringList { "header", "Input", "NewInput", "Output", "Output_1", "<REJECTED>" }));
    // Index 0 is Output and index 1 the pasted Output_1. Their names differ by design, so the
    // attributes alone are compared.
    const std::vector<ui::xform::def::OutputPort> outputs = panel.outputPorts();
    QVERIFY(outputs.at(1).attributes == outputs.at(0).attributes);

    // Delete the pasted port from the menu, then the new input by its key.
    portfixtures::setSelectionState(panel, "----P-");
    // Six rows are shown now, and index 4 is Output_1.
    editMenuEntry(window, "delete")->trigger();
    QCOMPARE(portfixtures::rowNames(panel),
        (QStringList { "header", "Input", "NewInput", "Output", "<REJECTED>" }));
    portfixtures::setSelectionState(panel, "--P--");
    QTest::keyClick(&panel, Qt::Key_Delete);
    QCOMPARE(portfixtures::rowNames(panel), shown);
    // The four steps are the added input, the paste and the two deletions. Undoing and redoing the
    // input earlier left it as one step.
    QCOMPARE(window.operationStack()->undoCount(), 4);

    // Everything back, step by step.
    for (int i = 0; i < 4; ++i)
        actionNamed(window, "undo")->trigger();
    // The undos bring back NewInput, bring back Output_1, remove the pasted Output_1 and remove
    // the added NewInput, which leads to the rows of the start.
    QCOMPARE(portfixtures::rowNames(panel), shown);
    QVERIFY(!actionNamed(window, "undo")->isEnabled());
}

void TestEditorSession::guiLinesToASavedForm()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.json"));
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    QVERIFY(openDefinition(window, QStringLiteral(VELMORA_EXAMPLES_DIR "/sample.ruxj")));

    QString typed;
    QString shownJson;
    ModalResponder responder;
    responder
        .runDialog([&](QDialog& dialog) {
            auto* conversion = qobject_cast<JSONConversionDialog*>(&dialog);
            QPlainTextEdit* input = conversion->inputEditor()->textEdit();
            QTest::keyClicks(input, QStringLiteral("GUI TEXT GREETING Greeting:"));
            QTest::keyClick(input, Qt::Key_Return);
            QTest::keyClicks(input, QStringLiteral("GUI OPTIONAL CHOICE STYLE Plain%Fancy Style"));
            typed = conversion->inputEditor()->text();
            // Save converts what was typed, also before the typing has paused.
            buttonNamed(dialog, QStringLiteral("Save..."))->click();
            shownJson = conversion->outputEditor()->text();
            dialog.reject();
            return int(QDialog::Rejected);
        })
        .chooseFileToSave(path);
    window.findChild<QAction*>(QStringLiteral("JsonConversion"))->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(typed,
        QStringLiteral("GUI TEXT GREETING Greeting:\nGUI OPTIONAL CHOICE STYLE Plain%Fancy Style"));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonDocument saved = QJsonDocument::fromJson(file.readAll());
    QVERIFY(saved.isObject());
    QCOMPARE(saved, QJsonDocument::fromJson(shownJson.toUtf8()));
    QList<QString> errors;
    ui::xform::def::json::ReadContext context(errors);
    ui::param::def::Form form;
    QVERIFY(ui::xform::def::json::readValue(QJsonValue(saved.object()), form, context));
    QCOMPARE(errors, QList<QString>());
    QVERIFY(form == ui::param::model::formFromGuiLines(JSONConversionDialog::guiLinesOf(typed)));
    QCOMPARE(form.parameterNames(), (QList<QString> { "GREETING", "STYLE" }));
}

QTEST_MAIN(TestEditorSession)
#include "tst_editor_actions_endtoend.moc"
