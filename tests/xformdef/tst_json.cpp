// The .ruxj JSON form: round trips of the generated fixture and of the samples, the forms of
// special values, the error messages, and the port JSON.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSize>

#include <cmath>
#include <functional>

#include <bexa/ex/logtext.h>

#include "modelfixture.h"
#include "ruxlegacyreader.h"
#include "transformerjson.h"

using namespace ui::xform::def;
using ui::param::def::Parameter;

namespace {

// Decodes for the QString overloads. QString::fromUtf8 replaces invalid bytes, so a test about
// bytes that are not UTF-8 must hand its QByteArray to the reader directly instead of going
// through here.
QString text(const QByteArray& utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds a new definition on each call, so a test may alter its own copy. Pass false where the
// test should not depend on how a comparison treats NaN, which is unequal to itself under a plain
// ==.
Transformer generatedFixture(bool withNaN)
{
    Transformer transformer;
    xformtest::Filler filler(withNaN);
    filler.fill(transformer);
    return transformer;
}

// A small valid definition, to be changed by each error case.
Transformer minimalTransformer()
{
    // The error cases below address this definition by key path and by literal pieces of its
    // compact text. Changing a name or dropping an element here breaks those cases, even when the
    // definition stays valid.
    Transformer transformer;
    transformer.info.name = QStringLiteral("pub.pkg.Minimal");
    TransformerVersion version;
    version.version = 1;
    InputPort input;
    // The textual cases search for "Input" with its quotes and replace the first match. The name
    // "Output" does not match that needle.
    input.name = QStringLiteral("Input");
    version.inputPorts.push_back(input);
    OutputPort output;
    output.name = QStringLiteral("Output");
    OutputPort::Attribute attribute;
    // A name is either a parameter or a constant, and is read from an object with one of these two
    // keys. One error case puts the bare text "_a" in its place.
    attribute.name = ui::param::def::constantValue(QStringLiteral("_a"));
    output.attributes.push_back(attribute);
    // One rule with default values, so that the path
    // versions[0].outputPorts[0].preservesAttributes[0].preserve leads to an existing array
    // element. setAt does not lengthen arrays.
    output.preservesAttributes.push_back({});
    version.outputPorts.push_back(output);
    // Keeps its default settings: the textual cases rely on these being written with the kind
    // TextSettings and on "literalType":0 standing in the parameter's text.
    Parameter parameter(QStringLiteral("P"));
    version.form.parameters.push_back(parameter);
    // The writer refuses a definition without versions, so this version is what lets the helpers
    // below get any text at all.
    transformer.versions.append(version);
    return transformer;
}

// Goes through the written text and back, so the cases change what a file would really hold. A
// QJsonObject keeps its keys sorted and holds each key once; cases that need the declared order or
// a repeated key use minimalTextWith instead.
QJsonObject minimalDocument()
{
    return QJsonDocument::fromJson(toJsonByteArray(minimalTransformer())).object();
}

// The minimal definition's compact text (fields in declaration order) with `from` replaced.
QByteArray minimalTextWith(const QByteArray& from, const QByteArray& to)
{
    // Compact text has no white space between tokens, so a needle such as "categories":[] matches
    // as it is spelled.
    QByteArray text = toJsonByteArray(minimalTransformer(), QJsonDocument::Compact);
    const qsizetype at = text.indexOf(from);
    // A function that returns a value cannot use ASSERT_GE, so a needle that is not found is
    // reported here and the text goes back unchanged. An empty needle is found at 0, so
    // minimalTextWith("", "") yields the plain text.
    EXPECT_GE(at, 0) << from.constData() << " is not in " << text.constData();
    return at < 0 ? text : text.replace(at, from.size(), to);
}

// Sets the value at a path such as "versions[0].inputPorts[0].name" (null removes a key).
QJsonValue setAt(const QJsonValue& at, QStringList path, const QJsonValue& value)
{
    // The end of the recursion: the path is used up, so the new value takes the place of whatever
    // stood here, whatever its type was.
    if (path.isEmpty())
        return value;
    // The path is passed by value, so taking its first segment leaves the caller's list as it was.
    // What remains is the path below this level.
    QString head = path.takeFirst();
    // Splits a segment into a name and an index: "versions[0]" gives "versions" and "0", while a
    // bare "[0]" gives an empty name and "0".
    static const QRegularExpression indexed(QStringLiteral(R"(^(.*)\[(\d+)\]$)"));
    const auto match = indexed.match(head);
    if (match.hasMatch()) {
        // Turns one segment into two steps: "versions[0]" followed by "version" becomes
        // "versions", "[0]", "version", and the call starts again with that list. The check for an
        // empty name matters: a bare "[0]" would otherwise be split into itself without end, so it
        // falls through to the array step.
        QStringList rest = path;
        rest.prepend(QStringLiteral("[%1]").arg(match.captured(2)));
        if (!match.captured(1).isEmpty())
            return setAt(at, QStringList{match.captured(1)} + rest, value);
    }
    // An index step. Cutting the first and last character off "[0]" leaves the "0" that is
    // converted.
    if (head.startsWith(QLatin1Char('['))) {
        // toArray and toObject return copies, so a change has to travel back up: each level puts
        // the changed child into its own copy and returns that copy for its parent to store. The
        // value passed in stays unchanged.
        QJsonArray array = at.toArray();
        const int index = head.mid(1, head.size() - 2).toInt();
        // The index must lie inside the array, as operator[] of a QJsonArray does not append.
        array[index] = setAt(array.at(index), path, value);
        return array;
    }
    // A value that is not an object becomes an empty object here, so a path may name a key that
    // does not exist yet: "versions[0].colour" adds the key to the version.
    QJsonObject object = at.toObject();
    // Removal is asked for with an Undefined value, as withoutKey does, and takes effect at the
    // last segment. A JSON null is an ordinary value and would be stored.
    if (path.isEmpty() && value.isUndefined())
        object.remove(head);
    else
        object[head] = setAt(object.value(head), path, value);
    // The changed copy, which the calling level stores under its own key or index.
    return object;
}

// Segments are separated by dots, so a key that itself holds a dot cannot be reached. The result
// is compact text with sorted keys, which the reader has to accept as well as the declared order.
QByteArray withValue(const QString& path, const QJsonValue& value)
{
    const QJsonValue changed = setAt(minimalDocument(), path.split(QLatin1Char('.')), value);
    return QJsonDocument(changed.toObject()).toJson(QJsonDocument::Compact);
}

// Undefined is the value that makes setAt remove the last key of the path instead of setting it.
QByteArray withoutKey(const QString& path)
{
    return withValue(path, QJsonValue(QJsonValue::Undefined));
}

// Wraps the text in an array and takes element 0, so that a bare number or string can be parsed
// where QJsonDocument wants an array or object at the top: 0.1 is parsed as [0.1]. A text that
// does not parse gives Undefined, not an error, so a mistyped case shows up later as a failed
// read.
QJsonValue parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

} // namespace

// Guards the round trips below: they say something about a field or kind only when the fixture
// sets it. What the Filler leaves out is meant to show here, by name, rather than pass unnoticed.
TEST(xformdef_json, GeneratedFixtureSetsEveryFieldAndKind)
{
    const Transformer transformer = generatedFixture(true);
    xformtest::Coverage coverage;
    coverage.walk(transformer);
    const std::vector<std::string> missing = coverage.missing();
    // Joins the names into one message, so a single run shows the whole gap.
    std::string list;
    for (const auto& item : missing)
        list += item + "\n";
    EXPECT_TRUE(missing.empty()) << list;
}

// Writes, reads and writes again. The field comparison finds a value lost on the way, and the byte
// comparison shows that writing what was read gives the same text.
TEST(xformdef_json, GeneratedFixtureRoundTripsFieldByField)
{
    const Transformer transformer = generatedFixture(true);
    for (const auto format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
        const QByteArray bytes = toJsonByteArray(transformer, format);
        // An empty result is how the writer reports a refusal, so there would be nothing to read
        // back.
        ASSERT_FALSE(bytes.isEmpty());
        QList<QString> errors;
        const Transformer back = toTransformer(text(bytes), errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        // Compares field by field instead of with ==, because == leaves out fields such as
        // upgradeWarning and would not notice their loss.
        const auto difference = xformtest::firstDifference(transformer, back);
        // Dereferencing is sound here: the streamed message is evaluated only when the expectation
        // fails, and then the optional holds the difference.
        EXPECT_FALSE(difference.has_value()) << *difference;
        EXPECT_EQ(toJsonByteArray(back, format), bytes);
    }
}

// The file text and the port arrays come from two writers over the same field lists: they
// must hold the same JSON values.
TEST(xformdef_json, TextWriterAgreesWithValueWriter)
{
    const Transformer transformer = generatedFixture(true);
    // The value writer's result serves as the reference for both layouts of the text writer.
    const QJsonDocument values(json::writeValue(transformer).toObject());
    for (const auto format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
        QJsonParseError error;
        const QJsonDocument text = QJsonDocument::fromJson(toJsonByteArray(transformer, format), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        // Compares parsed values, so white space and key order do not count. NaN does not disturb
        // the comparison, since it is written as the text "NaN".
        EXPECT_TRUE(text == values);
    }
    // Empty containers, as QJsonDocument writes them too.
    Transformer empty;
    // One default version is needed, as a definition without versions is refused.
    empty.versions.append(TransformerVersion{});
    // Compares exact bytes, which fixes three things at once: the declared order of the keys,
    // empty lists written as [], and unset optional fields, such as upgradeProperties, left out
    // altogether.
    EXPECT_EQ(toJsonByteArray(empty, QJsonDocument::Compact),
              QByteArray(R"({"info":{"name":"","categories":[],"aliases":[],"comments":[],"opaqueFlags":0},)"
                         R"("versions":[{"version":0,"comments":[],"changeLog":[],"executionTemplate":[],)"
                         R"("form":{"parameters":[]},"inputPorts":[],"outputPorts":[]}]})"));
}

// Puts the code units into both a plain text field and a list of texts, and sends them through
// both layouts of the writer.
TEST(xformdef_json, EveryCodeUnitOfTextSurvives)
{
    QString all;
    // The strict bound is what ends the loop: every char16_t is <= 0xFFFF, so with that condition
    // unit would wrap to 0 and run on. In this order 0xDBFF stands directly before 0xDC00 and
    // forms a pair with it; the other surrogates stay alone.
    for (char16_t unit = 0; unit < 0xFFFF; ++unit)
        all.append(QChar(unit)); // lone surrogates included
    all += QString::fromUtf8("\xF0\x9F\x98\x80"); // a pair
    Transformer transformer;
    transformer.info.name = all;
    TransformerVersion version;
    // Begins with a NUL. QStringLiteral takes its length from the literal itself, so the text is
    // not cut off there.
    version.executionTemplate = {all, QStringLiteral("\u0000 \"quoted\"")};
    transformer.versions.append(version);
    for (const auto format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
        QList<QString> errors;
        const Transformer back = toTransformer(text(toJsonByteArray(transformer, format)), errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        // Compared inside EXPECT_TRUE, so a failure does not print two texts of more than 65000
        // characters.
        EXPECT_TRUE(back.info.name == all);
        EXPECT_TRUE(back == transformer);
    }
}

// The counterpart of the field by field test: here the definition's own operator== has to accept
// the result, with NaN kept out of the fixture.
TEST(xformdef_json, GeneratedFixtureWithoutNaNRoundTripsEqual)
{
    const Transformer transformer = generatedFixture(false);
    QList<QString> errors;
    const Transformer back = toTransformer(text(toJsonByteArray(transformer)), errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(back == transformer);
}

// A definition holding NaN (in doubles and inside QVariant values) is equal to itself once it
// has been written and read again, as the "changed?" checks of the editor need.
TEST(xformdef_json, ReopenedDefinitionHoldingNaNEqualsWhatWasRead)
{
    // The directory macro must expand to a string literal, as it is joined to the file name when
    // compiling.
    QFile file(QStringLiteral(VELMORA_EXAMPLES_DIR "/carried-values.ruxj"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QString> errors;
    const Transformer shown = toTransformer(text(file.readAll()), errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const QByteArray written = toJsonByteArray(shown);
    // The error list is used again without clearing. That works because the assertion above has
    // just shown it to be empty, so whatever it holds afterwards comes from this read.
    const Transformer reopened = toTransformer(text(written), errors);
    ASSERT_TRUE(errors.isEmpty());
    EXPECT_EQ(toJsonByteArray(reopened), written);
    // NaN differs from itself under a plain comparison of doubles. If equality worked that way, a
    // definition just opened and saved would count as changed.
    EXPECT_TRUE(reopened == shown);

    // The part above compares two definitions that were both read from text. This one compares a
    // definition built in memory with the one read from it.
    const Transformer fixture = generatedFixture(true);
    const Transformer back = toTransformer(text(toJsonByteArray(fixture)), errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(back == fixture);
}

// The comparison the round trips rely on sees the fields that equality leaves out.
TEST(xformdef_json, FieldComparisonSeesFieldsLeftOutOfEquality)
{
    // Without NaN, so that the changed field is the one thing the two definitions can differ in.
    const Transformer transformer = generatedFixture(false);
    Transformer changed = transformer;
    // operator== does not look at this field, so the definitions stay equal, while firstDifference
    // has to report it. If it did not, the round trips could lose such a field unseen.
    changed.versions[0].upgradeWarning = QStringLiteral("another warning");
    EXPECT_TRUE(changed == transformer);
    EXPECT_TRUE(xformtest::firstDifference(transformer, changed).has_value());
}

// Three kinds of optional value are tried in both states: a text, a list and a structure. Unset is
// written by leaving the key out, engaged but empty by writing the key with its empty value.
TEST(xformdef_json, UnsetAndEngagedEmptyStayDistinct)
{
    Transformer transformer;
    transformer.info.name = QStringLiteral("t");
    TransformerVersion version;
    version.version = 3;
    // Port "a" leaves its optional texts unset, while port "b" engages them with an empty QString.
    // After reading, has_value() must still tell the two apart.
    InputPort unset;
    unset.name = QStringLiteral("a");
    InputPort empty;
    empty.name = QStringLiteral("b");
    empty.displayName = QString();
    empty.templateName = QString();
    version.inputPorts = {unset, empty};
    OutputPort output;
    OutputPort::PreservesAttributes rule;
    // An engaged list without entries, against the default rule appended below, whose list is
    // unset.
    rule.inputs = QList<QString>();
    output.preservesAttributes.push_back(rule);
    output.preservesAttributes.push_back({});
    version.outputPorts.push_back(output);
    // Engaged with default content, so the key has to appear with its two empty lists instead of
    // being left out.
    version.upgradeProperties = UpgradeProperties{};
    transformer.versions.append(version);

    const QByteArray bytes = toJsonByteArray(transformer, QJsonDocument::Compact);
    // Port "b" is the source of this text, since "a" has no displayName key.
    EXPECT_TRUE(bytes.contains(R"("displayName":"")"));
    EXPECT_TRUE(bytes.contains(R"("inputs":[])"));
    EXPECT_TRUE(bytes.contains(R"("upgradeProperties":{"portMappings":[],"parameterMappings":[]})"));
    QList<QString> errors;
    const Transformer back = toTransformer(text(bytes), errors);
    ASSERT_TRUE(errors.isEmpty());
    EXPECT_TRUE(back == transformer);
    // Asked of the optionals directly, so the distinction is tested even if operator== should
    // treat unset and empty alike.
    EXPECT_FALSE(back.versions[0].inputPorts[0].displayName.has_value());
    EXPECT_TRUE(back.versions[0].inputPorts[1].displayName.has_value());
    EXPECT_FALSE(back.versions[0].outputPorts[0].preservesAttributes[1].inputs.has_value());
}

// Takes each value in both directions: writing must give exactly the listed text, and reading that
// text must give the value back.
TEST(xformdef_json, SpecialDoublesKeepTheirValue)
{
    struct Case
    {
        double value;
        const char* json;
    };
    // JSON numbers cannot express NaN or the infinities, so these are written as texts, and minus
    // zero is too, which keeps its sign. In the last row the literal is 2^53 + 1, which a double
    // cannot hold; it rounds to the even neighbour 9007199254740992, and that is what gets
    // written.
    const Case cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), R"("NaN")"},
        {std::numeric_limits<double>::infinity(), R"("Infinity")"},
        {-std::numeric_limits<double>::infinity(), R"("-Infinity")"},
        {-0.0, R"("-0")"},
        {0.0, "0"},
        {0.1, "0.1"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const QJsonValue written = json::writeValue(c.value);
        // The value is put into an array because QJsonDocument holds an array or an object at the
        // top; the brackets are then part of the expected text.
        EXPECT_EQ(QJsonDocument(QJsonArray{written}).toJson(QJsonDocument::Compact),
                  QByteArray("[") + c.json + "]");
        QList<QString> errors;
        json::ReadContext ctx(errors);
        // Starts at 1, a value that is not in the table, so a reader that reports success without
        // storing a result fails the comparison.
        double back = 1;
        ASSERT_TRUE(json::readValue(parsed(c.json), back, ctx));
        // A plain == would not do: it would reject NaN, and it would accept 0.0 for -0.0 and so
        // miss a lost sign.
        EXPECT_TRUE(xformtest::compare::sameDouble(back, c.value));
    }
}

// A variant is written as an object whose single key names its type. This keeps the int 1 apart
// from the text "1" and the float 2.5 from a double, also inside lists, maps and hashes.
TEST(xformdef_json, VariantsKeepTheirType)
{
    struct Case
    {
        QVariant value;
        const char* json;
    };
    // Several rows sit where a type could slip. 4000000000 exceeds the largest int, 2147483647,
    // yet must stay a uint. -9007199254740993 has no exact double, so it must pass as an integer.
    // The largest qulonglong does not fit a signed 64-bit integer and is written as text. The
    // QByteArray gets its length explicitly because its first byte is NUL; the bytes 00 FF give
    // "AP8=" in base64.
    const Case cases[] = {
        {QVariant(), R"({"null":null})"},
        {QVariant(QStringLiteral("1")), R"({"QString":"1"})"},
        {QVariant(1), R"({"int":1})"},
        {QVariant(QString()), R"({"QString":""})"},
        {QVariant(true), R"({"bool":true})"},
        {QVariant(1.5), R"({"double":1.5})"},
        {QVariant(std::numeric_limits<double>::quiet_NaN()), R"({"double":"NaN"})"},
        {QVariant(2.5f), R"({"float":2.5})"},
        {QVariant(uint(4000000000u)), R"({"uint":4000000000})"},
        {QVariant(qlonglong(-9007199254740993LL)), R"({"qlonglong":-9007199254740993})"},
        {QVariant(std::numeric_limits<qulonglong>::max()), R"({"qulonglong":"18446744073709551615"})"},
        {QVariant(QStringList{QStringLiteral("a")}), R"({"QStringList":["a"]})"},
        {QVariant(QByteArray("\x00\xff", 2)), R"({"QByteArray":"AP8="})"},
        {QVariant(QVariantList{QVariant(1), QVariant(QStringLiteral("1"))}),
         R"({"QVariantList":[{"int":1},{"QString":"1"}]})"},
        {QVariant(QVariantMap{{QStringLiteral("k"), QVariant()}}), R"({"QVariantMap":{"k":{"null":null}}})"},
        {QVariant(QVariantHash{{QStringLiteral("k"), QVariant(-0.0)}}), R"({"QVariantHash":{"k":{"double":"-0"}}})"},
        {QVariant(QDate(2024, 2, 29)), R"({"QDate":"2024-02-29"})"},
        {QVariant(QTime(1, 2, 3, 4)), R"({"QTime":"01:02:03.004"})"},
        {QVariant(QDateTime(QDate(2024, 2, 29), QTime(1, 2, 3), Qt::UTC)),
         R"({"QDateTime":"2024-02-29T01:02:03.000Z"})"},
        {QVariant::fromValue(nullptr), R"({"std::nullptr_t":null})"},
        {QVariant(QUrl(QStringLiteral("https://example.org/x"))), R"({"QUrl":"https://example.org/x"})"},
        {QVariant(QChar(u'x')), R"({"QChar":"x"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(QJsonDocument(QJsonArray{json::writeVariant(c.value)}).toJson(QJsonDocument::Compact),
                  QByteArray("[") + c.json + "]");
        QList<QString> errors;
        json::ReadContext ctx(errors);
        // Starts as a text that no row holds, so a result that was not stored is noticed, also in
        // the row that expects an invalid QVariant.
        QVariant back(QStringLiteral("not read"));
        ASSERT_TRUE(json::readVariant(parsed(c.json), back, ctx))
            << errors.join(QLatin1Char('\n')).toStdString();
        // Has to tell types apart as well as values, since keeping the type is what the test is
        // about.
        EXPECT_TRUE(xformtest::compare::sameVariant(back, c.value));
    }
}

// Each case spoils one place in the minimal definition and compares the complete first message,
// path included. Further errors may follow the first without failing the case.
TEST(xformdef_json, ErrorsNameTheKeyPath)
{
    struct Case
    {
        const char* name;
        QByteArray json;
        QString expected; // the first error
    };
    // Part of an exact message, in alphabetical order. When the settings kinds that the reader
    // names change, this list has to change with them.
    const QString settingsKinds = QStringLiteral(
        "CheckboxSettings, ColorSettings, DatetimeSettings, DropdownSettings, FileSettings, "
        "FontSettings, GeometrySettings, GroupSettings, IconSettings, ListboxSettings, "
        "MessageSettings, MultiSettings, NumberSettings, PasswordSettings, RadioSettings, "
        "RangeSettings, TableSettings, TextSettings, TreeSettings");
    // The path of the one parameter in the minimal definition, shared by the changes made and by
    // the messages expected.
    const QString p0 = QStringLiteral("versions[0].form.parameters[0]");
    // Limits are tried one step outside: 65536 where 65535 is the largest flag value. Positions in
    // syntax errors count offsets from 0 but lines and columns from 1. In the "not JSON" case the
    // x is at offset 12; its line begins at offset 2, after the line break, so its column is 12 -
    // 2 + 1 = 11.
    const Case cases[] = {
        {"wrong type", withValue(QStringLiteral("versions[0].inputPorts[0].name"), 5),
         QStringLiteral("versions[0].inputPorts[0].name: expected a string")},
        {"missing key", withoutKey(QStringLiteral("versions[0].inputPorts[0].name")),
         QStringLiteral("versions[0].inputPorts[0].name: missing key")},
        {"missing versions", withoutKey(QStringLiteral("versions")),
         QStringLiteral("versions: missing key")},
        {"unknown key", withValue(QStringLiteral("versions[0].colour"), true),
         QStringLiteral("versions[0].colour: unknown key")},
        {"unknown key in a kind", withValue(p0 + QStringLiteral(".settings.bogus"), 1),
         p0 + QStringLiteral(".settings.bogus: unknown key")},
        {"no versions", withValue(QStringLiteral("versions"), QJsonArray()),
         QStringLiteral("There should be at least one version in the transformer.")},
        {"versions not an array", withValue(QStringLiteral("versions"), QJsonObject()),
         QStringLiteral("versions: expected an array")},
        {"port not an object", withValue(QStringLiteral("versions[0].outputPorts[0]"), 1),
         QStringLiteral("versions[0].outputPorts[0]: expected an object")},
        {"unknown kind", withValue(p0 + QStringLiteral(".settings.kind"), QStringLiteral("Bogus")),
         p0 + QStringLiteral(".settings.kind: unknown kind \"Bogus\" (expected one of ")
             + settingsKinds + QLatin1Char(')')},
        {"kind missing", withValue(p0 + QStringLiteral(".settings"), QJsonObject()),
         p0 + QStringLiteral(".settings.kind: missing key")},
        {"kind not a string", withValue(p0 + QStringLiteral(".settings.kind"), 17),
         p0 + QStringLiteral(".settings.kind: expected a string")},
        {"not an integer", withValue(QStringLiteral("versions[0].version"), 1.5),
         QStringLiteral("versions[0].version: expected an integer")},
        {"integer out of range", withValue(QStringLiteral("info.opaqueFlags"), 65536),
         QStringLiteral("info.opaqueFlags: expected an integer from 0 to 65535")},
        {"integer as text", withValue(QStringLiteral("versions[0].version"), QStringLiteral("1")),
         QStringLiteral("versions[0].version: expected an integer")},
        {"not a boolean",
         withValue(QStringLiteral("versions[0].outputPorts[0].preservesAttributes[0].preserve"),
                   QStringLiteral("yes")),
         QStringLiteral("versions[0].outputPorts[0].preservesAttributes[0].preserve: expected "
                        "true or false")},
        {"not a number",
         withValue(p0 + QStringLiteral(".settings"),
                   QJsonObject{{QStringLiteral("kind"), QStringLiteral("NumberSettings")},
                               {QStringLiteral("realA"), QStringLiteral("nan")}}),
         p0 + QStringLiteral(".settings.realA: expected a number or one of \"NaN\", "
                             "\"Infinity\", \"-Infinity\", \"-0\"")},
        {"variant without its type", withValue(p0 + QStringLiteral(".defaultValue"), QStringLiteral("World")),
         p0 + QStringLiteral(".defaultValue: expected an object with one key naming the value's type")},
        {"variant of an unknown type",
         withValue(p0 + QStringLiteral(".defaultValue"),
                   QJsonObject{{QStringLiteral("NoSuchType"), QStringLiteral("x")}}),
         p0 + QStringLiteral(".defaultValue.NoSuchType: unknown value type \"NoSuchType\"")},
        {"variant payload of the wrong type",
         withValue(p0 + QStringLiteral(".defaultValue"), QJsonObject{{QStringLiteral("QString"), 1}}),
         p0 + QStringLiteral(".defaultValue.QString: expected a string")},
        {"attribute name neither parameter nor constant",
         withValue(QStringLiteral("versions[0].outputPorts[0].attributes[0].name"),
                   QStringLiteral("_a")),
         QStringLiteral("versions[0].outputPorts[0].attributes[0].name: expected an object with "
                        "the one key \"parameter\" or \"constant\"")},
        {"hash value of the wrong type",
         withValue(p0 + QStringLiteral(".lookups"),
                   QJsonObject{{QStringLiteral("key"), QStringLiteral("x")}}),
         p0 + QStringLiteral(".lookups.key: expected an array")},
        {"unknown condition kind",
         withValue(QStringLiteral("versions[0].inputPorts[0].conditionalFlag"),
                   parsed(R"({"value":true,"clauses":[{"condition":{"kind":"Sometimes"},"value":true}]})")),
         QStringLiteral("versions[0].inputPorts[0].conditionalFlag.clauses[0].condition.kind: "
                        "unknown kind \"Sometimes\" (expected one of Equals, LessThan, "
                        "GreaterThan, MatchesRegex, IsEnabled, AllOf, AnyOf, Not, Maybe)")},
        {"unknown key in a combinator",
         withValue(QStringLiteral("versions[0].inputPorts[0].conditionalFlag"),
                   parsed(R"({"value":true,"clauses":[{"condition":{"kind":"AllOf","term":[]},"value":true}]})")),
         QStringLiteral("versions[0].inputPorts[0].conditionalFlag.clauses[0].condition.term: "
                        "unknown key")},
        {"not JSON", QByteArray("{\n  \"info\": x}"),
         QStringLiteral("The text is not valid JSON: illegal number at offset 12 (line 2, column 11).")},
        {"JSON but no object", QByteArray("[1]"), QStringLiteral("The text is not a JSON object.")},
        {"empty text", QByteArray(),
         QStringLiteral("The text is not valid JSON: illegal value at offset 0 (line 1, column 1).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QString> errors;
        const Transformer result = toTransformer(text(c.json), errors);
        // Must be an assertion, since first() on an empty list is not allowed.
        ASSERT_FALSE(errors.isEmpty());
        // Converted to std::string so that a failure prints both messages as readable text.
        EXPECT_EQ(errors.first().toStdString(), c.expected.toStdString());
        EXPECT_TRUE(result.versions.isEmpty()) << "the result of a failed read is empty";
    }
}

// The messages of typed values and conditions, at the key path of the value's type.
TEST(xformdef_json, ValueErrorsGiveTheirMessage)
{
    // The readers are called directly with a new ReadContext, so paths start at the value itself
    // and have no "versions[0]" part. An error about the outermost value has no path at all, only
    // the message.
    struct Case
    {
        const char* json;
        const char* expected;
    };
    // Rows next to a limit show where it lies: 2147483648 is one more than the largest int, and 30
    // February 2024 is no date although 29 February is accepted above. In nested values the path
    // goes through indexes, keys and type names, as in QVariantHash.k.int.
    const Case variants[] = {
        {R"({"null":0})", "null: expected null"},
        {R"({"std::nullptr_t":""})", "std::nullptr_t: expected null"},
        {R"({"bool":1})", "bool: expected true or false"},
        {R"({"int":2147483648})", "int: expected an integer from -2147483648 to 2147483647"},
        {R"({"uint":-1})", "uint: expected an integer from 0 to 4294967295"},
        {R"({"qulonglong":"+1"})", "qulonglong: expected an unsigned integer in decimal digits"},
        {R"({"qulonglong":18})", "qulonglong: expected a string"},
        {R"({"double":"nan"})",
         "double: expected a number or one of \"NaN\", \"Infinity\", \"-Infinity\", \"-0\""},
        {R"({"QStringList":["a",1]})", "QStringList[1]: expected a string"},
        {R"({"QByteArray":"no base64!"})", "QByteArray: expected base64 text"},
        {R"({"QVariantList":{}})", "QVariantList: expected an array"},
        {R"({"QVariantList":[{"int":1},"x"]})",
         "QVariantList[1]: expected an object with one key naming the value's type"},
        {R"({"QVariantMap":[]})", "QVariantMap: expected an object"},
        {R"({"QVariantHash":{"k":{"int":"1"}}})", "QVariantHash.k.int: expected an integer"},
        {R"({"QDate":"2024-02-30"})", "QDate: expected an ISO 8601 QDate"},
        {R"({"QTime":"25:00"})", "QTime: expected an ISO 8601 QTime"},
        {R"({"QDateTime":"yesterday"})", "QDateTime: expected an ISO 8601 QDateTime"},
        {R"({"QChar":"ab"})", "QChar: expected a text of one character"},
        {R"({"QUrl":5})", "QUrl: expected a string"},
        {R"({"QSize":"1x2"})", "QSize: cannot read a value of type \"QSize\" from \"1x2\""},
        // Read as the character 5, whose text would not read back.
        {R"({"char":"5"})", "char: cannot read a value of type \"char\" from \"5\""},
        {R"({"int":1,"QString":"1"})", "expected an object with one key naming the value's type"},
        {R"({})", "expected an object with one key naming the value's type"},
    };
    for (const Case& c : variants) {
        SCOPED_TRACE(c.json);
        QList<QString> errors;
        json::ReadContext ctx(errors);
        QVariant back;
        // The false return and the recorded message belong together: a caller may rely on either.
        EXPECT_FALSE(json::readVariant(parsed(c.json), back, ctx));
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.first().toStdString(), c.expected);
    }

    // A condition is an object or null, so a bare text or a number is refused wherever a condition
    // may stand, also as a term of another one. Keys are checked against the kind: "lhs" belongs
    // to Equals but is unknown to Maybe.
    const Case conditions[] = {
        {R"("Maybe")", "expected an object or null"},
        {R"({"kind":"Not","term":"Maybe"})", "term: expected an object or null"},
        {R"({"kind":"AllOf","terms":{}})", "terms: expected an array"},
        {R"({"kind":"AnyOf","terms":[{"kind":"Maybe"},7]})", "terms[1]: expected an object or null"},
        {R"({"kind":"Equals","lhs":"a"})", "rhs: missing key"},
        {R"({"kind":"MatchesRegex","lhs":"a","rhs":"b","regex":1})", "regex: expected a string"},
        {R"({"kind":"Maybe","lhs":"a"})", "lhs: unknown key"},
    };
    for (const Case& c : conditions) {
        SCOPED_TRACE(c.json);
        QList<QString> errors;
        json::ReadContext ctx(errors);
        ui::condexpr::Condition back;
        EXPECT_FALSE(json::readValue(parsed(c.json), back, ctx));
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.first().toStdString(), c.expected);
    }

    // A parameter-or-constant with one key that is neither.
    QList<QString> errors;
    // Calls the reader for a parameter-or-constant directly, so the message comes without a path.
    // An object with one key of another name must give this single error, not a second one about
    // an unknown key.
    json::ReadContext ctx(errors);
    ui::param::def::ParameterOrConstant<QString> name;
    EXPECT_FALSE(json::readValue(parsed(R"({"param":"P"})"), name, ctx));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(),
              QStringLiteral("expected an object with the one key \"parameter\" or \"constant\""));
}

TEST(xformdef_json, DeepNestingIsRefused)
{
    // 200 nested negations: within what the JSON parser takes, beyond the reader's limit.
    QByteArray condition = R"({"kind":"Maybe"})";
    // Builds from the inside out: each turn wraps the condition so far in one more Not, which
    // gives 200 levels against the 100 that the message names.
    for (int i = 0; i < 200; ++i)
        condition = R"({"kind":"Not","term":)" + condition + "}";
    const QByteArray json = withValue(
        QStringLiteral("versions[0].inputPorts[0].conditionalFlag"),
        parsed((R"({"value":true,"clauses":[{"condition":)" + condition + R"(,"value":true}]})")
                   .constData()));
    // The returned definition is not looked at; what counts is that the read ends with a message
    // instead of going down all the levels.
    QList<QString> errors;
    toTransformer(text(json), errors);
    // Exactly one error: the levels above the refused one must not add their own on the way back.
    ASSERT_EQ(errors.size(), 1);
    // The message starts with the key path down to the refused level, which is long, so its end is
    // compared.
    EXPECT_TRUE(errors.first().endsWith(QStringLiteral(": nested deeper than 100 levels")))
        << errors.first().toStdString();

    // Deeper than the JSON parser itself takes.
    QList<QString> parserErrors;
    // None of the brackets is closed, but the parser gives up on the depth before it reaches the
    // end of the text, so that is the error reported.
    toTransformer(QString(3000, QLatin1Char('[')), parserErrors);
    ASSERT_EQ(parserErrors.size(), 1);
    EXPECT_TRUE(parserErrors.first().startsWith(QStringLiteral("The text is not valid JSON: too deeply nested")))
        << parserErrors.first().toStdString();
}

// What the reader refuses instead of losing: a key given twice (the parser under a
// QJsonDocument keeps the last one), bytes that are not UTF-8 (decoding would replace them),
// an escape that QJsonDocument reads by dropping its backslash.
TEST(xformdef_json, ReaderRefusesWhatItWouldLose)
{
    // These cases are bytes, mostly made by replacing a piece of the minimal text. A QJsonObject
    // could hold neither a repeated key nor a broken byte.
    struct Case
    {
        const char* name;
        QByteArray json;
        QString expected; // the first error
    };
    const QString p0 = QStringLiteral("versions[0].form.parameters[0]");
    const Case cases[] = {
        {"a key twice at the top",
         minimalTextWith(R"("versions":)", R"("versions":[],"versions":)"),
         QStringLiteral("the key \"versions\" appears twice")},
        {"a key twice in the information",
         minimalTextWith(R"("categories":[])", R"("categories":[],"categories":["x"])"),
         QStringLiteral("info: the key \"categories\" appears twice")},
        {"a key twice in a port", minimalTextWith(R"({"name":"Input")", R"({"name":"Input","name":"In")"),
         QStringLiteral("versions[0].inputPorts[0]: the key \"name\" appears twice")},
        {"the kind twice", minimalTextWith(R"({"kind":"TextSettings")", R"({"kind":"TextSettings","kind":"TextSettings")"),
         p0 + QStringLiteral(".settings: the key \"kind\" appears twice")},
        {"a value's type twice",
         minimalTextWith(R"("literalType":0,)", R"("literalType":0,"defaultValue":{"int":1,"int":2},)"),
         p0 + QStringLiteral(".defaultValue: the key \"int\" appears twice")},
        {"a table key twice",
         minimalTextWith(R"("literalType":0,)", R"("literalType":0,"lookups":{"k":[],"k":[]},)"),
         p0 + QStringLiteral(".lookups: the key \"k\" appears twice")},
        {"a key twice, written with an escape",
         minimalTextWith(R"({"name":"Input")", R"({"name":"Input","n\u0061me":"In")"),
         QStringLiteral("versions[0].inputPorts[0]: the key \"name\" appears twice")},
        {"a byte that is no UTF-8", minimalTextWith(R"("Input")", "\"In\xFFput\""),
         QStringLiteral("The text is not UTF-8: invalid byte at offset %1 (line 1, column %2).")
             .arg(minimalTextWith(R"("Input")", "\"In\xFFput\"").indexOf('\xFF'))
             .arg(minimalTextWith(R"("Input")", "\"In\xFFput\"").indexOf('\xFF') + 1)},
        {"an overlong form", QByteArray("{\"info\":\"\xC0\xAF\"}"),
         QStringLiteral("The text is not UTF-8: invalid byte at offset 9 (line 1, column 10).")},
        {"an encoded surrogate", QByteArray("{\n\"\xED\xA0\x80\":1}"),
         QStringLiteral("The text is not UTF-8: invalid byte at offset 3 (line 2, column 2).")},
        {"a sequence cut short", QByteArray("{\"a\":\"\xE2\x82\"}"),
         QStringLiteral("The text is not UTF-8: invalid byte at offset 6 (line 1, column 7).")},
        {"a NUL after the object", minimalTextWith("", "") + QByteArray(1, '\0'),
         QStringLiteral("The text is not valid JSON: garbage at the end of the document at offset %1 (line 1, column %2).")
             .arg(minimalTextWith("", "").size())
             .arg(minimalTextWith("", "").size() + 1)},
        {"an escape without meaning", minimalTextWith(R"("Input")", R"("C:\path")"),
         QStringLiteral("The text is not valid JSON: invalid escape sequence at offset %1 (line 1, column %2).")
             .arg(minimalTextWith(R"("Input")", R"("C:\path")").indexOf('\\'))
             .arg(minimalTextWith(R"("Input")", R"("C:\path")").indexOf('\\') + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QString> errors;
        // Passes the bytes themselves. Through text() the invalid ones would be replaced before
        // the reader could see them.
        const Transformer result = toTransformer(c.json, errors);
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.first().toStdString(), c.expected.toStdString());
        EXPECT_TRUE(result.versions.isEmpty());
    }
}

TEST(xformdef_json, MinusZeroKeepsItsSign)
{
    // Replaces the parameter's whole settings object, since the kind and its fields have to change
    // together. The three spellings of minus zero are JSON numbers here, not the text "-0" that
    // the writer uses.
    const QByteArray json = minimalTextWith(
        R"({"kind":"TextSettings","extra":{"kind":"NoExtraSettings"}})",
        R"({"kind":"NumberSettings","realA":-0,"realB":-0.0,"realC":-0e3,"realD":0})");
    QList<QString> errors;
    const Transformer read = toTransformer(json, errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // std::get throws if the settings were read as another kind, which ends the test as a failure.
    const auto& number = std::get<ui::param::def::NumberSettings>(
        read.versions[0].form.parameters[0].settings);
    // Looks at the sign bit because -0.0 == 0.0 is true, so a comparison of values could not see
    // the sign.
    EXPECT_TRUE(std::signbit(*number.realA));
    EXPECT_TRUE(std::signbit(*number.realB));
    EXPECT_TRUE(std::signbit(*number.realC));
    // The control: a plain 0 must not gain a sign.
    EXPECT_FALSE(std::signbit(*number.realD));
    // Written back in the form that keeps it.
    EXPECT_TRUE(toJsonByteArray(read, QJsonDocument::Compact).contains(R"("realA":"-0","realB":"-0")"));
}

// The two overloads take different ways in, bytes with their own UTF-8 check and text already
// decoded, and must end with the same definition.
TEST(xformdef_json, TextAndBytesReadAlike)
{
    const QByteArray bytes = toJsonByteArray(generatedFixture(true));
    QList<QString> fromBytes;
    QList<QString> fromText;
    const Transformer a = toTransformer(bytes, fromBytes);
    const Transformer b = toTransformer(text(bytes), fromText);
    // Both lists must be empty before the comparison, since two failed reads would both give an
    // empty definition and so agree.
    ASSERT_TRUE(fromBytes.isEmpty() && fromText.isEmpty());
    EXPECT_FALSE(xformtest::firstDifference(a, b).has_value());
    // A byte-order mark before the object is skipped.
    QList<QString> errors;
    // EF BB BF is the byte-order mark in UTF-8. A failed read returns no versions, so having some
    // shows that the object after the mark was read.
    EXPECT_FALSE(toTransformer("\xEF\xBB\xBF" + bytes, errors).versions.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// A save never writes what would not open again equal: the writer names the value and
// writes nothing.
TEST(xformdef_json, WriterRefusesWhatWouldNotReadBack)
{
    // A default value the writer has to refuse, and the complete message expected for it.
    struct Case
    {
        const char* name;
        QVariant defaultValue;
        QString expected;
    };
    // Ends with a dot because the next part of the path is the name of the value's type, and
    // inside a list or map the index or key as well.
    const QString at = QStringLiteral("versions[0].form.parameters[0].defaultValue.");
    const Case cases[] = {
        {"a date after the year 9999", QVariant(QDate(12000, 1, 1)),
         at + QStringLiteral("QDate: the year 12000 cannot be written (ISO 8601 dates have the years 0 to 9999)")},
        {"a date before the year 0", QVariant(QDate(-5, 3, 1)),
         at + QStringLiteral("QDate: the year -5 cannot be written (ISO 8601 dates have the years 0 to 9999)")},
        {"a date and time after the year 9999",
         QVariant(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)),
         at + QStringLiteral("QDateTime: the date and time %1 cannot be written as ISO 8601 text that reads back the same (years 0 to 9999)")
                  .arg(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC).toString())},
        {"a type without a text form", QVariant(QSize(1, 2)),
         at + QStringLiteral("QSize: a value of type \"QSize\" has no text that reads back as the same value")},
        {"a date inside a list", QVariant(QVariantList{QVariant(1), QVariant(QDate(10000, 1, 1))}),
         at + QStringLiteral("QVariantList[1].QDate: the year 10000 cannot be written (ISO 8601 dates have the years 0 to 9999)")},
        {"a type inside a map", QVariant(QVariantMap{{QStringLiteral("k"), QVariant(QSize(1, 2))}}),
         at + QStringLiteral("QVariantMap.k.QSize: a value of type \"QSize\" has no text that reads back as the same value")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so one refused value cannot cause the error of the next.
        Transformer transformer = minimalTransformer();
        transformer.versions[0].form.parameters[0].defaultValue = c.defaultValue;
        for (const auto format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
            QList<QString> errors;
            // One unwritable value deep in the definition empties the whole output; no partial
            // text is returned that a caller could save.
            EXPECT_TRUE(toJsonByteArray(transformer, errors, format).isEmpty());
            ASSERT_EQ(errors.size(), 1);
            EXPECT_EQ(errors.first().toStdString(), c.expected.toStdString());
            // The overload without an error list has to refuse as well. Its empty result is then
            // the caller's one sign of failure.
            EXPECT_TRUE(toJsonByteArray(transformer, format).isEmpty());
        }
    }

    // Not a value but the definition itself is refused here. Reading "versions":[] gives the same
    // message, so writer and reader agree on what is valid.
    QList<QString> errors;
    EXPECT_TRUE(toJsonByteArray(Transformer{}, errors).isEmpty());
    EXPECT_EQ(errors, QList<QString>{QStringLiteral("There should be at least one version in the transformer.")});

    // The edges that still read back are written.
    Transformer edges = minimalTransformer();
    // The last day of the year 9999 is the counterpart of the refused dates after it. The invalid
    // QDate() and QDateTime() must also have a written form that gives them back.
    edges.versions[0].form.parameters[0].defaultValue = QVariant(QVariantList{
        QVariant(QDate(9999, 12, 31)), QVariant(QDate(0, 1, 1)), QVariant(QDate()), QVariant(QDateTime())});
    // Still holds the refusal from above, which would fail the assertion below.
    errors.clear();
    const QByteArray bytes = toJsonByteArray(edges, errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const Transformer back = toTransformer(bytes, errors);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(xformtest::firstDifference(edges, back).has_value());
}

TEST(xformdef_json, ErrorListIsBounded)
{
    QJsonArray ports;
    // Each port has a number for its name and so gives one error of its own, 80 in total, which
    // has to be more than kMaxErrors for the limit to be reached.
    for (int i = 0; i < 80; ++i)
        ports.append(QJsonObject{{QStringLiteral("name"), i}});
    QList<QString> errors;
    toTransformer(text(withValue(QStringLiteral("versions[0].inputPorts"), ports)), errors);
    // The limit counts real errors; the one extra entry is the closing note. A caller that shows
    // the list can thus tell a cut list from a complete one.
    ASSERT_EQ(errors.size(), json::kMaxErrors + 1);
    EXPECT_EQ(errors.first(), QStringLiteral("versions[0].inputPorts[0].name: expected a string"));
    EXPECT_EQ(errors.last(), QStringLiteral("Too many errors; reading stopped."));
}

// A huge unknown key cannot make a huge error text: what the error names is cut to the
// toolkit's log bound, visibly, and the message after it stays whole.
TEST(xformdef_json, AHugeUnknownKeyGivesABoundedError)
{
    // 10485760 characters, all ASCII, so characters and bytes count the same in the lengths below.
    const QString key(10 * 1024 * 1024, QLatin1Char('k'));
    QList<QString> errors;
    toTransformer(text(withValue(QStringLiteral("versions[0].") + key, true)), errors);
    ASSERT_EQ(errors.size(), 1);
    // What gets cut is the path together with the key. The leading "versions[0]." has 12
    // characters, so the subject is 10485772 long.
    const QString subject = QStringLiteral("versions[0].") + key;
    const qsizetype kept = qsizetype(bexa::ex::kLogTextLimit);
    // The first part up to the limit, then the number of bytes left out, then the message. The
    // message is added after the cut, so even a huge key cannot push it out.
    const QString expected = subject.left(kept)
        + QStringLiteral("... (%1 more bytes): unknown key").arg(subject.size() - kept);
    // The sizes are compared first and the texts inside EXPECT_TRUE, so a failure does not print
    // the long texts.
    ASSERT_EQ(errors.first().size(), expected.size());
    EXPECT_TRUE(errors.first() == expected);
}

TEST(xformdef_json, PortArraysRoundTrip)
{
    const Transformer fixture = generatedFixture(false);
    const TransformerVersion& version = fixture.versions.first();
    // With empty lists the comparisons below would hold without testing anything.
    ASSERT_FALSE(version.inputPorts.empty());
    ASSERT_FALSE(version.outputPorts.empty());

    QJsonObject object{{QStringLiteral("inputPorts"), fromInputPorts(version.inputPorts)},
                       {QStringLiteral("outputPorts"), fromOutputPorts(version.outputPorts)}};
    // Through the clipboard's compact text.
    object = QJsonDocument::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact)).object();
    // One list serves both readers: each adds its errors to it, and it is checked once after both.
    QList<QString> errors;
    EXPECT_TRUE(toInputPorts(object, errors) == version.inputPorts);
    EXPECT_TRUE(toOutputPorts(object, errors) == version.outputPorts);
    EXPECT_TRUE(errors.isEmpty());

    // The same form as inside a .ruxj file.
    const QJsonObject written = QJsonDocument::fromJson(toJsonByteArray(fixture)).object();
    // Compared as JSON values, so key order does not count. It ties the two writers together:
    // ports copied from the editor have the form they have inside a file.
    EXPECT_EQ(written.value(QStringLiteral("versions")).toArray().at(0).toObject().value(
                  QStringLiteral("inputPorts")),
              QJsonValue(fromInputPorts(version.inputPorts)));
}

// Unlike the definition reader, which returns nothing after an error, these readers keep the ports
// they can read and report the others.
TEST(xformdef_json, PortReadersLeaveOutWhatTheyCannotRead)
{
    QList<QString> errors;
    EXPECT_TRUE(toInputPorts(QJsonObject(), errors).empty());
    EXPECT_TRUE(toOutputPorts(QJsonObject(), errors).empty());
    EXPECT_TRUE(errors.isEmpty()) << "a missing key is no error";

    InputPort good;
    good.name = QStringLiteral("good");
    QJsonArray ports = fromInputPorts({good, good});
    // Put between two good ports, so the test shows that reading goes on after a bad one, and that
    // the index in the message is the position in the JSON array, not in the result.
    ports.insert(1, QJsonObject{{QStringLiteral("name"), 3}});
    const auto read = toInputPorts(QJsonObject{{QStringLiteral("inputPorts"), ports}}, errors);
    // The list comes back shorter than the array, so a position in it need not match the position
    // in the JSON.
    EXPECT_EQ(read.size(), 2u);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), QStringLiteral("inputPorts[1].name: expected a string"));

    errors.clear();
    // A value that is no array is an error, unlike the missing key above, and leaves no ports to
    // keep.
    EXPECT_TRUE(toOutputPorts(QJsonObject{{QStringLiteral("outputPorts"), 1}}, errors).empty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first(), QStringLiteral("outputPorts: expected an array"));
}

// The clipboard's bytes: the same ports as through a QJsonObject, and what a QJsonObject
// would have hidden.
TEST(xformdef_json, PortBytesRefuseRepeatedKeys)
{
    const Transformer fixture = generatedFixture(false);
    const TransformerVersion& version = fixture.versions.first();
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("inputPorts"), fromInputPorts(version.inputPorts)},
                                                       {QStringLiteral("outputPorts"), fromOutputPorts(version.outputPorts)}})
                                 .toJson(QJsonDocument::Compact);
    QList<QString> errors;
    // Given bytes instead of a QJsonObject, the reader sees the original text, including keys that
    // a QJsonObject would already have merged.
    EXPECT_TRUE(toInputPorts(bytes, errors) == version.inputPorts);
    EXPECT_TRUE(toOutputPorts(bytes, errors) == version.outputPorts);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // Other keys are skipped, as deep as the JSON parser goes.
    EXPECT_EQ(toInputPorts("{\"x\":" + QByteArray(1023, '[') + QByteArray(1023, ']') + ",\"inputPorts\":[{\"name\":\"a\"}]}",
                           errors).size(),
              1u);
    // An unknown key beside the port arrays is no error, in contrast to one inside a definition.
    // With the object around them, the 1023 arrays make 1024 levels; one array more is refused
    // below.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // A repeated key inside a port costs that port alone: "a"/"b" is dropped and reported, and "c"
    // is kept.
    const auto read = toInputPorts(QByteArray(R"({"inputPorts":[{"name":"a","name":"b"},{"name":"c"}]})"), errors);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, QStringLiteral("c"));
    EXPECT_EQ(errors, QList<QString>{QStringLiteral("inputPorts[0]: the key \"name\" appears twice")});

    struct Case
    {
        QByteArray json;
        QString expected;
    };
    // Faults that concern the whole text leave no ports at all. That includes a repeated
    // "outputPorts" when input ports are asked for. In the deep case {"x": takes five bytes, so
    // the 1024th bracket is at offset 1028 and the error is reported just after it, at 1029.
    const Case refused[] = {
        {R"({"inputPorts":[{"name":"a"}],"inputPorts":[{"name":"b"}]})",
         QStringLiteral("the key \"inputPorts\" appears twice")},
        {R"({"outputPorts":[],"inputPorts":[{"name":"a"}],"outputPorts":[]})",
         QStringLiteral("the key \"outputPorts\" appears twice")},
        {"nope", QStringLiteral("The text is not valid JSON: illegal value at offset 1 (line 1, column 2).")},
        {"[]", QStringLiteral("The text is not a JSON object.")},
        {"{\"x\":" + QByteArray(1024, '[') + QByteArray(1024, ']') + ",\"inputPorts\":[{\"name\":\"a\"}]}",
         QStringLiteral("The text is not valid JSON: too deeply nested document at offset 1029 (line 1, column 1030).")},
        {"{\"inputPorts\":[{\"name\":\"\xFF\"}]}",
         QStringLiteral("The text is not UTF-8: invalid byte at offset 24 (line 1, column 25).")},
    };
    for (const Case& c : refused) {
        // Shortened because one case holds more than 2000 brackets. The trace copies its text, so
        // the temporary may end with this statement.
        SCOPED_TRACE(c.json.left(60).constData());
        // The list still holds the error of the previous step, and the comparison below expects
        // exactly one entry.
        errors.clear();
        EXPECT_TRUE(toInputPorts(c.json, errors).empty());
        EXPECT_EQ(errors, QList<QString>{c.expected});
    }
}

TEST(xformdef_json, SamplesRoundTrip)
{
    const QDir examples(QStringLiteral(VELMORA_EXAMPLES_DIR));
    const QStringList samples = examples.entryList({QStringLiteral("*.ruxj")}, QDir::Files);
    // Stops a wrong or empty directory from passing, as the loop below would then have nothing to
    // check.
    ASSERT_TRUE(samples.contains(QStringLiteral("sample.ruxj")));
    for (const QString& name : samples) {
        SCOPED_TRACE(name.toStdString());
        QFile file(examples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        QList<QString> errors;
        // Samples must read without a single error, so a sample with an unknown or repeated key
        // fails here.
        const Transformer transformer = toTransformer(text(original), errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        const QByteArray written = toJsonByteArray(transformer);
        const Transformer back = toTransformer(text(written), errors);
        ASSERT_TRUE(errors.isEmpty());
        // Compares two definitions that were both read, so a value the reader itself drops is
        // missing from both. The comparison of the JSON with the original file covers that.
        const auto difference = xformtest::firstDifference(transformer, back);
        EXPECT_FALSE(difference.has_value()) << *difference;
        // What was read is what the file says: the same JSON values, key order aside.
        EXPECT_EQ(QJsonDocument::fromJson(written), QJsonDocument::fromJson(original));
    }
}

// What the editor does with a legacy file: read it, save it as .ruxj, open that again.
TEST(xformdef_json, LegacySamplesRoundTripAsRuxj)
{
    const QDir examples(QStringLiteral(VELMORA_EXAMPLES_DIR));
    const QStringList samples = examples.entryList({QStringLiteral("*.rux")}, QDir::Files);
    // Makes sure the directory was found before the loop relies on its list.
    ASSERT_TRUE(samples.contains(QStringLiteral("greeter.rux")));
    // Counts transformers, not files, because one legacy file can hold several.
    std::size_t read = 0;
    for (const QString& name : samples) {
        SCOPED_TRACE(name.toStdString());
        QFile file(examples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QString> errors;
        // The errors of the legacy reader and of the JSON reader go into the same list, which each
        // assertion shows to be empty before the next read.
        const auto legacy = readRUXTransformers(file.readAll(), errors);
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        for (const RUXTransformer& transformer : legacy) {
            // Refers to the legacy object as a plain Transformer, so what is written and compared
            // is the part that a .ruxj file holds.
            const Transformer& definition = transformer;
            const Transformer back = toTransformer(text(toJsonByteArray(definition)), errors);
            ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
            const auto difference = xformtest::firstDifference(definition, back);
            EXPECT_FALSE(difference.has_value()) << *difference;
            ++read;
        }
    }
    // Without this, legacy files that were read as holding no transformers would pass, since the
    // inner loop would not run.
    EXPECT_GE(read, 3u);
}
