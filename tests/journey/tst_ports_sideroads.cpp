// The port list off the main road, in the real window: ports whose name is empty, two output
// ports with equal identifiers (twins), long lists and cells that name no type. Each command
// is chosen from the Edit menu on the rows the user clicked, and every undo and redo step
// must give back the definition exactly as it stood (the model's equality).

#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "documenttestsupport.h"
#include "journeymain.h"
#include "qruvapplicationoperationstack.h"
#include "qruvmodalresponder.h"
#include "qruvparameterguilinetable.h"
#include "qruvselectionframe.h"
#include "ruxeditorwindow.h"
#include "ruxportconfigurationwidget.h"
#include "ruxportmgrwidget.h"
#include "transformer.h"
#include "windowdriver.h"

using documenttest::readDefinitionFile;
using documenttest::writeDefinitionFile;
using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;
using ui::xform::def::Transformer;

using namespace journey;

namespace {

// Inputs "Input0", "" and "Input2"; outputs "Output0" twice (both shown as "Zero") and
// "Output2". Each port's description names it: in0 in1 in2, out0 out1 out2.
Transformer sideroadsDefinition()
{
    ui::xform::def::TransformerVersion version;
    version.version = 1;
    version.executionTemplate = { QStringLiteral("RUV_TRANSFORMER_NAME PortsOffTheMainRoad") };
    version.featureHolding = 0;
    version.upgradeWarning = QString();
    version.inputPorts = { portOf<InputPort>("Input0", {}, "in0"), portOf<InputPort>("", {}, "in1"),
        portOf<InputPort>("Input2", {}, "in2") };
    version.outputPorts = { portOf<OutputPort>("Output0", "Zero", "out0"),
        portOf<OutputPort>("Output0", "Zero", "out1"), portOf<OutputPort>("Output2", {}, "out2") };
    Transformer transformer;
    transformer.info.name = QStringLiteral("velmora.sideroads.Ports");
    transformer.info.comments = { QStringLiteral("Ports off the main road.") };
    transformer.versions.append(version);
    return transformer;
}

// The ports of the version by their descriptions, inputs, then "|", then outputs:
// "in0 in1 in2 | out0 out1 out2".
QString portsByDescription(const Transformer& transformer)
{
    QStringList words;
    const ui::xform::def::TransformerVersion& version = transformer.versions.constFirst();
    for (const InputPort& port : version.inputPorts)
        words.append(port.description.value_or(QStringLiteral("?")));
    words.append(QStringLiteral("|"));
    for (const OutputPort& port : version.outputPorts)
        words.append(port.description.value_or(QStringLiteral("?")));
    return words.join(QLatin1Char(' '));
}

// The first row clicked, the others Ctrl-clicked into the selection.
void selectRows(RuxPortMgrWidget& panel, const QList<int>& positions)
{
    clickRow(panel, positions.constFirst());
    for (qsizetype i = 1; i < positions.size(); ++i)
        clickRow(panel, positions.at(i), Qt::ControlModifier);
}

bool isEnabled(RuxEditorWindow& window, const QString& entry)
{
    QAction* action = entryOf(*window.findChild<QMenu*>("menuEdit"), entry);
    return action && action->isEnabled();
}

// The row lies wholly inside the part of the list on show.
bool isInView(const RuxPortMgrWidget& panel, const QRUVSelectionFrame& row)
{
    const QRect shown(row.mapTo(panel.viewport(), QPoint()), row.size());
    return panel.viewport()->rect().contains(shown);
}

// The two answers to the question about invalid input: Yes reverts, No goes on editing.
void revertOrKeepEditing(const char* yes)
{
    QTest::addColumn<bool>("revert");
    QTest::newRow(yes) << true;
    QTest::newRow("no: the user goes on editing") << false;
}

// One step of a chain: the rows clicked (positions, the header 0), the Edit menu entry, and
// the ports by description afterwards, or "off" when the entry must be disabled.
struct ChainStep
{
    QList<int> rows;
    QString entry;
    QString expected;
};

// "3 moveup: in0 in2 in1 | out0 out1 out2; 4,5 delete: ..." as steps.
QList<ChainStep> parseChain(const QString& chain)
{
    QList<ChainStep> steps;
    for (const QString& text : chain.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        const QStringList head = text.left(colon).simplified().split(QLatin1Char(' '));
        ChainStep step;
        for (const QString& row : head.constFirst().split(QLatin1Char(',')))
            step.rows.append(row.toInt());
        step.entry = head.constLast();
        step.expected = text.mid(colon + 1).simplified();
        steps.append(step);
    }
    return steps;
}

} // namespace

class PortsSideroads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void undoRedoChainsGiveBackEveryStep_data();
    void undoRedoChainsGiveBackEveryStep();
    void secondTwinAfterARenameIsTheOneDeletedAndMoved();
    void clearingAnInputNameIsQuestioned_data();
    void clearingAnInputNameIsQuestioned();
    void fileWithAnEmptyNamedPortSavesUnchanged();
    void keyboardDownAndUpKeepTheSelectedRowInView();
    void typeCellThatNamesNoTypeIsQuestioned_data();
    void typeCellThatNamesNoTypeIsQuestioned();
    void ctrlClickNeverMixesTheHeaderWithPorts_data();
    void ctrlClickNeverMixesTheHeaderWithPorts();

private:
    QString fileOf(const Transformer& transformer, const QString& name)
    {
        return writeDefinitionFile(transformer, m_dir.filePath(name));
    }

    QTemporaryDir m_dir;
};

void PortsSideroads::undoRedoChainsGiveBackEveryStep_data()
{
    QTest::addColumn<QString>("chain");
    // Rows: 0 the header, 1 Input0 (in0), 2 the empty name (in1), 3 Input2 (in2), 4 and 5 the
    // twins (out0, out1), 6 Output2 (out2), as long as nothing moved.
    QTest::newRow("up and top next to the empty name")
        << "3 moveup: in0 in2 in1 | out0 out1 out2;"
           "3 movetop: in1 in0 in2 | out0 out1 out2;"
           "2 movebottom: in1 in2 in0 | out0 out1 out2;"
           "1 moveup: off";
    QTest::newRow("down over the empty name")
        << "1 movedown: in1 in0 in2 | out0 out1 out2;"
           "3 movedown: off;"
           "2,3 moveup: in0 in2 in1 | out0 out1 out2;"
           "1 delete: in2 in1 | out0 out1 out2;"
           "2 delete: in2 | out0 out1 out2";
    QTest::newRow("the second twin")
        << "5 moveup: in0 in1 in2 | out1 out0 out2;"
           "4 movedown: in0 in1 in2 | out0 out1 out2;"
           "5 delete: in0 in1 in2 | out0 out2;"
           "4 movebottom: in0 in1 in2 | out2 out0";
    QTest::newRow("both twins deleted") << "4,5 delete: in0 in1 in2 | out2;"
                                           "2 delete: in0 in2 | out2";
    QTest::newRow("blocks with the empty name and a twin")
        << "1,2 movedown: in2 in0 in1 | out0 out1 out2;"
           "5,6 movetop: in2 in0 in1 | out1 out2 out0;"
           "5,6 movedown: off;"
           "2,5 moveup: off";
    QTest::newRow("cut, copy and paste of a twin and the empty name")
        << "5 cut: in0 in1 in2 | out0 out2;"
           "4 paste: in0 in1 in2 | out0 out1 out2;"
           "2 copy: in0 in1 in2 | out0 out1 out2;"
           "3 paste: in0 in1 in2 in1 | out0 out1 out2";
}

void PortsSideroads::undoRedoChainsGiveBackEveryStep()
{
    QFETCH(QString, chain);
    const Transformer opened = sideroadsDefinition();
    const QString path = fileOf(opened, QStringLiteral("chain.ruxj"));
    Velmora velmora({ path });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    QCOMPARE(window.currentTransformer(), opened);
    // As the panes give it back: an upgrade warning they show is always set.
    const QByteArray shownAtOpen = asWritten(window.currentTransformer());
    RuxPortMgrWidget& panel = *window.portManager();
    QRUVApplicationOperationStack& stack = *window.operationStack();

    QList<Transformer> states { opened };
    for (const ChainStep& step : parseChain(chain)) {
        const QString where = step.entry + QLatin1Char(' ') + step.expected;
        selectRows(panel, step.rows);
        const int steps = stack.undoCount();
        if (step.expected == QStringLiteral("off")) {
            QVERIFY2(!isEnabled(window, step.entry), qPrintable(where));
            continue;
        }
        QVERIFY2(choose(window, "menuEdit", step.entry), qPrintable(where));
        QCOMPARE(portsByDescription(window.currentTransformer()), step.expected);
        if (step.entry == QStringLiteral("copy")) {
            QCOMPARE(stack.undoCount(), steps);
            continue;
        }
        QCOMPARE(stack.undoCount(), steps + 1);
        states.append(window.currentTransformer());
    }

    // Back, step by step, to the file as it was opened; then forward again.
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        QVERIFY(choose(window, "menuEdit", "undo"));
        QCOMPARE(window.currentTransformer(), states.at(i));
    }
    QCOMPARE(asWritten(window.currentTransformer()), shownAtOpen);
    for (qsizetype i = 1; i < states.size(); ++i) {
        QVERIFY(choose(window, "menuEdit", "redo"));
        QCOMPARE(window.currentTransformer(), states.at(i));
    }
}

// Output1 renamed in its pane to Output0's name and display name, with a description of its
// own: the commands on the second of the twins act on it, not on the first.
void PortsSideroads::secondTwinAfterARenameIsTheOneDeletedAndMoved()
{
    Transformer file = sideroadsDefinition();
    std::vector<OutputPort>& outputs = file.versions.first().outputPorts;
    outputs = { portOf<OutputPort>("Output0", "Zero"), portOf<OutputPort>("Output1") };
    Velmora velmora({ fileOf(file, QStringLiteral("twins.ruxj")) });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    clickRow(panel, 5);
    QDockWidget* configuration = dock(window, "Configuration");
    typeOver(named<QLineEdit>(*configuration, "qleOutputPortName"), "Output0");
    typeOver(named<QLineEdit>(*configuration, "qleOutputPortDisplayName"), "Zero");
    typeOver(named<QLineEdit>(*configuration, "qleOutputPortDescription"), "the second");
    clickRow(panel, 1);
    const Transformer twins = window.currentTransformer();
    const std::vector<OutputPort> both = twins.versions.constFirst().outputPorts;
    QCOMPARE(both.size(), std::size_t(2));
    QVERIFY(PortIdentifier(both.at(0)) == PortIdentifier(both.at(1)));
    QCOMPARE(both.at(1).description.value_or(QString()), QStringLiteral("the second"));

    // The second twin selected: Up is on and moves it above the first; Undo puts it back.
    clickRow(panel, 5);
    screenshot(window, "second-twin-selected.png");
    QVERIFY(!isEnabled(window, "movedown"));
    QVERIFY(choose(window, "menuEdit", "moveup"));
    QVERIFY(window.currentTransformer().versions.constFirst().outputPorts
        == (std::vector<OutputPort> { both.at(1), both.at(0) }));
    QVERIFY(choose(window, "menuEdit", "undo"));
    QCOMPARE(window.currentTransformer(), twins);

    // Delete removes the second; Undo gives it back.
    clickRow(panel, 5);
    QVERIFY(choose(window, "menuEdit", "delete"));
    QVERIFY(window.currentTransformer().versions.constFirst().outputPorts
        == std::vector<OutputPort> { both.at(0) });
    QVERIFY(choose(window, "menuEdit", "undo"));
    QCOMPARE(window.currentTransformer(), twins);

    // Both deleted and given back, each as it was.
    selectRows(panel, { 4, 5 });
    QVERIFY(choose(window, "menuEdit", "delete"));
    QVERIFY(window.currentTransformer().versions.constFirst().outputPorts.empty());
    QVERIFY(choose(window, "menuEdit", "undo"));
    QCOMPARE(window.currentTransformer(), twins);
}

void PortsSideroads::clearingAnInputNameIsQuestioned_data()
{
    revertOrKeepEditing("yes: the name comes back");
}

void PortsSideroads::clearingAnInputNameIsQuestioned()
{
    QFETCH(bool, revert);
    // No other port without a name, which would make the cleared name a duplicate.
    Transformer opened = sideroadsDefinition();
    std::vector<InputPort>& inputs = opened.versions.first().inputPorts;
    inputs.erase(inputs.begin() + 1);
    Velmora velmora({ fileOf(opened, QStringLiteral("names.ruxj")) });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    clickRow(panel, 1);
    auto* name = named<QLineEdit>(*dock(window, "Configuration"), "qleInputPortName");
    QVERIFY(name && name->isVisible());
    click(name);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Backspace);
    QCOMPARE(name->text(), QString());

    ModalResponder responder;
    responder.answerQuestion(revert);
    clickRow(panel, 2);
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().size(), 1);
    QCOMPARE(responder.calls().constFirst().title, QStringLiteral("Invalid Port Configuration"));
    QVERIFY2(responder.calls().constFirst().informativeText.contains("name"),
        qPrintable(responder.calls().constFirst().informativeText));
    QCOMPARE(window.operationStack()->undoCount(), 0);
    QCOMPARE(window.currentTransformer(), opened);
    if (revert) {
        QCOMPARE(rowNames(panel).at(1), QStringLiteral("Input0"));
        QCOMPARE(panel.selectedPort().name, QStringLiteral("Input2"));
    } else {
        QCOMPARE(panel.selectedPort().name, QStringLiteral("Input0"));
        QCOMPARE(name->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), name);
    }
}

// A file may hold a port without a name: it opens, is looked at, and is saved as it was.
void PortsSideroads::fileWithAnEmptyNamedPortSavesUnchanged()
{
    const Transformer opened = sideroadsDefinition();
    const QString saved = m_dir.filePath(QStringLiteral("saved unchanged.ruxj"));
    Velmora velmora({ fileOf(opened, QStringLiteral("unnamed.ruxj")) });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();
    clickRow(panel, 2);
    QCOMPARE(named<QLineEdit>(*dock(window, "Configuration"), "qleInputPortName")->text(),
        QString());
    ModalResponder responder;
    clickRow(panel, 4);
    clickRow(panel, 0);
    QCOMPARE(window.operationStack()->undoCount(), 0);

    responder.chooseFileToSave(saved);
    QVERIFY(choose(window, "menuFile", "FileSaveAs"));
    QVERIFY(responder.allAnswered());
    QCOMPARE(readDefinitionFile(saved), opened);
    QCOMPARE(documenttest::readFile(saved), asWritten(opened));
}

void PortsSideroads::keyboardDownAndUpKeepTheSelectedRowInView()
{
    constexpr int kPorts = 300;
    Transformer file = sideroadsDefinition();
    std::vector<InputPort>& inputs = file.versions.first().inputPorts;
    inputs.clear();
    for (int i = 0; i < kPorts; ++i)
        inputs.push_back(portOf<InputPort>(QStringLiteral("Input%1").arg(i), {}, QString()));
    Velmora velmora({ fileOf(file, QStringLiteral("long.ruxj")) });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    clickRow(panel, 1);
    for (int position = 2; position <= kPorts; ++position) {
        press(QApplication::focusWidget(), Qt::Key_Down);
        QRUVSelectionFrame* row = panel.primaryFrame();
        QCOMPARE(row, panel.frameAt(position));
        QVERIFY2(isInView(panel, *row), qPrintable(QString::number(position)));
    }
    QVERIFY(panel.verticalScrollBar()->value() > 0);
    screenshot(window, "long-list-last-row.png");
    for (int position = kPorts - 1; position >= 1; --position) {
        press(QApplication::focusWidget(), Qt::Key_Up);
        QRUVSelectionFrame* row = panel.primaryFrame();
        QCOMPARE(row, panel.frameAt(position));
        QVERIFY2(isInView(panel, *row), qPrintable(QString::number(position)));
    }
}

void PortsSideroads::typeCellThatNamesNoTypeIsQuestioned_data()
{
    revertOrKeepEditing("yes: the cell shows the stored type");
}

void PortsSideroads::typeCellThatNamesNoTypeIsQuestioned()
{
    QFETCH(bool, revert);
    Transformer file = sideroadsDefinition();
    OutputPort::Attribute code;
    code.name = ui::param::def::constantValue<QString>(QStringLiteral("code"));
    QVERIFY(ui::xform::def::stringToOutputPortAttributeType("varchar(20)", code, code));
    file.versions.first().outputPorts.back().attributes.push_back(code);
    Velmora velmora({ fileOf(file, QStringLiteral("types.ruxj")) });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    clickRow(panel, 6);
    QTableView* table = panel.outputPane()->attributesTable()->tableView();
    QTRY_VERIFY(table->isVisible());
    const QModelIndex type = table->model()->index(0, 1);
    QCOMPARE(type.data(Qt::EditRole).toString(), QStringLiteral("varchar(20)"));
    click(table->viewport(), table->visualRect(type).center());
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && table->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "bufferuint8");
    press(editor, Qt::Key_Return);
    QCOMPARE(type.data(Qt::EditRole).toString(), QStringLiteral("bufferuint8"));

    ModalResponder responder;
    responder.answerQuestion(revert);
    clickRow(panel, 1);
    QVERIFY(responder.allAnswered());
    QVERIFY2(responder.calls().constFirst().informativeText.contains("bufferuint8"),
        qPrintable(responder.calls().constFirst().informativeText));
    QCOMPARE(window.operationStack()->undoCount(), 0);
    QCOMPARE(window.currentTransformer(), file);
    if (revert) {
        QCOMPARE(panel.selectedPort().name, QStringLiteral("Input0"));
        clickRow(panel, 6);
        QCOMPARE(table->model()->index(0, 1).data(Qt::EditRole).toString(),
            QStringLiteral("varchar(20)"));
    } else {
        QCOMPARE(panel.selectedPort().name, QStringLiteral("Output2"));
        QCOMPARE(type.data(Qt::EditRole).toString(), QStringLiteral("bufferuint8"));
    }
}

void PortsSideroads::ctrlClickNeverMixesTheHeaderWithPorts_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("ctrlClicked");
    QTest::addColumn<QString>("deleted");
    QTest::newRow("a port while the header is primary") << 0 << 1 << "in1 in2 | out0 out1 out2";
    QTest::newRow("the header while a port is primary") << 1 << 0 << "off";
}

// What the list shows as selected is what the commands act on: the header row is never part of
// a selection of ports.
void PortsSideroads::ctrlClickNeverMixesTheHeaderWithPorts()
{
    QFETCH(int, clicked);
    QFETCH(int, ctrlClicked);
    QFETCH(QString, deleted);
    Velmora velmora({ fileOf(sideroadsDefinition(), QStringLiteral("header.ruxj")) });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    RuxPortMgrWidget& panel = *window.portManager();

    clickRow(panel, clicked);
    clickRow(panel, ctrlClicked, Qt::ControlModifier);
    QRUVSelectionFrame* row = panel.frameAt(ctrlClicked);
    QVERIFY(row->isSelectedPrimary());
    QCOMPARE(panel.selectedFrames(false), QList<QRUVSelectionFrame*> { row });
    if (deleted == QStringLiteral("off")) {
        QCOMPARE(window.getActiveConfigurationPane(), 0);
        QVERIFY(!isEnabled(window, "delete"));
        return;
    }
    QVERIFY(isEnabled(window, "copy"));
    QVERIFY(choose(window, "menuEdit", "delete"));
    QCOMPARE(portsByDescription(window.currentTransformer()), deleted);
}

VELMORA_JOURNEY_MAIN(PortsSideroads)

#include "tst_ports_sideroads.moc"
