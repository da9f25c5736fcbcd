/*
 * Runs the port operations against a real test window and checks the resulting row names,
 * selection and port data, mostly again after undo and redo. Each test first calls show(), which
 * builds the window and sets the panel and stack pointers that the other helpers use. Operations
 * then go through push() onto the window's stack, and the panel is read back to see their effect.
 * Table-driven tests take their cases from the _data slot of the same name. Qt Test calls
 * cleanup() after each test and each data row, so no window outlives its case.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include <memory>

#include "portfixtures.h"
#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvselectionframe.h"
#include "ruxeditoroperations.h"
#include "ruxportmgrwidget.h"

using namespace portfixtures;
using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;

namespace {

// Builds input identifiers only and keeps the order of the names; outputs in the tests are written
// out with outId().
QList<PortIdentifier> inIds(const QStringList& names)
{
    QList<PortIdentifier> ids;
    for (const QString& name : names)
        ids.append(inId(name));
    return ids;
}

// Splits a text into one-character names, so "DE" gives D and E and an empty text gives an empty
// list. It lets the move table write a port order as one word, which works only while those ports
// have one-letter names.
QStringList letters(const QString& text)
{
    QStringList result;
    for (const QChar c : text)
        result.append(QString(c));
    return result;
}

} // namespace

// The port operations on the undo stack, and the port commands end to end in the test window.
class TestPortOperations : public QObject
{
    Q_OBJECT

private:
    // Owns the window. The two raw pointers below are taken from it in show() and must not be used
    // after cleanup() has reset it.
    std::unique_ptr<PortTestWindow> m_window;
    RuxPortMgrWidget* m_panel = nullptr;
    QRUVApplicationOperationStack* m_stack = nullptr;

    void show(const ui::xform::def::Transformer& transformer, int version = 1)
    {
        m_window = showInWindow(transformer, version);
        QVERIFY(m_window);
        m_panel = m_window->portManager();
        m_stack = m_window->operationStack();
    }
    void show(const QStringList& inputs, const QStringList& outputs)
    {
        show(transformerWith(inputs, outputs));
    }
    // Takes ownership of the operation, so callers pass a fresh new expression and keep no pointer
    // to it. The operation has already taken effect on return: the tests compare rows right after
    // it.
    void push(QRUVApplicationOperation* operation)
    {
        m_stack->doOperation(std::unique_ptr<QRUVApplicationOperation>(operation));
    }
    // Gives "none" when there is no primary frame, so a comparison then fails with a readable text
    // instead of dereferencing null.
    QString primaryName() const
    {
        const QRUVSelectionFrame* frame = m_panel->primaryFrame();
        return frame ? frame->portName() : QStringLiteral("none");
    }

private slots:
    void cleanup()
    {
        m_window.reset();
        // The clipboard belongs to the application and not to the window, so ports cut in one test
        // would otherwise still be there for the next.
        QGuiApplication::clipboard()->clear();
    }

    void addingNewInputTwice()
    {
        show({"A"}, {"X"});
        push(new QRUVPortAddOperation(QStringLiteral("NewInput"), inId("A"), true, {}));
        // The name is taken by now, so this port becomes NewInput_1. Both adds are anchored at A
        // and go directly below it, which puts the later port above the earlier one.
        push(new QRUVPortAddOperation(QStringLiteral("NewInput"), inId("A"), true, {}));
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "NewInput_1", "NewInput", "X"}));
        QCOMPARE(primaryName(), QStringLiteral("NewInput_1"));

        m_stack->undo();
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "NewInput", "X"}));
        // Redo has to bring back the same generated name in the same place, not work out a new one
        // such as NewInput_2.
        m_stack->redo();
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "NewInput_1", "NewInput", "X"}));
    }

    // The same attribute list goes to an output and to an input; only the output may keep it. The
    // default PortIdentifier stands for no anchor, as the version has no ports yet.
    void anOutputGetsItsAttributesAnInputNone()
    {
        show({}, {});
        OutputPort::Attribute attribute;
        attribute.name = ui::param::def::constantValue<QString>(QStringLiteral("ruv_rejection_code"));
        push(new QRUVPortAddOperation(QStringLiteral("<REJECTED>"), PortIdentifier(), false, {attribute}));
        push(new QRUVPortAddOperation(QStringLiteral("NewInput"), PortIdentifier(), true, {attribute}));
        // The output was added first, yet the input is listed above it: inputs come before outputs
        // whatever the order of the adds.
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "NewInput", "<REJECTED>"}));
        QCOMPARE(m_panel->outputPorts().front().attributes.size(), std::size_t(1));
        // Comparing with a freshly made port shows that the attribute left no trace on the input.
        QVERIFY(m_panel->inputPorts().front() == inputPort(QStringLiteral("NewInput")));
    }

    void deleteAndUndo_data()
    {
        QTest::addColumn<QList<PortIdentifier>>("deleted");
        QTest::addColumn<QStringList>("afterDelete");
        // The primary frame after undo is the last port of the deleted list that was really there:
        // C for A and C, but B for B and Nope.
        QTest::addColumn<QString>("primaryAfterUndo");

        const QString h = QStringLiteral("header");
        QTest::newRow("a run at the top") << inIds({"A", "B"}) << QStringList{h, "C", "X", "Y"} << "B";
        QTest::newRow("a run and a port apart") << inIds({"A", "C"}) << QStringList{h, "B", "X", "Y"} << "C";
        QTest::newRow("a whole direction") << QList<PortIdentifier>{outId("X"), outId("Y")}
                                           << QStringList{h, "A", "B", "C"} << "Y";
        QTest::newRow("an unknown port is skipped")
            << QList<PortIdentifier>{inId("B"), inId("Nope")} << QStringList{h, "A", "C", "X", "Y"} << "B";
    }

    void deleteAndUndo()
    {
        QFETCH(QList<PortIdentifier>, deleted);
        QFETCH(QStringList, afterDelete);
        QFETCH(QString, primaryAfterUndo);
        show({"A", "B", "C"}, {"X", "Y"});
        const QStringList before = rowNames(*m_panel);

        push(new QRUVPortDeleteOperation(deleted));
        QCOMPARE(rowNames(*m_panel), afterDelete);
        m_stack->undo();
        QCOMPARE(rowNames(*m_panel), before);
        QCOMPARE(primaryName(), primaryAfterUndo);
        m_stack->redo();
        QCOMPARE(rowNames(*m_panel), afterDelete);
    }

    // Sets fields beyond the name, so that an undo which rebuilt the port from its identifier
    // alone would fail the comparison.
    void deleteRestoresTheWholePort()
    {
        ui::xform::def::Transformer transformer = transformerWith({"A"}, {"X"});
        // A reference into the local transformer. It must be filled in before show(), and it
        // serves as the expected value at the end.
        OutputPort& x = transformer.versions[0].outputPorts[0];
        x.description = QStringLiteral("keeps everything");
        x.displayName = QStringLiteral("Ex");
        OutputPort::PreservesAttributes keep;
        keep.prefix = QStringLiteral("in_");
        x.preservesAttributes.push_back(keep);
        show(transformer);
        push(new QRUVPortDeleteOperation({PortIdentifier(x)}));
        QVERIFY(m_panel->outputPorts().empty());
        m_stack->undo();
        QVERIFY(m_panel->outputPorts().front() == x);
    }

    void pasteRenamesAndUndoRemovesExactlyThose()
    {
        ui::xform::def::Transformer transformer = transformerWith({"A", "B"}, {"X"});
        // C carries the text Bee, as the pasted B does, so the paste meets ports that clash in
        // more than their names.
        transformer.versions[0].inputPorts.push_back(inputPort(QStringLiteral("C"), QStringLiteral("Bee")));
        show(transformer);
        const std::vector<InputPort> pasted{inputPort(QStringLiteral("A")),
                                            inputPort(QStringLiteral("B"), QStringLiteral("Bee"))};

        push(new QRUVPortPasteOperation(pasted, inId("A")));
        // The pasted block goes directly below the anchor A in its own order, and both names get a
        // suffix because A and B exist. The last pasted port, B_1, becomes the primary one.
        const QStringList afterPaste{"header", "A", "A_1", "B_1", "B", "C", "X"};
        QCOMPARE(rowNames(*m_panel), afterPaste);
        QCOMPARE(primaryName(), QStringLiteral("B_1"));

        // Undo must take out A_1 and B_1, the names given on pasting. Removing by the names on the
        // pasted ports would hit the original A and B.
        m_stack->undo();
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "B", "C", "X"}));
        m_stack->redo();
        QCOMPARE(rowNames(*m_panel), afterPaste);
        // A second round shows that redo leaves the operation ready to be undone again and that
        // the suffixes don't grow.
        m_stack->undo();
        m_stack->redo();
        QCOMPARE(rowNames(*m_panel), afterPaste);
    }

    // Only inputs are pasted here, so an output can't serve as the place to insert. The block then
    // goes below the last input, or directly under the header if there is none.
    void pasteAnchors_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<PortIdentifier>("anchor");
        QTest::addColumn<QStringList>("rows");

        const QString h = QStringLiteral("header");
        QTest::newRow("an output selected: below the last input")
            << QStringList{"A", "B"} << outId("X") << QStringList{h, "A", "B", "P", "X"};
        QTest::newRow("no anchor: below the last input")
            << QStringList{"A", "B"} << PortIdentifier() << QStringList{h, "A", "B", "P", "X"};
        QTest::newRow("no inputs: at the top") << QStringList() << outId("X") << QStringList{h, "P", "X"};
    }

    void pasteAnchors()
    {
        QFETCH(QStringList, inputs);
        QFETCH(PortIdentifier, anchor);
        QFETCH(QStringList, rows);
        show(inputs, {"X"});
        push(new QRUVPortPasteOperation(std::vector<InputPort>{inputPort(QStringLiteral("P"))}, anchor));
        QCOMPARE(rowNames(*m_panel), rows);
    }

    void move_data()
    {
        // The move type travels as a plain int, so that a row can also pass a bare number; the
        // test casts it back.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("result");

        using Op = QRUVApplicationOperation;
        // An unbroken run moves as one block past a single neighbour: D and E pass C, so ABCDEF
        // becomes ABDECF.
        QTest::newRow("up D E") << int(Op::MoveUp) << "DE" << "ABDECF";
        QTest::newRow("top D E") << int(Op::MoveTop) << "DE" << "DEABCF";
        QTest::newRow("down B C") << int(Op::MoveDown) << "BC" << "ADBCEF";
        QTest::newRow("bottom B C") << int(Op::MoveBottom) << "BC" << "ADEFBC";
        // Selected ports that lie apart are gathered into one block. Going up, B passes A and D
        // joins directly below B, giving BDACEF; going down, D passes E and B joins directly above
        // D, giving ACEBDF.
        QTest::newRow("up B D") << int(Op::MoveUp) << "BD" << "BDACEF";
        QTest::newRow("down B D") << int(Op::MoveDown) << "BD" << "ACEBDF";
        // A port already at the edge stays and the others close up to it: C lands directly below
        // A. In the next row C passes both D and E to reach F.
        QTest::newRow("up A C: A stays") << int(Op::MoveUp) << "AC" << "ACBDEF";
        QTest::newRow("down C F: F stays") << int(Op::MoveDown) << "CF" << "ABDECF";
        QTest::newRow("bottom E F: nothing moves") << int(Op::MoveBottom) << "EF" << "ABCDEF";
        QTest::newRow("kind 3: nothing") << 3 << "BC" << "ABCDEF";
    }

    void move()
    {
        QFETCH(int, type);
        QFETCH(QString, moved);
        QFETCH(QString, result);
        show({"A", "B", "C", "D", "E", "F"}, {"X"});
        const QStringList before = rowNames(*m_panel);
        const QStringList expected = QStringList{"header"} + letters(result) + QStringList{"X"};

        push(new QRUVPortMoveOperation(inIds(letters(moved)), QRUVApplicationOperation::MoveType(type)));
        QCOMPARE(rowNames(*m_panel), expected);
        // portNames() has no header entry, so the first expected name is dropped. Checking both
        // lists shows that the ports and the rows have the same order.
        QCOMPARE(portNames(*m_panel), expected.mid(1));
        m_stack->undo();
        QCOMPARE(rowNames(*m_panel), before);
        m_stack->redo();
        QCOMPARE(rowNames(*m_panel), expected);
    }

    // A port without a name has the same texts as "no port above": moving the first port up
    // must not find it.
    void moveUpWithAPortWithoutAName()
    {
        show({"A", "B", ""}, {"X"});
        // A is already first and stays, and the nameless port closes up below it, passing B.
        push(new QRUVPortMoveOperation({inId("A"), inId("")}, QRUVApplicationOperation::MoveUp));
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "", "B", "X"}));
        m_stack->undo();
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "B", "", "X"}));
    }

    void tabWalksTheRowsAfterEachStep_data()
    {
        // The column holds only a keyword; the test builds the operation from it. Its last branch
        // takes whatever isn't matched before, so a new keyword needs its own branch.
        QTest::addColumn<QString>("step");
        QTest::newRow("a block pasted between rows") << "paste";
        QTest::newRow("rows apart deleted") << "delete";
        QTest::newRow("a block moved to the top") << "top";
        QTest::newRow("rows apart moved down") << "down";
    }

    // Every step that adds, removes or moves rows leaves them in the Tab chain in row order,
    // and so do its undo and redo.
    void tabWalksTheRowsAfterEachStep()
    {
        QFETCH(QString, step);
        show({"A", "B", "C", "D", "E"}, {"X", "Y"});
        using Op = QRUVApplicationOperation;
        if (step == QStringLiteral("paste"))
            push(new QRUVPortPasteOperation(std::vector<InputPort>{inputPort("P"), inputPort("Q"), inputPort("R")}, inId("B")));
        else if (step == QStringLiteral("delete"))
            push(new QRUVPortDeleteOperation(QList<PortIdentifier>{inId("A"), inId("C"), outId("X")}));
        else if (step == QStringLiteral("top"))
            push(new QRUVPortMoveOperation(inIds({"C", "D"}), Op::MoveTop));
        else
            push(new QRUVPortMoveOperation(inIds({"A", "C"}), Op::MoveDown));
        // The header isn't part of the Tab order, hence mid(1). The chain is compared with the
        // rows as they are now, so this checks that the two agree, not which order the step
        // produced.
        QCOMPARE(tabOrder(*m_panel), rowNames(*m_panel).mid(1));
        m_stack->undo();
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "B", "C", "D", "E", "X", "Y"}));
        QCOMPARE(tabOrder(*m_panel), rowNames(*m_panel).mid(1));
        m_stack->redo();
        QCOMPARE(tabOrder(*m_panel), rowNames(*m_panel).mid(1));
    }

    void moveOutputs()
    {
        show({"A"}, {"X", "Y", "Z"});
        // The top for an output is the top of the outputs: Z goes above X but stays below the
        // input A.
        push(new QRUVPortMoveOperation({outId("Z")}, QRUVApplicationOperation::MoveTop));
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "Z", "X", "Y"}));
        m_stack->undo();
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "X", "Y", "Z"}));
    }

    // The user's path through the test window: clicks select, each command is one undo step,
    // undoing all of them gives the version back and redoing all gives the edits again.
    void editingEndToEnd()
    {
        QList<QString> errors;
        const ui::xform::def::Transformer sample = sampleTransformer(errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        show(sample, sample.versions.first().version);
        const QStringList shown = rowNames(*m_panel);
        // The header and at least three ports. The sample must have exactly one input, as the cut
        // below has to empty the inputs, so at least two outputs remain and one is left after the
        // last is deleted.
        QVERIFY(shown.size() >= 4);

        // A click selects the input; a new input goes below it and moves to the top.
        QTest::mouseClick(rows(*m_panel).at(1), Qt::LeftButton);
        QCOMPARE(m_window->getActiveConfigurationPane(), 1);
        const PortIdentifier input = m_panel->selectedPort();
        QVERIFY(input.isInput);
        push(new QRUVPortAddOperation(QStringLiteral("NewInput"), input, true, {}));
        QCOMPARE(m_stack->undoCount(), 1);
        // Adding a port selects it, and the move that follows relies on that selection.
        QCOMPARE(m_panel->selectedPort(), inId("NewInput"));
        QVERIFY(m_panel->canMove(true));
        push(new QRUVPortMoveOperation(m_panel->selectedPorts(false), QRUVApplicationOperation::MoveTop));
        QCOMPARE(m_stack->undoCount(), 2);
        QCOMPARE(rowNames(*m_panel).mid(1, 2), (QStringList{"NewInput", input.name}));

        // A Ctrl-click adds the other input; both are cut, then pasted with an output selected.
        QTest::mouseClick(m_panel->getFrame(input), Qt::LeftButton, Qt::ControlModifier);
        // NewInput is still selected after its move, so the Ctrl-click makes two.
        QCOMPARE(m_panel->selectedPorts(false).size(), 2);
        QVERIFY(m_panel->canCopySelected());
        m_panel->cutSelectedPorts();
        // Two ports are cut, but the count rises by one: the whole cut is undone in a single step.
        QCOMPARE(m_stack->undoCount(), 3);
        QVERIFY(m_panel->inputPorts().empty());
        // With the inputs gone the clicked row is an output, so the paste has no input to go below
        // and starts right under the header. The cut has freed both names, so they come back
        // without a suffix.
        QTest::mouseClick(rows(*m_panel).last(), Qt::LeftButton);
        m_panel->pastePorts();
        QCOMPARE(m_stack->undoCount(), 4);
        QCOMPARE(rowNames(*m_panel).mid(1, 2), (QStringList{"NewInput", input.name}));

        // The last output goes.
        QTest::mouseClick(rows(*m_panel).last(), Qt::LeftButton);
        // Read before deleting, since the selection no longer names this port afterwards.
        const PortIdentifier lastOutput = m_panel->selectedPort();
        m_panel->deleteSelectedPorts();
        QCOMPARE(m_stack->undoCount(), 5);
        QVERIFY(!m_panel->isOutputPort(lastOutput));

        const ui::xform::def::Transformer edited = m_window->currentTransformer();
        const QStringList editedRows = rowNames(*m_panel);
        // If the edits had cancelled each other out, the undo and redo checks below would pass
        // without proving anything.
        QVERIFY(editedRows != shown);

        while (m_stack->undoCount() > 0)
            m_stack->undo();
        QCOMPARE(rowNames(*m_panel), shown);
        // Compares the whole transformer, which catches lost port data that the row names wouldn't
        // show.
        QVERIFY(m_window->currentTransformer() == sample);

        while (m_stack->redoCount() > 0)
            m_stack->redo();
        QCOMPARE(rowNames(*m_panel), editedRows);
        QVERIFY(m_window->currentTransformer() == edited);
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
QTEST_MAIN(TestPortOperations)
#include "tst_portoperations.moc"
