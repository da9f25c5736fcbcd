/*
 * Checks the field-reflection helpers in ui::fields against the parameter and transformer records.
 * The first tests compare the names a visitor is called with, and the static name table, with
 * lists written out by hand, so a field that is added, renamed or reordered in those records shows
 * up here. A parameterised suite then pins the number of fields of the listed records. The last
 * test covers the variant helpers, which select, name and visit an alternative by its zero-based
 * index; there the order of the alternatives must stay in step with the kind enums.
 */
#include "parameter.h"
#include "transformer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ui::param::def;
using namespace ui::xform::def;

namespace {

// R is deduced with its constness, so the same helper drives the visitor over mutable and const
// records. The field itself is ignored; the names land in the vector in call order, which is what
// the tests compare.
template <class R>
std::vector<std::string> visitedNames(R& record)
{
    std::vector<std::string> names;
    ui::fields::forEachField(record, [&](const char* name, auto&) { names.emplace_back(name); });
    return names;
}

// Needs no record object, as the name table depends on the type alone. The copy into a vector
// gives it the same type as the result of visitedNames, so one expected list serves for both.
template <class R>
std::vector<std::string> declaredNames()
{
    const auto& names = ui::fields::fieldNames<R>();
    return std::vector<std::string>(names.begin(), names.end());
}

TEST(FieldVisitor, VisitsInDeclarationOrderAndMatchesTheNameTable)
{
    TableSettings table;
    const std::vector<std::string> expected = {
        "columns", "numberListA", "numberListB", "numberListC", "numberA", "numberB", "flagA",
        "flagB",   "numberC",     "flagC",       "flagD",       "flagE",   "flagF",   "flagG",
        "flagH",   "flagI",       "flagJ",       "textA",       "import",  "textB",   "textListA"};
    EXPECT_EQ(visitedNames(table), expected);
    EXPECT_EQ(declaredNames<TableSettings>(), expected);

    // The const object makes R a const InputPort, so this call also proves that the visitor
    // accepts const records.
    const InputPort input;
    EXPECT_EQ(visitedNames(input), (std::vector<std::string>{"name", "displayName",
                                                              "conditionalFlag", "description",
                                                              "templateName"}));
    EXPECT_EQ(declaredNames<OutputPort>(),
              (std::vector<std::string>{"name", "displayName", "conditionalFlag", "description",
                                        "preservesAttributes", "attributes"}));
    EXPECT_EQ(declaredNames<Parameter>(),
              (std::vector<std::string>{"name", "label", "literalType", "settings",
                                        "defaultValue", "flagA", "flagB", "flagC",
                                        "valueOverride", "supportedValueTypes", "visibility",
                                        "deprecatedFlags", "choice", "expression", "lookups"}));
    EXPECT_EQ(declaredNames<TransformerVersion>(),
              (std::vector<std::string>{"version", "comments", "changeLog", "executionTemplate",
                                        "form", "upgradeWarning", "auxText", "featureHolding",
                                        "auxIndex", "inputPorts", "outputPorts",
                                        "upgradeProperties", "deprecated"}));
    EXPECT_EQ(declaredNames<TextSettings>(),
              (std::vector<std::string>{"flagA", "numberA", "flagB", "flagC", "flagD", "flagE",
                                        "numberB", "numberC", "textA", "flagF", "flagG",
                                        "extra"}));
}

TEST(FieldVisitor, ConstRecordsGiveConstFieldsAndMutableOnesCanBeWritten)
{
    Parameter parameter;
    ui::fields::forEachField(parameter, [](const char* name, auto& field) {
        using F = std::remove_reference_t<decltype(field)>;
        static_assert(!std::is_const_v<F>);
        // The generic lambda is instantiated once per field type, so the assignment must be
        // discarded at compile time for fields that cannot take a QString.
        if constexpr (std::is_same_v<F, QString>) {
            // Comparing through std::string compares the characters; two const char pointers would
            // compare by address.
            if (std::string(name) == "label")
                field = QStringLiteral("written");
        }
    });
    EXPECT_EQ(parameter.label, QStringLiteral("written"));

    const Parameter& view = parameter;
    int count = 0;
    ui::fields::forEachField(view, [&](const char*, auto& field) {
        // Constness of the record must reach the field references, otherwise a visitor could write
        // through a const view. This is settled at compile time; the run only counts the calls.
        static_assert(std::is_const_v<std::remove_reference_t<decltype(field)>>);
        ++count;
    });
    // The same 15 as the Parameter name list above and the Parameter row of the count table below;
    // a new field changes all three places.
    EXPECT_EQ(count, 15);
}

// One row of the count table. The type text comes from a stringised macro argument and therefore
// lives as long as the program, so a plain pointer is enough.
struct CountCase
{
    const char* type;
    std::size_t actual;
    std::size_t expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the type name in failure
// messages instead of the raw bytes of the row.
void PrintTo(const CountCase& c, std::ostream* os)
{
    *os << c.type;
}

class FieldCounts : public ::testing::TestWithParam<CountCase>
{
};

TEST_P(FieldCounts, EveryRecordHasItsFields)
{
    EXPECT_EQ(GetParam().actual, GetParam().expected) << GetParam().type;
}

// The stringising operator keeps the argument as it is spelled, so a row written with the alias CS
// is reported as CS and not as ChoiceSettings. The alias also keeps the rows short.
#define COUNT(T, N) CountCase{#T, ui::fields::fieldCount<T>, N}
using CS = ChoiceSettings;
INSTANTIATE_TEST_SUITE_P(
    Records, FieldCounts,
    ::testing::Values(
        COUNT(CheckboxSettings, 3), COUNT(ColorSettings, 4), COUNT(DatetimeSettings, 3),
        COUNT(DropdownSettings, 0), COUNT(FileSettings, 8), COUNT(FontSettings, 4),
        COUNT(GeometrySettings, 3), COUNT(GeometrySettings::Quad, 4), COUNT(GroupSettings, 6),
        COUNT(IconSettings, 1), COUNT(ListboxSettings, 4), COUNT(MessageSettings, 0),
        COUNT(MultiSettings, 5), COUNT(MultiSettings::ParameterSet, 6),
        COUNT(MultiSettings::FormatPromptSettings, 10),
        COUNT(MultiSettings::AuthenticationSettings, 1), COUNT(NumberSettings, 7),
        COUNT(PasswordSettings, 1), COUNT(RadioSettings, 1), COUNT(RangeSettings, 1),
        COUNT(TableSettings, 21), COUNT(TableSettings::ImportSettings, 7),
        COUNT(TextSettings, 12), COUNT(TextSettings::SqlSettings, 5),
        COUNT(TextSettings::RegexSettings, 3), COUNT(TextSettings::WebSocketSettings, 2),
        COUNT(TextSettings::XQuerySettings, 7), COUNT(TextSettings::UrlSettings, 1),
        COUNT(TreeSettings, 9), COUNT(CS, 5), COUNT(CS::UserDefinedChoiceSettings, 0),
        COUNT(CS::AttributeSettings, 9), COUNT(CS::AttributeTypeSettings, 1),
        COUNT(CS::CoordinateSystemSettings, 2), COUNT(CS::DbConnectionSettings, 3),
        COUNT(CS::DynamicObjectBrowserSettings, 9), COUNT(CS::EncodingSettings, 0),
        COUNT(CS::ExposableFormatAttributeSettings, 2),
        COUNT(CS::GeometryTransformationSettings, 4), COUNT(CS::PointCloudComponentSettings, 0),
        COUNT(CS::PointCloudTypeSettings, 0), COUNT(CS::ReaderSettings, 0),
        COUNT(CS::ReaderValueSettings, 9),
        COUNT(CS::ReaderValueSettings::AttributeListSettings, 2),
        COUNT(CS::WebConnectionSettings, 2), COUNT(CS::WriterSettings, 0), COUNT(CS::ConfigItem, 2),
        COUNT(ChoiceElement, 5), COUNT(ChoiceElement::FlagGroup, 4), COUNT(ExpressionSettings, 5),
        COUNT(Parameter, 15), COUNT(Parameter::Lookup, 2), COUNT(Form, 2), COUNT(InputPort, 5),
        COUNT(OutputPort, 6), COUNT(OutputPort::PreservesAttributes, 4),
        COUNT(OutputPort::Attribute, 5), COUNT(UpgradeProperties, 3),
        COUNT(UpgradeProperties::ReplacedBy, 2), COUNT(UpgradeProperties::PortMapping, 3),
        COUNT(UpgradeProperties::ParameterMapping, 3),
        COUNT(UpgradeProperties::ParameterMapping::ValueMappings, 4), COUNT(TransformerInfo, 5),
        COUNT(Deprecated, 10), COUNT(TransformerVersion, 13), COUNT(Transformer, 2),
        COUNT(RUXTransformer, 3), COUNT(UnmigratedVersionData, 12)),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the colons are
        // removed: "TableSettings::ImportSettings" becomes "TableSettingsImportSettings". The
        // results must stay unique within the suite.
        std::string name = info.param.type;
        std::erase(name, ':');
        return name;
    });
#undef COUNT

TEST(Kinds, SettingsVariantByIndex)
{
    ParameterSettings settings = TextSettings{};
    EXPECT_EQ(ui::fields::kindIndex(settings), 17);
    EXPECT_STREQ(ui::fields::kindName(settings), "TextSettings");
    EXPECT_EQ(ui::fields::kindCount<ParameterSettings>, 19u);

    // With 19 kinds the valid indexes run from 0 to 18. Index 16 switches the variant from text to
    // table, while 19 and -1 are refused and must leave the table in place.
    ASSERT_TRUE(ui::fields::emplaceKind(settings, 16));
    EXPECT_EQ(settingsKind(settings), SettingsKind::Table);
    EXPECT_FALSE(ui::fields::emplaceKind(settings, 19));
    EXPECT_FALSE(ui::fields::emplaceKind(settings, -1));
    EXPECT_EQ(settingsKind(settings), SettingsKind::Table);

    // Starts at a value no alternative has, so a visitor that is not called at all fails the check
    // after the visit.
    int visited = -1;
    ui::fields::visitKind(settings, [&](int index, auto& alternative) {
        visited = index;
        using A = std::remove_cvref_t<decltype(alternative)>;
        // Held in a local because the comma between the template arguments would otherwise split
        // the EXPECT_EQ macro's arguments.
        const int expectedIndex = ui::fields::kindIndexOf<ParameterSettings, A>;
        EXPECT_EQ(expectedIndex, index);
    });
    EXPECT_EQ(visited, 16);

    ChoiceSettings::Source source;
    ASSERT_TRUE(ui::fields::emplaceKind(source, 12));
    EXPECT_STREQ(ui::fields::kindName(source), "ReaderValueSettings");

    ParameterOrConstant<QString> value;
    // A freshly made value sits on an alternative without a name, for which the helper answers
    // null, so callers must test the pointer before using it as text.
    EXPECT_EQ(ui::fields::kindName(value), nullptr);
    ASSERT_TRUE(ui::fields::emplaceKind(value, 1));
    EXPECT_EQ(value.index(), 1u);

    // The enum values are used as variant indexes, so reordering either side alone has to stop the
    // build.
    static_assert(ui::fields::kindIndexOf<TextSettings::Extra, TextSettings::UrlSettings>
                  == static_cast<int>(TextExtraKind::Url));
    static_assert(ui::fields::kindIndexOf<MultiSettings::Extra,
                                          MultiSettings::AuthenticationSettings>
                  == static_cast<int>(MultiExtraKind::Authentication));
    // The traits must see through const and references, because visitors pass decltype(field),
    // which is a reference type.
    static_assert(ui::fields::Record<const Parameter>);
    static_assert(!ui::fields::Record<QString>);
    static_assert(ui::fields::isOptional<bexa::dll::optional<int>&>);
    static_assert(ui::fields::isToolkitVector<DynamicProperty<bool>::Clauses>);
    static_assert(ui::fields::isStdVariant<ParameterSettings>);
}

} // namespace
