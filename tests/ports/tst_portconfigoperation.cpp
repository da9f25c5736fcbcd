#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

#include "constants.h"
#include "editorconstants.h"
#include "parameter.h"
#include "portfixtures.h"
#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvlineedit.h"
#include "qruvmodalresponder.h"
#include "qruvparameterdelegate.h"
#include "qruvparameterguilinetable.h"
#include "qruvselectionframe.h"
#include "ruxeditoroperations.h"
#include "ruxportconfigurationwidget.h"
#include "ruxportmgrwidget.h"

using namespace portfixtures;
using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;
using ui::xform::def::Transformer;
namespace pd = ui::param::def;

Q_DECLARE_METATYPE(Transformer)

namespace {

const QString kDuplicateWarning =
    QStringLiteral("This input port already exists. Please change one of the name fields to be unique");

enum class Answer { None, Yes, No };

OutputPort::PreservesAttributes preserving(bexa::dll::optional<QList<QString>> inputs)
{
    OutputPort::PreservesAttributes rule;
    rule.inputs = std::move(inputs);
    return rule;
}

// Inputs A and B; output X preserves A and B, output Y preserves A, and everything.
Transformer withPreserveRules()
{
    Transformer transformer = transformerWith({"A", "B"}, {"X", "Y"});
    std::vector<OutputPort>& outputs = transformer.versions.first().outputPorts;
    outputs[0].preservesAttributes = {preserving(QList<QString>{"A", "B"})};
    outputs[1].preservesAttributes = {preserving(QList<QString>{"A"}), preserving({})};
    return transformer;
}

QList<QList<QString>> preservedInputs(const RuxPortMgrWidget& panel)
{
    QList<QList<QString>> result;
    for (const OutputPort& port : panel.outputPorts()) {
        for (const OutputPort::PreservesAttributes& rule : port.preservesAttributes)
            result.append(rule.inputs.value_or(QList<QString>{QStringLiteral("(all)")}));
    }
    return result;
}

} // namespace

// The pending edit of the port on show: when ending it commits, asks or does nothing, and what
// its undo step writes, undoes and redoes.
class TestPortConfigOperation : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PortTestWindow> m_window;
    RuxPortMgrWidget* m_panel = nullptr;
    QRUVApplicationOperationStack* m_stack = nullptr;

    void show(const Transformer& transformer)
    {
        m_window = showInWindow(transformer);
        QVERIFY(m_window);
        m_panel = m_window->portManager();
        m_stack = m_window->operationStack();
    }
    QRUVSelectionFrame* row(const PortIdentifier& id) const { return m_panel->getFrame(id); }
    void click(const PortIdentifier& id) { QTest::mouseClick(row(id), Qt::LeftButton); }
    QLineEdit* field(const QString& objectName) const
    {
        return m_panel->paneStack()->findChild<QLineEdit*>(objectName);
    }
    int end(bool& invalid) { return m_panel->endOperation(invalid); }
    int end()
    {
        bool invalid = false;
        return end(invalid);
    }
    QString primaryName() const
    {
        const QRUVSelectionFrame* frame = m_panel->primaryFrame();
        return frame ? frame->portName() : QStringLiteral("none");
    }

private slots:
    void cleanup() { m_window.reset(); }

    // Inputs A and B with B on show; the fields of B's pane are typed into, then the edit is
    // ended with the question answered as given.
    void endOperation_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedDescription");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("sameOperation");
        QTest::addColumn<QString>("nameAfter");

        QTest::newRow("unchanged") << "B" << "" << Answer::None << 1 << false << 0 << true << "B";
        QTest::newRow("valid change") << "B" << "typed" << Answer::None << 0 << false << 1 << false << "B";
        QTest::newRow("invalid, No") << "A" << "typed" << Answer::No << 2 << true << 0 << true << "A";
        QTest::newRow("invalid, Yes reverts to equal")
            << "A" << "" << Answer::Yes << 1 << true << 0 << true << "B";
        QTest::newRow("invalid, Yes keeps a change")
            << "A" << "typed" << Answer::Yes << 0 << true << 1 << false << "B";
    }
    void endOperation()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, typedDescription);
        QFETCH(Answer, answer);
        QFETCH(int, result);
        QFETCH(bool, invalid);
        QFETCH(int, steps);
        QFETCH(bool, sameOperation);
        QFETCH(QString, nameAfter);

        show(transformerWith({"A", "B"}, {}));
        click(inId("B"));
        const QRUVPortConfigurationOperation* before = m_panel->pendingOperation();
        QVERIFY(before);
        field(kInputPortName)->setText(typedName);
        field(kInputPortDescription)->setText(typedDescription);

        ModalResponder responder;
        if (answer != Answer::None)
            responder.answerQuestion(answer == Answer::Yes);
        bool wasInvalid = false;
        QCOMPARE(end(wasInvalid), result);
        QVERIFY(responder.allAnswered());
        QCOMPARE(responder.calls().size(), answer == Answer::None ? 0 : 1);
        QCOMPARE(wasInvalid, invalid);
        QCOMPARE(m_stack->undoCount(), steps);
        QVERIFY(m_panel->pendingOperation());
        QCOMPARE(m_panel->pendingOperation() == before, sameOperation);
        QCOMPARE(field(kInputPortName)->text(), nameAfter);
        const InputPort* stored = m_panel->getInputPort(inId("B"));
        QVERIFY(stored);
        QCOMPARE(stored->description.value_or(QString()), steps ? typedDescription : QString());
    }

    void theQuestion()
    {
        show(transformerWith({"A", "B"}, {}));
        click(inId("B"));
        field(kInputPortName)->setText(QStringLiteral("A"));
        ModalResponder responder;
        responder.answerQuestion(false);
        QCOMPARE(end(), 2);
        const ModalCall& call = responder.calls().at(0);
        QCOMPARE(call.kind, ModalCall::Kind::Question);
        QCOMPARE(call.parent, static_cast<QWidget*>(m_panel));
        QCOMPARE(call.text, QStringLiteral("Some of the inputs are invalid:"));
        QCOMPARE(call.informativeText, revertInvalidWarningMessage().arg(kDuplicateWarning));
        QCOMPARE(call.title, QStringLiteral("Invalid Port Configuration"));
        QVERIFY(call.details.isEmpty());
    }

    // The window's gate: a click away from invalid input asks once; No keeps the user in the
    // pane (the click is swallowed), Yes reverts and lets the click through.
    void aClickAwayFromInvalidInput()
    {
        show(transformerWith({"A", "B"}, {"X"}));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        click(inId("B"));
        field(kInputPortName)->setText(QStringLiteral("A"));
        {
            ModalResponder responder;
            responder.answerQuestion(false);
            click(outId("X"));
            QVERIFY(responder.allAnswered());
            QCOMPARE(responder.calls().size(), 1);
        }
        QCOMPARE(primaryName(), QStringLiteral("B"));
        QCOMPARE(field(kInputPortName)->text(), QStringLiteral("A"));
        QCOMPARE(m_window->endOperationAnswers.last(), 2);
        QTRY_COMPARE(QApplication::focusWidget(), field(kInputPortName));
        {
            ModalResponder responder;
            responder.answerQuestion(true);
            click(outId("X"));
            QVERIFY(responder.allAnswered());
        }
        QCOMPARE(primaryName(), QStringLiteral("X"));
        QCOMPARE(m_stack->undoCount(), 0);
        QCOMPARE(portNames(*m_panel), (QStringList{"A", "B", "X"}));
    }

    // A port stored with a trailing blank next to its trimmed twin: the pane's own check
    // complains, yet nothing was edited, so the panel reports nothing and commits nothing.
    void noWarningWhileUnchanged()
    {
        show(transformerWith({"A", "A "}, {}));
        click(inId("A "));
        QVERIFY(m_panel->getWarningMessage().isEmpty());
        QCOMPARE(end(), 1);
        QCOMPARE(m_stack->undoCount(), 0);
        QCOMPARE(m_panel->inputPane()->getWarningMessage(), kDuplicateWarning);
    }

    // While a question is open the user may load another port (through another window); the
    // edit then started is kept, whatever the answer, and the old one neither reverts nor
    // commits what the pane now shows.
    void aNewerEditStartedDuringTheQuestionStays_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("result");
        QTest::newRow("No") << false << 2;
        QTest::newRow("Yes") << true << 1;
    }
    void aNewerEditStartedDuringTheQuestionStays()
    {
        QFETCH(bool, yes);
        QFETCH(int, result);
        show(transformerWith({"A", "B"}, {"X"}));
        click(inId("B"));
        field(kInputPortName)->setText(QStringLiteral("A"));
        field(kInputPortDescription)->setText(QStringLiteral("typed"));
        ModalResponder responder;
        responder.answerQuestion(yes, [this] { row(outId("X"))->select(true); });
        bool invalid = false;
        QCOMPARE(end(invalid), result);
        QVERIFY(invalid);
        QVERIFY(m_panel->pendingOperation());
        QVERIFY(!m_panel->pendingOperation()->isInput());
        QCOMPARE(m_panel->pendingOperation()->getBasePrev().name, QStringLiteral("X"));
        QCOMPARE(m_stack->undoCount(), 0);
        QCOMPARE(portNames(*m_panel), (QStringList{"A", "B", "X"}));
        QCOMPARE(end(), 1);
    }

    void renamingAnInputRenamesItsPreserveRules()
    {
        show(withPreserveRules());
        const QList<QList<QString>> before = preservedInputs(*m_panel);
        click(inId("A"));
        field(kInputPortName)->setText(QStringLiteral("A2"));
        QCOMPARE(end(), 0);
        const QList<QList<QString>> renamed{{"A2", "B"}, {"A2"}, {"(all)"}};
        QCOMPARE(preservedInputs(*m_panel), renamed);
        m_stack->undo();
        QCOMPARE(preservedInputs(*m_panel), before);
        QVERIFY(m_panel->isInputPort(inId("A")));
        m_stack->redo();
        QCOMPARE(preservedInputs(*m_panel), renamed);
        QVERIFY(m_panel->isInputPort(inId("A2")));
    }

    void renamingAnOutputLeavesTheRules()
    {
        show(withPreserveRules());
        const QList<QList<QString>> before = preservedInputs(*m_panel);
        click(outId("Y"));
        field(kOutputPortName)->setText(QStringLiteral("A"));
        QCOMPARE(end(), 0);
        QVERIFY(m_panel->isOutputPort(outId("A")));
        QCOMPARE(preservedInputs(*m_panel), before);
    }

    // Undo and redo bring the edited port back on show, from wherever the user is.
    void undoAndRedoMakeThePortCurrent()
    {
        show(transformerWith({"A", "B"}, {"X"}));
        click(inId("A"));
        field(kInputPortName)->setText(QStringLiteral("A2"));
        click(outId("X")); // the click ends the edit
        QCOMPARE(m_stack->undoCount(), 1);
        QCOMPARE(primaryName(), QStringLiteral("X"));

        m_window->raiseLog.clear();
        m_stack->undo();
        QCOMPARE(primaryName(), QStringLiteral("A"));
        QVERIFY(m_window->raiseLog.contains(kConfigDockObjName));
        QCOMPARE(m_panel->paneStack()->currentWidget(), m_panel->inputPane());
        QCOMPARE(field(kInputPortName)->text(), QStringLiteral("A"));
        QCOMPARE(row(inId("A"))->displayedText(), QStringLiteral("A"));
        QCOMPARE(m_panel->pendingOperation()->getBasePrev().name, QStringLiteral("A"));

        click(inId("B"));
        m_stack->redo();
        QCOMPARE(primaryName(), QStringLiteral("A2"));
        QCOMPARE(field(kInputPortName)->text(), QStringLiteral("A2"));
        QCOMPARE(m_panel->pendingOperation()->getBasePrev().name, QStringLiteral("A2"));
        // Leaving now has nothing to commit: the redo moved the edit's start.
        QCOMPARE(end(), 1);
        QCOMPARE(m_stack->undoCount(), 1);
    }

    // The pane is not read again by a redo: the step replays what it recorded.
    void redoReplaysTheRecordedEdit()
    {
        show(transformerWith({"A", "B"}, {}));
        click(inId("A"));
        field(kInputPortName)->setText(QStringLiteral("A2"));
        QCOMPARE(end(), 0);
        m_stack->undo();
        m_panel->selectHeader();
        // Nothing is pending: what the hidden pane holds now is no edit.
        m_panel->inputPane()->nameEdit()->setText(QStringLiteral("Other"));
        m_stack->redo();
        QCOMPARE(portNames(*m_panel), (QStringList{"A2", "B"}));
    }

    // What no pane shows stays with the port through the edit, its undo and its redo; leaving
    // again after the commit has nothing to commit.
    void unseenFieldsSurvive()
    {
        Transformer transformer = transformerWith({"A"}, {});
        InputPort& stored = transformer.versions.first().inputPorts.front();
        stored.conditionalFlag = conditionalFlag(true);
        show(transformer);
        click(inId("A"));
        field(kInputPortDescription)->setText(QStringLiteral("typed"));
        QCOMPARE(end(), 0);
        QCOMPARE(end(), 1);
        InputPort expected = stored;
        expected.description = QStringLiteral("typed");
        QVERIFY(m_panel->inputPorts().front() == expected);
        m_stack->undo();
        QVERIFY(m_panel->inputPorts().front() == stored);
        m_stack->redo();
        QVERIFY(m_panel->inputPorts().front() == expected);
    }

    // Ports that share a name, or even their whole identifier: editing one leaves the other.
    void portsSharingANameAreEditedApart_data()
    {
        QTest::addColumn<Transformer>("transformer");
        QTest::addColumn<int>("edited"); // the row, 1 the first port
        QTest::addColumn<QString>("description");

        Transformer inputs = transformerWith({"A", "A"}, {});
        inputs.versions.first().inputPorts[0].templateName = QStringLiteral("T1");
        inputs.versions.first().inputPorts[1].templateName = QStringLiteral("T2");
        QTest::newRow("inputs with other templates") << inputs << 2 << kInputPortDescription;
        QTest::newRow("equal outputs, the second") << transformerWith({}, {"X", "X"}) << 2
                                                   << kOutputPortDescription;
        QTest::newRow("equal outputs, the first") << transformerWith({}, {"X", "X"}) << 1
                                                  << kOutputPortDescription;
    }
    void portsSharingANameAreEditedApart()
    {
        QFETCH(Transformer, transformer);
        QFETCH(int, edited);
        QFETCH(QString, description);
        show(transformer);
        const Transformer shown = m_window->currentTransformer();
        QTest::mouseClick(rows(*m_panel).at(edited), Qt::LeftButton);
        field(description)->setText(QStringLiteral("typed"));
        QTest::mouseClick(rows(*m_panel).at(0), Qt::LeftButton);
        QCOMPARE(m_stack->undoCount(), 1);

        const auto descriptions = [this] {
            QStringList texts;
            for (const InputPort& port : m_panel->inputPorts())
                texts.append(port.description.value_or(QStringLiteral("-")));
            for (const OutputPort& port : m_panel->outputPorts())
                texts.append(port.description.value_or(QStringLiteral("-")));
            return texts;
        };
        QStringList expected{"-", "-"};
        expected[edited - 1] = QStringLiteral("typed");
        QCOMPARE(descriptions(), expected);
        m_stack->undo();
        QVERIFY(m_window->currentTransformer() == shown);
        QCOMPARE(m_panel->primaryFrame(), rows(*m_panel).at(edited));
        m_stack->redo();
        QCOMPARE(descriptions(), expected);
    }

    // Ports as files hold them: values the panes show alike and read back otherwise. Looking
    // at them and leaving makes no step.
    void fileShapedPortsMakeNoStep_data()
    {
        QTest::addColumn<int>("shown"); // the row

        QTest::newRow("input with empty texts") << 1;
        QTest::newRow("output with unseen values") << 2;
    }
    void fileShapedPortsMakeNoStep()
    {
        QFETCH(int, shown);
        Transformer transformer = transformerWith({"A"}, {"X"});
        InputPort& input = transformer.versions.first().inputPorts.front();
        input.displayName = QString();
        input.description = QString();
        input.templateName = QString();
        OutputPort& output = transformer.versions.first().outputPorts.front();
        output.displayName = QString();
        OutputPort::Attribute reference;
        reference.name = pd::parameterReference<QString>(QStringLiteral("Param"));
        reference.conditionalFlag = conditionalFlag(true);
        OutputPort::PreservesAttributes kept = preserving(QList<QString>{});
        kept.preserve = true;
        kept.conditionalFlag = conditionalFlag(false);
        output.attributes = {reference};
        output.preservesAttributes = {kept};
        show(transformer);

        QTest::mouseClick(rows(*m_panel).at(shown), Qt::LeftButton);
        QVERIFY(m_panel->getWarningMessage().isEmpty());
        QTest::mouseClick(rows(*m_panel).at(0), Qt::LeftButton);
        QCOMPARE(m_stack->undoCount(), 0);
        QVERIFY(m_panel->inputPorts() == transformer.versions.first().inputPorts);
        QVERIFY(m_panel->outputPorts() == transformer.versions.first().outputPorts);
    }

    // The header row ends the edit (the window commits it as the focus moves) and shows the
    // transformer properties; no edit is pending afterwards.
    void theHeaderEndsTheEdit()
    {
        show(transformerWith({"A"}, {}));
        click(inId("A"));
        field(kInputPortDisplayName)->setText(QStringLiteral("Typed"));
        QTest::mouseClick(rows(*m_panel).at(0), Qt::LeftButton);
        QCOMPARE(m_stack->undoCount(), 1);
        QVERIFY(!m_panel->pendingOperation());
        QCOMPARE(m_window->getActiveConfigurationPane(), 0);
        QCOMPARE(end(), 1);
    }

    // Where nothing ended the edit first, selecting another row discards it: the port stays
    // as it is and its row shows its own name again.
    void aDiscardedEditLeavesThePort()
    {
        show(transformerWith({"A"}, {}));
        click(inId("A"));
        qApp->removeEventFilter(m_window.get()); // no window gate
        field(kInputPortDisplayName)->setText(QStringLiteral("Typed"));
        QCOMPARE(row(inId("A"))->displayedText(), QStringLiteral("Typed"));
        m_panel->selectHeader();
        QVERIFY(!m_panel->pendingOperation());
        QCOMPARE(m_stack->undoCount(), 0);
        QVERIFY(!m_panel->getInputPort(inId("A"))->displayName.has_value());
        QCOMPARE(row(inId("A"))->displayedText(), QStringLiteral("A"));
    }

    void theLabelFollowsTyping_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::newRow("display name") << kInputPortDisplayName << "Shown Name" << "Shown Name";
        QTest::newRow("display name cleared") << kInputPortDisplayName << "" << "MyPortIn";
        QTest::newRow("name") << kInputPortName << "other_name" << "Shown";
        QTest::newRow("template") << kInputPortTemplateName << "TPL" << "Shown";
    }
    void theLabelFollowsTyping()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, label);
        Transformer transformer = transformerWith({"my_port in"}, {});
        transformer.versions.first().inputPorts.front().displayName = QStringLiteral("Shown");
        show(transformer);
        QTest::mouseClick(rows(*m_panel).at(1), Qt::LeftButton);
        this->field(field)->setText(text);
        QCOMPARE(rows(*m_panel).at(1)->displayedText(), label);
    }

    // The delete command records the edit typed for a port before it deletes it, so that undo
    // gives the port back as the user left it.
    void deletingAPortWithATypedEdit()
    {
        show(transformerWith({"A", "B"}, {}));
        click(inId("B"));
        field(kInputPortDescription)->setText(QStringLiteral("typed"));
        m_panel->deleteSelectedPorts();
        QCOMPARE(m_stack->undoCount(), 2);
        QCOMPARE(portNames(*m_panel), QStringList{"A"});
        m_stack->undo();
        QCOMPARE(m_panel->getInputPort(inId("B"))->description.value_or(QString()), QStringLiteral("typed"));
        m_stack->undo();
        QVERIFY(!m_panel->getInputPort(inId("B"))->description.has_value());
    }

    // A deletion that does not come from the command (an undone addition) takes the pending
    // edit of the row with it: the focus moving to the neighbour finds nothing to commit for
    // a port that is gone.
    void deletingThePendingRowDiscardsItsEdit()
    {
        show(transformerWith({"A", "B"}, {}));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        click(inId("B"));
        field(kInputPortDescription)->setText(QStringLiteral("typed"));
        QTest::failOnWarning(QRegularExpression(".*found no port.*"));
        m_stack->doOperation(std::make_unique<QRUVPortDeleteOperation>(QList<PortIdentifier>{inId("B")}));
        QCOMPARE(m_stack->undoCount(), 1);
        QCOMPARE(primaryName(), QStringLiteral("A"));
        QCOMPARE(m_panel->pendingOperation()->getBasePrev().name, QStringLiteral("A"));
        QCOMPARE(end(), 1);
    }

    // Undo from a shortcut or a button that takes no focus takes back what is typed.
    void undoTakesBackATypedEdit()
    {
        show(transformerWith({"A"}, {}));
        click(inId("A"));
        field(kInputPortDescription)->setText(QStringLiteral("typed"));
        m_stack->undo();
        QCOMPARE(m_stack->redoCount(), 1);
        QCOMPARE(field(kInputPortDescription)->text(), QString());
        m_stack->redo();
        QCOMPARE(m_panel->inputPorts().front().description.value_or(QString()), QStringLiteral("typed"));
    }

    void showingAnotherVersionDiscardsTheEdit()
    {
        show(transformerWith({"A"}, {}));
        click(inId("A"));
        field(kInputPortDescription)->setText(QStringLiteral("typed"));
        m_panel->clearPorts();
        QVERIFY(!m_panel->pendingOperation());
        m_panel->setTransformer(transformerWith({"C"}, {}), 1);
        QCOMPARE(m_panel->pendingOperation()->getBasePrev().name, QStringLiteral("C"));
        QCOMPARE(end(), 1);
        QCOMPARE(m_stack->undoCount(), 0);
    }

    // A pick from a cell's choice list happens in a popup, a window of its own: the focus going
    // there leaves the edit pending and the cell editor open, and the pick counts.
    void aCellPickWithTheMouse()
    {
        show(transformerWith({"A"}, {"X"}));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        click(outId("X"));
        QTableView* view = m_panel->outputPane()->attributesTable()->tableView();
        view->scrollTo(view->model()->index(0, 0));

        // A name in the blank row, then the type cell.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        QTRY_VERIFY(view->indexWidget(view->model()->index(0, 0)));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("size"));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 1)).center());
        QPointer<QComboBox> combo = qobject_cast<QComboBox*>(view->indexWidget(view->model()->index(0, 1)));
        QVERIFY(combo);

        // Open the list and click a type in it.
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(combo && combo->view()->isVisible());
        QAbstractItemView* list = combo->view();
        const int picked = combo->findText(QStringLiteral("int32"));
        QVERIFY(picked >= 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(picked, 0)).center());
        QTRY_COMPARE(m_panel->outputPane()->attributesTable()->getRowData(Qt::DisplayRole),
                     (QList<QList<QString>>{{"size", "int32"}}));
        QCOMPARE(m_stack->undoCount(), 0);
        QVERIFY(m_panel->pendingOperation());

        // Clicking another row ends the edit: one step with the picked type.
        QTest::mouseClick(rows(*m_panel).at(0), Qt::LeftButton);
        QCOMPARE(m_stack->undoCount(), 1);
        const std::vector<OutputPort::Attribute> attributes = m_panel->outputPorts().front().attributes;
        QCOMPARE(attributes.size(), std::size_t(1));
        QCOMPARE(std::get<pd::kConstantIndex>(attributes.front().name), QStringLiteral("size"));
        QCOMPARE(attributes.front().type, OutputPort::AttrType{7});
    }

    // The user's path: a click on an input row, a new name typed, a click on another row.
    void endToEnd()
    {
        show(withPreserveRules());
        click(inId("A"));
        QCOMPARE(m_window->getActiveConfigurationPane(), 1);
        QLineEdit* name = field(kInputPortName);
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("first_input"));
        // The row follows the typing; the port keeps its name until the edit ends.
        QCOMPARE(row(inId("A"))->displayedText(), QStringLiteral("FirstInput"));
        QCOMPARE(m_stack->undoCount(), 0);

        click(outId("X"));
        QCOMPARE(m_stack->undoCount(), 1);
        QCOMPARE(preservedInputs(*m_panel).at(0), (QList<QString>{"first_input", "B"}));
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "first_input", "B", "X", "Y"}));
        // The output pane offers the new name.
        const QList<ui::param::model::Choice>& choices =
            m_panel->outputPane()->preservesTable()->getParameterDelegate(0)->choices();
        QVERIFY(std::any_of(choices.cbegin(), choices.cend(), [](const ui::param::model::Choice& choice) {
            return choice.value == QStringLiteral("first_input");
        }));

        m_stack->undo();
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "B", "X", "Y"}));
        QCOMPARE(row(inId("A"))->displayedText(), QStringLiteral("A"));
        QCOMPARE(preservedInputs(*m_panel).at(0), (QList<QString>{"A", "B"}));
        QCOMPARE(primaryName(), QStringLiteral("A"));
        m_stack->redo();
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "first_input", "B", "X", "Y"}));
        QCOMPARE(preservedInputs(*m_panel).at(0), (QList<QString>{"first_input", "B"}));
    }
};

QTEST_MAIN(TestPortConfigOperation)
#include "tst_portconfigoperation.moc"
