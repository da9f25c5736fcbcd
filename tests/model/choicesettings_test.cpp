/*
 * Checks how ChoiceSettings and ChoiceElement compare, copy, assign, construct and move. The
 * parameterised suite takes pairs of factory functions, builds both sides of a case and compares
 * them against the expected result. Most cases differ in one detail only, such as the order of the
 * choices, an absent against an empty value, or the kind held in the source variant. The tests
 * after the suite build their objects directly and look at what an assignment, a constructor or a
 * move leaves behind.
 */
#include "choicesettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ui::param::def;
using CS = ChoiceSettings;

namespace {

// Engages the optional choices even when the list is empty, so userDefined({}) holds an empty list
// while CS() holds none; one case below depends on that difference.
CS userDefined(std::vector<ChoiceElement> choices)
{
    CS settings;
    settings.choices = std::move(choices);
    return settings;
}

// Takes the value by value and moves it in, so a parameter reference and a constant can both be
// passed and keep their variant index.
CS::ConfigItem configItem(const char* name, ParameterOrConstant<QString> value)
{
    CS::ConfigItem item;
    item.name = QString::fromUtf8(name);
    item.value = std::move(value);
    return item;
}

// Holds factories instead of finished settings: the test calls each of them twice and gets a fresh
// object every time, so no comparison can influence the next.
struct ChoiceCase
{
    const char* name;
    std::function<CS()> left;
    std::function<CS()> right;
    bool equal;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ChoiceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChoiceEquality : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(ChoiceEquality, EveryFieldCounts)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(c.left() == c.right(), c.equal);
    // The swapped comparison catches an operator that looks only at what its left operand has set.
    EXPECT_EQ(c.right() == c.left(), c.equal);
}

// The last argument turns each name into a test name suffix, so names must be unique and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceEquality,
    ::testing::Values(
        ChoiceCase{"TwoWithoutValuesAreEqual", [] { return CS(); }, [] { return CS(); }, true},
        ChoiceCase{"NoChoicesDifferFromAnEmptyList", [] { return CS(); },
                   [] { return userDefined({}); }, false},
        ChoiceCase{"EmptySourceKindsDiffer",
                   [] {
                       CS s;
                       // Both sources are default-constructed, so nothing but the variant's index
                       // can tell the two sides apart.
                       s.source = CS::EncodingSettings{};
                       return s;
                   },
                   [] {
                       CS s;
                       s.source = CS::ReaderSettings{};
                       return s;
                   },
                   false},
        ChoiceCase{"ChoiceOrderCounts",
                   [] {
                       return userDefined({ChoiceElement(QStringLiteral("a"), QStringLiteral("A")),
                                           ChoiceElement(QStringLiteral("b"), QStringLiteral("B"))});
                   },
                   [] {
                       return userDefined({ChoiceElement(QStringLiteral("b"), QStringLiteral("B")),
                                           ChoiceElement(QStringLiteral("a"), QStringLiteral("A"))});
                   },
                   false},
        ChoiceCase{"DisplayTextLetterCaseCounts",
                   [] { return userDefined({ChoiceElement(QStringLiteral("a"), QStringLiteral("A"))}); },
                   [] { return userDefined({ChoiceElement(QStringLiteral("a"), QStringLiteral("a"))}); },
                   false},
        ChoiceCase{"AbsentDisplayTextDiffersFromEmpty",
                   [] {
                       // Built field by field because the two-text constructor sets displayText.
                       // Here it stays absent, while the other side holds a present, empty text
                       // beside the same value "v".
                       ChoiceElement e;
                       e.value = QStringLiteral("v");
                       return userDefined({e});
                   },
                   [] { return userDefined({ChoiceElement(QStringLiteral("v"), QString())}); },
                   false},
        ChoiceCase{"ReaderValueReferenceDiffersFromConstant",
                   [] {
                       CS::ReaderValueSettings r;
                       // Both sides carry the text "X"; only the variant index, reference against
                       // constant, separates them.
                       r.valueA = parameterReference<QString>(QStringLiteral("X"));
                       CS s;
                       s.source = r;
                       return s;
                   },
                   [] {
                       CS::ReaderValueSettings r;
                       r.valueA = constantValue<QString>(QStringLiteral("X"));
                       CS s;
                       s.source = r;
                       return s;
                   },
                   false},
        ChoiceCase{"ConfigItemsCompare",
                   [] {
                       CS::DynamicObjectBrowserSettings d;
                       // The items share the name "k" and differ in "v" against "w", so the
                       // comparison has to go through the source variant, the optional list and
                       // the item down to its value.
                       d.configItems = std::vector<CS::ConfigItem>{
                           configItem("k", constantValue<QString>(QStringLiteral("v")))};
                       CS s;
                       s.source = d;
                       return s;
                   },
                   [] {
                       CS::DynamicObjectBrowserSettings d;
                       d.configItems = std::vector<CS::ConfigItem>{
                           configItem("k", constantValue<QString>(QStringLiteral("w")))};
                       CS s;
                       s.source = d;
                       return s;
                   },
                   false},
        ChoiceCase{"CarriedListsCompare", [] { return CS(); },
                   [] {
                       CS s;
                       // A present but empty list must differ from the absent one in a
                       // default-constructed CS.
                       s.textListB = QList<QString>();
                       return s;
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The target starts with another source kind that owns a list of its own, so the assignment has to
// drop the old alternative and not merge into it.
TEST(ChoiceSettings, AssigningAnotherSourceKindLeavesOnlyTheNewKind)
{
    CS::DynamicObjectBrowserSettings browser;
    browser.textA = QStringLiteral("browser");
    browser.configItems = std::vector<CS::ConfigItem>{
        configItem("old", constantValue<QString>(QStringLiteral("1")))};
    CS target;
    target.source = browser;

    CS::ReaderValueSettings reader;
    reader.numberA = 12;
    reader.attributeList = CS::ReaderValueSettings::AttributeListSettings{
        QStringLiteral("a"), QStringLiteral("b")};
    reader.configItems = std::vector<CS::ConfigItem>{
        configItem("new1", parameterReference<QString>(QStringLiteral("P"))),
        configItem("new2", constantValue<QString>(QStringLiteral("2")))};
    CS source;
    source.source = reader;
    source.numberA = 4;

    target = source;
    // Must hold before the std::get below, which throws std::bad_variant_access for another kind;
    // ASSERT ends the test first.
    ASSERT_EQ(target.source.index(), static_cast<std::size_t>(ChoiceSourceKind::ReaderValue));
    const auto& copied = std::get<CS::ReaderValueSettings>(target.source);
    EXPECT_EQ(copied, reader);
    // Two items, the reader's own; an assignment that appended to the old item would give three.
    EXPECT_EQ(copied.configItems->size(), 2u);
    EXPECT_EQ(target, source);
}

TEST(ChoiceElement, FromTextsHoldsAStringValueAndTheDisplayText)
{
    const ChoiceElement e(QStringLiteral("value"), QStringLiteral("Shown"));
    // The type is checked separately because QVariant::toString also converts other types, such as
    // numbers, so the text alone would not prove that a string is stored.
    EXPECT_EQ(e.value.typeId(), QMetaType::QString);
    EXPECT_EQ(e.value.toString(), QStringLiteral("value"));
    EXPECT_EQ(e.displayText, bexa::dll::optional<QString>(QStringLiteral("Shown")));
    EXPECT_FALSE(e.flagA.has_value());
    EXPECT_FALSE(e.textB.has_value());
    EXPECT_FALSE(e.flagGroup.has_value());

    // The optional third text ends up in textB, which the two-text form above leaves absent.
    const ChoiceElement withIcon(QStringLiteral("v"), QStringLiteral("V"), QStringLiteral(":/i.png"));
    EXPECT_EQ(*withIcon.textB, QStringLiteral(":/i.png"));
}

// Moving from an engaged optional moves its content but leaves it engaged. Code that receives a
// moved-from CS therefore cannot take has_value() as a sign that the list still has elements.
TEST(ChoiceSettings, MoveKeepsTheFlagsAndEmptiesTheLists)
{
    CS source = userDefined({ChoiceElement(QStringLiteral("a"), QStringLiteral("A"))});
    source.textListA = QList<QString>{QStringLiteral("x")};
    const CS target(std::move(source));
    EXPECT_TRUE(source.choices.has_value());
    EXPECT_TRUE(source.choices->empty());
    EXPECT_TRUE(source.textListA.has_value());
    EXPECT_TRUE(source.textListA->isEmpty());
    EXPECT_EQ(target.choices->size(), 1u);
}

} // namespace
