// Choice settings of a parameter (where the offered values come from, and the explicit list
// of choices), the choice element, and the expression settings.
//
// The lettered fields (flagA, textA, numberA, ...) are set and read by the parameter library
// and the definition reader and writer; the model stores, copies, compares and destroys them.
// Every field of every record here takes part in equality.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <variant>
#include <vector>

#include "dynamicproperty.h"
#include "fields.h"
#include "optional.h"

namespace ui::param::def {

// The record macro declares the members from this list and operator== expands the same list, so a
// field added here is both stored and compared without a second edit. FIELD marks a compared
// field; an entry under CARRIED would be stored but left out of the comparison.
#define VELMORA_FLAG_GROUP_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<bool>, flagA)       \
    FIELD(bexa::dll::optional<bool>, flagB)       \
    FIELD(bexa::dll::optional<bool>, flagC)       \
    FIELD(bexa::dll::optional<bool>, flagD)

// ChoiceElement::FlagGroup is only text here and is looked up where the list is expanded, so the
// macro may stand above the struct it names. Put no // comment between these lines: the
// backslashes join them into one, and the comment would swallow the rest of the list.
#define VELMORA_CHOICE_ELEMENT_FIELDS(FIELD, CARRIED)        \
    FIELD(QVariant, value)                                   \
    FIELD(bexa::dll::optional<bool>, flagA)                  \
    FIELD(bexa::dll::optional<QString>, displayText)         \
    FIELD(bexa::dll::optional<QString>, textB)               \
    FIELD(bexa::dll::optional<ChoiceElement::FlagGroup>, flagGroup)

// One offered choice.
struct ChoiceElement
{
    struct FlagGroup
    {
        VELMORA_RECORD(FlagGroup, VELMORA_FLAG_GROUP_FIELDS)
    };

    VELMORA_RECORD(ChoiceElement, VELMORA_CHOICE_ELEMENT_FIELDS)

    ChoiceElement() = default;
    // The value text as a string variant, the display text engaged, textB (an icon path)
    // engaged when given; every other field empty.
    ChoiceElement(const QString& valueText, const QString& shownText,
                  bexa::dll::optional<QString> iconPath = {});
};

// Two source kinds hold lists of this record, the dynamic object browser and the reader values, so
// a field added here reaches both.
#define VELMORA_CONFIG_ITEM_FIELDS(FIELD, CARRIED) \
    FIELD(QString, name)                           \
    FIELD(ParameterOrConstant<QString>, value)

// All fields are optional, which keeps a setting that was not given apart from one given as false
// or 0.
#define VELMORA_ATTRIBUTE_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<bool>, flagA)               \
    FIELD(bexa::dll::optional<bool>, flagB)               \
    FIELD(bexa::dll::optional<bool>, flagC)               \
    FIELD(bexa::dll::optional<bool>, flagD)               \
    FIELD(bexa::dll::optional<bool>, flagE)               \
    FIELD(bexa::dll::optional<int>, numberA)              \
    FIELD(bexa::dll::optional<bool>, flagF)               \
    FIELD(bexa::dll::optional<QList<QString>>, textListA) \
    FIELD(bexa::dll::optional<bool>, flagG)

#define VELMORA_ATTRIBUTE_TYPE_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<QString>, textA)

#define VELMORA_COORDINATE_SYSTEM_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<int>, numberA)                      \
    FIELD(bexa::dll::optional<bool>, flagA)

#define VELMORA_DB_CONNECTION_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<QString>, textA)                \
    FIELD(bexa::dll::optional<QString>, textB)                \
    FIELD(bexa::dll::optional<bool>, flagA)

// textA and numberA are plain values and cannot be absent, unlike the optional fields after them.
// ConfigItem resolves to ChoiceSettings::ConfigItem because the list is expanded inside
// ChoiceSettings.
#define VELMORA_DYNAMIC_OBJECT_BROWSER_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(QString, textA)                                              \
    FIELD(int, numberA)                                                \
    FIELD(bexa::dll::optional<bool>, flagA)                            \
    FIELD(bexa::dll::optional<bool>, flagB)                            \
    FIELD(bexa::dll::optional<bool>, flagC)                            \
    FIELD(bexa::dll::optional<std::vector<ConfigItem>>, configItems)   \
    FIELD(bexa::dll::optional<QString>, textB)                         \
    FIELD(bexa::dll::optional<QString>, textC)                         \
    FIELD(bexa::dll::optional<QString>, textD)

#define VELMORA_EXPOSABLE_FORMAT_ATTRIBUTE_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(QString, textA)                                                  \
    FIELD(int, numberA)

#define VELMORA_GEOMETRY_TRANSFORMATION_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(int, numberA)                                                 \
    FIELD(int, numberB)                                                 \
    FIELD(bexa::dll::optional<QString>, textA)                          \
    FIELD(bexa::dll::optional<QString>, textB)

#define VELMORA_ATTRIBUTE_LIST_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(QString, textA)                                      \
    FIELD(QString, textB)

// AttributeListSettings is found in ReaderValueSettings itself and ConfigItem one level further
// out, in ChoiceSettings, so this list compiles only when expanded in that scope. numberA is the
// one field that cannot be absent.
#define VELMORA_READER_VALUE_SETTINGS_FIELDS(FIELD, CARRIED)                   \
    FIELD(int, numberA)                                                        \
    FIELD(bexa::dll::optional<ParameterOrConstant<QString>>, valueA)           \
    FIELD(bexa::dll::optional<ParameterOrConstant<QString>>, valueB)           \
    FIELD(bexa::dll::optional<ParameterOrConstant<QString>>, valueC)           \
    FIELD(bexa::dll::optional<QString>, textA)                                 \
    FIELD(bexa::dll::optional<AttributeListSettings>, attributeList)           \
    FIELD(bexa::dll::optional<int>, numberB)                                   \
    FIELD(bexa::dll::optional<int>, numberC)                                   \
    FIELD(bexa::dll::optional<std::vector<ConfigItem>>, configItems)

#define VELMORA_WEB_CONNECTION_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<QList<QString>>, textListA)      \
    FIELD(bexa::dll::optional<QList<QString>>, textListB)

// A default-constructed variant holds its first alternative, so new settings start with
// UserDefinedChoiceSettings as their source. choices is stored beside source, not inside it:
// assigning another source leaves the explicit list as it was.
#define VELMORA_CHOICE_SETTINGS_FIELDS(FIELD, CARRIED)        \
    FIELD(Source, source)                                     \
    FIELD(bexa::dll::optional<QList<QString>>, textListA)     \
    FIELD(bexa::dll::optional<QList<QString>>, textListB)     \
    FIELD(bexa::dll::optional<int>, numberA)                  \
    FIELD(bexa::dll::optional<std::vector<ChoiceElement>>, choices)

// Where a parameter's choices come from, and the explicit choices of a user-defined list.
struct ChoiceSettings
{
    // Declared ahead of the source kinds because DynamicObjectBrowserSettings and
    // ReaderValueSettings have members that use it.
    struct ConfigItem
    {
        VELMORA_RECORD(ConfigItem, VELMORA_CONFIG_ITEM_FIELDS)
    };

    // The source kinds, in index order (ChoiceSourceKind).
    struct UserDefinedChoiceSettings
    {
        // A kind without fields still needs a type of its own: which alternative the variant holds
        // is all the information such a source carries.
        VELMORA_RECORD(UserDefinedChoiceSettings, VELMORA_NO_FIELDS)
    };
    struct AttributeSettings
    {
        VELMORA_RECORD(AttributeSettings, VELMORA_ATTRIBUTE_SETTINGS_FIELDS)
    };
    struct AttributeTypeSettings
    {
        VELMORA_RECORD(AttributeTypeSettings, VELMORA_ATTRIBUTE_TYPE_SETTINGS_FIELDS)
    };
    struct CoordinateSystemSettings
    {
        VELMORA_RECORD(CoordinateSystemSettings, VELMORA_COORDINATE_SYSTEM_SETTINGS_FIELDS)
    };
    struct DbConnectionSettings
    {
        VELMORA_RECORD(DbConnectionSettings, VELMORA_DB_CONNECTION_SETTINGS_FIELDS)
    };
    struct DynamicObjectBrowserSettings
    {
        VELMORA_RECORD(DynamicObjectBrowserSettings,
                       VELMORA_DYNAMIC_OBJECT_BROWSER_SETTINGS_FIELDS)
    };
    struct EncodingSettings
    {
        VELMORA_RECORD(EncodingSettings, VELMORA_NO_FIELDS)
    };
    struct ExposableFormatAttributeSettings
    {
        VELMORA_RECORD(ExposableFormatAttributeSettings,
                       VELMORA_EXPOSABLE_FORMAT_ATTRIBUTE_SETTINGS_FIELDS)
    };
    struct GeometryTransformationSettings
    {
        VELMORA_RECORD(GeometryTransformationSettings,
                       VELMORA_GEOMETRY_TRANSFORMATION_SETTINGS_FIELDS)
    };
    struct PointCloudComponentSettings
    {
        VELMORA_RECORD(PointCloudComponentSettings, VELMORA_NO_FIELDS)
    };
    struct PointCloudTypeSettings
    {
        VELMORA_RECORD(PointCloudTypeSettings, VELMORA_NO_FIELDS)
    };
    struct ReaderSettings
    {
        VELMORA_RECORD(ReaderSettings, VELMORA_NO_FIELDS)
    };
    struct ReaderValueSettings
    {
        // Must come before the record line of ReaderValueSettings, whose attributeList member uses
        // this type.
        struct AttributeListSettings
        {
            VELMORA_RECORD(AttributeListSettings, VELMORA_ATTRIBUTE_LIST_SETTINGS_FIELDS)
        };
        VELMORA_RECORD(ReaderValueSettings, VELMORA_READER_VALUE_SETTINGS_FIELDS)
    };
    struct WebConnectionSettings
    {
        VELMORA_RECORD(WebConnectionSettings, VELMORA_WEB_CONNECTION_SETTINGS_FIELDS)
    };
    struct WriterSettings
    {
        VELMORA_RECORD(WriterSettings, VELMORA_NO_FIELDS)
    };

    using Source = std::variant<UserDefinedChoiceSettings, AttributeSettings,
                                AttributeTypeSettings, CoordinateSystemSettings,
                                DbConnectionSettings, DynamicObjectBrowserSettings,
                                EncodingSettings, ExposableFormatAttributeSettings,
                                GeometryTransformationSettings, PointCloudComponentSettings,
                                PointCloudTypeSettings, ReaderSettings, ReaderValueSettings,
                                WebConnectionSettings, WriterSettings>;

    // Stands last because the field list names Source, and Source in turn names the kinds above.
    VELMORA_RECORD(ChoiceSettings, VELMORA_CHOICE_SETTINGS_FIELDS)
};

// Each value is the index of the same kind in ChoiceSettings::Source, so the variant's index can
// be cast to this enum: index 4 is DbConnection. A new kind goes into both at the same position;
// added at the end it takes 15 and leaves the earlier numbers unchanged.
enum class ChoiceSourceKind {
    UserDefined = 0,
    Attribute = 1,
    AttributeType = 2,
    CoordinateSystem = 3,
    DbConnection = 4,
    DynamicObjectBrowser = 5,
    Encoding = 6,
    ExposableFormatAttribute = 7,
    GeometryTransformation = 8,
    PointCloudComponent = 9,
    PointCloudType = 10,
    Reader = 11,
    ReaderValue = 12,
    WebConnection = 13,
    Writer = 14,
};

// These settings stand apart from the choice sources: they are no alternative of Source and have
// no ChoiceSourceKind.
#define VELMORA_EXPRESSION_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<QList<QString>>, textListA)  \
    FIELD(bexa::dll::optional<bool>, flagA)                \
    FIELD(bexa::dll::optional<bool>, flagB)                \
    FIELD(bexa::dll::optional<int>, numberA)               \
    FIELD(bexa::dll::optional<int>, numberB)

struct ExpressionSettings
{
    VELMORA_RECORD(ExpressionSettings, VELMORA_EXPRESSION_SETTINGS_FIELDS)
};

// Fields missing from the initializers, flagA and flagGroup, stay empty. iconPath is taken by
// value so that it can be moved into textB; when the caller leaves it out, textB stays empty too.
// The texts "a" and "A" give value "a" and displayText "A".
inline ChoiceElement::ChoiceElement(const QString& valueText, const QString& shownText,
                                    bexa::dll::optional<QString> iconPath)
    : value(valueText)
    , displayText(shownText)
    , textB(std::move(iconPath))
{
}

// ---- equality: every field, in declaration order ----------------------------------------

inline bool operator==(const ChoiceElement::FlagGroup& a, const ChoiceElement::FlagGroup& b)
{
    // The body macro receives only the field list, so it reaches the two operands by name: the
    // parameters here and in the operators below must be called a and b.
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_FLAG_GROUP_FIELDS)
}

// Comparing the choices of two ChoiceSettings uses this operator element by element, so the same
// choices in another order are not equal.
inline bool operator==(const ChoiceElement& a, const ChoiceElement& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_CHOICE_ELEMENT_FIELDS)
}

inline bool operator==(const ChoiceSettings::ConfigItem& a, const ChoiceSettings::ConfigItem& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_CONFIG_ITEM_FIELDS)
}

// Writes operator== for one type nested in ChoiceSettings; Kind may itself be qualified, as in
// ReaderValueSettings::AttributeListSettings. The casts to void count as a use of both parameters
// when the list is VELMORA_NO_FIELDS and there is no field to read.
#define VELMORA_CHOICE_SOURCE_EQUALITY(Kind, LIST)                                      \
    inline bool operator==(const ChoiceSettings::Kind& a, const ChoiceSettings::Kind& b) \
    {                                                                                   \
        (void)a;                                                                        \
        (void)b;                                                                        \
        VELMORA_RECORD_EQUALITY_BODY(LIST)                                              \
    }

// Comparing two std::variant values needs == for every alternative, so kinds without fields are
// listed as well; a new kind left out would stop the comparison of ChoiceSettings from compiling.
// AttributeListSettings is no alternative, but ReaderValueSettings has a member of that type to
// compare.
VELMORA_CHOICE_SOURCE_EQUALITY(UserDefinedChoiceSettings, VELMORA_NO_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(AttributeSettings, VELMORA_ATTRIBUTE_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(AttributeTypeSettings, VELMORA_ATTRIBUTE_TYPE_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(CoordinateSystemSettings,
                               VELMORA_COORDINATE_SYSTEM_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(DbConnectionSettings, VELMORA_DB_CONNECTION_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(DynamicObjectBrowserSettings,
                               VELMORA_DYNAMIC_OBJECT_BROWSER_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(EncodingSettings, VELMORA_NO_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(ExposableFormatAttributeSettings,
                               VELMORA_EXPOSABLE_FORMAT_ATTRIBUTE_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(GeometryTransformationSettings,
                               VELMORA_GEOMETRY_TRANSFORMATION_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(PointCloudComponentSettings, VELMORA_NO_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(PointCloudTypeSettings, VELMORA_NO_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(ReaderSettings, VELMORA_NO_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(ReaderValueSettings::AttributeListSettings,
                               VELMORA_ATTRIBUTE_LIST_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(ReaderValueSettings, VELMORA_READER_VALUE_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(WebConnectionSettings, VELMORA_WEB_CONNECTION_SETTINGS_FIELDS)
VELMORA_CHOICE_SOURCE_EQUALITY(WriterSettings, VELMORA_NO_FIELDS)

#undef VELMORA_CHOICE_SOURCE_EQUALITY

inline bool operator==(const ChoiceSettings& a, const ChoiceSettings& b)
{
    // Sources of different kinds are unequal whatever their fields, because the variant compares
    // the index first: ReaderSettings and WriterSettings both have no fields, yet never compare
    // equal.
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_CHOICE_SETTINGS_FIELDS)
}

inline bool operator==(const ExpressionSettings& a, const ExpressionSettings& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_EXPRESSION_SETTINGS_FIELDS)
}

// Stops the build when the enum and the variant disagree about ReaderValue, index 12, as happens
// when a kind is inserted before it in only one of them. Swapping two earlier kinds does not move
// it, so their order must be kept in step by hand.
static_assert(ui::fields::kindIndexOf<ChoiceSettings::Source,
                                      ChoiceSettings::ReaderValueSettings>
              == static_cast<int>(ChoiceSourceKind::ReaderValue));
// Pins the last kind at 14, so a kind inserted after ReaderValue in only one of the two places is
// noticed as well.
static_assert(ui::fields::kindIndexOf<ChoiceSettings::Source, ChoiceSettings::WriterSettings>
              == static_cast<int>(ChoiceSourceKind::Writer));

} // namespace ui::param::def
