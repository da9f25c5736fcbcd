/*
 * Pins down how parameter definitions and forms behave as values: which changes count as a
 * difference, and what construction, copying, moving and assignment leave on both sides. Small
 * builders make text, group and table parameters, which the table-driven equality cases and the
 * separate tests share. Each equality case builds a parameter, changes a copy and compares the two
 * in both directions. The assignment tests concentrate on sources that live inside their own
 * target and on copies that run out of memory. Since equality leaves some fields out, tests that
 * care about such a field read it directly.
 */
#include "allocation_failure.h"
#include "constants.h"
#include "parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <string>

using namespace ui::param::def;

namespace {

// Leaves the settings to the constructor, which makes a parameter of the Text kind; the assignment
// tests rely on that when they switch kinds.
Parameter textParameter(const char* name)
{
    return Parameter(QString::fromUtf8(name), QStringLiteral("Label"));
}

// Takes the children by value, so a caller's temporary list is moved into the group and nested
// calls can build a whole tree in one expression.
Parameter groupOf(const char* name, std::vector<Parameter> children)
{
    GroupSettings group;
    group.children = std::move(children);
    // The same number in every group built here, so two of these groups differ by name and
    // children alone.
    group.numberA = 3;
    return Parameter(QString::fromUtf8(name), QString(), Parameter::LiteralType{0}, group);
}

// Mixes compared and uncompared content: a change to columns or numberListA makes a difference, a
// change to textListA does not. A fresh call therefore serves as the expected value in later
// tests, but it cannot vouch for textListA.
Parameter tableParameter()
{
    TableSettings table;
    table.columns = {textParameter("c1"), textParameter("c2")};
    table.numberListA = std::vector<int>{1, 2};
    table.flagG = true;
    table.import = TableSettings::ImportSettings{};
    // Equality ignores this list, so the copy test looks for "kept" by name.
    table.textListA = {QStringLiteral("kept")};
    return Parameter(QStringLiteral("table"), QStringLiteral("Table"), Parameter::LiteralType{1},
                     table);
}

// ---- fields left out of equality, and the comparison rules ------------------------------

struct EqualityCase
{
    const char* name;
    // A function and not a finished parameter, so each run of the test builds its own value.
    std::function<Parameter()> make;
    // Applied to a copy of what `make` returned. It may do nothing, and then the case checks that
    // a plain copy equals its original.
    std::function<void(Parameter&)> change;
    // The expected answer of == after the change, the same for both operand orders.
    bool staysEqual;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in its
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const EqualityCase& c, std::ostream* os)
{
    *os << c.name;
}

// Needs no shared setup; the class only ties the parameterised test body to the list of cases.
class ParameterEquality : public ::testing::TestWithParam<EqualityCase>
{
};

// The unchanged copy is compared first, then the changed one. For example, FileFlagDIs starts with
// two equal file parameters, sets flagD in the copy and expects false from both comparisons.
TEST_P(ParameterEquality, ChangeIsOrIsNotADifference)
{
    const EqualityCase& c = GetParam();
    const Parameter original = c.make();
    Parameter changed = original;
    // Stops the test here if the copy already differs, because a later "not equal" would then say
    // nothing about the change.
    ASSERT_EQ(changed, original);
    c.change(changed);
    // Both operand orders are tried, since a comparison that treats its sides differently could
    // pass one and fail the other.
    EXPECT_EQ(changed == original, c.staysEqual);
    EXPECT_EQ(original == changed, c.staysEqual);
}

// Builds a parameter whose settings are a `Kind`, adjusted by `fill` when one is given. Callers
// must name `Kind` themselves, because it cannot be deduced from a lambda.
template <class Kind>
std::function<Parameter()> withSettings(std::function<void(Kind&)> fill = {})
{
    // Captured by value: the returned function runs long after this call's argument is gone.
    return [fill] {
        Kind kind;
        // An empty std::function throws when called, so the default argument has to be tested for
        // first.
        if (fill)
            fill(kind);
        return Parameter(QStringLiteral("p"), QStringLiteral("P"), Parameter::LiteralType{0},
                         kind);
    };
}

// Wraps a change of one settings record as a change of the whole parameter. std::get throws
// std::bad_variant_access when the parameter holds another kind, so a case must name the same
// `Kind` here as in its `make`.
template <class Kind>
std::function<void(Parameter&)> changeSettings(std::function<void(Kind&)> change)
{
    return [change](Parameter& p) { change(std::get<Kind>(p.settings)); };
}

// By the floating-point rules a NaN is unequal even to itself, so the NaN cases that expect
// equality can pass only if the comparison handles NaN on its own.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The closing lambda turns each case name into a test name, so the names must be unique and made
// of letters, digits or underscores. New cases go into this list and need no new test body.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterEquality,
    ::testing::Values(
        EqualityCase{"FileFlagEIsNotCompared", withSettings<FileSettings>(),
                     changeSettings<FileSettings>([](auto& s) { s.flagE = true; }), true},
        EqualityCase{"FileFlagDIs", withSettings<FileSettings>(),
                     changeSettings<FileSettings>([](auto& s) { s.flagD = true; }), false},
        EqualityCase{"FileFiltersCompareBothFields",
                     withSettings<FileSettings>([](auto& s) {
                         // Both filters keep the pattern "*.a" and only the description goes from
                         // "A" to "a". A comparison that stopped at the patterns, or ignored
                         // letter case, would call them equal.
                         s.filters = QList<ui::core::FileFilter>{
                             ui::core::FileFilter{{QStringLiteral("*.a")}, QStringLiteral("A")}};
                     }),
                     changeSettings<FileSettings>(
                         [](auto& s) { (*s.filters)[0].description = QStringLiteral("a"); }),
                     false},
        EqualityCase{"TableNumberListCIsNotCompared", tableParameter,
                     changeSettings<TableSettings>(
                         [](auto& s) { s.numberListC = std::vector<int>{9}; }),
                     true},
        EqualityCase{"TableTextListAIsNotCompared", tableParameter,
                     changeSettings<TableSettings>(
                         [](auto& s) { s.textListA.append(QStringLiteral("x")); }),
                     true},
        EqualityCase{"TableNumberListAIs", tableParameter,
                     changeSettings<TableSettings>([](auto& s) { s.numberListA->push_back(3); }),
                     false},
        EqualityCase{"TableColumnsAre", tableParameter,
                     changeSettings<TableSettings>(
                         [](auto& s) { s.columns[1].label = QStringLiteral("other"); }),
                     false},
        EqualityCase{"ParameterSetTextDAndTextEAreNotCompared",
                     withSettings<MultiSettings>([](auto& s) {
                         s.sets.resize(1);
                         s.sets[0].textA = QStringLiteral("set");
                     }),
                     changeSettings<MultiSettings>([](auto& s) {
                         // Both fields change at once, so the case stays equal only if neither of
                         // them is compared.
                         s.sets[0].textD = QStringLiteral("d");
                         s.sets[0].textE = QStringLiteral("e");
                     }),
                     true},
        EqualityCase{"ParameterSetTextCIs",
                     withSettings<MultiSettings>([](auto& s) { s.sets.resize(1); }),
                     changeSettings<MultiSettings>([](auto& s) { s.sets[0].textC = QString(); }),
                     false},
        EqualityCase{"ZeroEqualsNegativeZero",
                     withSettings<NumberSettings>([](auto& s) { s.realB = 0.0; }),
                     changeSettings<NumberSettings>([](auto& s) { s.realB = -0.0; }), true},
        // A NaN equals a NaN in the same place: a definition holding one equals itself.
        EqualityCase{"NaNEqualsNaN",
                     withSettings<NumberSettings>([](auto& s) { s.realA = kNaN; }),
                     [](Parameter&) {}, true},
        EqualityCase{"NaNDiffersFromANumber",
                     withSettings<NumberSettings>([](auto& s) { s.realA = kNaN; }),
                     changeSettings<NumberSettings>([](auto& s) { s.realA = 1.0; }), false},
        EqualityCase{"NaNInAPlainDoubleEqualsNaN",
                     withSettings<GeometrySettings>([](auto& s) {
                         // The optional must hold a value before realC can be written through it.
                         s.quadA = GeometrySettings::Quad{};
                         s.quadA->realC = kNaN;
                     }),
                     [](Parameter&) {}, true},
        EqualityCase{"NaNDefaultValueEqualsNaN",
                     [] {
                         Parameter p = textParameter("p");
                         // Here the NaN sits inside a QVariant, so the NaN rule must also hold for
                         // a value whose type is known only at run time.
                         p.defaultValue = QVariant(kNaN);
                         return p;
                     },
                     [](Parameter&) {}, true},
        // Built anew: a list's copy shares its items, and Qt answers equal for shared data.
        EqualityCase{"NaNInsideAListDefaultValueEqualsNaN",
                     [] {
                         Parameter p = textParameter("p");
                         // The leading 1.5 makes the comparison pass an equal item before it
                         // reaches the NaN.
                         p.defaultValue = QVariant(QVariantList{1.5, kNaN});
                         return p;
                     },
                     [](Parameter& p) { p.defaultValue = QVariant(QVariantList{1.5, kNaN}); },
                     true},
        EqualityCase{"NaNInsideAListDiffersFromANumber",
                     [] {
                         Parameter p = textParameter("p");
                         // Compared with [1.5, 2.0] after the change: the first items match, so
                         // the NaN against 2.0 has to make the difference.
                         p.defaultValue = QVariant(QVariantList{1.5, kNaN});
                         return p;
                     },
                     [](Parameter& p) { p.defaultValue = QVariant(QVariantList{1.5, 2.0}); },
                     false},
        EqualityCase{"NaNTreeConstantEqualsNaN",
                     withSettings<TreeSettings>([](auto& s) {
                         s.valueListA = QList<ParameterOrConstant<QVariant>>{
                             constantValue(QVariant(kNaN))};
                     }),
                     changeSettings<TreeSettings>([](auto& s) {
                         // A second list with the same content, not the one the copy shares with
                         // the original, so that the items themselves get compared.
                         s.valueListA = QList<ParameterOrConstant<QVariant>>{
                             constantValue(QVariant(kNaN))};
                     }),
                     true},
        EqualityCase{"GroupChildOrderCounts",
                     [] { return groupOf("g", {textParameter("a"), textParameter("b")}); },
                     changeSettings<GroupSettings>(
                         [](auto& s) { std::swap(s.children[0], s.children[1]); }),
                     false},
        EqualityCase{"NoExtraDiffersFromUrl", withSettings<TextSettings>(),
                     changeSettings<TextSettings>(
                         [](auto& s) { s.extra = TextSettings::UrlSettings{}; }),
                     false},
        EqualityCase{"UrlWithoutListDiffersFromEmptyList",
                     withSettings<TextSettings>(
                         [](auto& s) { s.extra = TextSettings::UrlSettings{}; }),
                     changeSettings<TextSettings>([](auto& s) {
                         // The fill step has already chosen the url alternative, which std::get
                         // requires. The change only turns an absent list into a present but empty
                         // one, and that must count.
                         std::get<TextSettings::UrlSettings>(s.extra).textListA =
                             QList<QString>();
                     }),
                     false},
        EqualityCase{"SqlHashesIgnoreInsertionOrder",
                     withSettings<TextSettings>([](auto& s) {
                         TextSettings::SqlSettings sql;
                         TextMap map;
                         // Inserted a then b here and b then a in the change; the pairs are the
                         // same, so the order must not matter.
                         map.insert(QStringLiteral("a"), QStringLiteral("1"));
                         map.insert(QStringLiteral("b"), QStringLiteral("2"));
                         sql.textMapA = map;
                         s.extra = sql;
                     }),
                     changeSettings<TextSettings>([](auto& s) {
                         TextMap reversed;
                         reversed.insert(QStringLiteral("b"), QStringLiteral("2"));
                         reversed.insert(QStringLiteral("a"), QStringLiteral("1"));
                         std::get<TextSettings::SqlSettings>(s.extra).textMapA = reversed;
                     }),
                     true},
        EqualityCase{"FlagCIsCompared", [] { return textParameter("p"); },
                     [](Parameter& p) { p.flagC = false; }, false},
        EqualityCase{"AbsentDefaultDiffersFromNullVariant", [] { return textParameter("p"); },
                     [](Parameter& p) { p.defaultValue = QVariant(); }, false},
        EqualityCase{"OtherKindDiffers", [] { return textParameter("p"); },
                     [](Parameter& p) { p.settings = DropdownSettings{}; }, false},
        EqualityCase{"NameLetterCaseCounts", [] { return textParameter("p"); },
                     [](Parameter& p) { p.name = QStringLiteral("P"); }, false},
        EqualityCase{"LookupKeysInAnyOrder",
                     [] {
                         Parameter p = textParameter("p");
                         Parameter::LookupTable table;
                         // Each key leads to a list of entries. This case reverses the order of
                         // the keys only, while LookupListOrderCounts below reverses the entries
                         // under one key.
                         table.insert(QStringLiteral("k1"), {{QStringLiteral("a"), QStringLiteral("b")}});
                         table.insert(QStringLiteral("k2"), {{QStringLiteral("c"), QStringLiteral("d")}});
                         p.lookups = table;
                         return p;
                     },
                     [](Parameter& p) {
                         Parameter::LookupTable table;
                         table.insert(QStringLiteral("k2"), {{QStringLiteral("c"), QStringLiteral("d")}});
                         table.insert(QStringLiteral("k1"), {{QStringLiteral("a"), QStringLiteral("b")}});
                         p.lookups = table;
                     },
                     true},
        EqualityCase{"LookupListOrderCounts",
                     [] {
                         Parameter p = textParameter("p");
                         Parameter::LookupTable table;
                         table.insert(QStringLiteral("k"),
                                      {{QStringLiteral("a"), QStringLiteral("b")},
                                       {QStringLiteral("c"), QStringLiteral("d")}});
                         p.lookups = table;
                         return p;
                     },
                     [](Parameter& p) {
                         // A reference into the changed copy's table. The swap turns (a,b), (c,d)
                         // into (c,d), (a,b) there, while the original keeps its order.
                         auto& list = (*p.lookups)[QStringLiteral("k")];
                         std::swap(list[0], list[1]);
                     },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares an object with itself, first the settings record alone and then the whole parameter. A
// plain == on the doubles would already fail at the first check.
TEST(ParameterEquality, AParameterHoldingNaNEqualsItself)
{
    NumberSettings number;
    number.realA = kNaN;
    EXPECT_TRUE(number == number);
    const Parameter p(QStringLiteral("n"), QString(), Parameter::LiteralType{0}, number);
    EXPECT_TRUE(p == p);
    const Parameter copy = p;
    EXPECT_TRUE(copy == p);
}

// The two records differ in flagE and still compare equal, so comparing a copy with its source
// cannot show whether flagE was copied. The test reads the flag from the copy instead.
TEST(ParameterEquality, CopiesKeepTheirOwnUncomparedFields)
{
    FileSettings a;
    a.flagE = true;
    FileSettings b;
    b.flagE = false;
    EXPECT_EQ(a, b);
    const FileSettings copy = a;
    EXPECT_EQ(copy.flagE, bexa::dll::optional<bool>(true));

    TextSettings plain;
    EXPECT_EQ(plain, TextSettings());
}

// ---- construction ------------------------------------------------------------------------

TEST(Parameter, DefaultIsTextWithEverythingEmpty)
{
    const Parameter p;
    EXPECT_TRUE(p.name.isEmpty());
    EXPECT_TRUE(p.label.isEmpty());
    EXPECT_EQ(p.literalType, Parameter::LiteralType{0});
    EXPECT_EQ(settingsKind(p.settings), SettingsKind::Text);
    // Index 0 is the first alternative, the one a variant holds when nothing was chosen.
    EXPECT_EQ(std::get<TextSettings>(p.settings).extra.index(), 0u);
    // Counts the optionals that hold a value over the whole field list; fields of other types are
    // skipped at compile time. An optional that gained a default value would show up here without
    // being named.
    int engaged = 0;
    ui::fields::forEachField(p, [&](const char*, const auto& field) {
        if constexpr (ui::fields::isOptional<decltype(field)>)
            engaged += field.has_value() ? 1 : 0;
    });
    EXPECT_EQ(engaged, 0);
    EXPECT_EQ(p, kStringParameter);
    EXPECT_FALSE(p == kEncodedStringParameter);
    EXPECT_EQ(kEncodedStringParameter.literalType, Parameter::LiteralType{1});
}

// Passes named variables instead of temporaries, so that the test can look at them again after
// they were moved from.
TEST(Parameter, ConstructorMovesEachArgumentIntoItsField)
{
    QString name = QStringLiteral("NAME");
    QString label = QStringLiteral("Label");
    bexa::dll::optional<QVariant> defaultValue = QVariant(QStringLiteral("dflt"));
    Parameter::VisibilityProperty visibilityValue;
    visibilityValue.value = ParamVisibilityState{2};
    bexa::dll::optional<Parameter::VisibilityProperty> visibility = visibilityValue;
    Parameter::ValueOverrideProperty overrideValue;
    overrideValue.value.value = QStringLiteral("override");
    bexa::dll::optional<Parameter::ValueOverrideProperty> valueOverride = overrideValue;
    bexa::dll::optional<ChoiceSettings> choice = ChoiceSettings{};
    Parameter::LookupTable table;
    // One key with an empty list is enough: the table has size 1 before the move, so finding it
    // empty afterwards shows that it was really moved.
    table.insert(QStringLiteral("k"), {});
    bexa::dll::optional<Parameter::LookupTable> lookups = table;

    // The arguments go by position. The `true` after the default value becomes flagA and the
    // closing `false` becomes flagB, so swapping the two would be noticed. flagC is not among the
    // arguments and stays absent.
    const Parameter p(std::move(name), std::move(label), Parameter::LiteralType{1},
                      ListboxSettings{}, std::move(defaultValue), true, std::move(visibility),
                      std::move(valueOverride), Parameter::SupportedValueTypes{},
                      Parameter::DeprecatedFlags{}, std::move(choice), ExpressionSettings{},
                      std::move(lookups), false);

    EXPECT_EQ(p.name, QStringLiteral("NAME"));
    EXPECT_EQ(settingsKind(p.settings), SettingsKind::Listbox);
    EXPECT_EQ(p.defaultValue->toString(), QStringLiteral("dflt"));
    EXPECT_EQ(p.flagA, bexa::dll::optional<bool>(true));
    EXPECT_EQ(p.flagB, bexa::dll::optional<bool>(false));
    EXPECT_FALSE(p.flagC.has_value());
    EXPECT_EQ(p.visibility->value, ParamVisibilityState{2});
    EXPECT_EQ(p.valueOverride->value.value, QStringLiteral("override"));
    EXPECT_TRUE(p.supportedValueTypes.has_value());
    EXPECT_TRUE(p.deprecatedFlags.has_value());
    EXPECT_TRUE(p.choice.has_value());
    EXPECT_TRUE(p.expression.has_value());
    EXPECT_EQ(p.lookups->size(), 1);

    // The arguments were moved from: texts and hashes empty, optionals still engaged.
    EXPECT_TRUE(name.isEmpty());
    // Moving from an optional empties the value inside it but does not disengage it, as with
    // std::optional. Code that reuses a moved-from optional must not take has_value() as a sign of
    // content.
    EXPECT_TRUE(lookups.has_value());
    EXPECT_TRUE(lookups->isEmpty());
    EXPECT_TRUE(valueOverride.has_value());
    EXPECT_TRUE(valueOverride->value.value.isEmpty());
}

// ---- assignment across kinds, and of values held inside the target -----------------------

TEST(ParameterAssignment, TextToTableCopiesTheWholeTable)
{
    Parameter target = textParameter("t");
    const Parameter source = tableParameter();
    target = source;
    EXPECT_EQ(target, source);
    // Looks into the table itself, because the equality check above does not cover textListA.
    const auto& table = std::get<TableSettings>(target.settings);
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_EQ(table.columns[1].name, QStringLiteral("c2"));
    EXPECT_EQ(table.textListA, QList<QString>{QStringLiteral("kept")});

    // The way back: the large kind is replaced by the small one in the same parameter.
    target.settings = TextSettings{};
    EXPECT_EQ(settingsKind(target.settings), SettingsKind::Text);
}

// The right-hand side lives inside the left-hand side, so replacing the target's settings destroys
// the source. The assignment must have a complete copy before it lets the old settings go.
TEST(ParameterAssignment, AGroupTakesItsOwnChild)
{
    const Parameter child = groupOf("inner", {textParameter("leaf")});
    Parameter group = groupOf("outer", {textParameter("first"), child});
    // A group replaced by a group, so the settings keep their kind. The second half of the test
    // takes a text child, so there the kind changes too.
    group = std::get<GroupSettings>(group.settings).children[1];
    EXPECT_EQ(group, child);

    Parameter other = groupOf("outer", {textParameter("first"), textParameter("second")});
    other = std::get<GroupSettings>(other.settings).children[0];
    EXPECT_EQ(other, textParameter("first"));
}

// The same overlap one and two levels further down: first the settings variant is assigned, then
// the group record inside it. The parameter's own name is not touched.
TEST(ParameterAssignment, GroupSettingsTakeTheSettingsOfTheirOwnChild)
{
    Parameter group = groupOf("g", {Parameter(QStringLiteral("d"), QString(),
                                              Parameter::LiteralType{0}, DropdownSettings{}),
                                    groupOf("inner", {textParameter("x")})});
    group.settings = std::get<GroupSettings>(group.settings).children[0].settings;
    EXPECT_EQ(settingsKind(group.settings), SettingsKind::Dropdown);

    Parameter nested = groupOf("g", {groupOf("inner", {textParameter("x")})});
    // Copied out beforehand, since the assignment destroys the child it is read from.
    const ParameterSettings expected =
        std::get<GroupSettings>(nested.settings).children[0].settings;
    nested.settings = std::get<GroupSettings>(nested.settings).children[0].settings;
    EXPECT_TRUE(nested.settings == expected);

    Parameter byRecord = groupOf("g", {groupOf("inner", {textParameter("y")})});
    const GroupSettings innerGroup = std::get<GroupSettings>(
        std::get<GroupSettings>(byRecord.settings).children[0].settings);
    // Assigns the record directly, bypassing the variant, so the record's own assignment has to
    // cope with a source among its children.
    std::get<GroupSettings>(byRecord.settings) =
        std::get<GroupSettings>(std::get<GroupSettings>(byRecord.settings).children[0].settings);
    EXPECT_EQ(std::get<GroupSettings>(byRecord.settings), innerGroup);
}

// Moving a value out of a part of itself: the part is taken whole before the old value goes
// (run in the sanitizer build, a move in place reads freed memory here).
TEST(ParameterAssignment, MovingAPartOfItselfIn)
{
    // The set carries the parameter's name in textA, so an outer set "m" and a nested set "inner"
    // can be told apart after a move.
    const auto multiOf = [](const char* name, std::vector<Parameter> parameters) {
        MultiSettings multi;
        MultiSettings::ParameterSet set;
        set.textA = QString::fromUtf8(name);
        set.parameters = std::move(parameters);
        multi.sets.push_back(std::move(set));
        multi.numberA = 2;
        return Parameter(QString::fromUtf8(name), QString(), Parameter::LiteralType{0}, multi);
    };
    const auto tableOf = [](const char* name, std::vector<Parameter> columns) {
        TableSettings table;
        table.columns = std::move(columns);
        table.textListA = {QStringLiteral("kept")};
        return Parameter(QString::fromUtf8(name), QString(), Parameter::LiteralType{1}, table);
    };
    // The accessors spell out their reference return type; without it they would return copies,
    // and the moves below would take from a temporary instead of from a part of the parameter.
    const auto group = [](Parameter& p) -> GroupSettings& { return std::get<GroupSettings>(p.settings); };
    const auto multi = [](Parameter& p) -> MultiSettings& { return std::get<MultiSettings>(p.settings); };
    const auto table = [](Parameter& p) -> TableSettings& { return std::get<TableSettings>(p.settings); };

    struct Case
    {
        const char* name;
        Parameter start;
        // Moves a part of the parameter into the parameter (or into one of its parts) and
        // answers what the whole parameter must then be.
        std::function<Parameter(Parameter&)> move;
    };
    // The lambdas capture the accessors by reference, which is fine while the cases are run within
    // this same function.
    const Case cases[] = {
        {"a group takes its text child", groupOf("g", {textParameter("t"), textParameter("u")}),
         [&](Parameter& p) {
             // Copied before the move, because the move empties the child and then replaces the
             // group that held it.
             const Parameter expected = group(p).children[0];
             p = std::move(group(p).children[0]);
             return expected;
         }},
        {"a group takes its group child", groupOf("g", {groupOf("inner", {textParameter("leaf")})}),
         [&](Parameter& p) {
             const Parameter expected = group(p).children[0];
             p = std::move(group(p).children[0]);
             return expected;
         }},
        {"group settings take a child's settings of another kind",
         groupOf("g", {tableOf("t", {textParameter("c")})}),
         [&](Parameter& p) {
             // Starts from the whole parameter and replaces only the settings, so the check also
             // shows that the name and the other fields stay.
             Parameter expected = p;
             expected.settings = group(p).children[0].settings;
             p.settings = std::move(group(p).children[0].settings);
             return expected;
         }},
        {"group settings take a child's group settings",
         groupOf("g", {groupOf("inner", {textParameter("leaf")})}),
         [&](Parameter& p) {
             Parameter expected = p;
             // Builds the expected value in a separate object, where source and target do not
             // overlap.
             group(expected) = group(group(p).children[0]);
             group(p) = std::move(group(group(p).children[0]));
             return expected;
         }},
        {"a multi takes its nested multi",
         multiOf("m", {multiOf("inner", {textParameter("x")})}),
         [&](Parameter& p) {
             Parameter expected = p;
             multi(expected) = multi(multi(p).sets[0].parameters[0]);
             multi(p) = std::move(multi(multi(p).sets[0].parameters[0]));
             return expected;
         }},
        {"a parameter set takes a nested set",
         multiOf("m", {multiOf("inner", {textParameter("x")})}),
         [&](Parameter& p) {
             // Only one set is replaced. The outer set has textA "m" and the parameter inner;
             // afterwards it has textA "inner" and the parameter x, while the numbers of the multi
             // remain.
             Parameter expected = p;
             multi(expected).sets[0] = multi(multi(p).sets[0].parameters[0]).sets[0];
             multi(p).sets[0] = std::move(multi(multi(p).sets[0].parameters[0]).sets[0]);
             return expected;
         }},
        {"a table takes the table of its column",
         tableOf("t", {tableOf("inner", {textParameter("c")})}),
         [&](Parameter& p) {
             Parameter expected = p;
             table(expected) = table(table(p).columns[0]);
             table(p) = std::move(table(table(p).columns[0]));
             return expected;
         }},
        {"a table parameter takes its column", tableOf("t", {textParameter("c"), textParameter("d")}),
         [&](Parameter& p) {
             // Takes the second column, so the other one is dropped with the table, and the
             // parameter turns from a table into the text parameter d.
             const Parameter expected = table(p).columns[1];
             p = std::move(table(p).columns[1]);
             return expected;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are const and the move alters its argument, so each one works on a copy.
        Parameter p = c.start;
        const Parameter expected = c.move(p);
        EXPECT_EQ(p, expected);
    }
}

TEST(ParameterAssignment, SelfAssignmentChangesNothing)
{
    Parameter p = tableParameter();
    const Parameter& alias = p;
    p = alias;
    EXPECT_EQ(p, tableParameter());
    // A standard container may lose its content when moved onto itself; a parameter must keep it.
    p = std::move(p);
    EXPECT_EQ(p, tableParameter());
}

// Checks that an assignment either succeeds or has no effect. Source and reference copy are built
// before the failure is armed, so the throw can only come from the assignment.
TEST(ParameterAssignment, AFailedCopyLeavesTheTargetAsItWas)
{
    Parameter target = textParameter("t");
    target.flagA = true;
    const Parameter before = target;
    const Parameter source = tableParameter();
    {
        // With 0 the very first allocation throws. The guard's scope ends before the checks, which
        // may allocate again.
        ScopedAllocationFailure failure(0);
        EXPECT_THROW(target = source, std::bad_alloc);
    }
    EXPECT_EQ(target, before);
    // A variant becomes valueless when its old value is destroyed and building the new one then
    // throws, so this shows that the new value was built first.
    EXPECT_FALSE(target.settings.valueless_by_exception());
    EXPECT_EQ(settingsKind(target.settings), SettingsKind::Text);

    ParameterSettings settings = TextSettings{};
    {
        // With 1 the first allocation succeeds and the second throws, so the copy breaks off
        // partway; the half-made table must be dropped and the text settings kept.
        ScopedAllocationFailure failure(1);
        EXPECT_THROW(settings = source.settings, std::bad_alloc);
    }
    EXPECT_EQ(settingsKind(settings), SettingsKind::Text);
}

TEST(ParameterMove, KeepsFlagsAndEmptiesTheSource)
{
    Parameter source = tableParameter();
    source.defaultValue = QVariant(QStringLiteral("x"));
    Parameter target(std::move(source));
    Parameter expected = tableParameter();
    expected.defaultValue = QVariant(QStringLiteral("x"));
    EXPECT_EQ(target, expected);
    EXPECT_TRUE(source.name.isEmpty());
    // The moved-from optional stays engaged. The source's settings likewise remain a table, only
    // without columns, so std::get on them still works below.
    EXPECT_TRUE(source.defaultValue.has_value());
    EXPECT_EQ(std::get<TableSettings>(source.settings).columns.size(), 0u);
    EXPECT_EQ(std::get<TableSettings>(target.settings).columns.size(), 2u);
}

// ---- forms --------------------------------------------------------------------------------

TEST(Form, MoveAssignmentTakesTitleStateAndParameters)
{
    Form target;
    target.title = QStringLiteral("Old");
    target.parameters = {textParameter("old")};
    Form source;
    source.parameters = {textParameter("a"), textParameter("b")};

    target = std::move(source);
    // The source has no title, and that absence must replace "Old"; moving only the titles that
    // are present would leave the old one behind.
    EXPECT_FALSE(target.title.has_value());
    EXPECT_EQ(target.parameters.size(), 2u);
    EXPECT_TRUE(source.parameters.empty());

    Form titled;
    titled.title = QStringLiteral("New");
    target = std::move(titled);
    EXPECT_EQ(target.title, bexa::dll::optional<QString>(QStringLiteral("New")));
    // As with a parameter's optionals, the moved-from title still counts as present.
    EXPECT_TRUE(titled.title.has_value());
}

TEST(Form, SelfMoveKeepsTheForm)
{
    Form form;
    form.title = QStringLiteral("T");
    form.parameters = {textParameter("a")};
    const Form before = form;
    // Going through a reference makes source and target the same object; the title and the
    // parameter list must both survive.
    Form& alias = form;
    form = std::move(alias);
    EXPECT_EQ(form, before);
}

// A title that is present but holds an empty string is not the same as no title.
TEST(Form, EqualityTellsAbsentFromEmptyTitle)
{
    EXPECT_EQ(Form(), Form());
    Form empty;
    empty.title = QString();
    EXPECT_FALSE(Form() == empty);
}

// Names come in reading order, and a group is replaced by the names of its children: g1 gives b,
// c, d, with c taken from the nested g2. The empty group adds nothing. The table is listed under
// its own name, but its columns c1 and c2 are not.
TEST(Form, ParameterNamesGoDepthFirstWithoutGroups)
{
    Form form;
    form.parameters = {
        textParameter("a"),
        groupOf("g1", {textParameter("b"), groupOf("g2", {textParameter("c")}),
                       textParameter("d")}),
        groupOf("empty", {}),
        tableParameter(),
        textParameter("e"),
    };
    EXPECT_EQ(form.parameterNames(),
              (QList<QString>{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                              QStringLiteral("d"), QStringLiteral("table"), QStringLiteral("e")}));
}

} // namespace
