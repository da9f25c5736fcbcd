/*
 * Drives a port list panel inside a real test window and compares what it ends up with: the row
 * names, the stored ports, the selection, the signals sent and the undo count. The show helpers
 * build a fresh window around a transformer and point the shared panel pointer into it. Most cases
 * then set a selection written as one character per row from the header down, P for the primary
 * row, s for a further selected row and - for the others. Signal logs are attached after that
 * preparation where its own signals would spoil the check. Window and clipboard are dropped after
 * each case, so no selection, undo step or copied port reaches the next one.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

#include "mimedatautil.h"
#include "portfixtures.h"
#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvchoicedelegate.h"
#include "qruvlineedit.h"
#include "qruvparameterdelegate.h"
#include "qruvparameterguilinetable.h"
#include "qruvselectionframe.h"
#include "qruvtablewidget.h"
#include "qruvtableview.h"
#include "ruxeditoroperations.h"
#include "ruxportbanners.h"
#include "ruxportconfigurationwidget.h"
#include "ruxportmgrwidget.h"
#include "ruxupgradepropertieswidget.h"

using namespace portfixtures;
using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;

namespace {

// Records the panel's signals in the order they come.
struct SignalLog
{
    // The lambdas write through this, so a log must stay at one address while it records. The
    // panel is the connection context, so its destruction ends the connections.
    explicit SignalLog(RuxPortMgrWidget& panel)
    {
        QObject::connect(&panel, &RuxPortMgrWidget::primarySelectionChanged, &panel,
                         [this] { names.append(QStringLiteral("primary")); });
        QObject::connect(&panel, &RuxPortMgrWidget::selectionChanged, &panel,
                         [this] { names.append(QStringLiteral("selection")); });
        QObject::connect(&panel, &RuxPortMgrWidget::portListChanged, &panel,
                         [this] { names.append(QStringLiteral("ports")); });
    }
    QStringList names;
};

// What the panel's receivers heard: the signals in order and the last port lists.
struct ReceiverLog
{
    explicit ReceiverLog(RuxPortMgrWidget& panel)
        : heard(panel)
    {
        // A second connection to the same signal: the log above keeps the order of the signals,
        // this one keeps the arguments, each call replacing the lists of the one before.
        QObject::connect(&panel, &RuxPortMgrWidget::portListChanged, &panel,
                         [this](const QList<QString>& inputs, const QList<QString>& outputs) {
                             // The bar marks where the inputs end. Inputs A with output X give A,
                             // |, X, while two inputs A and X give A, X, |, so a port reported in
                             // the wrong direction changes the result.
                             lastPortList = inputs + QStringList{"|"} + outputs;
                         });
    }
    SignalLog heard;
    QStringList lastPortList;
};

// Where the panel, its panes and its receivers stand.
struct EndState
{
    QString selection;
    bool paneShown = false;
    int panePage = -1;
    QStringList inputPane;  // the fields' texts
    QStringList outputPane; // the fields' texts, then the tables' cells
    // The port as it was before the edit in progress, or nothing when the panel has no pending
    // operation.
    std::optional<QRUVPortConfigurationOperation::Port> pending;
    QStringList inputChoices;       // the output pane's Inputs column
    QStringList currentPortChoices; // the upgrade pane's Current Port column
    QStringList lastPortList;
    // Only the tail is kept, because two ways to the same end may send different numbers of
    // signals on the way.
    QStringList lastSignals; // the last three
    QStringList tabOrder;    // the rows Tab walks from the header
    // How often the port lists were announced.
    qsizetype portLists = 0;

    // Takes copies of everything, so the state can still be compared after the window and the log
    // it was read from are gone.
    static EndState of(const PortTestWindow& window, const ReceiverLog& log)
    {
        const RuxPortMgrWidget& panel = *window.portManager();
        EndState state;
        state.selection = selectionState(panel);
        state.paneShown = !panel.paneStack()->isHidden();
        state.panePage = panel.paneStack()->currentIndex();
        const RuxInputPortConfigurationWidget& input = *panel.inputPane();
        state.inputPane = QStringList{input.nameEdit()->text(), input.templateNameEdit()->text(),
                                      input.displayNameEdit()->text(), input.descriptionEdit()->text()};
        const RuxOutputPortConfigurationWidget& output = *panel.outputPane();
        state.outputPane = QStringList{output.nameEdit()->text(), output.displayNameEdit()->text(),
                                       output.descriptionEdit()->text()};
        // The cells are appended row by row, first the attributes and then the preserves, so a
        // cell that moves to another row or table shifts the list.
        for (const QRUVParameterGuiLineTable* table : {output.attributesTable(), output.preservesTable()}) {
            for (const QList<QString>& row : table->getRowData(Qt::DisplayRole))
                state.outputPane += row;
        }
        if (const QRUVPortConfigurationOperation* pending = panel.pendingOperation())
            state.pending = pending->previousPort();
        for (const ui::param::model::Choice& choice :
             output.preservesTable()->getParameterDelegate(0)->choices())
            state.inputChoices.append(choice.value);
        // The choices live in the delegate of column 0, not in cells. With a delegate of another
        // type the cast gives null and the list stays empty.
        const auto* mapping = window.upgradePane()->findChild<QRUVTableWidget*>(kPortMappingTable);
        if (const auto* current = qobject_cast<QRUVChoiceDelegate*>(mapping->view()->itemDelegateForColumn(0)))
            state.currentPortChoices = current->choices();
        state.lastPortList = log.lastPortList;
        // With fewer than three signals the start is negative, and mid then returns the whole
        // list.
        state.lastSignals = log.heard.names.mid(log.heard.names.size() - 3);
        state.portLists = log.heard.names.count(QStringLiteral("ports"));
        // The namespace has to be spelled out, since inside this struct the plain name finds the
        // field of the same name.
        state.tabOrder = portfixtures::tabOrder(panel);
        return state;
    }
};

} // namespace

// The port list: where rows go, what is selected after a change, the lookups, and the
// commands behind Delete, Cut, Copy and Paste.
class TestPortMgrWidget : public QObject
{
    Q_OBJECT

private:
    // Owns the window and through it the panel. A test that shows a second version this way
    // replaces the window.
    std::unique_ptr<PortTestWindow> m_window;
    // Borrowed from m_window, so it has to be fetched anew whenever that window is replaced and
    // must not be used after cleanup.
    RuxPortMgrWidget* m_panel = nullptr;

    // Shows version 1 of a transformer with these ports in a fresh window.
    void show(const QStringList& inputs, const QStringList& outputs)
    {
        show(transformerWith(inputs, outputs));
    }
    void show(const ui::xform::def::Transformer& transformer)
    {
        // A null window is caught by the check before the panel is asked from it.
        m_window = showInWindow(transformer);
        QVERIFY(m_window);
        m_panel = m_window->portManager();
    }
    // The usual layout: header at row 0, I1 at 1, I2 at 2 and O1 at 3, which makes the selection
    // strings four characters long.
    void showTwoInOne() { show({QStringLiteral("I1"), QStringLiteral("I2")}, {QStringLiteral("O1")}); }

private slots:
    // Qt Test calls this after each test function and each data row, also when one has failed.
    void cleanup()
    {
        m_window.reset();
        // The clipboard outlives the window. Without this, ports copied by one case would still be
        // there for a later paste that expects none.
        QGuiApplication::clipboard()->clear();
    }

    // The input column is the real type of the new port, the flag column is what addPort is told
    // about it. They differ in the last two rows, which show that the type decides.
    void addPutsTheRowBelowItsAnchor_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<PortIdentifier>("anchor");
        QTest::addColumn<QStringList>("rows");

        const QString h = QStringLiteral("header");
        QTest::newRow("input, no anchor: below the header")
            << true << true << PortIdentifier() << QStringList{h, "New", "I1", "I2", "O1"};
        QTest::newRow("output, no anchor: below the last input")
            << false << false << PortIdentifier() << QStringList{h, "I1", "I2", "New", "O1"};
        // The anchor is a port of the other direction, so it gives no place among the outputs and
        // the new port goes to their top.
        QTest::newRow("output after an input: as without an anchor")
            << false << false << inId("I2") << QStringList{h, "I1", "I2", "New", "O1"};
        QTest::newRow("input after the first input")
            << true << true << inId("I1") << QStringList{h, "I1", "New", "I2", "O1"};
        QTest::newRow("output after the last output")
            << false << false << outId("O1") << QStringList{h, "I1", "I2", "O1", "New"};
        QTest::newRow("input after an unknown port: at the top")
            << true << true << inId("Nope") << QStringList{h, "New", "I1", "I2", "O1"};
        // This row and the next expect the same row names, because the place between I2 and O1 is
        // both the end of the inputs and the start of the outputs. The checks with isInputPort and
        // isOutputPort tell the two apart.
        QTest::newRow("input port handed over as an output: stays an input")
            << true << false << inId("I2") << QStringList{h, "I1", "I2", "New", "O1"};
        QTest::newRow("output port handed over as an input: stays an output")
            << false << true << inId("I2") << QStringList{h, "I1", "I2", "New", "O1"};
    }

    void addPutsTheRowBelowItsAnchor()
    {
        QFETCH(bool, input);
        QFETCH(bool, flag);
        QFETCH(PortIdentifier, anchor);
        QFETCH(QStringList, rows);
        showTwoInOne();
        // Two rows are selected beforehand, so the later check also shows that adding a port gives
        // up the old selection.
        setSelectionState(*m_panel, QStringLiteral("-Ps-"));
        // Attached after the window is shown and the selection set, so the log holds the signals
        // of addPort alone.
        SignalLog log(*m_panel);

        std::unique_ptr<ui::xform::def::BasePort> port;
        if (input)
            port = std::make_unique<InputPort>(inputPort(QStringLiteral("New")));
        else
            port = std::make_unique<OutputPort>(outputPort(QStringLiteral("New")));
        // The panel takes ownership and port is null from here on, so the checks below ask for the
        // new port by its identifier.
        m_panel->addPort(std::move(port), anchor, flag);

        QCOMPARE(rowNames(*m_panel), rows);
        // The stored ports follow the rows, each in the list of its own direction.
        QStringList expectedPorts = rows.mid(1);
        // The names come inputs first, then outputs, which is the order of the rows without the
        // header.
        QCOMPARE(portNames(*m_panel), expectedPorts);
        QCOMPARE(m_panel->isInputPort(inId("New")), input);
        QCOMPARE(m_panel->isOutputPort(outId("New")), !input);
        // The new row alone is selected, as the primary row.
        const qsizetype at = rows.indexOf(QStringLiteral("New"));
        // For the rows header, New, I1, I2, O1 the new row is at 1 and the expected state is
        // -P---.
        QString state(rows.size(), QLatin1Char('-'));
        state[at] = QLatin1Char('P');
        QCOMPARE(selectionState(*m_panel), state);
        QCOMPARE(m_panel->selectedPort(), input ? inId("New") : outId("New"));
        // One change of the list gives one announcement, and it comes after the signals of the new
        // selection, when rows and ports already agree.
        QCOMPARE(log.names.count(QStringLiteral("ports")), 1);
        QCOMPARE(log.names.last(), QStringLiteral("ports"));
        QCOMPARE(m_window->raiseLog.last(), QStringLiteral("Configuration"));
    }

    // At its narrowest the list shows its rows whole: no sideways scrolling, the header's name
    // not cut by the edge.
    void narrowestListShowsWholeRows()
    {
        showTwoInOne();
        // The panel's own minimum height would keep it from shrinking to 60 pixels, and then the
        // rows might fit without a vertical scroll bar.
        m_panel->setMinimumHeight(0);
        m_panel->resize(m_panel->minimumWidth(), 60);
        QTRY_COMPARE(m_panel->width(), m_panel->minimumWidth());
        // The vertical bar has to be in use first, because it can take width from the rows; that
        // makes this the tightest case for the check below. The retries let the event loop finish
        // resizing and layout.
        QTRY_VERIFY(m_panel->verticalScrollBar()->maximum() > 0);
        QCOMPARE(m_panel->horizontalScrollBar()->maximum(), 0);
    }

    void addIgnoresANullPort()
    {
        showTwoInOne();
        SignalLog log(*m_panel);
        // The anchor and the flag are valid, so the null port alone is the reason that nothing is
        // added or announced.
        m_panel->addPort(nullptr, inId("I1"), true);
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "I1", "I2", "O1"}));
        QVERIFY(log.names.isEmpty());
    }

    // The state after is one character shorter than the one before, as a row is gone. Deleting I1
    // from -P-- gives -P-, where the P now stands for I2.
    void deleteSelectsTheNeighbour_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("before");
        QTest::addColumn<PortIdentifier>("removed");
        QTest::addColumn<QString>("after");

        const QStringList two{QStringLiteral("I1"), QStringLiteral("I2")};
        QTest::newRow("first input: the row below") << two << "-P--" << inId("I1") << "-P-";
        QTest::newRow("last row: the row above") << two << "---P" << outId("O1") << "--P";
        // O1 is primary and I1 is deleted, yet the primary row becomes I2, the row that moves up
        // into the gap. The old primary row does not keep its place.
        QTest::newRow("unselected row: the primary moves to its neighbour")
            << two << "---P" << inId("I1") << "-P-";
        // Without inputs O1 is at row 1. Once it is gone no port is left to select, so the header
        // becomes primary.
        QTest::newRow("only port: the header") << QStringList() << "-P" << outId("O1") << "P";
    }

    void deleteSelectsTheNeighbour()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QString, before);
        QFETCH(PortIdentifier, removed);
        QFETCH(QString, after);
        show(inputs, {QStringLiteral("O1")});
        setSelectionState(*m_panel, before);
        SignalLog log(*m_panel);

        m_panel->deletePort(removed);

        QVERIFY(!rowNames(*m_panel).contains(removed.name));
        QVERIFY(!portNames(*m_panel).contains(removed.name));
        QCOMPARE(selectionState(*m_panel), after);
        // The list is announced last, so a receiver that reads the panel then finds the new
        // selection already in place.
        QCOMPARE(log.names.last(), QStringLiteral("ports"));
    }

    void deleteOfAnUnknownPortDoesNothing()
    {
        showTwoInOne();
        setSelectionState(*m_panel, QStringLiteral("--P-"));
        SignalLog log(*m_panel);
        // The direction is part of the identifier, so the input I1 does not match.
        m_panel->deletePort(outId("I1")); // the name of an input, as an output
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "I1", "I2", "O1"}));
        QCOMPARE(selectionState(*m_panel), QStringLiteral("--P-"));
        QVERIFY(log.names.isEmpty());
    }

    // Ports with equal identifiers (a file may hold them): each row keeps its own port.
    void deletingTwinOutputsOneAfterTheOther()
    {
        // The two ports share their identifier, so different attributes are given to them to show
        // which one is left.
        ui::xform::def::Transformer transformer = transformerWith({}, {"Twin", "Twin"});
        OutputPort::Attribute first;
        first.name = ui::param::def::constantValue<QString>(QStringLiteral("first"));
        OutputPort::Attribute second;
        second.name = ui::param::def::constantValue<QString>(QStringLiteral("second"));
        transformer.versions[0].outputPorts[0].attributes = {first};
        transformer.versions[0].outputPorts[1].attributes = {second};
        show(transformer);
        // The property holds the row's position with the header as 0, so the second twin starts at
        // 2 and has to drop to 1 when the first is deleted.
        QCOMPARE(rows(*m_panel).at(2)->property("index").toInt(), 2);

        m_panel->deletePort(outId("Twin"));
        QCOMPARE(m_panel->outputPorts().size(), std::size_t(1));
        // Of several matches the first one goes, so the port left carries the second attribute.
        QVERIFY(m_panel->outputPorts().front().attributes.front() == second);
        QRUVSelectionFrame* left = rows(*m_panel).at(1);
        // Compares addresses, not values: the row has to refer to the very object the panel
        // stores, also after the twin in front of it was erased.
        QCOMPARE(&left->portBanner()->port(), m_panel->getOutputPort(outId("Twin")));
        QCOMPARE(left->property("index").toInt(), 1);
        QVERIFY(!left->grab().isNull()); // paints from its own, living port

        m_panel->deletePort(outId("Twin"));
        QVERIFY(m_panel->outputPorts().empty());
        // With the last port gone the header is the only row and takes the primary selection.
        QCOMPARE(rowNames(*m_panel), QStringList{"header"});
        QCOMPARE(selectionState(*m_panel), QStringLiteral("P"));
    }

    // A port added above its twin is sorted by its own row, not by the twin's.
    void twinsKeepTheOrderOfTheirRows()
    {
        show({}, {QStringLiteral("Twin")});
        OutputPort added = outputPort(QStringLiteral("Twin"));
        // The description is not part of what makes the two ports twins, so it can mark the new
        // one.
        added.description = QStringLiteral("added");
        // A null anchor puts an output at the top of the outputs, here directly above its twin.
        m_panel->addPort(std::make_unique<OutputPort>(added), PortIdentifier(), false);
        const std::vector<OutputPort> outputs = m_panel->outputPorts();
        QCOMPARE(outputs.size(), std::size_t(2));
        QVERIFY(outputs.front().description == bexa::dll::optional<QString>(QStringLiteral("added")));
        // The cast holds because row 1 is an output, there being no inputs. Row and stored list
        // must name the same port first; ordering by identifier could not tell the twins apart.
        QVERIFY(static_cast<const OutputPort&>(rows(*m_panel).at(1)->portBanner()->port()) == outputs.front());
    }

    // The second column is the port to land below. Where it names no usable port, the moved one
    // goes to the top of its own direction.
    void moveFindsItsPlace_data()
    {
        QTest::addColumn<PortIdentifier>("moved");
        QTest::addColumn<PortIdentifier>("after");
        QTest::addColumn<QStringList>("rows");

        const QString h = QStringLiteral("header");
        QTest::newRow("below another input") << inId("I1") << inId("I2") << QStringList{h, "I2", "I1", "O1"};
        // An input identifier with empty texts is also what getPrevPort returns for the first
        // input, so that result can be handed to movePort as it is.
        QTest::newRow("empty texts of an input: top of the inputs")
            << inId("I2") << inId(QString()) << QStringList{h, "I2", "I1", "O1"};
        QTest::newRow("null identifier: top of the moved port's direction")
            << inId("I2") << PortIdentifier() << QStringList{h, "I2", "I1", "O1"};
        // O1 is the only output, so the top of the outputs is where it already stands; it does not
        // climb above the inputs.
        QTest::newRow("an output to the top: below the inputs")
            << outId("O1") << inId(QString()) << QStringList{h, "I1", "I2", "O1"};
        QTest::newRow("after an unknown port: top") << inId("I2") << inId("Nope") << QStringList{h, "I2", "I1", "O1"};
        QTest::newRow("after a port of the other direction: top")
            << inId("I2") << outId("O1") << QStringList{h, "I2", "I1", "O1"};
        // A port cannot be its own anchor, so this counts as no anchor: I2 goes to the top and
        // does not stay where it was.
        QTest::newRow("after itself: top") << inId("I2") << inId("I2") << QStringList{h, "I2", "I1", "O1"};
        QTest::newRow("an unknown port: nothing") << inId("Nope") << inId("I1") << QStringList{h, "I1", "I2", "O1"};
    }

    void moveFindsItsPlace()
    {
        QFETCH(PortIdentifier, moved);
        QFETCH(PortIdentifier, after);
        QFETCH(QStringList, rows);
        showTwoInOne();
        SignalLog log(*m_panel);

        m_panel->movePort(moved, after);

        QCOMPARE(rowNames(*m_panel), rows);
        QCOMPARE(portNames(*m_panel), rows.mid(1));
        // A move that finds its port sends the two selection signals and no port list signal, even
        // for O1, whose row stays where it is. An unknown port sends nothing.
        if (moved.name == QLatin1String("Nope"))
            QVERIFY(log.names.isEmpty());
        else
            QCOMPARE(log.names, (QStringList{"selection", "primary"}));
    }

    // The first column chooses between getPrevPort and getNextPort. The two differ in how they
    // find a port and in what they return at the ends of a list.
    void neighbours_data()
    {
        QTest::addColumn<bool>("previous");
        QTest::addColumn<PortIdentifier>("id");
        QTest::addColumn<PortIdentifier>("expected");

        QTest::newRow("before the first input: empty texts, input") << true << inId("I1") << inId(QString());
        // The ends are not alike: before the first input stands an input identifier with empty
        // texts, before the first output a null identifier.
        QTest::newRow("before the first output: null") << true << outId("O1") << PortIdentifier();
        QTest::newRow("before the second input") << true << inId("I2") << inId("I1");
        // Looking backwards the name is enough, although the other texts differ. Looking forwards
        // the same kind of identifier finds nothing, as the last row of this table shows.
        QTest::newRow("found by name alone") << true << PortIdentifier("T", "I2", "Other", true) << inId("I1");
        // The answer is the same as before the first input, so a caller cannot tell an unknown
        // input from the first one by it.
        QTest::newRow("before an unknown port") << true << inId("Nope") << inId(QString());
        QTest::newRow("after the first input") << false << inId("I1") << inId("I2");
        QTest::newRow("after the last input: null") << false << inId("I2") << PortIdentifier();
        QTest::newRow("after the last output: null") << false << outId("O1") << PortIdentifier();
        QTest::newRow("after a port known by name only: null")
            << false << PortIdentifier(QString(), "I1", "Other", true) << PortIdentifier();
    }

    void neighbours()
    {
        QFETCH(bool, previous);
        QFETCH(PortIdentifier, id);
        QFETCH(PortIdentifier, expected);
        showTwoInOne();
        QCOMPARE(previous ? m_panel->getPrevPort(id) : m_panel->getNextPort(id), expected);
    }

    void showingAVersion()
    {
        // The window is built by hand here because the log must be connected before the first
        // version is shown, which the show helper would already have done.
        m_window = std::make_unique<PortTestWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_panel = m_window->portManager();
        SignalLog log(*m_panel);
        const ui::xform::def::Transformer transformer = transformerWith({"I1", "I2"}, {"O1"});

        // The rows are built without one of them being selected, so the pane for editing a port
        // stays hidden and the list is announced once.
        m_panel->setTransformer(transformer, 1);
        QCOMPARE(log.names.count(QStringLiteral("ports")), 1);
        QCOMPARE(selectionState(*m_panel), QStringLiteral("----"));
        QVERIFY(m_panel->paneStack()->isHidden());
        QCOMPARE(rows(*m_panel).first()->findChild<RuxPortConfigurationHeader*>()->getText(),
                 QStringLiteral("fixture.Ports"));

        log.names.clear();
        // The transformer has no version 7. The old rows and ports go, the header stays, and no
        // port list is announced.
        m_panel->setTransformer(transformer, 7);
        QCOMPARE(rowNames(*m_panel), QStringList{"header"});
        QVERIFY(m_panel->inputPorts().empty());
        QVERIFY(!log.names.contains(QStringLiteral("ports")));
    }

    // Showing a version builds its rows in one pass; it ends where adding its ports one after
    // the other (each selected and announced), deselecting them all and announcing that ends.
    void showingAVersionEndsAsAddingEachPortDid()
    {
        QList<QString> errors;
        const ui::xform::def::Transformer sample = sampleTransformer(errors);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        const ui::xform::def::TransformerVersion& version = sample.versions.constFirst();
        // Both directions are needed, or one of the two loops below would have nothing to add and
        // the comparison would say less.
        QVERIFY(!version.inputPorts.empty() && !version.outputPorts.empty());

        // Each way runs in its own new window with its own log, so nothing of the first run can
        // show up in the second.
        const auto endState = [&](bool oneByOne) {
            m_window = std::make_unique<PortTestWindow>();
            m_window->show();
            // QVERIFY returns without a value when it fails, which does not compile in a lambda
            // that returns an EndState. The inner lambda returns nothing and takes that return.
            [&] { QVERIFY(QTest::qWaitForWindowExposed(m_window.get())); }();
            m_panel = m_window->portManager();
            ReceiverLog log(*m_panel);
            if (oneByOne) {
                m_panel->clearPorts();
                // Each port is placed below the one added before. With a null anchor every time,
                // each would land at the top and A, B would end as B, A.
                PortIdentifier anchor;
                for (const InputPort& port : version.inputPorts) {
                    m_panel->addPort(std::make_unique<InputPort>(port), anchor, true);
                    anchor = PortIdentifier(port);
                }
                // Starts over for the outputs: the first goes to their top, the others follow it.
                anchor = PortIdentifier();
                for (const OutputPort& port : version.outputPorts) {
                    m_panel->addPort(std::make_unique<OutputPort>(port), anchor, false);
                    anchor = PortIdentifier(port);
                }
                // Each addPort leaves its new row selected, while a version just shown has no row
                // selected.
                m_panel->deselectAll();
                // A version shown says at its end that no row is primary any more, so the
                // window shows the transformer's page.
                emit m_panel->primarySelectionChanged();
                emit m_panel->selectionChanged();
            } else {
                m_panel->setTransformer(sample, version.version);
            }
            return EndState::of(*m_window, log);
        };
        const EndState oneByOne = endState(true);
        const EndState atOnce = endState(false);
        QCOMPARE(atOnce.selection, oneByOne.selection);
        QCOMPARE(atOnce.paneShown, oneByOne.paneShown);
        QCOMPARE(atOnce.panePage, oneByOne.panePage);
        QCOMPARE(atOnce.inputPane, oneByOne.inputPane);
        QCOMPARE(atOnce.outputPane, oneByOne.outputPane);
        QVERIFY(atOnce.pending == oneByOne.pending);
        QCOMPARE(atOnce.inputChoices, oneByOne.inputChoices);
        QCOMPARE(atOnce.currentPortChoices, oneByOne.currentPortChoices);
        QCOMPARE(atOnce.lastPortList, oneByOne.lastPortList);
        QCOMPARE(atOnce.lastSignals, oneByOne.lastSignals);
        QCOMPARE(atOnce.tabOrder, oneByOne.tabOrder);
        // This count is checked against one and not against the other run, which announces the
        // list again for each port it adds.
        QCOMPARE(atOnce.portLists, 1);
    }

    // A file may hold ports with equal identifiers: they are shown in the file's order.
    void aVersionWithTwinPortsKeepsItsOrder()
    {
        show({"A", "A", "B"}, {"X", "X", "Y"});
        // B and Y stand behind their twins on purpose. If ports were placed below the first port
        // with a matching identifier, Y would land between the two X rows.
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "A", "A", "B", "X", "X", "Y"}));
        QCOMPARE(portNames(*m_panel), (QStringList{"A", "A", "B", "X", "X", "Y"}));
    }

    // The shown names the panel keeps, and the upgrade pane's choices and Direction column that
    // follow them, stay what the ports give at every step and its undo and redo.
    void shownNamesFollowEveryStep()
    {
        ui::xform::def::Transformer transformer = transformerWith({"A", "B"}, {"X"});
        // The output is named X but shown as Ex, so an input shown as Ex repeats a shown name
        // without repeating a port name.
        transformer.versions.first().outputPorts.front().displayName = QStringLiteral("Ex");
        show(transformer);
        QRUVApplicationOperationStack* stack = m_window->operationStack();
        const auto* mapping = m_window->upgradePane()->findChild<QRUVTableWidget*>(kPortMappingTable);
        // The delegate is fetched once and read after each step, so its choices have to be updated
        // in place.
        const auto* current = qobject_cast<QRUVChoiceDelegate*>(mapping->view()->itemDelegateForColumn(0));
        QVERIFY(current);
        const auto check = [&](const char* step, bool directionShown) {
            // What is expected is worked out anew from the stored ports each time, so names the
            // panel forgot to update show up as a difference.
            QList<QString> inputs;
            for (const InputPort& port : m_panel->inputPorts())
                inputs.append(port.getDisplayText());
            QList<QString> outputs;
            for (const OutputPort& port : m_panel->outputPorts())
                outputs.append(port.getDisplayText());
            QVERIFY2(m_panel->getInputPortDisplayNames() == inputs, step);
            QVERIFY2(m_panel->getOutputPortDisplayNames() == outputs, step);
            // In any order: a move announces no change of the list.
            QList<QString> choices = current->choices();
            // The dashes are an entry of their own between outputs and inputs and are part of the
            // choices.
            QList<QString> expected = outputs + QList<QString>{"-----"} + inputs;
            std::sort(choices.begin(), choices.end());
            std::sort(expected.begin(), expected.end());
            QVERIFY2(choices == expected, step);
            // Column 2 is shown only while an input and an output have the same shown name, as
            // there the name alone does not tell which port is meant.
            QVERIFY2(mapping->view()->isColumnHidden(2) != directionShown, step);
        };
        // Typing into the name field only starts an edit; endOperation completes it as one step on
        // the undo stack. The row is selected first so that the pane shows the port to rename.
        const auto renameInput = [&](int row, const QString& name) {
            m_panel->frameAt(row)->select(true);
            m_panel->inputPane()->nameEdit()->setText(name);
            bool invalid = false;
            QCOMPARE(m_panel->endOperation(invalid), 0);
        };
        check("shown", false);

        renameInput(1, QStringLiteral("Ex"));
        check("an input renamed to the output's shown name", true);
        stack->undo();
        check("undone", false);
        stack->redo();
        check("redone", true);
        renameInput(1, QStringLiteral("Again"));
        check("renamed once more", false);
        // Row 2 is the input B. A change of its description is a step to undo like the others but
        // must leave the shown names alone.
        m_panel->frameAt(2)->select(true);
        m_panel->inputPane()->descriptionEdit()->setText(QStringLiteral("only a description"));
        bool invalid = false;
        QCOMPARE(m_panel->endOperation(invalid), 0);
        check("a description", false);
        // P is shown as Ex and so repeats the output's shown name. The inputs are now Again, P, Q,
        // B.
        stack->doOperation(std::make_unique<QRUVPortPasteOperation>(
            std::vector<InputPort>{inputPort("P", "Ex"), inputPort("Q")}, inId("Again")));
        check("pasted", true);
        // B goes to the top of the inputs. The names stay the same, so the column stays shown.
        stack->doOperation(std::make_unique<QRUVPortMoveOperation>(
            QList<PortIdentifier>{inId("B")}, QRUVApplicationOperation::MoveTop));
        check("moved", true);
        // The identifier includes the shown text, so P has to be named together with Ex to be
        // found.
        stack->doOperation(std::make_unique<QRUVPortDeleteOperation>(
            QList<PortIdentifier>{PortIdentifier(QString(), "P", "Ex", true)}));
        check("deleted", false);
        // Whether a name repeats after each of the six steps, back to the version as shown.
        const QList<bool> repeatsAfter{false, true, false, false, true, true};
        while (stack->undoCount() > 0) {
            stack->undo();
            check("undone", repeatsAfter.at(stack->undoCount()));
        }
    }

    void overwritingPortsByName()
    {
        show({"I1", "I1", "I2"}, {"O1"});
        InputPort changed = inputPort(QStringLiteral("I1"), QStringLiteral("Shown"));
        changed.templateName = QStringLiteral("TPL");
        // The name alone chooses the target, so both inputs called I1 are replaced by the same
        // port, and I2 keeps its place and name.
        m_panel->setInputPort(QStringLiteral("I1"), changed);
        const std::vector<InputPort> inputs = m_panel->inputPorts();
        QVERIFY(inputs[0] == changed);
        QVERIFY(inputs[1] == changed);
        QCOMPARE(inputs[2].name, QStringLiteral("I2"));
    }

    // A selection can move when all its ports have one direction and at least one of them has room
    // to move. The header does not count as a port.
    void canMove_data()
    {
        QTest::addColumn<QString>("selection"); // header, A, B, C, X, Y
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("expected");

        QTest::newRow("nothing selected") << "------" << true << false;
        QTest::newRow("header only") << "P-----" << true << false;
        // A and B already fill the top of the inputs, so neither can rise. In the next row C can
        // still rise into the gap below A.
        QTest::newRow("first two inputs up") << "-Ps---" << true << false;
        QTest::newRow("first and third input up: a gap") << "-P-s--" << true << true;
        QTest::newRow("second input up") << "--P---" << true << true;
        QTest::newRow("first input down") << "-P----" << false << true;
        QTest::newRow("last output down") << "-----P" << false << false;
        QTest::newRow("last two outputs down") << "----sP" << false << false;
        // B and X could each move down on their own, but a selection across both directions moves
        // neither way.
        QTest::newRow("an input and an output") << "--P-s-" << false << false;
        QTest::newRow("an input and an output up") << "--P-s-" << true << false;
    }

    void canMove()
    {
        QFETCH(QString, selection);
        QFETCH(bool, up);
        QFETCH(bool, expected);
        show({"A", "B", "C"}, {"X", "Y"});
        setSelectionState(*m_panel, selection);
        QCOMPARE(m_panel->canMove(up), expected);
    }

    // The answer follows the selection as rows leave it one by one (the selection's ends are
    // kept as it changes): a row given up at either end, or inside.
    void canMoveAfterARowLeavesTheSelection_data()
    {
        QTest::addColumn<QString>("selection"); // header, A, B, C, X, Y
        QTest::addColumn<int>("deselected"); // the row's position
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");

        QTest::newRow("the first of three inputs") << "-Pss--" << 1 << true << false;
        QTest::newRow("the last of three inputs") << "-Pss--" << 3 << false << true;
        // A and C remain. C can move up into the gap and A can move down into it, so both answers
        // are true.
        QTest::newRow("the middle of three inputs: a gap") << "-Pss--" << 2 << true << true;
        // X and Y remain, which are all the outputs, so there is no room either way. The selection
        // no longer spans two directions, but that alone does not make it movable.
        QTest::newRow("the first input, leaving the outputs") << "-P--ss" << 1 << false << false;
        QTest::newRow("the last of two outputs") << "----Ps" << 5 << false << true;
    }

    void canMoveAfterARowLeavesTheSelection()
    {
        QFETCH(QString, selection);
        QFETCH(int, deselected);
        QFETCH(bool, up);
        QFETCH(bool, down);
        show({"A", "B", "C"}, {"X", "Y"});
        setSelectionState(*m_panel, selection);
        // The row is given up through its own frame, so the panel has to adjust the selection it
        // already keeps.
        m_panel->frameAt(deselected)->deselect();
        QCOMPARE(m_panel->canMove(true), up);
        QCOMPARE(m_panel->canMove(false), down);
    }

    // Copying needs at least one port, and all selected ports must be of one direction. The header
    // may be selected along with them and is ignored.
    void canCopySelected_data()
    {
        QTest::addColumn<QString>("selection"); // header, A, B, X
        QTest::addColumn<bool>("expected");

        QTest::newRow("nothing") << "----" << false;
        QTest::newRow("header") << "P---" << false;
        QTest::newRow("two inputs") << "-Ps-" << true;
        QTest::newRow("an output and the header") << "s--P" << true;
        QTest::newRow("an input and an output") << "-P-s" << false;
    }

    void canCopySelected()
    {
        QFETCH(QString, selection);
        QFETCH(bool, expected);
        show({"A", "B"}, {"X"});
        setSelectionState(*m_panel, selection);
        QCOMPARE(m_panel->canCopySelected(), expected);
    }

    // Rows that go while selected (another version shown) no longer count as selected.
    void selectedRowsThatGoNoLongerCount()
    {
        show({"A", "B"}, {"X"});
        // One input and one output are selected, which cannot be copied. If these rows were still
        // counted later, the single input selected then would look mixed too.
        setSelectionState(*m_panel, QStringLiteral("-P-s"));
        QVERIFY(!m_panel->canCopySelected());

        // The same ports are shown again, but in new rows. What was selected belongs to the old
        // ones.
        m_panel->setTransformer(transformerWith({"A", "B"}, {"X"}), 1);
        QCOMPARE(m_panel->selectedRowCount(), 0);
        setSelectionState(*m_panel, QStringLiteral("-P--"));
        QCOMPARE(m_panel->selectedRowCount(), 1);
        QVERIFY(m_panel->canCopySelected());
        // A is the first of two inputs, so it has room below and none above.
        QVERIFY(m_panel->canMove(false));
        QVERIFY(!m_panel->canMove(true));
    }

    void cutOfBothDirectionsChangesNothing()
    {
        showTwoInOne();
        // A known text on the clipboard shows whether the cut wrote to it before it gave up.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        setSelectionState(*m_panel, QStringLiteral("-P-s"));
        m_panel->cutSelectedPorts();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(portNames(*m_panel), (QStringList{"I1", "I2", "O1"}));
        QCOMPARE(m_window->operationStack()->undoCount(), 0);
    }

    void cutCopiesThenDeletes()
    {
        showTwoInOne();
        setSelectionState(*m_panel, QStringLiteral("-Ps-"));
        m_panel->cutSelectedPorts();
        QCOMPARE(portNames(*m_panel), QStringList{"O1"});
        // Both ports go in one step, so a single undo brings them back.
        QCOMPARE(m_window->operationStack()->undoCount(), 1);
        // Element 0 of the result holds the inputs. They come in the order of their rows, so I2 is
        // the second.
        const auto pasted = ruxeditor::fromMimeData(QGuiApplication::clipboard()->mimeData());
        QCOMPARE(std::get<0>(pasted).size(), std::size_t(2));
        QCOMPARE(std::get<0>(pasted)[1].name, QStringLiteral("I2"));
    }

    void deleteWithoutAPortSelectedPushesNothing()
    {
        showTwoInOne();
        // The header is selected but is not a port, so there is nothing to delete and no empty
        // step may reach the undo stack.
        setSelectionState(*m_panel, QStringLiteral("P---"));
        m_panel->deleteSelectedPorts();
        QCOMPARE(m_window->operationStack()->undoCount(), 0);
        QCOMPARE(portNames(*m_panel), (QStringList{"I1", "I2", "O1"}));
    }

    void pasteWithTheHeaderPrimaryGoesBelowTheLastPort()
    {
        showTwoInOne();
        auto data = std::make_unique<QMimeData>();
        // The copied input has a name that is already taken, so the pasted port is called I1_1.
        ruxeditor::toMimeData(std::vector<InputPort>{inputPort(QStringLiteral("I1"))}, *data);
        // The clipboard takes ownership of the data, hence the release.
        QGuiApplication::clipboard()->setMimeData(data.release());
        m_panel->selectHeader();
        m_panel->pastePorts();
        // The header is no anchor for a port, so the new input goes below the last port of its own
        // direction, I2, and not below O1.
        QCOMPARE(rowNames(*m_panel), (QStringList{"header", "I1", "I2", "I1_1", "O1"}));
        QCOMPARE(m_window->operationStack()->undoCount(), 1);
    }

    void pasteWithoutPortsPushesNothing_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("nothing") << QString();
        // This text looks like a port list but is put on the clipboard as plain text, and
        // pastePorts must not take it for ports.
        QTest::newRow("plain text") << QStringLiteral("{\"inputPorts\": [{\"name\": \"A\"}]}");
        QTest::newRow("an empty port list") << QStringLiteral("{\"outputPorts\": []}");
    }

    void pasteWithoutPortsPushesNothing()
    {
        QFETCH(QString, content);
        showTwoInOne();
        // The start of the text decides how it is offered: the empty list goes under the format
        // for ports, other text as plain text, and an empty string leaves the clipboard as it is.
        if (content.startsWith(QLatin1String("{\"outputPorts\""))) {
            auto data = std::make_unique<QMimeData>();
            data->setData(ruxeditor::kPortMimeData, content.toUtf8());
            QGuiApplication::clipboard()->setMimeData(data.release());
        } else if (!content.isEmpty()) {
            QGuiApplication::clipboard()->setText(content);
        }
        // With an input selected there is a place to paste to, so it is the content that keeps a
        // step from being pushed.
        setSelectionState(*m_panel, QStringLiteral("-P--"));
        m_panel->pastePorts();
        QCOMPARE(m_window->operationStack()->undoCount(), 0);
        QCOMPARE(portNames(*m_panel), (QStringList{"I1", "I2", "O1"}));
    }
};

// Supplies main with the application object the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestPortMgrWidget)
#include "tst_portmgrwidget.moc"
