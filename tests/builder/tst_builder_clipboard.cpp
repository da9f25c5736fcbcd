// The parameter clipboard: its format, copying, cutting and pasting through the builder, and
// clipboard data that cannot be pasted.

#include "builderfixture.h"

#include "qruvbuilderformtree.h"
#include "qruvmodalresponder.h"
#include "userparametermime.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMimeData>
#include <QTest>

using namespace buildertest;
namespace mime = ui::param::model::userparametermime;

// Exercises the parameter clipboard at two levels. The first tests call the MIME functions
// directly, checking which formats are recognised, that a written form reads back equal, and that
// bad bytes give an error and no parameters. The rest drive a builder through the system clipboard
// and check the form, the selection and the number of undo steps. The clipboard is shared by all
// of them, so it is cleared before each test.
class TestBuilderClipboard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and data row, so nothing copied by one test can
    // be pasted by the next.
    void init() { QGuiApplication::clipboard()->clear(); }

    void formatRecognisesBothTypesAndNull();
    void roundTripKeepsEveryField();
    void malformedDataGivesNoParameters_data();
    void malformedDataGivesNoParameters();
    void copyPutsTheSelectionOnTheClipboardWithoutAnUndoStep();
    void pasteRenamesAndLandsAfterTheSelection();
    void cutIsOneUndoStep();
    void pasteOfMalformedDataReportsAndChangesNothing();
    void pasteOfAnEmptyClipboardDoesNothing();
};

void TestBuilderClipboard::formatRecognisesBothTypesAndNull()
{
    QCOMPARE(QString::fromLatin1(mime::kFWPublishedParameterMimeData),
             QStringLiteral("application/x-ruv-published-parameter_v3"));
    QVERIFY(!mime::mimeDataContainsParameters(nullptr));
    QMimeData data;
    QVERIFY(!mime::mimeDataContainsParameters(&data));
    data.setText(QStringLiteral("text"));
    QVERIFY(!mime::mimeDataContainsParameters(&data));
    // The text set above is still there, so this also shows that other formats beside the
    // parameters do no harm. The empty object is enough because recognition goes by format name,
    // not content.
    data.setData(QStringLiteral("application/x-ruv-published-parameter_v2"), "{}");
    QVERIFY(mime::mimeDataContainsParameters(&data));
    QMimeData current;
    current.setData(QStringLiteral("application/x-ruv-published-parameter_v3"), "{}");
    QVERIFY(mime::mimeDataContainsParameters(&current));
}

void TestBuilderClipboard::roundTripKeepsEveryField()
{
    pd::Form form = sampleForm();
    // A reference into the vector: adding or removing parameters while it is in use could leave it
    // dangling.
    pd::Parameter& b = form.parameters[1];
    b.flagC = false;
    b.supportedValueTypes = pd::Parameter::SupportedValueTypes::fromInt(3);
    pd::Parameter::LookupTable lookups;
    lookups.insert(QStringLiteral("k"), {pd::Parameter::Lookup{QStringLiteral("1"), QStringLiteral("one")}});
    b.lookups = lookups;
    const std::unique_ptr<QMimeData> data = mime::toMimeData(form.parameters);
    QVERIFY(mime::mimeDataContainsParameters(data.get()));
    QString error;
    const std::vector<pd::Parameter> back = mime::fromMimeData(data.get(), &error);
    QCOMPARE(error, QString());
    QVERIFY(back == form.parameters);

    // The older type is read the same way.
    QMimeData older;
    // Puts the very same bytes under the older type name, so the two types are shown to differ in
    // name only when read.
    older.setData(QStringLiteral("application/x-ruv-published-parameter_v2"),
                  data->data(QStringLiteral("application/x-ruv-published-parameter_v3")));
    QVERIFY(mime::fromMimeData(&older) == form.parameters);
}

void TestBuilderClipboard::malformedDataGivesNoParameters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The format is present in each row, so the reader gets as far as the bytes. The rows go from
    // no JSON at all to JSON of the right outline with bad contents.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{\"parameters\": [");
    QTest::newRow("an array") << QByteArray("[]");
    QTest::newRow("no list") << QByteArray("{\"other\": []}");
    QTest::newRow("list of numbers") << QByteArray("{\"parameters\": [1, 2]}");
    // Everything here but the settings kind follows the expected shape, so the row fails on the
    // kind alone.
    QTest::newRow("unknown kind") << QByteArray(
        "{\"parameters\": [{\"name\": \"A\", \"label\": \"A\", \"literalType\": 0, "
        "\"settings\": {\"kind\": \"NoSuchSettings\"}}]}");
    QTest::newRow("missing keys") << QByteArray("{\"parameters\": [{\"name\": \"A\"}]}");
    QByteArray deep = "{\"parameters\": ";
    // The brackets balance, 5000 arrays inside one object, so the depth is the point here and not
    // broken syntax. The reader must report an error rather than exhaust the call stack.
    deep += QByteArray(5000, '[') + QByteArray(5000, ']') + '}';
    QTest::newRow("too deep") << deep;
}

void TestBuilderClipboard::malformedDataGivesNoParameters()
{
    QFETCH(QByteArray, bytes);
    QMimeData data;
    data.setData(QStringLiteral("application/x-ruv-published-parameter_v3"), bytes);
    QString error;
    // Both halves matter: callers get an empty list for a valid empty clipboard list too, so the
    // error text is what tells the two apart.
    QVERIFY(mime::fromMimeData(&data, &error).empty());
    QVERIFY(!error.isEmpty());
}

void TestBuilderClipboard::copyPutsTheSelectionOnTheClipboardWithoutAnUndoStep()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    // G2 is selected both by itself and through its group G, which is the duplicate this test is
    // about.
    host.builder->selectParameters({QStringLiteral("G"), QStringLiteral("G2"), QStringLiteral("C")});
    host.builder->onCopySelectedParameters();
    QCOMPARE(host.stack.undoCount(), 0);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime::mimeDataContainsParameters(data));
    const std::vector<pd::Parameter> copied = mime::fromMimeData(data);
    // The group carries G2; it is not copied a second time.
    QCOMPARE(copied.size(), std::size_t(2));
    QVERIFY(copied[0] == sampleForm().parameters[2]);
    QVERIFY(copied[1] == sampleForm().parameters[3]);
}

void TestBuilderClipboard::pasteRenamesAndLandsAfterTheSelection()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters({QStringLiteral("G")});
    host.builder->onCopySelectedParameters();
    host.builder->selectParameters({QStringLiteral("A")});
    host.builder->onPasteParameters();
    QCOMPARE(host.stack.undoCount(), 1);
    const pd::Form& form = host.builder->formDefinition();
    // G is taken, so the copy becomes G_1, placed after the selected A and not after the original
    // G.
    QCOMPARE(topNames(form), (QList<QString>{"A", "G_1", "B", "G", "C"}));
    // The members are renamed too, so names stay unique across the form.
    QCOMPARE(form.parameterNames(),
             (QList<QString>{"A", "G1_1", "G2_1", "B", "G1", "G2", "C"}));
    QCOMPARE(host.builder->selectedParameters(), QList<QString>{"G_1"});

    // Apart from the names the copy is the same.
    pd::Parameter pasted = form.parameters[1];
    pasted.name = QStringLiteral("G");
    auto& members = *qruvbuilder::membersOf(pasted);
    members[0].name = QStringLiteral("G1");
    members[1].name = QStringLiteral("G2");
    QVERIFY(pasted == sampleForm().parameters[2]);

    // Pasting again into the group's members goes after the selected member.
    host.builder->selectParameters({QStringLiteral("G1")});
    host.builder->onPasteParameters();
    const qruvbuilder::Location location =
        qruvbuilder::locate(const_cast<pd::Form&>(host.builder->formDefinition()), QStringLiteral("G_2"));
    QCOMPARE(location.groupName, QStringLiteral("G"));
    QCOMPARE(location.index, std::size_t(1));
}

void TestBuilderClipboard::cutIsOneUndoStep()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters({QStringLiteral("B")});
    host.builder->onCutSelectedParameters();
    QCOMPARE(host.stack.undoCount(), 1);
    QCOMPARE(topNames(host.builder->formDefinition()), (QList<QString>{"A", "G", "C"}));
    host.builder->selectParameters({QStringLiteral("C")});
    // The cut removed B, so the paste keeps the plain name instead of making it B_1.
    host.builder->onPasteParameters();  // the name is free again
    QCOMPARE(topNames(host.builder->formDefinition()), (QList<QString>{"A", "G", "C", "B"}));
    // The first undo takes back the paste, the second the cut, which returns B to its old place
    // between A and G.
    host.stack.undo();
    host.stack.undo();
    QVERIFY(host.builder->formDefinition() == sampleForm());
}

void TestBuilderClipboard::pasteOfMalformedDataReportsAndChangesNothing()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-ruv-published-parameter_v2"), "not json");
    // The clipboard takes ownership of the data object, so it is allocated with new and not
    // deleted here.
    QGuiApplication::clipboard()->setMimeData(data);

    ModalResponder responder;
    // The answer has to be arranged before the paste: a modal error box would otherwise hold up
    // onPasteParameters with nobody to close it.
    responder.closeError();
    host.builder->onPasteParameters();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(0).title, QStringLiteral("Paste Parameters"));
    QCOMPARE(host.stack.undoCount(), 0);
    QVERIFY(host.builder->formDefinition() == sampleForm());
}

void TestBuilderClipboard::pasteOfAnEmptyClipboardDoesNothing()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    // Three cases share the one count at the end: a cleared clipboard, text without parameters,
    // and the right type with an empty list. No dialog answer is arranged, as none of them is
    // expected to report an error.
    host.builder->onPasteParameters();
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    host.builder->onPasteParameters();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-ruv-published-parameter_v3"), "{\"parameters\": []}");
    QGuiApplication::clipboard()->setMimeData(data);
    host.builder->onPasteParameters();
    QCOMPARE(host.stack.undoCount(), 0);
}

// Creates the application object before the tests run; the clipboard and the widgets need one.
QTEST_MAIN(TestBuilderClipboard)
#include "tst_builder_clipboard.moc"
