// Side roads of the editor shell, driven in the real window as a user takes them: saving while a
// field is still being typed in, switching versions away from an unsaved one, File > New over an
// open document, Save As with names velmora would not read back, the message boxes' texts and
// the tool tips.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>
#include <QtTest>

#include <functional>

#include "constants.h"
#include "documenttestsupport.h"
#include "journeymain.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcodeeditor.h"
#include "qruvcombobox.h"
#include "qruvguibuildercontroller.h"
#include "qruvlineedit.h"
#include "qruvmodalresponder.h"
#include "qruvparameter.h"
#include "qruvparameterchoice.h"
#include "qruvquerydialog.h"
#include "qruvqueryview.h"
#include "ruxeditorversionselector.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"
#include "ruxtransformerproperties.h"
#include "windowdriver.h"

using documenttest::copyOfExample;
using documenttest::readDefinitionFile;
using documenttest::readFile;
using ui::xform::def::Transformer;

using namespace journey;

namespace {

// Looks an action up by its object name among the window's descendants. The result is null when no
// action has that name, and apart from the tool tip test the callers use it unchecked.
QAction* action(const RuxEditorWindow& window, const char* name)
{
    return window.findChild<QAction*>(QLatin1String(name));
}

// Finds the widget the tool bar shows for an action, so that a test can click the button itself
// instead of triggering the action. The click then takes the same path as a user's mouse.
QWidget* toolButton(const RuxEditorWindow& window, const char* name)
{
    return window.findChild<QToolBar*>("RuxEditorToolbar")->widgetForAction(action(window, name));
}

// Closes the window with File > Exit; `answer` is the reply to the unsaved-changes question,
// NoButton when none may come.
void exitWith(RuxEditorWindow& window, QMessageBox::StandardButton answer = QMessageBox::NoButton)
{
    // A failed QVERIFY returns from this helper only. The failure is recorded, but the calling
    // test carries on with its next statement.
    ModalResponder responder;
    if (answer != QMessageBox::NoButton)
        responder.answerYesNoCancel(answer);
    // The answer has to be queued before this step, because the question comes up while the menu
    // entry is still being carried out.
    QVERIFY(choose(window, "menuFile", "FileExit"));
    QVERIFY(responder.allAnswered());
    // Polls instead of checking once, so the window may take a few turns of the event loop to
    // disappear.
    QTRY_VERIFY(!window.isVisible());
}

// Opens the version selector's list by a click and picks the entry `steps` below the current
// one by the keyboard (the list takes no click released as fast as a test clicks).
void pickVersionBelow(RuxEditorWindow& window, int steps)
{
    // The list is a popup that belongs to the combo box, so the keys go to its view and not to the
    // combo box. Waiting for it to be visible keeps the first key from arriving too early. With
    // the entries "3 (Latest version)", "2", "1" and version 3 current, one step down and Return
    // picks version 2.
    QComboBox* selector = window.versionSelector()->comboBox();
    click(selector);
    QAbstractItemView* list = selector->view();
    QTRY_VERIFY(list->isVisible());
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    press(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
}

// Reads the texts as the user sees them, from top to bottom, so a test can compare labels and
// order in one go.
QStringList selectorEntries(const RuxEditorWindow& window)
{
    QStringList entries;
    const QComboBox* selector = window.versionSelector()->comboBox();
    for (int i = 0; i < selector->count(); ++i)
        entries.append(selector->itemText(i));
    return entries;
}

// The New Version dialog answered as a user does: a change log typed, OK clicked.
std::function<int(QDialog&)> newVersionWithChangeLog(const QString& line)
{
    // Runs later, while the dialog is open and this function has long returned, which is why
    // `line` is captured by value.
    return [line](QDialog& dialog) {
        QPlainTextEdit* log = dialog.findChild<QRUVCodeEditor*>()->textEdit();
        // A text edit takes mouse events on its viewport, and the click puts the keyboard focus
        // there before the typing starts.
        click(log->viewport());
        QTest::keyClicks(log, line);
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // Button texts may carry a '&' that marks the mnemonic, so it is taken out before the
            // comparison: "&OK" and "OK" both match.
            if (button->text().remove('&') == QStringLiteral("OK"))
                click(button);
        }
        // The click on OK decides this value. If the dialog does not accept, the result is still
        // the one for a rejected dialog.
        return dialog.result();
    };
}

// The New Transformer dialog answered as a user does: the package and the name typed, one
// category ticked from the keyboard, OK clicked.
std::function<int(QDialog&)> newTransformerNamed(
    const QString& package, const QString& name, const QString& category)
{
    // Captures the three strings by value, since the dialog opens only after this function has
    // returned.
    return [=](QDialog& dialog) {
        // The cast is not checked at run time, so this answer may be queued only for a dialog that
        // really is a QRUVQueryDialog.
        auto& query = static_cast<QRUVQueryDialog&>(dialog);
        typeOver(query.view()->parameterNamed(kTransformerPackName)->lineEdit(), package);
        typeOver(query.view()->parameterNamed(kTransformerName)->lineEdit(), name);
        auto* categories = qobject_cast<QRUVParameterListBox*>(
            query.view()->parameterNamed(kTransformerCategories));
        QListWidget* list = categories->listWidget();
        const QList<QListWidgetItem*> items = list->findItems(category, Qt::MatchExactly);
        // A category that is not in the list is skipped without a failure, and the dialog is then
        // confirmed with nothing ticked by this step.
        if (!items.isEmpty()) {
            // The item has to be scrolled into view first, because the click is aimed at its
            // rectangle in viewport coordinates. A click in the middle of the row makes it the
            // current item, and Space then toggles its check mark.
            list->scrollToItem(items.first());
            click(list->viewport(), list->visualItemRect(items.first()).center());
            press(list, Qt::Key_Space);
        }
        click(query.okButton());
        return query.result();
    };
}

// ---- what a user types into a pane, left in its field ----------------------------------------

// Types into one pane field of the sample and leaves the focus there; answers what the
// definition then holds at that place.
using TypeIntoField = std::function<QString(RuxEditorWindow&)>;
using ReadField = std::function<QString(const Transformer&)>;

// One field as two halves that must agree: `type` enters a text and returns it, `read` fetches the
// value at the same place from a saved definition. An empty string from `type` means that the
// field could not be reached, and savingWhileTyping() fails on it before it saves.
struct PaneField
{
    TypeIntoField type;
    ReadField read;
};

// An empty list gives an empty string, so a text that was not saved shows up as a failed
// comparison and not as an access past the end.
QString lastOf(const QList<QString>& lines)
{
    return lines.isEmpty() ? QString() : lines.constLast();
}

// Brings the dock forward from the View menu and types `line` as a new last line of `editor`.
QString appendToDockEditor(
    RuxEditorWindow& window, const QString& dockName, QPlainTextEdit* editor, const QString& line)
{
    // The order matters: the null check comes first because the wait calls into the editor, and
    // the dock is brought forward before waiting for the editor to show. The menu entry is named
    // after the dock, "menu_VersionInfo" for "VersionInfo".
    if (!editor || !choose(window, "menuView", QStringLiteral("menu_") + dockName)
        || !QTest::qWaitFor([editor] { return editor->isVisible(); }))
        return QString();
    appendLine(editor, line);
    return line;
}

// Reads back from the first entry of `versions`, as the other version fields below do, so the
// version shown in the window has to be the one that stands first in the definition.
PaneField changeLogField()
{
    return { [](RuxEditorWindow& window) {
                return appendToDockEditor(window, "VersionInfo",
                    editorInGroup(*dock(window, "VersionInfo"), "What Changed"),
                    "Typed, never left.");
            },
        [](const Transformer& t) { return lastOf(t.versions.constFirst().changeLog); } };
}

PaneField executionField()
{
    return { [](RuxEditorWindow& window) {
                auto* execution = named<QRUVCodeEditor>(
                    *dock(window, "ExecutionParameters"), "ExecutionCodeEditor");
                // A code editor that was not found is passed on as null, which
                // appendToDockEditor() turns into the empty string for "not reached".
                return appendToDockEditor(window, "ExecutionParameters",
                    execution ? execution->textEdit() : nullptr, "# Typed, never left.");
            },
        [](const Transformer& t) { return lastOf(t.versions.constFirst().executionTemplate); } };
}

// The port is chosen by its row name "Output" when typing but by position when reading, so
// "Output" has to be the first output port of the sample.
PaneField portDisplayNameField()
{
    return { [](RuxEditorWindow& window) {
                RuxPortMgrWidget& panel = *window.portManager();
                clickRow(panel, int(rowNames(panel).indexOf("Output")));
                auto* displayName
                    = named<QLineEdit>(*dock(window, "Configuration"), "qleOutputPortDisplayName");
                if (!displayName || !displayName->isVisible())
                    return QString();
                typeOver(displayName, "Greeted");
                return QStringLiteral("Greeted");
            },
        [](const Transformer& t) {
            const auto& port = t.versions.constFirst().outputPorts.front();
            // A port without a display name reads as an empty string, which cannot equal the typed
            // "Greeted".
            return port.displayName.has_value() ? *port.displayName : QString();
        } };
}

PaneField aliasCellField()
{
    return { [](RuxEditorWindow& window) {
                clickRow(*window.portManager(), 0);
                auto* aliases
                    = named<QTableView>(*dock(window, "Configuration"), "transformerAliases_table");
                if (!aliases || !QTest::qWaitFor([aliases] { return aliases->isVisible(); }))
                    return QString();
                // The last row is the blank one for a new alias: with three rows in the model this
                // is row 2, column 0.
                const QModelIndex blank
                    = aliases->model()->index(aliases->model()->rowCount() - 1, 0);
                click(aliases->viewport(), aliases->visualRect(blank).center());
                // The view creates a cell's editor on demand, so there is no fixed widget to
                // address. The keys go to whatever holds the focus after the click, and no Return
                // follows, which leaves the edit open.
                QTest::keyClicks(QApplication::focusWidget(), "Greeter2");
                return QStringLiteral("Greeter2");
            },
        [](const Transformer& t) { return lastOf(t.info.aliases); } };
}

PaneField replacedByField()
{
    return { [](RuxEditorWindow& window) {
                return replacedByTyped(window) ? QStringLiteral("velmora.samples.Welcomer")
                                               : QString();
            },
        [](const Transformer& t) {
            const auto& upgrade = t.versions.constFirst().upgradeProperties;
            // Both the upgrade properties and the replacement inside them are optional. They are
            // tested from the outside in, and if either is absent the result is an empty string.
            return upgrade.has_value() && upgrade->replacedBy.has_value()
                ? upgrade->replacedBy->transformerName
                : QString();
        } };
}

PaneField parameterNameField()
{
    return { [](RuxEditorWindow& window) {
                QWidget* preview = window.builderController()->previewPane();
                auto* label = named<QLabel>(*preview, "___XF_FIRST_NAME_label");
                if (!label)
                    return QString();
                // The parameter is selected by a click on its label in the preview, and its name
                // field is then awaited in the Configuration dock.
                click(label);
                auto* name = named<QLineEdit>(*dock(window, "Configuration"), "parameterName");
                if (!name || !QTest::qWaitFor([name] { return name->isVisible(); }))
                    return QString();
                typeOver(name, "___XF_GIVEN_NAME");
                return QStringLiteral("___XF_GIVEN_NAME");
            },
        [](const Transformer& t) {
            // When the new name is absent, all the parameter names are returned joined by commas.
            // The comparison still fails, and its message then shows which names were saved
            // instead.
            const QList<QString> names = t.versions.constFirst().form.parameterNames();
            return names.contains(QStringLiteral("___XF_GIVEN_NAME"))
                ? QStringLiteral("___XF_GIVEN_NAME")
                : names.join(QLatin1Char(','));
        } };
}

// ---- the real message boxes -------------------------------------------------------------------

// The lines `label` lays its text out in, as text.
QStringList shownLines(const QLabel& label)
{
    // QLabel does not tell where it breaks its lines, so the text is laid out again in a document
    // with the label's font and width, and the breaks are read from there.
    QTextDocument document;
    document.setDefaultFont(label.font());
    // A text document has a margin by default, which would leave less width than the label has and
    // could add line breaks.
    document.setDocumentMargin(0);
    if (Qt::mightBeRichText(label.text()) || label.textFormat() == Qt::RichText)
        document.setHtml(label.text());
    else
        document.setPlainText(label.text());
    document.setTextWidth(label.contentsRect().width());
    document.size(); // lays the text out
    QStringList lines;
    // A block is a paragraph and may hold several laid-out lines. A paragraph wrapped once
    // therefore adds two entries to the list.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // The start of a line counts from the beginning of its block, so it indexes the
            // block's text directly. Non-breaking spaces become plain ones so that the lines can
            // be compared with ordinary strings.
            lines.append(block.text()
                             .mid(line.textStart(), line.textLength())
                             .replace(QChar::Nbsp, QLatin1Char(' '))
                             .trimmed());
        }
    }
    return lines;
}

// This is the object name Qt itself gives the label. The label exists only in a box that has an
// informative text, so the result can be null.
QLabel* informativeLabel(const QMessageBox& box)
{
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
}

} // namespace

// Lets QTest carry a PaneField through addColumn and QFETCH. It has to stand outside the anonymous
// namespace, because the macro specializes a template of the global one.
Q_DECLARE_METATYPE(PaneField)

class ShellSideRoads : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. If it fails, Qt Test skips them, so they can rely on the
    // folder being there.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void discardedSwitchAwayFromANewVersionStillAsksOnClose();
    // Qt Test calls the slot ending in _data first and then runs the slot of the same name once
    // for each row, with a new window each time.
    void savingWhileTyping_data();
    void savingWhileTyping();
    void newOverAnOpenDocumentShowsTheTransformerPage_data();
    void newOverAnOpenDocumentShowsTheTransformerPage();
    void saveAsWithoutExtensionWritesRuxj_data();
    void saveAsWithoutExtensionWritesRuxj();
    void saveAsToALegacyNameAsksForAnotherName_data();
    void saveAsToALegacyNameAsksForAnotherName();
    void messageBoxesShowPathsOnOneLine();
    void toolTipsLeaveOutMissingKeys();

private:
    // Shared by all tests and rows and deleted with the test object. Files left by one row are
    // still there for the next, so tests that need a name to be free remove that file first.
    QTemporaryDir m_dir;
};

void ShellSideRoads::discardedSwitchAwayFromANewVersionStillAsksOnClose()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    // Keeps the exact bytes, to show later that a discarded switch wrote nothing.
    const QByteArray onDisk = readFile(sample);
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    QCOMPARE(window.currentVersion(), 2);

    ModalResponder responder;
    // Answers are queued before the step that opens the dialog, since a modal dialog holds up that
    // step until it is closed.
    responder.runDialog(newVersionWithChangeLog("A third version."));
    QVERIFY(choose(window, "menuEdit", "newversion"));
    QVERIFY(responder.allAnswered());
    QCOMPARE(window.currentVersion(), 3);
    QCOMPARE(selectorEntries(window), (QStringList { "3 (Latest version)", "2", "1" }));

    // Version 2 picked; the question about the unsaved version answered Discard.
    responder.answerYesNoCancel(QMessageBox::No);
    pickVersionBelow(window, 1);
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().constLast().title, QStringLiteral("Unsaved Changes"));
    QCOMPARE(window.currentVersion(), 2);

    // Version 3 is still held, not in the file: the window says so and asks before closing.
    QCOMPARE(selectorEntries(window), (QStringList { "3 (Latest version)", "2", "1" }));
    QCOMPARE(window.currentTransformer().versions.size(), 3);
    QVERIFY(action(window, "FileSave")->isEnabled());
    QCOMPARE(readFile(sample), onDisk);
    // Cancel must stop the closing, so the window is still visible afterwards and the test can go
    // on with it.
    responder.answerYesNoCancel(QMessageBox::Cancel);
    // Not every platform has a standard key for Quit. Where the action has none, the menu entry is
    // used instead.
    if (action(window, "FileExit")->shortcut().isEmpty())
        QVERIFY(choose(window, "menuFile", "FileExit"));
    else
        typeShortcut(window, QKeySequence::Quit);
    QVERIFY(responder.allAnswered());
    QVERIFY(window.isVisible());

    // Saved from the menu: version 3 is in the file, and the window closes without a question.
    QVERIFY(choose(window, "menuFile", "FileSave"));
    // Read from the file and not from the window, so this shows that the save took all three
    // versions.
    QCOMPARE(readDefinitionFile(sample).versions.size(), 3);
    exitWith(window);
}

void ShellSideRoads::savingWhileTyping_data()
{
    QTest::addColumn<PaneField>("field");
    // The way of saving, compared literally in savingWhileTyping(). Any text other than
    // "shortcut", "tool bar" and "menu" ends up in the Save As branch, so a misspelt value would
    // not be noticed.
    QTest::addColumn<QString>("how");
    QTest::newRow("change log, Ctrl+S") << changeLogField() << "shortcut";
    QTest::newRow("change log, tool bar") << changeLogField() << "tool bar";
    QTest::newRow("change log, menu") << changeLogField() << "menu";
    QTest::newRow("change log, Save As") << changeLogField() << "save as";
    QTest::newRow("execution instructions, Ctrl+S") << executionField() << "shortcut";
    QTest::newRow("port display name, Ctrl+S") << portDisplayNameField() << "shortcut";
    QTest::newRow("port display name, tool bar") << portDisplayNameField() << "tool bar";
    QTest::newRow("alias cell, Ctrl+S") << aliasCellField() << "shortcut";
    QTest::newRow("alias cell, Save As") << aliasCellField() << "save as";
    QTest::newRow("replaced by, Ctrl+S") << replacedByField() << "shortcut";
    QTest::newRow("parameter name, Ctrl+S") << parameterNameField() << "shortcut";
    QTest::newRow("parameter name, tool bar") << parameterNameField() << "tool bar";
}

void ShellSideRoads::savingWhileTyping()
{
    QFETCH(PaneField, field);
    QFETCH(QString, how);
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    const QString copy = m_dir.filePath(QStringLiteral("saved while typing.ruxj"));
    // An earlier Save As row leaves this file in the shared folder. Without the removal its
    // content could pass for the result of this row.
    QFile::remove(copy);
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());

    const QString typed = field.type(window);
    QVERIFY(!typed.isEmpty());
    // Makes sure that the typing ended with a widget still holding the focus, as the test is about
    // a field the user has not left.
    QWidget* typingIn = QApplication::focusWidget();
    QVERIFY(typingIn);
    // What the user sees before saving: the typed text makes the document one to save.
    QCoreApplication::processEvents();
    QVERIFY(action(window, "FileSave")->isEnabled());

    ModalResponder responder;
    QString written = sample;
    if (how == QLatin1String("shortcut")) {
        // A shortcut does not move the focus, so the field gets no focus-out event before the save
        // runs. A field that hands over its text only when it is left would lose it here.
        typeShortcut(window, QKeySequence::Save);
    } else if (how == QLatin1String("tool bar")) {
        click(toolButton(window, "FileSave"));
    } else if (how == QLatin1String("menu")) {
        QVERIFY(choose(window, "menuFile", "FileSave"));
    } else {
        // Save As has to write the copy and make it the window's file, so the checks below look at
        // the copy instead of the sample.
        written = copy;
        responder.chooseFileToSave(copy);
        QVERIFY(choose(window, "menuFile", "FileSaveAs"));
    }
    QVERIFY(responder.allAnswered());
    QCOMPARE(field.read(readDefinitionFile(written)), typed);
    // The line above checks the one field. This compares the whole definition, so the file and the
    // window must not differ anywhere else either.
    QCOMPARE(readDefinitionFile(written), window.currentTransformer());
    QCOMPARE(window.filePath(), written);
    QVERIFY(!action(window, "FileSave")->isEnabled());
    exitWith(window);
}

void ShellSideRoads::newOverAnOpenDocumentShowsTheTransformerPage_data()
{
    QTest::addColumn<QString>("rowBefore");
    QTest::newRow("the transformer's page before") << "header";
    QTest::newRow("a port's page before") << "Output";
}

void ShellSideRoads::newOverAnOpenDocumentShowsTheTransformerPage()
{
    QFETCH(QString, rowBefore);
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();
    clickRow(panel, int(rowNames(panel).indexOf(rowBefore)));
    // Page 0 belongs to the transformer and page 1 to a port. The "Output" row starts on page 1
    // and so shows whether File > New really goes back to page 0, while the "header" row is there
    // already.
    QCOMPARE(window.getActiveConfigurationPane(), rowBefore == QLatin1String("header") ? 0 : 1);

    ModalResponder responder;
    // The package and the name are typed separately and joined with a dot: "pub.pkg" and "Greeter"
    // become "pub.pkg.Greeter".
    responder.runDialog(newTransformerNamed("pub.pkg", "Greeter", "Strings"));
    click(toolButton(window, "FileNew"));
    QVERIFY(responder.allAnswered());
    QCOMPARE(window.transformer().info.name, QStringLiteral("pub.pkg.Greeter"));
    QCoreApplication::processEvents();

    // The loop ends when frameAt() returns null, so it needs no row count. No row may keep a
    // selection from the document that was replaced.
    for (int row = 0; QRUVSelectionFrame* frame = panel.frameAt(row); ++row)
        QVERIFY2(!frame->isSelected(), qPrintable(rowNames(panel).at(row)));
    QCOMPARE(window.getActiveConfigurationPane(), 0);
    QTRY_VERIFY(panel.propertiesPane()->isVisible());
    // A widget can count as visible while nothing of it can be seen. The visible region is empty
    // when the dock is fully clipped or covered.
    QVERIFY(!dock(window, "Configuration")->visibleRegion().isEmpty());
    screenshot(window, "new-over-an-open-document.png");
    // The new transformer has not been saved, so closing brings up the question, and No gives it
    // up.
    exitWith(window, QMessageBox::No);
}

void ShellSideRoads::saveAsWithoutExtensionWritesRuxj_data()
{
    QTest::addColumn<bool>("ruxjExists");
    // Only used when the target exists, since otherwise no question about replacing is expected.
    QTest::addColumn<bool>("replace");
    QTest::newRow("new name") << false << false;
    QTest::newRow("the .ruxj file exists, replaced") << true << true;
    QTest::newRow("the .ruxj file exists, kept") << true << false;
}

void ShellSideRoads::saveAsWithoutExtensionWritesRuxj()
{
    QFETCH(bool, ruxjExists);
    QFETCH(bool, replace);
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    const QString chosen = m_dir.filePath(QStringLiteral("noext"));
    // The name the window is expected to write: "noext" chosen in the dialog becomes "noext.ruxj".
    const QString written = chosen + QStringLiteral(".ruxj");
    QFile::remove(chosen);
    QFile::remove(written);
    // The existing file is a copy of another example, so its content can be told apart from the
    // sample. Renaming fails if the target exists, which is why both names are removed first.
    if (ruxjExists)
        QVERIFY(copyOfExample(QStringLiteral("minimal.ruxj"), m_dir.path()).size() > 0
            && QFile::rename(m_dir.filePath(QStringLiteral("minimal.ruxj")), written));
    const QByteArray before = readFile(written);

    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    ModalResponder responder;
    responder.chooseFileToSave(chosen);
    if (ruxjExists) {
        // After a refusal to replace, the file dialog is expected a second time. The empty name
        // stands for cancelling it.
        responder.answerQuestion(replace);
        if (!replace)
            responder.chooseFileToSave(QString());
    }
    QVERIFY(choose(window, "menuFile", "FileSaveAs"));
    QVERIFY(responder.allAnswered());
    // The name without the extension must not appear on disk, whichever way the question was
    // answered.
    QVERIFY(!QFile::exists(chosen));
    if (ruxjExists && !replace) {
        QCOMPARE(readFile(written), before);
        QCOMPARE(window.filePath(), sample);
        // Asked again in the same folder.
        QCOMPARE(responder.calls().constLast().kind, ModalCall::Kind::SaveFile);
        // The second dialog starts from the full path with the extension added, not from the name
        // as it was typed.
        QCOMPARE(responder.calls().constLast().directory, written);
        exitWith(window);
        return;
    }
    QCOMPARE(window.filePath(), written);
    QCOMPARE(readDefinitionFile(written), window.currentTransformer());
    exitWith(window);

    // velmora opens what it wrote.
    Velmora again({ written });
    QVERIFY(again.isActive());
    QCOMPARE(again.window().filePath(), written);
    QCOMPARE(again.window().currentTransformer(), readDefinitionFile(written));
    exitWith(again.window());
}

void ShellSideRoads::saveAsToALegacyNameAsksForAnotherName_data()
{
    QTest::addColumn<QString>("second");
    // This is the very name the second dialog is expected to propose, the refused "greeter 2.rux"
    // with its extension changed to ".ruxj".
    QTest::newRow("another name") << "greeter 2.ruxj";
    QTest::newRow("cancelled") << "";
}

void ShellSideRoads::saveAsToALegacyNameAsksForAnotherName()
{
    QFETCH(QString, second);
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    const QString legacy = m_dir.filePath(QStringLiteral("greeter 2.rux"));
    const QString other = second.isEmpty() ? QString() : m_dir.filePath(second);
    QFile::remove(legacy);
    if (!other.isEmpty())
        QFile::remove(other);

    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    ModalResponder responder;
    // The queue mirrors the expected order: file dialog, warning, file dialog again. The indexes 1
    // and 2 used on calls() below depend on it.
    responder.chooseFileToSave(legacy).answerWarning().chooseFileToSave(other);
    QVERIFY(choose(window, "menuFile", "FileSaveAs"));
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(1).title, QStringLiteral("Saving Transformer"));
    // The dialog again, in the folder of the refused name, proposing its JSON name.
    QCOMPARE(responder.calls().at(2).kind, ModalCall::Kind::SaveFile);
    QCOMPARE(responder.calls().at(2).directory, m_dir.filePath(QStringLiteral("greeter 2.ruxj")));
    QVERIFY(!QFile::exists(legacy));
    // Cancelling the second dialog has to leave the window with its old file, as if Save As had
    // not been chosen.
    if (other.isEmpty()) {
        QCOMPARE(window.filePath(), sample);
    } else {
        QCOMPARE(window.filePath(), other);
        QCOMPARE(readDefinitionFile(other), window.currentTransformer());
    }
    exitWith(window);
}

void ShellSideRoads::messageBoxesShowPathsOnOneLine()
{
    const QString folder = m_dir.filePath(QStringLiteral("transformers/greeting/drafts"));
    // The folder is created but the file is not, so only the file itself is missing from an
    // otherwise valid path.
    QVERIFY(QDir().mkpath(folder));
    const QString missing = QDir(folder).filePath(QStringLiteral("missing greeter.ruxj"));
    QStringList lines;
    // Captures by reference, so each box it looks at replaces `lines`. A box without an
    // informative label leaves the earlier value in place. Returning Ok closes the box.
    const auto look = [&](QMessageBox& box) {
        if (QLabel* label = informativeLabel(box))
            lines = shownLines(*label);
        screenshot(box,
            QStringLiteral("message-box-%1.png")
                .arg(box.windowTitle().replace(QLatin1Char(' '), QLatin1Char('-'))));
        return QMessageBox::Ok;
    };

    // The file named on the command line is not there.
    ModalResponder responder;
    // Queued before the window is built, because the error comes up while velmora opens the file
    // it was given.
    responder.lookAtBox(ModalCall::Kind::Error, look);
    Velmora velmora({ missing });
    QVERIFY(responder.allAnswered());
    QVERIFY2(lines.size() >= 1, qPrintable(lines.join('|')));
    // Looks for the whole path within one line. A path broken after "greeting/" would be spread
    // over two entries, and neither would contain it.
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                 [&](const QString& line) { return line.contains(missing); }),
        qPrintable(lines.join('|')));

    // A legacy name refused by Save As: the reason on one line.
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    responder.chooseFileToOpen(sample);
    QVERIFY(choose(window, "menuFile", "FileOpen"));
    responder.chooseFileToSave(m_dir.filePath(QStringLiteral("greeter.rux")))
        .lookAtBox(ModalCall::Kind::Warning, look)
        .chooseFileToSave(QString());
    QVERIFY(choose(window, "menuFile", "FileSaveAs"));
    QVERIFY(responder.allAnswered());
    // By now `lines` holds the text of the warning, which has to fit on a single line.
    QCOMPARE(lines.size(), 1);
    exitWith(window);
}

void ShellSideRoads::toolTipsLeaveOutMissingKeys()
{
    Velmora velmora({});
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    // A list of object names, so a renamed action fails at the null check below with its name in
    // the message.
    for (const char* name : { "FileNew", "FileOpen", "FileSave", "FileSaveAs", "Home" }) {
        const QAction* entry = action(window, name);
        QVERIFY2(entry, name);
        const QString keys = entry->shortcut().toString(QKeySequence::PortableText);
        const QString tip = entry->toolTip();
        // Empty brackets or a trailing space are what a pattern such as "text (keys)" would leave
        // behind for an action without a shortcut.
        QVERIFY2(!tip.contains(QLatin1String("()")), qPrintable(tip));
        QVERIFY2(!tip.endsWith(QLatin1Char(' ')), qPrintable(tip));
        // With the shortcut Ctrl+N the tip has to end in "(Ctrl+N)". Without a shortcut it may not
        // contain an opening bracket at all.
        if (!keys.isEmpty())
            QVERIFY2(tip.endsWith(QStringLiteral("(%1)").arg(keys)), qPrintable(tip));
        else
            QVERIFY2(!tip.contains(QLatin1Char('(')), qPrintable(tip));
    }
    exitWith(window);
}

VELMORA_JOURNEY_MAIN(ShellSideRoads)

#include "tst_shell_sideroads.moc"
