/*
 * Checks two contracts: when a PortIdentifier equals another identifier or a port, and how lists
 * of ports survive the trip through QMimeData. Small builders at the top make the ports. The
 * data-driven tests come in pairs, where Qt Test calls the slot ending in _data first and then
 * runs its partner once per row. The clipboard tests each fill a local QMimeData and read it back
 * through ruxeditor, so no state passes from one test to the next.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QtTest>

#include "mimedatautil.h"
#include "portidentifier.h"
#include "transformerjson.h"

using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;
namespace def = ui::param::def;

namespace {

// A null display or templateName leaves that optional unset, while "" sets it to an empty string.
// Several tests depend on this difference.
InputPort inputPort(const QString& name, const char* display = nullptr,
                    const char* templateName = nullptr)
{
    InputPort port;
    port.name = name;
    if (display)
        port.displayName = QString::fromUtf8(display);
    if (templateName)
        port.templateName = QString::fromUtf8(templateName);
    return port;
}

OutputPort outputPort(const QString& name)
{
    OutputPort port;
    port.name = name;
    return port;
}

// An input port and an output port with every field set.
InputPort fullInputPort()
{
    InputPort port = inputPort("Lines", "Line Features", "LINES");
    // The line break must be escaped in JSON, so the round trip covers that as well.
    port.description = QStringLiteral("Lines to be split\nat their vertices");
    def::DynamicProperty<bool> flag;
    flag.value = true;
    port.conditionalFlag = flag;
    return port;
}

OutputPort fullOutputPort()
{
    OutputPort port = outputPort("Output");
    port.displayName = QStringLiteral("Result");
    port.description = QStringLiteral("What came out");
    OutputPort::PreservesAttributes keep;
    keep.inputs = QList<QString>{QStringLiteral("Lines"), QStringLiteral("Calculated Values")};
    keep.prefix = QStringLiteral("in_");
    keep.preserve = false;
    port.preservesAttributes.push_back(keep);
    OutputPort::Attribute attribute;
    attribute.name = def::constantValue<QString>(QStringLiteral("length"));
    attribute.type = OutputPort::AttrType(5);
    attribute.width = 12;
    attribute.decimals = 3;
    port.attributes.push_back(attribute);
    // The second attribute takes its name from a parameter reference instead of a constant and
    // leaves width and decimals untouched, so both forms of a name go through the round trip.
    OutputPort::Attribute fromParameter;
    fromParameter.name = def::parameterReference<QString>(QStringLiteral("ATTR_NAME"));
    fromParameter.type = OutputPort::AttrType(3);
    port.attributes.push_back(fromParameter);
    return port;
}

} // namespace

class TestPortIdentifierAndClipboard : public QObject
{
    Q_OBJECT

private slots:
    void identifierEquality_data()
    {
        QTest::addColumn<PortIdentifier>("a");
        QTest::addColumn<PortIdentifier>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("null equals null") << PortIdentifier() << PortIdentifier() << true;
        // The three texts are empty here, so the final true alone makes the difference. nullRule
        // shows that the same texts with false give a null identifier.
        QTest::newRow("input with empty texts is not null")
            << PortIdentifier({}, {}, {}, true) << PortIdentifier() << false;
        QTest::newRow("case matters") << PortIdentifier(inputPort("Input"))
                                      << PortIdentifier(inputPort("INPUT")) << false;
        // The first port has no display name and the second has an empty one. Identity folds the
        // two together, although the port type itself can tell them apart.
        QTest::newRow("unset and empty display name alike")
            << PortIdentifier(inputPort("In")) << PortIdentifier(inputPort("In", "")) << true;
        QTest::newRow("direction matters") << PortIdentifier(inputPort("P"))
                                           << PortIdentifier(outputPort("P")) << false;
        QTest::newRow("template name matters")
            << PortIdentifier(inputPort("P", nullptr, "A"))
            << PortIdentifier(inputPort("P", nullptr, "B")) << false;
    }

    void identifierEquality()
    {
        QFETCH(PortIdentifier, a);
        QFETCH(PortIdentifier, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        // Testing != beside == catches a change that updates just one of the operators.
        QCOMPARE(a != b, !equal);
    }

    void nullRule()
    {
        QVERIFY(PortIdentifier().isNull());
        QVERIFY(!PortIdentifier({}, {}, {}, true).isNull());
        QVERIFY(!PortIdentifier(outputPort("Out")).isNull());
        // QString() is null and QString("") is merely empty, so the rule has to depend on
        // emptiness, not on QString's own null state.
        QVERIFY(PortIdentifier(QString(), QString(""), QString(), false).isNull());
    }

    void identifierAgainstPort()
    {
        OutputPort a = fullOutputPort();
        OutputPort b = outputPort("Output");
        b.displayName = QStringLiteral("Result");
        // Description, attributes and preserve rules take no part in identity.
        QVERIFY(PortIdentifier(a) == b);
        QVERIFY(PortIdentifier(b) == a);
        // Name and display name match those of a, so the direction decides the result.
        QVERIFY(PortIdentifier(inputPort("Output", "Result")) != a);
        InputPort unset = inputPort("In");
        InputPort empty = inputPort("In", "");
        QVERIFY(PortIdentifier(unset) == empty);
        QCOMPARE(PortIdentifier(fullInputPort()).templateName, QStringLiteral("LINES"));
    }

    void clipboardReading_data()
    {
        QTest::addColumn<QByteArray>("portData"); // null: no port format at all
        QTest::addColumn<QString>("text");
        // Index of the variant that fromMimeData returns: 0 holds input ports, 1 holds output
        // ports. An absent port format gives an empty list at 0, but port data that is present and
        // unusable gives an empty list at 1.
        QTest::addColumn<int>("alternative");
        QTest::addColumn<QStringList>("names");

        const QByteArray inputs = R"({"inputPorts":[{"name":"A"},{"name":"B"}]})";
        // X goes through the real serializer, while the input ports are handwritten JSON with
        // nothing but a name, which the reader must accept.
        const QJsonArray x = ui::xform::def::fromOutputPorts({outputPort("X")});
        const QByteArray xJson = QJsonDocument(x).toJson(QJsonDocument::Compact);
        const QByteArray outputs = "{\"outputPorts\":" + xJson + "}";
        QTest::newRow("no port format, even with port JSON as text")
            << QByteArray() << QString::fromUtf8(inputs) << 0 << QStringList();
        QTest::newRow("input ports in order") << inputs << QString() << 0 << QStringList{"A", "B"};
        QTest::newRow("output ports") << outputs << QString() << 1 << QStringList{"X"};
        QTest::newRow("not JSON") << QByteArray("not json {") << QString() << 1 << QStringList();
        QTest::newRow("JSON but not an object") << QByteArray("[1,2]") << QString() << 1
                                                << QStringList();
        QTest::newRow("object without either key") << QByteArray(R"({"ports":[]})") << QString()
                                                   << 1 << QStringList();
        QTest::newRow("both keys, inputs win")
            << QByteArray(R"({"inputPorts":[{"name":"A"}],"outputPorts":)" + xJson + "}")
            << QString() << 0 << QStringList{"A"};
        // An empty input list does not win over outputs: the result is index 1 with X, where the
        // row above gives index 0 with A.
        QTest::newRow("both keys, no inputs")
            << QByteArray(R"({"inputPorts":[],"outputPorts":)" + xJson + "}") << QString() << 1
            << QStringList{"X"};
        // Keeping the first or the last value would yield A or B at index 0. The row expects
        // neither, so the whole data is rejected.
        QTest::newRow("a repeated key gives no ports")
            << QByteArray(R"({"inputPorts":[{"name":"A"}],"inputPorts":[{"name":"B"}]})")
            << QString() << 1 << QStringList();
        QTest::newRow("a key repeated in a port gives no ports")
            << QByteArray(R"({"inputPorts":[{"name":"A","name":"B"}]})") << QString() << 1
            << QStringList();
    }

    void clipboardReading()
    {
        QFETCH(QByteArray, portData);
        QFETCH(QString, text);
        QFETCH(int, alternative);
        QFETCH(QStringList, names);

        QMimeData data;
        // A null array stands for a missing format, so setData must not be called for it.
        if (!portData.isNull())
            data.setData(ruxeditor::kPortMimeData, portData);
        if (!text.isEmpty())
            data.setText(text);
        // Detection looks at the presence of the format, not its content: the "not JSON" row must
        // still report true here and then read as no ports.
        QCOMPARE(ruxeditor::mimeDataContainsPorts(data), !portData.isNull());

        const ruxeditor::PortMimeData ports = ruxeditor::fromMimeData(data);
        QCOMPARE(int(ports.index()), alternative);
        QStringList got;
        // The two alternatives hold different port types, so a generic lambda collects the names
        // from whichever is active, in list order.
        std::visit([&](const auto& list) {
            for (const auto& port : list)
                got << port.name;
        }, ports);
        QCOMPARE(got, names);
    }

    void noClipboardData()
    {
        // A null pointer must read like data without the port format: nothing detected and an
        // empty input list.
        const QMimeData* none = nullptr;
        QVERIFY(!ruxeditor::mimeDataContainsPorts(none));
        const auto ports = ruxeditor::fromMimeData(none);
        QCOMPARE(int(ports.index()), 0);
        QVERIFY(std::get<0>(ports).empty());
    }

    void writesBothFormats()
    {
        QMimeData data;
        ruxeditor::toMimeData(std::vector<OutputPort>{fullOutputPort(), outputPort("Second")},
                              data);
        // The format name is spelled out here, while the next read uses kPortMimeData, so changing
        // the constant alone makes this test fail.
        QVERIFY(data.hasFormat(QStringLiteral("application/x-ruv-ports")));
        const QByteArray compact = data.data(ruxeditor::kPortMimeData);
        const QJsonDocument document = QJsonDocument::fromJson(compact);
        QVERIFY(document.isObject());
        QCOMPARE(document.object().keys(), QStringList{"outputPorts"});
        // Both formats carry the same document: compact bytes under the port format, indented JSON
        // as plain text.
        QCOMPARE(compact, document.toJson(QJsonDocument::Compact));
        QCOMPARE(data.text(), QString::fromUtf8(document.toJson(QJsonDocument::Indented)));
    }

    void roundTripInputs()
    {
        // The second port has a display name that is set but empty. A writer that dropped empty
        // names would bring it back unset and fail the last check.
        const std::vector<InputPort> ports{fullInputPort(), inputPort("Second", "", nullptr)};
        QMimeData data;
        ruxeditor::toMimeData(ports, data);
        const auto back = ruxeditor::fromMimeData(data);
        QCOMPARE(int(back.index()), 0);
        QVERIFY(std::get<0>(back) == ports);
        // Unset and engaged-empty display names stay distinct on the clipboard.
        QVERIFY(std::get<0>(back)[0].displayName.has_value());
        QVERIFY(std::get<0>(back)[1].displayName.has_value());
    }

    void roundTripOutputs()
    {
        const std::vector<OutputPort> ports{fullOutputPort()};
        QMimeData data;
        ruxeditor::toMimeData(ports, data);
        const auto back = ruxeditor::fromMimeData(data);
        // Index 1 is also what unreadable data gives, so the comparison of the ports below is what
        // proves the round trip.
        QCOMPARE(int(back.index()), 1);
        QVERIFY(std::get<1>(back) == ports);
    }
};

// QMimeData belongs to Qt Core, so no GUI application is needed. The moc include that follows is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPortIdentifierAndClipboard)
#include "tst_portidentifier_clipboard.moc"
