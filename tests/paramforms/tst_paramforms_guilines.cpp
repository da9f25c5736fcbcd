// GUI lines: what the reader makes of each kind of line, the lines it passes over, group
// membership, and the JSON text of the forms it gives, read back through the definition
// library's codec.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "formjson.h"
#include "jsoncodec.h"
#include "uiparammodelform.h"
#include "uiparammodelguilines.h"
#include "uiparammodelsettings.h"

namespace pm = ui::param::model;
namespace pd = ui::param::def;

namespace {

// What a parameter's settings make of it, beyond its kind: the traits the GUI line can give.
QStringList traitsOf(const pd::Parameter& parameter)
{
    // Traits are added in the fixed order of the checks below and compared as a list, so a row
    // that expects two of them must name them in this order.
    QStringList traits;
    // The exception is what gets named: a required parameter with plain settings gives an empty
    // list.
    if (!pm::isRequired(parameter))
        traits << "optional";
    if (pm::isEncodedText(parameter))
        traits << "encoded";
    if (pm::isMultiLineText(parameter))
        traits << "several lines";
    if (pm::isDisclosureGroup(parameter))
        traits << "opens and closes";
    // An unset flagA counts as false, so a FLOAT line, which expects no traits, passes with the
    // flag either unset or false.
    if (const auto* number = std::get_if<pd::NumberSettings>(&parameter.settings);
        number && number->flagA.value_or(false))
        traits << "whole numbers";
    // numberA serves as the index: 0 reads a file, 1 writes one, 2 is a folder. A number outside
    // the list gives "?", which no row expects, so the test fails instead of reading past the end.
    if (const auto* file = std::get_if<pd::FileSettings>(&parameter.settings))
        traits << QStringList { "file to read", "file to write", "folder" }.value(
            file->numberA, "?");
    return traits;
}

// The form's parameters as text: "G(A,B),C".
QString treeOf(const std::vector<pd::Parameter>& parameters)
{
    // Calls itself for groups, keeping the order of the children. A group without children is
    // written as its bare name, so the text alone does not tell it from an ordinary parameter.
    QStringList entries;
    for (const pd::Parameter& parameter : parameters) {
        const auto* group = std::get_if<pd::GroupSettings>(&parameter.settings);
        entries << (group && !group->children.empty()
                ? parameter.name + "(" + treeOf(group->children) + ")"
                : parameter.name);
    }
    return entries.join(',');
}

// Counts the groups on the longest path that hold something. G(A) gives 1 and G(H(A)) gives 2; a
// group without children adds nothing, so a chain of 17 groups with an empty last one gives 16.
int depthOf(const std::vector<pd::Parameter>& parameters)
{
    int depth = 0;
    for (const pd::Parameter& parameter : parameters) {
        if (const auto* group = std::get_if<pd::GroupSettings>(&parameter.settings))
            depth = std::max(depth, group->children.empty() ? 0 : 1 + depthOf(group->children));
    }
    return depth;
}

// Stands for a missing default value, so that a row can tell "no default" from a default that is
// the empty text.
const QString kUnset = QStringLiteral("(unset)");

} // namespace

class TestGuiLines : public QObject
{
    Q_OBJECT

private slots:
    void oneParameter_data()
    {
        QTest::addColumn<QStringList>("lines");
        // Compared with the index of the settings variant, so the SettingsKind enumerators must
        // stay in the same order as the variant's alternatives.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QStringList>("traits");

        using K = pd::SettingsKind;
        // Rows that leave out the last two arguments expect that there is no default value and
        // that the parameter has no traits.
        const auto row = [](const char* tag, QStringList lines, K kind, QString name, QString label,
                             QString defaultValue = kUnset, QStringList traits = {}) {
            QTest::newRow(tag) << lines << int(kind) << name << label << defaultValue << traits;
        };
        row("text", { "GUI TEXT GREETING Greeting:" }, K::Text, "GREETING", "Greeting:");
        // Outside quotes a run of blanks counts as one separator, so the double blanks of the
        // label come back as single ones.
        row("label of several words", { "GUI STRING WHO   Who  is  greeted" }, K::Text, "WHO",
            "Who is greeted");
        // Within quotes a doubled quote stands for one quote character, and the outer pair is
        // dropped.
        row("quoted label", { R"(GUI TEXT SAY "Say ""hi"" twice")" }, K::Text, "SAY",
            R"(Say "hi" twice)");
        row("no label: the name", { "GUI TEXT PLAIN" }, K::Text, "PLAIN", "PLAIN");
        row("optional", { "GUI OPTIONAL TEXT NOTE Note" }, K::Text, "NOTE", "Note", kUnset,
            { "optional" });
        row("several lines", { "GUI TEXT_EDIT BODY Body" }, K::Text, "BODY", "Body", kUnset,
            { "several lines" });
        row("encoded", { "GUI STRING_ENCODED CODE Code" }, K::Text, "CODE", "Code", kUnset,
            { "encoded" });
        row("integer", { "GUI INTEGER COUNT Count" }, K::Number, "COUNT", "Count", kUnset,
            { "whole numbers" });
        row("legacy integer", { "GUI INT COUNT Count" }, K::Number, "COUNT", "Count", kUnset,
            { "whole numbers" });
        row("float", { "GUI FLOAT RATIO Ratio" }, K::Number, "RATIO", "Ratio");
        row("check box", { "GUI CHECKBOX LOUD Shout" }, K::Checkbox, "LOUD", "Shout");
        row("choice", { "GUI CHOICE STYLE Plain%Fancy Style" }, K::Dropdown, "STYLE", "Style");
        row("list box", { "GUI LISTBOX DAYS Mon%Tue Days" }, K::Listbox, "DAYS", "Days");
        // The two file types differ in direction: FILENAME_MUSTEXIST expects numberA 0, plain
        // FILENAME expects 1.
        row("file to read", { "GUI FILENAME_MUSTEXIST SOURCE Source" }, K::File, "SOURCE", "Source",
            kUnset, { "file to read" });
        row("file to write", { "GUI FILENAME TARGET Target" }, K::File, "TARGET", "Target", kUnset,
            { "file to write" });
        row("folder", { "GUI DIRNAME DIR Folder" }, K::File, "DIR", "Folder", kUnset, { "folder" });
        row("password", { "GUI PASSWORD SECRET Secret" }, K::Password, "SECRET", "Secret");
        // NONE fills the member field and names no parameter here, and the group is still made. A
        // group line that ends before this field adds nothing, as "group without members" shows
        // further down.
        row("group", { "GUI GROUP OPTIONS NONE Options" }, K::Group, "OPTIONS", "Options");
        row("disclosure group", { "GUI DISCLOSUREGROUP MORE NONE More" }, K::Group, "MORE", "More",
            kUnset, { "opens and closes" });
        row("message", { "GUI MESSAGE NOTE Read this first." }, K::Message, "NOTE",
            "Read this first.");
        row("default value",
            { "GUI TEXT GREETING Greeting", "DEFAULT_VALUE GREETING Hello  world" }, K::Text,
            "GREETING", "Greeting", "Hello world");
        // A default may come before the line that defines its parameter, so the reader cannot drop
        // a name just because it is not known yet.
        row("default value first", { "DEFAULT_VALUE GREETING Hi", "GUI TEXT GREETING Greeting" },
            K::Text, "GREETING", "Greeting", "Hi");
        // A name with no text after it sets an empty default, which is not the same as having
        // none.
        row("empty default value", { "GUI TEXT GREETING Greeting", "DEFAULT_VALUE GREETING" },
            K::Text, "GREETING", "Greeting", "");
        row("last default value counts",
            { "GUI TEXT G G", "DEFAULT_VALUE G one", "DEFAULT_VALUE G two" }, K::Text, "G", "G",
            "two");
        // Quotes keep both blanks, where the unquoted "Hello  world" above is reduced to one.
        row("quoted default value", { "GUI TEXT G G", R"(DEFAULT_VALUE G "a  b")" }, K::Text, "G",
            "G", "a  b");
        // Tabs separate words just as blanks do, and blanks at either end of the line do not reach
        // the label.
        row("tabs and blanks", { "\tGUI\tTEXT  G\t Label " }, K::Text, "G", "Label");
    }

    void oneParameter()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(QString, defaultValue);
        QFETCH(QStringList, traits);

        const pd::Form form = pm::formFromGuiLines(lines);
        // QCOMPARE leaves the test function on failure, so front() below is not reached with an
        // empty list.
        QCOMPARE(form.parameters.size(), size_t(1));
        const pd::Parameter& parameter = form.parameters.front();
        QCOMPARE(int(parameter.settings.index()), kind);
        QCOMPARE(parameter.name, name);
        QCOMPARE(parameter.label, label);
        QCOMPARE(parameter.defaultValue.has_value() ? parameter.defaultValue->toString() : kUnset,
            defaultValue);
        QCOMPARE(traitsOf(parameter), traits);
    }

    void linesThatAddNothing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("tree");
        QTest::newRow("empty") << QStringList { "" } << "";
        QTest::newRow("blanks") << QStringList { "   \t" } << "";
        // The keyword has to be the first word of the line, so a GUI line behind a "#" is passed
        // over like any other unknown line.
        QTest::newRow("other keyword") << QStringList { "PARAMETER_NAME X", "# GUI TEXT X" } << "";
        QTest::newRow("keyword in lower case") << QStringList { "gui text X x" } << "";
        // The _ENCODED ending does not make an unknown type acceptable.
        QTest::newRow("unknown type")
            << QStringList { "GUI BOGUS X x", "GUI BOGUS_ENCODED Y y" } << "";
        // OPTIONAL is a modifier and not a type, so a line that ends after it still lacks one.
        QTest::newRow("no type") << QStringList { "GUI", "GUI OPTIONAL" } << "";
        // A quoted empty text in the name's place counts as no name, even though a label follows.
        QTest::newRow("no name") << QStringList { "GUI TEXT", R"(GUI TEXT "" label)" } << "";
        QTest::newRow("choice without choices") << QStringList { "GUI CHOICE STYLE" } << "";
        QTest::newRow("group without members") << QStringList { "GUI GROUP G" } << "";
        // The first line with a name wins. The refused second line does not stop the reading, so B
        // is still added.
        QTest::newRow("name taken")
            << QStringList { "GUI TEXT A first", "GUI INTEGER A second", "GUI TEXT B b" } << "A,B";
        // Both a default for a name that no line defines and a default line without a name are
        // dropped without adding a parameter.
        QTest::newRow("default of an unknown name")
            << QStringList { "GUI TEXT A a", "DEFAULT_VALUE B 1", "DEFAULT_VALUE" } << "A";
    }

    void linesThatAddNothing()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, tree);
        const pd::Form form = pm::formFromGuiLines(lines);
        QCOMPARE(treeOf(form.parameters), tree);
        // Only the "name taken" row has this tree. The tree shows that one A was kept, and the
        // label shows that it was the first one.
        if (tree == QLatin1String("A,B"))
            QCOMPARE(form.parameters.front().label, QStringLiteral("first"));
    }

    void choices()
    {
        // Percent signs separate the choices and a comma separates a value from its shown text:
        // "Plain" has the one text for both, "Fancy,Fancy style" has two. The two percent signs at
        // the end would give empty choices, which must be dropped. The quotes are needed because
        // of the blank in the shown text.
        const pd::Form form
            = pm::formFromGuiLines({ R"(GUI CHOICE STYLE "Plain%Fancy,Fancy style%%" Style)" });
        QCOMPARE(form.parameters.size(), size_t(1));
        const pd::Parameter& style = form.parameters.front();
        QVERIFY(style.choice.has_value());
        QCOMPARE(style.choice->source.index(), size_t(0));
        QVERIFY(style.choice->choices.has_value());
        QStringList values;
        QStringList shown;
        for (const pd::ChoiceElement& choice : *style.choice->choices) {
            values << choice.value.toString();
            shown << choice.displayText.value_or(QString());
        }
        QCOMPARE(values, (QStringList { "Plain", "Fancy" }));
        QCOMPARE(shown, (QStringList { "Plain", "Fancy style" }));
    }

    void fileFilter_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("filter");
        // The bars separate descriptions and patterns in turn, so four parts make two filters.
        // Underscores in a description are read as blanks, since a real blank would end the field.
        QTest::newRow("filter")
            << "GUI FILENAME_MUSTEXIST SOURCE Json_Files|*.json|All_Files|* Source file"
            << "Source file"
            << "Json Files: *.json; All Files: *";
        // The word after the name holds no bar, so it belongs to the label and the filters stay
        // unset.
        QTest::newRow("no filter: the label") << "GUI FILENAME_MUSTEXIST SOURCE Source file"
                                              << "Source file"
                                              << "(none)";
    }

    void fileFilter()
    {
        QFETCH(QString, line);
        QFETCH(QString, label);
        QFETCH(QString, filter);
        const pd::Form form = pm::formFromGuiLines({ line });
        QCOMPARE(form.parameters.size(), size_t(1));
        QCOMPARE(form.parameters.front().label, label);
        // std::get throws when the parameter is of another kind, so a wrongly read type ends the
        // test here.
        const auto& settings = std::get<pd::FileSettings>(form.parameters.front().settings);
        QStringList filters;
        for (const ui::core::FileFilter& entry :
            settings.filters.value_or(QList<ui::core::FileFilter>()))
            filters << entry.description + ": " + entry.patterns.join(';');
        // "(none)" is used only for unset filters; a list that is set but empty would give an
        // empty text and fail the row.
        QCOMPARE(
            settings.filters.has_value() ? filters.join("; ") : QStringLiteral("(none)"), filter);
    }

    void groups_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("tree");
        // The group's own list sets the order: B%A gives G(B,A) although A is defined first. C is
        // listed by no group and stays at the top.
        QTest::newRow("members in the listed order")
            << QStringList { "GUI TEXT A a", "GUI TEXT B b", "GUI GROUP G B%A g", "GUI TEXT C c" }
            << "G(B,A),C";
        // Member names are looked up among the later lines as well, so a group may stand before
        // its members.
        QTest::newRow("members defined after the group")
            << QStringList { "GUI GROUP G A%B g", "GUI TEXT A a", "GUI TEXT B b" } << "G(A,B)";
        // A parameter has one place only. G takes A first, which leaves H with B alone.
        QTest::newRow("the first group that lists it") << QStringList { "GUI GROUP G A g",
            "GUI GROUP H A%B h", "GUI TEXT A a", "GUI TEXT B b" }
                                                       << "G(A),H(B)";
        QTest::newRow("listed twice")
            << QStringList { "GUI GROUP G A%A g", "GUI TEXT A a" } << "G(A)";
        QTest::newRow("unknown members")
            << QStringList { "GUI GROUP G X%A%Y g", "GUI TEXT A a" } << "G(A)";
        QTest::newRow("nested") << QStringList { "GUI GROUP G H g", "GUI GROUP H A h",
            "GUI TEXT A a" } << "G(H(A))";
        // The group's own name is skipped in its list, and the members after it are still taken.
        QTest::newRow("not inside itself")
            << QStringList { "GUI GROUP G G%A g", "GUI TEXT A a" } << "G(A)";
        // G already holds H, so taking G into H would close a circle. The name is skipped and H
        // keeps A.
        QTest::newRow("not inside a group it holds")
            << QStringList { "GUI GROUP G H g", "GUI GROUP H G%A h", "GUI TEXT A a" } << "G(H(A))";
        // The circle would close two levels up here: the check must look at every enclosing group,
        // not just the parent. K ends up without members but is kept.
        QTest::newRow("not inside a group below it")
            << QStringList { "GUI GROUP G H g", "GUI GROUP H K h", "GUI GROUP K G k" } << "G(H(K))";
    }

    void groups()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, tree);
        QCOMPARE(treeOf(pm::formFromGuiLines(lines).parameters), tree);
    }

    // Each group holds the next: the chain stops at the deepest nesting allowed, and the rest
    // stands at the top.
    void nestingStaysBounded()
    {
        // Makes G0 to G39, each listing the next. G39 lists G40, which no line defines, so it
        // stays without members.
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("GUI GROUP G%1 G%2 g").arg(i).arg(i + 1);
        const pd::Form form = pm::formFromGuiLines(lines);
        // A full chain has 17 groups, and depthOf does not count the childless last one, which
        // gives 16.
        QCOMPARE(depthOf(form.parameters), 16);
        // The 40 groups split into G0 to G16, G17 to G33 and the six from G34 to G39, so three
        // stand at the top and none is lost.
        QCOMPARE(form.parameters.size(), size_t(3)); // G0 (17 levels), G17 (17 levels), G34
    }

    void modelFormReadsGuiLines()
    {
        const QStringList lines { "GUI DISCLOSUREGROUP OPTIONS GREETING%STYLE Options",
            "GUI TEXT GREETING Greeting:", "GUI OPTIONAL CHOICE STYLE Plain%Fancy Style",
            "DEFAULT_VALUE GREETING Hello" };
        // The model form takes the same lines directly and must arrive at the same definition as
        // the separate reader.
        const pm::Form form(lines, nullptr, nullptr);
        QVERIFY(form.definition() == pm::formFromGuiLines(lines));
        // Only the group stands at the top. Its two members are still found by name below, so the
        // lookup goes into groups.
        QCOMPARE(form.topLevelParameters().size(), 1);
        QVERIFY(form.parameterByName("STYLE"));
        // The value starts out as the default that the last line gives.
        QCOMPARE(form.parameterByName("GREETING")->value(), QStringLiteral("Hello"));
    }

    void jsonTextReadsBackEqual_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("compact") << int(QJsonDocument::Compact);
        QTest::newRow("indented") << int(QJsonDocument::Indented);
    }

    void jsonTextReadsBackEqual()
    {
        QFETCH(int, format);
        // Mixes a group, encoded text of several lines, an optional choice with its own shown
        // text, a file filter and a whole number, so that different kinds of settings go through
        // the codec. The quotes in the default value make the writer escape them.
        pd::Form form = pm::formFromGuiLines({ "GUI GROUP OPTIONS GREETING%STYLE%SOURCE Options",
            "GUI TEXT_EDIT_ENCODED GREETING Greeting:",
            R"(GUI OPTIONAL CHOICE STYLE "Plain%Fancy,Fancy style" Style)",
            "GUI FILENAME_MUSTEXIST SOURCE Json_Files|*.json Source", "GUI INTEGER COUNT Count",
            "DEFAULT_VALUE GREETING Hello \"world\"", "DEFAULT_VALUE COUNT 3" });
        // Set by hand, as none of the lines above gives the form a title.
        form.title = QStringLiteral("Greeter");

        const QString text = pd::json::toJsonString(form, QJsonDocument::JsonFormat(format));
        // JSON writes line breaks inside texts as escapes, so a raw one can come only from the
        // indented layout.
        QCOMPARE(text.contains('\n'), format == QJsonDocument::Indented);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());

        QList<QString> errors;
        // The context collects its messages in the list it is given, so errors must outlive it. A
        // successful read has to leave the list empty as well.
        ui::xform::def::json::ReadContext context(errors);
        pd::Form back;
        QVERIFY(ui::xform::def::json::readValue(QJsonValue(document.object()), back, context));
        QCOMPARE(errors, QList<QString>());
        // Compares the whole form, so a setting lost on the way out or back in fails here even if
        // the reader reported no error.
        QVERIFY(back == form);
    }

    void emptyFormJson()
    {
        // The parameter list is written even when it is empty, while parts that are not set, such
        // as the title, are left out.
        QCOMPARE(pd::json::toJsonString(pm::formFromGuiLines({ "" }), QJsonDocument::Compact),
            QStringLiteral(R"({"parameters":[]})"));
    }
};

// No widgets are used, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestGuiLines)
#include "tst_paramforms_guilines.moc"
