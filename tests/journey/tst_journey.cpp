// The journey: velmora started by its own start-up code, on a shown and active window, and
// driven only as a user drives it: menu entries chosen with the mouse, clicks and keys on the
// widgets, dialogs answered by the modal responder. What the window holds is read to check
// each step; nothing is edited behind the widgets' backs.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>
#include <vector>

#include "documenttestsupport.h"
#include "editortestsupport.h"
#include "qruvapplication.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcodeeditor.h"
#include "qruvcombobox.h"
#include "qruvguibuildercontroller.h"
#include "qruvmodalresponder.h"
#include "qruvselectionframe.h"
#include "qruvsplashscreen.h"
#include "ruvsession.h"
#include "ruxeditorstartup.h"
#include "ruxeditorversionselector.h"
#include "ruxeditorwindow.h"
#include "journeymain.h"
#include "windowdriver.h"
#include "ruxportmgrwidget.h"
#include "transformer.h"
#include "xformdef.h"

using documenttest::copyOfExample;
using documenttest::readDefinitionFile;
using documenttest::readFile;
using ui::xform::def::Transformer;

using namespace journey;


class Journey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void editUndoRedoSaveReopen();
    void legacyFileSavesAsJson();
    void typedTextIsKeptByShortcuts();
    void undoOnTheToolBarWhileTyping();
    void switchingVersionsAsksFirst();
    void closingWithUnsavedChanges_data();
    void closingWithUnsavedChanges();

private:
    QTemporaryDir m_dir;
};

void Journey::editUndoRedoSaveReopen()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    const QString target = m_dir.filePath(QStringLiteral("greeter with version 3.ruxj"));
    const Transformer opened = readDefinitionFile(sample);
    QVERIFY(!opened.versions.isEmpty());
    Transformer edited;
    Transformer saved;
    {
        Velmora velmora({ sample });
        RuxEditorWindow& window = velmora.window();
        QVERIFY(velmora.isActive());
        QVERIFY(!window.isStartpageActive());
        QCOMPARE(window.currentTransformer(), opened);
        // As the panes give it back: an upgrade warning they show is always set.
        const QByteArray shownAtOpen = asWritten(window.currentTransformer());
        RuxPortMgrWidget& panel = *window.portManager();
        const QStringList shown { "header", "Input", "Output", "<REJECTED>" };
        QCOMPARE(rowNames(panel), shown);
        int steps = 0;

        // A port of each direction from the Edit menu.
        QVERIFY(choose(window, "menuEdit", "addInputPort"));
        QCOMPARE(rowNames(panel),
            (QStringList { "header", "Input", "NewInput", "Output", "<REJECTED>" }));
        ++steps;
        QVERIFY(choose(window, "menuEdit", "addOutputPort"));
        QCOMPARE(rowNames(panel).size(), 6);
        QVERIFY(rowNames(panel).contains("NewOutput"));
        ++steps;
        QCOMPARE(window.getActiveConfigurationPane(), 1);
        screenshot(window, "port-selected.png");

        // The new output renamed in its pane; a click on another row ends the edit.
        auto* outputName = named<QLineEdit>(*dock(window, "Configuration"), "qleOutputPortName");
        QVERIFY(outputName && outputName->isVisible());
        QCOMPARE(outputName->text(), QStringLiteral("NewOutput"));
        typeOver(outputName, "Greeting");
        clickRow(panel, 1);
        QVERIFY(rowNames(panel).contains("Greeting"));
        QVERIFY(!rowNames(panel).contains("NewOutput"));
        ++steps;
        QCOMPARE(window.operationStack()->undoCount(), steps);

        // Greeting moved up, copied and pasted below itself; NewInput deleted.
        const int greeting = int(rowNames(panel).indexOf("Greeting"));
        clickRow(panel, greeting);
        QVERIFY(choose(window, "menuEdit", "moveup"));
        QCOMPARE(rowNames(panel).indexOf("Greeting"), greeting - 1);
        ++steps;
        QVERIFY(choose(window, "menuEdit", "copy"));
        QVERIFY(choose(window, "menuEdit", "paste"));
        QVERIFY(rowNames(panel).contains("Greeting_1"));
        ++steps;
        clickRow(panel, int(rowNames(panel).indexOf("NewInput")));
        QVERIFY(choose(window, "menuEdit", "delete"));
        QVERIFY(!rowNames(panel).contains("NewInput"));
        ++steps;
        QCOMPARE(window.operationStack()->undoCount(), steps);

        // A line added to the execution instructions.
        QVERIFY(choose(window, "menuView", "menu_ExecutionParameters"));
        auto* execution
            = named<QRUVCodeEditor>(*dock(window, "ExecutionParameters"), "ExecutionCodeEditor");
        QVERIFY(execution);
        QTRY_VERIFY(execution->textEdit()->isVisible());
        appendLine(execution->textEdit(), "# Greets once more.");
        clickRow(panel, 1);
        ++steps;
        QCOMPARE(window.operationStack()->undoCount(), steps);
        QCOMPARE(window.currentTransformer().versions.constFirst().executionTemplate.constLast(),
            QStringLiteral("# Greets once more."));

        // A line added to the change log.
        QVERIFY(choose(window, "menuView", "menu_VersionInfo"));
        QPlainTextEdit* changeLog = editorInGroup(*dock(window, "VersionInfo"), "What Changed");
        QVERIFY(changeLog);
        QTRY_VERIFY(changeLog->isVisible());
        appendLine(changeLog, "Greets in the chosen style.");
        clickRow(panel, 1);
        ++steps;
        QCOMPARE(window.operationStack()->undoCount(), steps);
        QCOMPARE(window.currentTransformer().versions.constFirst().changeLog.constLast(),
            QStringLiteral("Greets in the chosen style."));

        // An alternate name typed into the blank row of the transformer's properties.
        clickRow(panel, 0);
        QCOMPARE(window.getActiveConfigurationPane(), 0);
        auto* aliases
            = named<QTableView>(*dock(window, "Configuration"), "transformerAliases_table");
        QVERIFY(aliases);
        QTRY_VERIFY(aliases->isVisible());
        const QModelIndex blank = aliases->model()->index(opened.info.aliases.size(), 0);
        click(aliases->viewport(), aliases->visualRect(blank).center());
        QTest::keyClicks(QApplication::focusWidget(), "Salutation");
        press(QApplication::focusWidget(), Qt::Key_Return);
        clickRow(panel, 1);
        ++steps;
        QCOMPARE(window.operationStack()->undoCount(), steps);
        QCOMPARE(window.currentTransformer().info.aliases,
            (QList<QString> { "HelloTransformer", "Salutation" }));

        // The version is replaced by another transformer.
        QVERIFY(choose(window, "menuView", "menu_UpgradeProperties"));
        QDockWidget* upgrade = dock(window, "UpgradeProperties");
        auto* replacedBy = named<QGroupBox>(*upgrade, "ReplacedByGroupBox");
        QVERIFY(replacedBy);
        QTRY_VERIFY(replacedBy->isVisible());
        QVERIFY(!replacedBy->isChecked());
        clickCheckBox(*replacedBy);
        QVERIFY(replacedBy->isChecked());
        typeOver(
            named<QLineEdit>(*upgrade, "ReplacedByTransformerName"), "velmora.samples.Welcomer");
        typeOver(named<QLineEdit>(*upgrade, "ReplacedByVersion"), "3");
        // Its port mapping: Greeting picked from the list of the current ports, the new port's
        // name typed.
        auto* mappings = named<QWidget>(*upgrade, "PortMappingTable")->findChild<QTableView*>();
        QVERIFY(mappings);
        QTRY_VERIFY(mappings->isVisible());
        click(mappings->viewport(), mappings->visualRect(mappings->model()->index(0, 0)).center());
        auto* currentPort = mappings->findChild<QComboBox*>("choiceEditor");
        QVERIFY(currentPort);
        QTRY_VERIFY(currentPort->view()->isVisible());
        QTest::keyClick(currentPort->view(), Qt::Key_Home);
        for (int i = 0; i < currentPort->findText("Greeting"); ++i)
            QTest::keyClick(currentPort->view(), Qt::Key_Down);
        press(currentPort->view(), Qt::Key_Return);
        click(mappings->viewport(), mappings->visualRect(mappings->model()->index(0, 1)).center());
        QVERIFY(QApplication::focusWidget());
        QTest::keyClicks(QApplication::focusWidget(), "Welcome");
        press(QApplication::focusWidget(), Qt::Key_Return);
        clickRow(panel, 1);
        ++steps;
        QCOMPARE(window.operationStack()->undoCount(), steps);
        const auto upgradeProperties
            = window.currentTransformer().versions.constFirst().upgradeProperties;
        QVERIFY(upgradeProperties.has_value() && upgradeProperties->replacedBy.has_value());
        QCOMPARE(upgradeProperties->replacedBy->transformerName,
            QStringLiteral("velmora.samples.Welcomer"));
        QCOMPARE(upgradeProperties->replacedBy->version.value(), 3);
        QCOMPARE(upgradeProperties->portMappings.size(), 1u);
        QCOMPARE(upgradeProperties->portMappings.front().currentPort, QStringLiteral("Greeting"));
        QCOMPARE(upgradeProperties->portMappings.front().newPort, QStringLiteral("Welcome"));

        // A parameter of the builder selected by a click into the preview and renamed in its
        // definition; a click on a port row ends the edit.
        QWidget* preview = window.builderController()->previewPane();
        auto* firstNameLabel = named<QLabel>(*preview, "___XF_FIRST_NAME_label");
        QVERIFY(firstNameLabel);
        click(firstNameLabel);
        QCOMPARE(window.getActiveConfigurationPane(), 2);
        auto* parameterName = named<QLineEdit>(*dock(window, "Configuration"), "parameterName");
        QVERIFY(parameterName);
        QTRY_VERIFY(parameterName->isVisible());
        QCOMPARE(parameterName->text(), QStringLiteral("___XF_FIRST_NAME"));
        screenshot(window, "builder.png");
        typeOver(parameterName, "___XF_GIVEN_NAME");
        clickRow(panel, 1);
        ++steps;
        QCOMPARE(window.operationStack()->undoCount(), steps);
        QVERIFY(window.currentTransformer().versions.constFirst().form.parameterNames().contains(
            "___XF_GIVEN_NAME"));

        // Its default changed through the preview: a value typed, "Use as Defaults" pressed.
        ModalResponder responder;
        responder.runDialog([](QDialog& dialog) {
            auto* field = named<QLineEdit>(dialog, "___XF_GIVEN_NAME_lineEdit");
            auto* useAsDefaults = named<QPushButton>(dialog, "useAsDefaultsButton");
            if (!field || !useAsDefaults)
                return int(QDialog::Rejected);
            typeOver(field, "Friend");
            click(useAsDefaults);
            return dialog.result();
        });
        QVERIFY(choose(window, "menuTools", "preview"));
        QVERIFY(responder.allAnswered());
        ++steps;
        QCOMPARE(window.operationStack()->undoCount(), steps);
        QCOMPARE(
            defaultOf(window.currentTransformer(), "___XF_GIVEN_NAME"), QStringLiteral("Friend"));

        QCOMPARE(window.operationStack()->undoCount(), steps);
        edited = window.currentTransformer();

        // Everything undone, step by step, back to the file as it was opened.
        for (int i = 0; i < steps; ++i)
            QVERIFY2(choose(window, "menuEdit", "undo"), qPrintable(QString::number(i)));
        QVERIFY(!entryOf(*window.findChild<QMenu*>("menuEdit"), "undo")->isEnabled());
        QCOMPARE(window.currentTransformer(), opened);
        QCOMPARE(asWritten(window.currentTransformer()), shownAtOpen);
        QCOMPARE(rowNames(panel), shown);

        // And redone, back to the edited definition.
        for (int i = 0; i < steps; ++i)
            QVERIFY2(choose(window, "menuEdit", "redo"), qPrintable(QString::number(i)));
        QCOMPARE(window.currentTransformer(), edited);
        QCOMPARE(asWritten(window.currentTransformer()), asWritten(edited));

        // A new version: the edits are saved first (to the opened file), then the change log
        // is typed into the version's dialog and OK pressed.
        responder.answerYesNoCancel(QMessageBox::Yes).runDialog([](QDialog& dialog) {
            QPlainTextEdit* log = dialog.findChild<QRUVCodeEditor*>()->textEdit();
            QTest::keyClicks(log, "Says hello to friends.");
            for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                if (button->text().remove('&') == QStringLiteral("OK"))
                    click(button);
            }
            return dialog.result();
        });
        QVERIFY(choose(window, "menuEdit", "newversion"));
        QVERIFY(responder.allAnswered());
        QCOMPARE(readDefinitionFile(sample), edited);
        QCOMPARE(window.currentVersion(), 3);
        QCOMPARE(window.currentTransformer().versions.size(), 3);
        QCOMPARE(window.currentTransformer().versions.constFirst().changeLog,
            QList<QString> { "Says hello to friends." });
        const Transformer withVersion3 = window.currentTransformer();
        QCOMPARE(withVersion3.versions.at(1), edited.versions.at(0));

        // Saved as another file, and the window closed from the File menu.
        responder.chooseFileToSave(target);
        QVERIFY(choose(window, "menuFile", "FileSaveAs"));
        QVERIFY(responder.allAnswered());
        QCOMPARE(window.filePath(), target);
        saved = window.currentTransformer();
        QCOMPARE(saved, withVersion3);
        QVERIFY(choose(window, "menuFile", "FileExit"));
        QTRY_VERIFY(!window.isVisible());
    }

    // velmora started again on the saved file shows what was saved.
    Velmora again({ target });
    QVERIFY(again.isActive());
    QCOMPARE(again.window().filePath(), target);
    QCOMPARE(readDefinitionFile(target), saved);
    QCOMPARE(again.window().currentTransformer(), saved);
    QCOMPARE(asWritten(again.window().currentTransformer()), readFile(target));
    QCOMPARE(again.window().currentVersion(), 3);
    QVERIFY(choose(again.window(), "menuFile", "FileExit"));
    QTRY_VERIFY(!again.window().isVisible());
}

void Journey::legacyFileSavesAsJson()
{
    const QString legacy = copyOfExample(QStringLiteral("greeter.rux"), m_dir.path());
    const QByteArray legacyBytes = readFile(legacy);
    QVERIFY(!legacyBytes.isEmpty());
    const QString proposed = m_dir.filePath(QStringLiteral("greeter.ruxj"));
    QFile::remove(proposed);

    Transformer shown;
    {
        Velmora velmora({});
        RuxEditorWindow& window = velmora.window();
        QVERIFY(velmora.isActive());
        QVERIFY(window.isStartpageActive());
        screenshot(window, "start-page.png");

        // File > Open, and yes to the conversion.
        ModalResponder responder;
        responder.chooseFileToOpen(legacy).answerWarning(true);
        QVERIFY(choose(window, "menuFile", "FileOpen"));
        QVERIFY(responder.allAnswered());
        QVERIFY(!window.isStartpageActive());
        QCOMPARE(rowNames(*window.portManager()),
            (QStringList { "header", "Input", "Output", "<REJECTED>" }));
        shown = window.currentTransformer();
        QCOMPARE(shown.info.name, QStringLiteral("velmora.samples.LegacyGreeter"));
        QCOMPARE(shown.versions.size(), 2);

        // Save on the tool bar proposes the JSON name beside the legacy file.
        responder.chooseFileToSave(proposed);
        QToolBar* toolBar = window.findChild<QToolBar*>("RuxEditorToolbar");
        QAction* save = window.findChild<QAction*>("FileSave");
        QVERIFY(toolBar && save && save->isEnabled());
        click(toolBar->widgetForAction(save));
        QVERIFY(responder.allAnswered());
        QCOMPARE(responder.calls().constLast().directory, proposed);
        QCOMPARE(window.filePath(), proposed);
        QCOMPARE(readDefinitionFile(proposed), shown);
        QVERIFY(!save->isEnabled());
        QVERIFY(choose(window, "menuFile", "FileExit"));
        QTRY_VERIFY(!window.isVisible());
    }
    QCOMPARE(readFile(legacy), legacyBytes);

    Velmora again({ proposed });
    QVERIFY(again.isActive());
    QCOMPARE(again.window().currentTransformer(), shown);
    QCOMPARE(asWritten(again.window().currentTransformer()), readFile(proposed));
    QVERIFY(choose(again.window(), "menuFile", "FileExit"));
    QTRY_VERIFY(!again.window().isVisible());
}

void Journey::typedTextIsKeptByShortcuts()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    // A display name typed and left by a click on another row, then saved by Ctrl+S.
    clickRow(panel, int(rowNames(panel).indexOf("Output")));
    auto* displayName
        = named<QLineEdit>(*dock(window, "Configuration"), "qleOutputPortDisplayName");
    QVERIFY(displayName && displayName->isVisible());
    typeOver(displayName, "Greeted");
    clickRow(panel, 1);
    typeShortcut(window, QKeySequence::Save);
    QCOMPARE(readDefinitionFile(sample).versions.constFirst().outputPorts.front().displayName,
        bexa::dll::optional<QString>(QStringLiteral("Greeted")));

    // A change-log line, left by a click on the header row; then an alternate name typed and
    // still in its cell editor when Ctrl+Q closes the window, which asks, and Save keeps both.
    QVERIFY(choose(window, "menuView", "menu_VersionInfo"));
    QPlainTextEdit* changeLog = editorInGroup(*dock(window, "VersionInfo"), "What Changed");
    QTRY_VERIFY(changeLog && changeLog->isVisible());
    appendLine(changeLog, "Closed by the keyboard.");
    clickRow(panel, 0);
    auto* aliases = named<QTableView>(*dock(window, "Configuration"), "transformerAliases_table");
    QTRY_VERIFY(aliases && aliases->isVisible());
    const int blankRow = int(readDefinitionFile(sample).info.aliases.size());
    click(aliases->viewport(), aliases->visualRect(aliases->model()->index(blankRow, 0)).center());
    QTest::keyClicks(QApplication::focusWidget(), "Greeter2");

    ModalResponder responder;
    responder.answerYesNoCancel(QMessageBox::Yes);
    // A platform without key bindings of its own (offscreen) gives Exit no shortcut: there the
    // menu closes the window.
    if (window.findChild<QAction*>("FileExit")->shortcut().isEmpty())
        QVERIFY(choose(window, "menuFile", "FileExit"));
    else
        typeShortcut(window, QKeySequence::Quit);
    QVERIFY(responder.allAnswered());
    QTRY_VERIFY(!window.isVisible());
    const Transformer saved = readDefinitionFile(sample);
    QCOMPARE(saved.versions.constFirst().changeLog.constLast(),
        QStringLiteral("Closed by the keyboard."));
    QCOMPARE(saved.info.aliases, (QList<QString> { "HelloTransformer", "Greeter2" }));
}

void Journey::undoOnTheToolBarWhileTyping()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();
    auto* toolBar = window.findChild<QToolBar*>("RuxEditorToolbar");
    const auto toolButton = [&](const char* name) {
        return toolBar->widgetForAction(window.findChild<QAction*>(name));
    };

    // The output's name typed over, and Undo pressed before the field is left: the rename is
    // one step, undone; Redo brings it back.
    const int output = int(rowNames(panel).indexOf("Output"));
    clickRow(panel, output);
    auto* name = named<QLineEdit>(*dock(window, "Configuration"), "qleOutputPortName");
    QVERIFY(name && name->isVisible());
    typeOver(name, "Greeted");
    click(toolButton("undo"));
    QCOMPARE(rowNames(panel).at(output), QStringLiteral("Output"));
    QCOMPARE(name->text(), QStringLiteral("Output"));
    QCOMPARE(window.currentTransformer(), readDefinitionFile(sample));
    click(toolButton("redo"));
    QCOMPARE(rowNames(panel).at(output), QStringLiteral("Greeted"));
    QCOMPARE(name->text(), QStringLiteral("Greeted"));
    QCOMPARE(window.operationStack()->undoCount(), 1);

    ModalResponder responder;
    responder.answerYesNoCancel(QMessageBox::No);
    QVERIFY(choose(window, "menuFile", "FileExit"));
    QVERIFY(responder.allAnswered());
    QTRY_VERIFY(!window.isVisible());
}

void Journey::switchingVersionsAsksFirst()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    const Transformer opened = readDefinitionFile(sample);
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    // A change-log line of version 2.
    QVERIFY(choose(window, "menuView", "menu_VersionInfo"));
    QPlainTextEdit* changeLog = editorInGroup(*dock(window, "VersionInfo"), "What Changed");
    QTRY_VERIFY(changeLog && changeLog->isVisible());
    appendLine(changeLog, "Not yet saved.");
    clickRow(panel, 1);
    const Transformer edited = window.currentTransformer();
    QVERIFY(edited != opened);

    QComboBox* selector = window.versionSelector()->comboBox();
    // The list opened by a click, version 1 picked by the keyboard (the list takes no click
    // released as fast as a test clicks).
    const auto pickVersion1 = [&] {
        click(selector);
        QAbstractItemView* list = selector->view();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Down);
        press(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
    };

    // Cancel: version 2 stays, with the change.
    ModalResponder responder;
    responder.answerYesNoCancel(QMessageBox::Cancel);
    pickVersion1();
    QVERIFY(responder.allAnswered());
    QCOMPARE(window.currentVersion(), 2);
    QCOMPARE(selector->currentData().toInt(), 2);
    QCOMPARE(window.currentTransformer(), edited);
    QCOMPARE(window.operationStack()->undoCount(), 1);

    // Discard: version 1 as the file holds it, and the file as it was.
    responder.answerYesNoCancel(QMessageBox::No);
    pickVersion1();
    QVERIFY(responder.allAnswered());
    QCOMPARE(window.currentVersion(), 1);
    QCOMPARE(window.currentTransformer(), opened);
    QCOMPARE(readDefinitionFile(sample), opened);
    QVERIFY(!window.findChild<QAction*>("FileSave")->isEnabled());
    QVERIFY(choose(window, "menuFile", "FileExit"));
    QTRY_VERIFY(!window.isVisible());
}

void Journey::closingWithUnsavedChanges_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("closes");
    QTest::newRow("cancel") << QMessageBox::Cancel << false << false;
    QTest::newRow("discard") << QMessageBox::No << false << true;
    QTest::newRow("save that fails") << QMessageBox::Yes << true << false;
}

void Journey::closingWithUnsavedChanges()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, saveFails);
    QFETCH(bool, closes);
    // A legacy file has no JSON file yet: Save goes to Save As.
    const QString legacy = copyOfExample(QStringLiteral("greeter.rux"), m_dir.path());
    ModalResponder responder;
    responder.answerWarning(true);
    Velmora velmora({ legacy });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(responder.allAnswered());
    QVERIFY(velmora.isActive());

    // An output port added, and a description typed but not yet committed.
    QVERIFY(choose(window, "menuEdit", "addOutputPort"));
    auto* description = named<QWidget>(*dock(window, "Configuration"), "qleOutputPortDescription");
    QVERIFY(description && description->isVisible());
    click(description);
    QTest::keyClicks(QApplication::focusWidget(), "Greets twice.");
    const QStringList rows = rowNames(*window.portManager());

    responder.answerYesNoCancel(answer);
    if (saveFails) {
        responder.chooseFileToSave(m_dir.filePath("no such folder/greeter.ruxj")).closeError();
    }
    QVERIFY(choose(window, "menuFile", "FileExit"));
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(1).title, QStringLiteral("Unsaved Changes"));
    if (closes) {
        QTRY_VERIFY(!window.isVisible());
        return;
    }
    QVERIFY(window.isVisible());
    QCOMPARE(window.filePath(), legacy);
    QCOMPARE(rowNames(*window.portManager()), rows);
    QCOMPARE(
        window.currentTransformer().versions.constFirst().outputPorts.back().description.value(),
        QStringLiteral("Greets twice."));
    QCOMPARE(window.operationStack()->undoCount(), 2);
    QVERIFY(window.findChild<QAction*>("FileSave")->isEnabled());

    // Discarded in the end.
    responder.answerYesNoCancel(QMessageBox::No);
    QVERIFY(choose(window, "menuFile", "FileExit"));
    QVERIFY(responder.allAnswered());
    QTRY_VERIFY(!window.isVisible());
}

VELMORA_JOURNEY_MAIN(Journey)

#include "tst_journey.moc"
