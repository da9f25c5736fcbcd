/*
 * Checks the rules for one row of the port mapping table without any widget. rows() feeds a data
 * line to checkPortMappingRow together with the port lists that lists() builds for an older or the
 * newest version, then compares the messages and the repaired row with the expected ones. The
 * repaired row goes through the same check a second time, which ties the repair to the rules it
 * has to satisfy. How a choice list is built and how repeated names in it are found is tested
 * apart, on small literal lists.
 */
#include <QTest>

#include "ruxportmappingrules.h"

using ruxeditor::PortMappingLists;
using ruxeditor::PortMappingRow;

// The data table keeps its values by meta-type, and the macro specialises a Qt template, so it has
// to stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(PortMappingRow)

namespace {

// The version on show has the inputs In1, Dup and "p%2<b>" and the outputs Out1 and Dup; the
// newest version the inputs NIn, NDup and the outputs NOut, NDup. For the newest version on
// show the new lists are the current ones.
PortMappingLists lists(bool latest)
{
    PortMappingLists lists;
    lists.currentInputs = {"In1", "Dup", "p%2<b>"};
    lists.currentOutputs = {"Out1", "Dup"};
    // Built from the two lists above: outputs, separator, inputs, here Out1, Dup, -----, In1, Dup
    // and the third input. Dup stands on both sides of the separator, which is what the rows about
    // ambiguity need.
    lists.currentChoices = ruxeditor::portChoices(lists.currentInputs, lists.currentOutputs);
    if (latest) {
        lists.newInputs = lists.currentInputs;
        lists.newOutputs = lists.currentOutputs;
    } else {
        lists.newInputs = {"NIn", "NDup"};
        lists.newOutputs = {"NOut", "NDup"};
    }
    lists.newChoices = ruxeditor::portChoices(lists.newInputs, lists.newOutputs);
    lists.isLatest = latest;
    return lists;
}

}  // namespace

class PortMappingRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void choicesAndRepeats();
};

void PortMappingRulesTest::rows_data()
{
    QTest::addColumn<bool>("latest");
    QTest::addColumn<bool>("directionHidden");
    QTest::addColumn<PortMappingRow>("row");
    QTest::addColumn<QList<QString>>("messages");
    QTest::addColumn<PortMappingRow>("repaired");

    // Row 4 in the texts is index 3, which rows() passes: rows are counted from 1 for the user.
    const QString current = QStringLiteral("Port Mapping row 4: Current port '%1' is not a valid port");
    const QString newPort = QStringLiteral("Port Mapping row 4: New port '%1' is not a valid port");
    const QString direction = QStringLiteral("Port Mapping row 4: direction set does not match port type.");

    // Rule 1: the current port names no port of the version on show.
    QTest::newRow("unknown current and new")
        << false << true << PortMappingRow{"Nope", "Gone", ""}
        << QList<QString>{current.arg("Nope"), newPort.arg("Gone")} << PortMappingRow{"", "", ""};
    // The two sides are repaired one by one: the unknown Current is emptied and the valid New
    // stays.
    QTest::newRow("unknown current, known new")
        << false << true << PortMappingRow{"Nope", "NIn", ""} << QList<QString>{current.arg("Nope")}
        << PortMappingRow{"", "NIn", ""};
    // On the newest version New may name a port that no list here has, so Whatever raises nothing.
    // The direction stays too, as an unknown Current has none to contradict.
    QTest::newRow("unknown current, latest: any new")
        << true << false << PortMappingRow{"Nope", "Whatever", "In"} << QList<QString>{current.arg("Nope")}
        << PortMappingRow{"", "Whatever", "In"};
    // The separator is an entry of the choices but no port, so looking the name up among the
    // choices would let it pass.
    QTest::newRow("separator as current")
        << false << true << PortMappingRow{"-----", "NIn", ""} << QList<QString>{current.arg("-----")}
        << PortMappingRow{"", "NIn", ""};
    QTest::newRow("markup in a name is shown as text")
        << false << true << PortMappingRow{"<Rejected>", "NIn", ""}
        << QList<QString>{current.arg("&lt;Rejected&gt;")} << PortMappingRow{"", "NIn", ""};

    // Rule 2: the new port names no port of the newest version.
    QTest::newRow("unknown new")
        << false << false << PortMappingRow{"In1", "Gone", "In"} << QList<QString>{newPort.arg("Gone")}
        << PortMappingRow{"In1", "", "In"};
    QTest::newRow("latest: any new")
        << true << false << PortMappingRow{"In1", "Anything", ""} << QList<QString>{}
        << PortMappingRow{"In1", "Anything", ""};

    // Rule 3: the two ports are of different directions.
    QTest::newRow("input to output")
        << false << true << PortMappingRow{"In1", "NOut", ""}
        << QList<QString>{"Port Mapping row 4: Current Port 'In1' is not in the same direction as New port 'NOut'."}
        << PortMappingRow{"", "", ""};
    // The name holds a %2 of its own. Filling the message with one arg() call after the other
    // would put the second name into the first one as well; the expected text still shows the %2.
    QTest::newRow("placeholder and markup in a name")
        << false << true << PortMappingRow{"p%2<b>", "NOut", ""}
        << QList<QString>{"Port Mapping row 4: Current Port 'p%2&lt;b&gt;' is not in the same direction as New "
                          "port 'NOut'."}
        << PortMappingRow{"", "", ""};

    // Rule 4: without the Direction column its cell is not judged.
    QTest::newRow("hidden direction, contradicting")
        << false << true << PortMappingRow{"In1", "NIn", "Out"} << QList<QString>{}
        << PortMappingRow{"In1", "NIn", "Out"};
    // Dup and NDup would need a direction under rule 6, but with the column hidden the user could
    // not give one.
    QTest::newRow("hidden direction, ambiguous")
        << false << true << PortMappingRow{"Dup", "NDup", ""} << QList<QString>{}
        << PortMappingRow{"Dup", "NDup", ""};

    // Rule 5: a Direction that contradicts the ports is flipped.
    QTest::newRow("Out on an input, latest")
        << true << false << PortMappingRow{"In1", "x", "Out"} << QList<QString>{direction}
        << PortMappingRow{"In1", "x", "In"};
    QTest::newRow("In on an output")
        << false << false << PortMappingRow{"Out1", "NOut", "In"} << QList<QString>{direction}
        << PortMappingRow{"Out1", "NOut", "Out"};
    QTest::newRow("matching direction")
        << false << false << PortMappingRow{"In1", "NIn", "In"} << QList<QString>{}
        << PortMappingRow{"In1", "NIn", "In"};
    QTest::newRow("unknown direction text untouched")
        << false << false << PortMappingRow{"In1", "NIn", "Sideways"} << QList<QString>{}
        << PortMappingRow{"In1", "NIn", "Sideways"};

    // Rule 6: a name of both directions needs a Direction; the repair takes In.
    QTest::newRow("ambiguous current, latest")
        << true << false << PortMappingRow{"Dup", "y", ""}
        << QList<QString>{"Port Mapping row 4: Current Port 'Dup' exist in both diretions, need to specify."}
        << PortMappingRow{"Dup", "y", "In"};
    // Here New is checked against a list too, so the message names both ports; on the newest
    // version it names Current alone.
    QTest::newRow("ambiguous current and new")
        << false << false << PortMappingRow{"Dup", "NDup", ""}
        << QList<QString>{"Port Mapping row 4: Current Port 'Dup' and New port 'NDup' exist in both diretions, "
                          "need to specify."}
        << PortMappingRow{"Dup", "NDup", "In"};
    // NIn is an input and nothing else, which settles the direction of the pair.
    QTest::newRow("ambiguous current only")
        << false << false << PortMappingRow{"Dup", "NIn", ""} << QList<QString>{}
        << PortMappingRow{"Dup", "NIn", ""};
    QTest::newRow("unambiguous, no direction")
        << false << false << PortMappingRow{"Out1", "NOut", ""} << QList<QString>{}
        << PortMappingRow{"Out1", "NOut", ""};
}

void PortMappingRulesTest::rows()
{
    QFETCH(bool, latest);
    QFETCH(bool, directionHidden);
    QFETCH(PortMappingRow, row);
    QFETCH(QList<QString>, messages);
    QFETCH(PortMappingRow, repaired);

    const ruxeditor::PortMappingVerdict verdict =
        ruxeditor::checkPortMappingRow(3, row, lists(latest), directionHidden);
    QCOMPARE(verdict.messages, messages);
    QCOMPARE(verdict.repaired.current, repaired.current);
    QCOMPARE(verdict.repaired.newPort, repaired.newPort);
    QCOMPARE(verdict.repaired.direction, repaired.direction);
    // A repaired row passes.
    QVERIFY(ruxeditor::checkPortMappingRow(3, verdict.repaired, lists(latest), directionHidden).messages.isEmpty()
            || verdict.repaired.current.isEmpty() || verdict.repaired.newPort.isEmpty());
}

void PortMappingRulesTest::choicesAndRepeats()
{
    // The outputs come first in the result although they are the second argument.
    QCOMPARE(ruxeditor::portChoices({"a", "b"}, {"x"}), (QList<QString>{"x", "-----", "a", "b"}));
    // Names are compared with case, so a and A are two entries.
    QVERIFY(!ruxeditor::hasRepeatedEntry(ruxeditor::portChoices({"a"}, {"A"})));
    QVERIFY(ruxeditor::hasRepeatedEntry(ruxeditor::portChoices({"a"}, {"a"})));
    // The separator counts like any entry.
    QVERIFY(ruxeditor::hasRepeatedEntry(ruxeditor::portChoices({"-----"}, {})));
}

QTEST_MAIN(PortMappingRulesTest)
#include "tst_portmappingrules.moc"
