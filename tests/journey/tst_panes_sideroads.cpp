// The definition panes off the main road, in the real window: where a pane meets another
// pane's step (a mapped port renamed or deleted), a question about invalid input, a popup
// opened inside a pane, and the tools around the panes. Driven only as a user drives
// velmora; every question the window asks is answered by the modal responder and checked.

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "documenttestsupport.h"
#include "journeymain.h"
#include "jsonconversiondialog.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcodeeditor.h"
#include "qruvmodalresponder.h"
#include "ruxportmgrwidget.h"
#include "transformer.h"
#include "windowdriver.h"

using documenttest::copyOfExample;
using documenttest::readDefinitionFile;
using ui::xform::def::Transformer;

using namespace journey;

namespace {

// A responder that fails no test by itself: a question nobody expected is recorded and
// answered as cancelled, and the test looks at what was asked.
class RecordingResponder : public ModalResponder
{
public:
    RecordingResponder()
    {
        setUnexpectedHandler([](const ModalCall&) {});
    }

    // The titles of the dialogs seen so far, in order.
    QStringList titles() const
    {
        QStringList seen;
        for (const ModalCall& call : calls())
            seen.append(call.title);
        return seen;
    }
};

QTableView* mappingTable(const QDockWidget& upgrade)
{
    QWidget* table = named<QWidget>(upgrade, "PortMappingTable");
    return table ? table->findChild<QTableView*>() : nullptr;
}

void clickCell(QTableView& table, int row, int column)
{
    click(table.viewport(), table.visualRect(table.model()->index(row, column)).center());
}

// Opens the cell's list by a click and picks `choice` with the keyboard (a list takes no
// click released as fast as a test clicks).
void pickInCell(QTableView& table, int row, int column, const QString& choice)
{
    clickCell(table, row, column);
    auto* editor = qobject_cast<QComboBox*>(table.indexWidget(table.model()->index(row, column)));
    QVERIFY(editor);
    QTRY_VERIFY(editor->view()->isVisible());
    const int index = editor->findText(choice);
    QStringList offered;
    for (int i = 0; i < editor->count(); ++i)
        offered.append(editor->itemText(i));
    QVERIFY2(index >= 0, qPrintable(choice + QLatin1String(" not in ") + offered.join(", ")));
    QTest::keyClick(editor->view(), Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(editor->view(), Qt::Key_Down);
    press(editor->view(), Qt::Key_Return);
}

// Clicks into a free-text cell and types `text`, ended by Return.
void typeInCell(QTableView& table, int row, int column, const QString& text)
{
    clickCell(table, row, column);
    QWidget* field = QApplication::focusWidget();
    QVERIFY(field);
    QTest::keyClicks(field, text);
    press(field, Qt::Key_Return);
}

// Opens the combo box's list by a click and moves to `choice` with the keyboard.
void pickInCombo(QComboBox& combo, const QString& choice)
{
    click(&combo);
    QAbstractItemView* list = combo.view();
    QTRY_VERIFY(list->isVisible());
    const int index = combo.findText(choice);
    QVERIFY2(index >= 0, qPrintable(choice));
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    press(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(combo.currentText(), choice);
}

// Runs `open`, which opens a popup (a menu runs its own event loop until it closes), and
// closes the popup with Escape once it shows; false when no popup showed.
bool popupOpenedAndClosed(const std::function<void()>& open)
{
    bool shown = false;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            closer.stop();
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
    closer.start();
    open();
    const bool closed
        = QTest::qWaitFor([&shown] { return shown && !QApplication::activePopupWidget(); });
    QCoreApplication::processEvents();
    return closed;
}

} // namespace

class PanesSideroads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void undoAfterRenamingAndDeletingMappedPorts();
    void clickAwayFromInvalidVersionAsksOnce();
    void popupInsideExecutionPaneKeepsItsEdit_data();
    void popupInsideExecutionPaneKeepsItsEdit();

    void conversionWaitsForThePauseAndSavesWhatWasTyped();
    void mappingTypedWithTheKeyboardEndsEachCellOnce();
    void uncheckedReplacedByShowsNoWarningSign();
    void templateLineWithACarriageReturnIsSavedAsStored();
    void categoriesShowEveryChoice_data();
    void categoriesShowEveryChoice();

private:
    QTemporaryDir m_dir;
};

void PanesSideroads::undoAfterRenamingAndDeletingMappedPorts()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();
    RecordingResponder responder;
    // The definition after each step, the opened one first.
    QList<Transformer> states { window.currentTransformer() };
    QCOMPARE(states.constFirst(), readDefinitionFile(sample));

    // Replaced by another transformer, Output and Input mapped to new ports: one step.
    QDockWidget* upgrade = replacedByTyped(window);
    QVERIFY(upgrade);
    QTableView* mappings = mappingTable(*upgrade);
    QVERIFY(mappings && mappings->isVisible());
    pickInCell(*mappings, 0, 0, "Output");
    typeInCell(*mappings, 0, 1, "NewOut");
    pickInCell(*mappings, 1, 0, "Input");
    typeInCell(*mappings, 1, 1, "NewIn");
    clickRow(panel, 0);
    QCOMPARE(window.operationStack()->undoCount(), 1);
    states.append(window.currentTransformer());
    QCOMPARE(states.constLast().versions.constFirst().upgradeProperties->portMappings.size(), 2u);

    // The mapped output renamed in its pane, and the edit ended by a click on another row.
    clickRow(panel, int(rowNames(panel).indexOf("Output")));
    auto* outputName = named<QLineEdit>(*dock(window, "Configuration"), "qleOutputPortName");
    QVERIFY(outputName && outputName->isVisible());
    typeOver(outputName, "Result");
    clickRow(panel, 0);
    QCOMPARE(window.operationStack()->undoCount(), 2);
    states.append(window.currentTransformer());

    // The mapped input deleted.
    clickRow(panel, int(rowNames(panel).indexOf("Input")));
    QVERIFY(choose(window, "menuEdit", "delete"));
    QCOMPARE(window.operationStack()->undoCount(), 3);
    states.append(window.currentTransformer());
    QCOMPARE(rowNames(panel), (QStringList { "header", "Result", "<REJECTED>" }));
    QCOMPARE(responder.titles(), QStringList());
    screenshot(window, "stale-mappings.png");

    // Both mappings name ports that are gone: the Save gate reports them, by the numbers the
    // table's rows show, and saves nothing.
    responder.answerWarning();
    QVERIFY(choose(window, "menuFile", "FileSave"));
    QCOMPARE(responder.titles(), QStringList { "Unresolved Errors" });
    const QString reported = responder.calls().constLast().informativeText;
    QCOMPARE(mappings->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(mappings->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    QVERIFY2(reported.contains("Port Mapping row 1: Current port 'Output' is not a valid port"),
        qPrintable(reported));
    QVERIFY2(reported.contains("Port Mapping row 2: Current port 'Input' is not a valid port"),
        qPrintable(reported));
    QCOMPARE(readDefinitionFile(sample), states.constFirst());

    // With the upgrade pane behind another tab, every step undone and redone, one by one,
    // without a question.
    QVERIFY(choose(window, "menuView", "menu_VersionInfo"));
    for (qsizetype step = states.size() - 1; step > 0; --step) {
        QVERIFY(choose(window, "menuEdit", "undo"));
        QCOMPARE(window.operationStack()->undoCount(), int(step - 1));
        QCOMPARE(window.currentTransformer(), states.at(step - 1));
    }
    QCOMPARE(window.currentTransformer(), readDefinitionFile(sample));
    for (qsizetype step = 1; step < states.size(); ++step) {
        QVERIFY(choose(window, "menuEdit", "redo"));
        QCOMPARE(window.currentTransformer(), states.at(step));
    }
    QCOMPARE(responder.titles(), QStringList { "Unresolved Errors" });
    QCOMPARE(window.operationStack()->undoCount(), 3);
}

void PanesSideroads::clickAwayFromInvalidVersionAsksOnce()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();
    RecordingResponder responder;

    QDockWidget* upgrade = replacedByTyped(window);
    QVERIFY(upgrade);
    auto* version = named<QLineEdit>(*upgrade, "ReplacedByVersion");
    typeOver(version, "x1");

    // One click on a port row, one question; No keeps the input and the focus goes back to
    // the field to correct.
    responder.answerQuestion(false);
    clickRow(panel, 1);
    QCOMPARE(responder.titles(), QStringList { "Invalid Upgrade Properties" });
    QTRY_VERIFY(version->hasFocus());
    QCOMPARE(version->text(), QStringLiteral("x1"));
    QCOMPARE(window.operationStack()->undoCount(), 0);

    // The next click asks again, once; Yes empties the Version and the edit is one step.
    responder.answerQuestion(true);
    clickRow(panel, 1);
    QCOMPARE(responder.titles(),
        (QStringList { "Invalid Upgrade Properties", "Invalid Upgrade Properties" }));
    QCOMPARE(window.operationStack()->undoCount(), 1);
    const auto properties = window.currentTransformer().versions.constFirst().upgradeProperties;
    QVERIFY(properties.has_value() && properties->replacedBy.has_value());
    QCOMPARE(properties->replacedBy->transformerName, QStringLiteral("velmora.samples.Welcomer"));
    QVERIFY(!properties->replacedBy->version.has_value());
}

void PanesSideroads::popupInsideExecutionPaneKeepsItsEdit_data()
{
    QTest::addColumn<QString>("between");
    QTest::newRow("the combo box's list only") << "";
    QTest::newRow("the Options menu") << "options";
    QTest::newRow("the template's context menu") << "context";
}

void PanesSideroads::popupInsideExecutionPaneKeepsItsEdit()
{
    QFETCH(QString, between);
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    QVERIFY(choose(window, "menuView", "menu_ExecutionParameters"));
    QDockWidget* execution = dock(window, "ExecutionParameters");
    auto* mode = named<QComboBox>(*execution, "FeatureCombobox");
    QVERIFY(mode);
    QTRY_VERIFY(mode->isVisible());
    QCOMPARE(mode->currentText(), QStringLiteral("None"));

    // Grouped picked; a popup of the pane opened and closed; None picked again; then the
    // focus leaves the pane: the mode is as it was, and nothing is a step.
    pickInCombo(*mode, "Grouped");
    if (between == "options") {
        auto* options = named<QPushButton>(*execution, "executionEditorPushButton");
        QVERIFY(options);
        QVERIFY(popupOpenedAndClosed([options] { click(options); }));
    } else if (between == "context") {
        QPlainTextEdit* text = editorInGroup(*execution, "Execution Instruction Template");
        QVERIFY(text);
        // A right click, and the context menu event the platform makes of it.
        QVERIFY(popupOpenedAndClosed([text] {
            const QPoint at = text->viewport()->rect().center();
            QTest::mouseClick(text->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent request(
                QContextMenuEvent::Mouse, at, text->viewport()->mapToGlobal(at));
            QApplication::sendEvent(text->viewport(), &request);
        }));
    }
    pickInCombo(*mode, "None");
    QCOMPARE(window.operationStack()->undoCount(), 0);
    clickRow(panel, 1);
    QCOMPARE(window.operationStack()->undoCount(), 0);
    QCOMPARE(window.currentTransformer(), readDefinitionFile(sample));
}

void PanesSideroads::conversionWaitsForThePauseAndSavesWhatWasTyped()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    const QString saved = m_dir.filePath(QStringLiteral("typed form.json"));
    const QString firstLine = QStringLiteral("GUI TEXT GREETING Greeting:");
    const QString secondLine = QStringLiteral("GUI CHECKBOX LOUD Loud");
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());

    QString typed;
    QString shownAfterPause;
    QString shownWhileTyping = QStringLiteral("(not read)");
    bool typedFast = false;
    RecordingResponder responder;
    responder
        .runDialog([&](QDialog& dialog) {
            auto* conversion = qobject_cast<JSONConversionDialog*>(&dialog);
            if (!conversion)
                return int(QDialog::Rejected);
            activate(&dialog);
            QPlainTextEdit* input = conversion->inputEditor()->textEdit();
            click(input->viewport());
            // A line typed, and the typing pauses: its JSON shows.
            QTest::keyClicks(input, firstLine);
            if (QTest::qWaitFor([conversion] { return !conversion->isConversionPending(); }))
                shownAfterPause = conversion->outputEditor()->text();
            // Another line, faster than the pause: nothing is converted between the keys,
            // and Save, pressed at once, saves the JSON of every key typed.
            QElapsedTimer typing;
            typing.start();
            QTest::keyClick(input, Qt::Key_Return);
            QTest::keyClicks(input, secondLine);
            QCoreApplication::processEvents();
            typedFast = typing.elapsed() < JSONConversionDialog::kTypingPause;
            shownWhileTyping = conversion->outputEditor()->text();
            typed = conversion->inputEditor()->text();
            click(buttonWithText(dialog, "Save..."));
            click(buttonWithText(dialog, "Close"));
            return dialog.result();
        })
        .chooseFileToSave(saved);
    QVERIFY(choose(window, "menuTools", "JsonConversion"));
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.unexpectedCalls().size(), 0);

    QCOMPARE(typed, firstLine + QLatin1Char('\n') + secondLine);
    QCOMPARE(shownAfterPause, JSONConversionDialog::jsonOf(firstLine));
    if (typedFast)
        QCOMPARE(shownWhileTyping, shownAfterPause);
    const QJsonDocument written = QJsonDocument::fromJson(documenttest::readFile(saved));
    QVERIFY(written.isObject());
    QCOMPARE(written, QJsonDocument::fromJson(JSONConversionDialog::jsonOf(typed).toUtf8()));
}

void PanesSideroads::mappingTypedWithTheKeyboardEndsEachCellOnce()
{
    // A cell edit ended twice reached a view that had closed the editor already.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    // New names typed, each one a choice of the list and ended by Return; the last one still
    // open when a click on the port list ends the pane's edit.
    QDockWidget* upgrade = replacedByTyped(window);
    QVERIFY(upgrade);
    QTableView* mappings = mappingTable(*upgrade);
    pickInCell(*mappings, 0, 0, "Output");
    typeInCell(*mappings, 0, 1, "Input");
    pickInCell(*mappings, 1, 0, "Input");
    typeInCell(*mappings, 1, 1, "Output");
    pickInCell(*mappings, 2, 0, "Rejected");
    clickCell(*mappings, 2, 1);
    QTest::keyClicks(QApplication::focusWidget(), "Rejects");
    clickRow(panel, 0);

    QCOMPARE(window.operationStack()->undoCount(), 1);
    const auto properties = window.currentTransformer().versions.constFirst().upgradeProperties;
    QVERIFY(properties.has_value());
    QStringList pairs;
    for (const auto& mapping : properties->portMappings)
        pairs.append(mapping.currentPort + QLatin1String(" > ") + mapping.newPort);
    QCOMPARE(pairs, (QStringList { "Output > Input", "Input > Output", "Rejected > Rejects" }));
}

void PanesSideroads::uncheckedReplacedByShowsNoWarningSign()
{
    const QString sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    Velmora velmora({ sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    QVERIFY(choose(window, "menuView", "menu_UpgradeProperties"));
    QDockWidget* upgrade = dock(window, "UpgradeProperties");
    auto* replacedBy = named<QGroupBox>(*upgrade, "ReplacedByGroupBox");
    auto* name = named<QLineEdit>(*upgrade, "ReplacedByTransformerName");
    QVERIFY(replacedBy && name);
    QTRY_VERIFY(name->isVisible());
    auto* sign = name->findChild<QAction*>("invalidSign");
    QVERIFY(sign);

    // Unchecked, the empty name cannot be edited and shows no warning.
    QVERIFY(!replacedBy->isChecked());
    QVERIFY(!name->isEnabled());
    QVERIFY(!name->actions().contains(sign));
    screenshot(window, "replaced-by-unchecked.png");
    // Checked, the name is wanted: the sign shows, and goes again with the check.
    clickCheckBox(*replacedBy);
    QVERIFY(name->isEnabled());
    QVERIFY(name->actions().contains(sign));
    clickCheckBox(*replacedBy);
    QVERIFY(!name->isEnabled());
    QVERIFY(!name->actions().contains(sign));
}

void PanesSideroads::templateLineWithACarriageReturnIsSavedAsStored()
{
    // A definition whose template holds a line with a carriage return in it, as written by
    // another tool.
    const QString path = m_dir.filePath(QStringLiteral("carriage return.ruxj"));
    Transformer stored
        = readDefinitionFile(documenttest::examplePath(QStringLiteral("sample.ruxj")));
    QList<QString>& lines = stored.versions.first().executionTemplate;
    lines.insert(1, QStringLiteral("# written\ron another system"));
    QVERIFY(documenttest::writeFile(path, asWritten(stored)));
    const Transformer opened = readDefinitionFile(path);
    QCOMPARE(opened, stored);

    Velmora velmora({ path });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();
    QCOMPARE(window.currentTransformer(), opened);

    // Something else edited and saved: the template is saved as it was stored.
    clickRow(panel, int(rowNames(panel).indexOf("Output")));
    auto* outputName = named<QLineEdit>(*dock(window, "Configuration"), "qleOutputPortName");
    QVERIFY(outputName && outputName->isVisible());
    typeOver(outputName, "Greeted");
    clickRow(panel, 0);
    QCOMPARE(window.operationStack()->undoCount(), 1);
    typeShortcut(window, QKeySequence::Save);
    const Transformer saved = readDefinitionFile(path);
    QCOMPARE(saved.versions.constFirst().executionTemplate, lines);
    QCOMPARE(saved.versions.constFirst().outputPorts.front().name, QStringLiteral("Greeted"));

    // A line added to the template: the line with the carriage return is still as stored.
    QVERIFY(choose(window, "menuView", "menu_ExecutionParameters"));
    QPlainTextEdit* text
        = editorInGroup(*dock(window, "ExecutionParameters"), "Execution Instruction Template");
    QTRY_VERIFY(text && text->isVisible());
    appendLine(text, "# one more");
    clickRow(panel, 0);
    QList<QString> added = lines;
    added.append(QStringLiteral("# one more"));
    QCOMPARE(window.currentTransformer().versions.constFirst().executionTemplate, added);
}

void PanesSideroads::categoriesShowEveryChoice_data()
{
    QTest::addColumn<QList<QString>>("chosen");
    QTest::addColumn<int>("dockHeight");
    QTest::newRow("room enough: all of them") << QList<QString> { "Strings", "Attributes" } << 0;
    QTest::newRow("a low dock: the one chosen") << QList<QString> { "Web" } << 300;
}

void PanesSideroads::categoriesShowEveryChoice()
{
    QFETCH(QList<QString>, chosen);
    QFETCH(int, dockHeight);
    const QString path = m_dir.filePath(QStringLiteral("categories.ruxj"));
    Transformer stored
        = readDefinitionFile(documenttest::examplePath(QStringLiteral("sample.ruxj")));
    stored.info.categories = chosen;
    QVERIFY(documenttest::writeFile(path, asWritten(stored)));

    Velmora velmora({ path });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    QDockWidget* configuration = dock(window, "Configuration");
    if (dockHeight > 0) {
        configuration->setFloating(true);
        configuration->resize(configuration->width(), dockHeight);
    }
    clickRow(*window.portManager(), 0);
    auto* list = named<QListWidget>(*configuration, "transformerCategories_list");
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->count(), 16);
    screenshot(*configuration, QStringLiteral("categories-%1.png").arg(dockHeight));

    const auto wholeInView = [list](const QString& category) {
        const QList<QListWidgetItem*> found = list->findItems(category, Qt::MatchExactly);
        return found.size() == 1
            && list->viewport()->rect().contains(list->visualItemRect(found.constFirst()));
    };
    for (const QString& category : chosen)
        QTRY_VERIFY2(wholeInView(category), qPrintable(category));
    if (dockHeight == 0) {
        for (int row = 0; row < list->count(); ++row)
            QVERIFY2(wholeInView(list->item(row)->text()), qPrintable(list->item(row)->text()));
    } else {
        // Not all fit, but more than a row or two.
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
        QVERIFY(list->viewport()->height() >= 4 * list->sizeHintForRow(0));
    }
}

VELMORA_JOURNEY_MAIN(PanesSideroads)

#include "tst_panes_sideroads.moc"
