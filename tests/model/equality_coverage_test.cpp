// For every model record: changing any one field makes a copy unequal, except for the fields
// that are carried but not compared. Walks the records' field lists, so a field missing from
// an equality operator, or compared by mistake, shows here.
#include "choicesettings.h"
#include "parameter.h"
#include "transformer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

using namespace ui::param::def;
using namespace ui::xform::def;

namespace {

// Declared ahead because the two functions call each other: perturb descends into a nested record
// through perturbField, which calls perturb for the chosen field.
template <class T>
void perturb(T& value);

// Changes the field at position index in the order of the record's field list. An index past the
// end changes nothing, so the record then still equals its original.
template <class R>
void perturbField(R& record, std::size_t index)
{
    std::size_t i = 0;
    ui::fields::forEachField(record, [&](const char*, auto& field) {
        // The counter advances for every field, whether it is changed or not, which keeps it in
        // step with the position.
        if (i++ == index)
            perturb(field);
    });
}

// These traits match the exact type only. That is enough here, because perturb deduces T from a
// field of a non-const record, without const or a reference.
template <class T>
struct IsStdVector : std::false_type
{
};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type
{
};
template <class T>
struct IsQList : std::false_type
{
};
template <class T>
struct IsQList<QList<T>> : std::true_type
{
};
template <class T>
struct IsQHash : std::false_type
{
};
template <class K, class V>
struct IsQHash<QHash<K, V>> : std::true_type
{
};

template <class T>
struct IsQFlags : std::false_type
{
};
template <class E>
struct IsQFlags<QFlags<E>> : std::true_type
{
};

// Changes a value so that a comparison notices it, with one branch per field type. The order
// matters where categories overlap: double is arithmetic too, so its branch has to come before the
// general one.
template <class T>
void perturb(T& value)
{
    if constexpr (ui::fields::isOptional<T>) {
        // A set optional has its content changed; an absent one becomes present with a default
        // value, which is already a difference.
        if (value.has_value())
            perturb(*value);
        else
            value = typename T::value_type{};
    } else if constexpr (std::is_same_v<T, QString>) {
        value += QStringLiteral("x");
    } else if constexpr (std::is_same_v<T, QVariant>) {
        // An invalid QVariant converts to 0, so it becomes a variant holding 1.
        value = QVariant(value.toInt() + 1);
    } else if constexpr (std::is_same_v<T, double>) {
        value += 1.5;
    } else if constexpr (std::is_enum_v<T>) {
        // The result need not be a named enumerator; it is only compared, so any other underlying
        // value will do.
        value = static_cast<T>(static_cast<std::underlying_type_t<T>>(value) + 1);
    } else if constexpr (std::is_arithmetic_v<T>) {
        value = static_cast<T>(value + 1);
    } else if constexpr (IsStdVector<T>::value || IsQList<T>::value
                         || ui::fields::isToolkitVector<T>) {
        // One default element is enough, since lists of different length are unequal.
        value.push_back(typename T::value_type{});
    } else if constexpr (IsQHash<T>::value) {
        // Compiles only for hashes whose key type can be made from a QString; another key type
        // needs a branch of its own.
        value.insert(typename T::key_type(QStringLiteral("key")), typename T::mapped_type{});
    } else if constexpr (ui::fields::isStdVariant<T>) {
        // Goes from alternative 0 to 1 and from any other to 0, so the kind changes in each case.
        // ASSERT_TRUE returns from the function on failure, which requires perturb to return void.
        ASSERT_TRUE(ui::fields::emplaceKind(value, value.index() == 0 ? 1 : 0));
    } else if constexpr (std::is_same_v<T, ui::condexpr::Regex>) {
        value = ui::condexpr::Regex(value.pattern() + QStringLiteral("x"));
    } else if constexpr (std::is_same_v<T, ui::condexpr::Text>) {
        value = ui::condexpr::Text(value.toQString() + QStringLiteral("x"));
    } else if constexpr (std::is_same_v<T, ui::condexpr::Condition>) {
        // Differs from a default-constructed condition, which is of kind Maybe; one that already
        // was a default IsEnabled would stay the same.
        value = ui::condexpr::Condition(ui::condexpr::IsEnabled<ui::condexpr::kUtf16>());
    } else if constexpr (IsQFlags<T>::value) {
        value = T::fromInt(value.toInt() + 1);
    } else if constexpr (ui::fields::Record<T>) {
        // Changes only the first field of a nested record, so that field must be one its equality
        // compares. The other fields are covered when the nested type gets its own checkRecord
        // call.
        perturbField(value, 0);
    } else {
        // The condition depends on T, so it fires only when this branch is instantiated: a new
        // field type stops the build and cannot go untested.
        static_assert(sizeof(T) == 0, "no way to change this field type");
    }
}

// Changes one field at a time and expects inequality, unless the name is listed in carried. The
// set is taken by value because the loop uses it up.
template <class R>
void checkRecord(std::set<std::string> carried = {})
{
    const R original{};
    const auto& names = ui::fields::fieldNames<R>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A fresh copy for each field keeps earlier changes from hiding a field that equality
        // ignores.
        R changed = original;
        perturbField(changed, i);
        // erase returns how many names it removed. For "flagE" of FileSettings that is 1, so
        // compared is false and the changed record is expected to stay equal; a name not listed
        // gives 0 and expects a difference.
        const bool compared = carried.erase(names[i]) == 0;
        EXPECT_EQ(changed == original, !compared)
            << ui::fields::typeName<R>() << "." << names[i]
            << (compared ? " should take part in equality" : " should be left out");
    }
    // Names left over match no field, so a misspelt or since removed entry is reported here.
    EXPECT_TRUE(carried.empty()) << "unknown carried field in " << ui::fields::typeName<R>();
}

// The names in braces are the carried fields. A new field that is compared needs no edit here, but
// a new record type needs its own line, nested types included.
TEST(EqualityCoverage, SettingsKinds)
{
    checkRecord<CheckboxSettings>();
    checkRecord<ColorSettings>();
    checkRecord<DatetimeSettings>();
    checkRecord<DropdownSettings>();
    checkRecord<FileSettings>({"flagE"});
    checkRecord<FontSettings>();
    checkRecord<GeometrySettings>();
    checkRecord<GeometrySettings::Quad>();
    checkRecord<GroupSettings>();
    checkRecord<IconSettings>();
    checkRecord<ListboxSettings>();
    checkRecord<MessageSettings>();
    checkRecord<MultiSettings>();
    checkRecord<MultiSettings::ParameterSet>({"textD", "textE"});
    checkRecord<MultiSettings::FormatPromptSettings>();
    checkRecord<MultiSettings::AuthenticationSettings>();
    checkRecord<NumberSettings>();
    checkRecord<PasswordSettings>();
    checkRecord<RadioSettings>();
    checkRecord<RangeSettings>();
    checkRecord<TableSettings>({"numberListC", "textListA"});
    checkRecord<TableSettings::ImportSettings>();
    checkRecord<TextSettings>();
    checkRecord<TextSettings::SqlSettings>();
    checkRecord<TextSettings::RegexSettings>();
    checkRecord<TextSettings::WebSocketSettings>();
    checkRecord<TextSettings::XQuerySettings>();
    checkRecord<TextSettings::UrlSettings>();
    checkRecord<TreeSettings>();
}

TEST(EqualityCoverage, ChoiceRecords)
{
    using CS = ChoiceSettings;
    checkRecord<CS>();
    checkRecord<CS::ConfigItem>();
    checkRecord<CS::AttributeSettings>();
    checkRecord<CS::AttributeTypeSettings>();
    checkRecord<CS::CoordinateSystemSettings>();
    checkRecord<CS::DbConnectionSettings>();
    checkRecord<CS::DynamicObjectBrowserSettings>();
    checkRecord<CS::ExposableFormatAttributeSettings>();
    checkRecord<CS::GeometryTransformationSettings>();
    checkRecord<CS::ReaderValueSettings>();
    checkRecord<CS::ReaderValueSettings::AttributeListSettings>();
    checkRecord<CS::WebConnectionSettings>();
    checkRecord<ChoiceElement>();
    checkRecord<ChoiceElement::FlagGroup>();
    checkRecord<ExpressionSettings>();
}

TEST(EqualityCoverage, ParametersConditionsAndFilters)
{
    checkRecord<Parameter>();
    checkRecord<Parameter::Lookup>();
    checkRecord<Form>();
    checkRecord<ui::core::FileFilter>();
    checkRecord<DynamicProperty<bool>>();
    checkRecord<DynamicProperty<QString>>();
    checkRecord<ConditionClause<ValueOverride<QString>>>();
    checkRecord<ValueOverride<QString>>();
    // The regex is carried but not compared, so replacing the pattern must leave the two records
    // equal.
    checkRecord<ui::condexpr::MatchesRegex<ui::condexpr::kUtf16>>({"regex"});
    checkRecord<ui::condexpr::Equals<ui::condexpr::kUtf16>>();
    checkRecord<ui::condexpr::IsEnabled<ui::condexpr::kUtf16>>();
}

TEST(EqualityCoverage, DefinitionRecords)
{
    checkRecord<InputPort>();
    checkRecord<OutputPort>();
    checkRecord<OutputPort::PreservesAttributes>();
    checkRecord<OutputPort::Attribute>();
    checkRecord<UpgradeProperties>();
    checkRecord<UpgradeProperties::ReplacedBy>();
    checkRecord<UpgradeProperties::PortMapping>();
    checkRecord<UpgradeProperties::ParameterMapping>();
    checkRecord<UpgradeProperties::ParameterMapping::ValueMappings>();
    checkRecord<TransformerInfo>();
    checkRecord<Deprecated>();
    // A version that differs only in its upgradeWarning still counts as equal.
    checkRecord<TransformerVersion>({"upgradeWarning"});
    checkRecord<Transformer>();
}

} // namespace
