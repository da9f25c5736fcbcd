// User parameters of a transformer's form: the nineteen settings kinds, Parameter and Form.
//
// Group, multi and table settings hold parameters and Parameter holds the settings variant,
// so the types are declared together here. The records that (directly or through their
// members) hold parameters declare their special members here and define them in
// parameter.cpp once Parameter is complete.
//
// Assignment of those records, and of Parameter and Form, copies (or moves) the source into a
// temporary first and then moves it in: a failing copy leaves the target unchanged, and
// assigning a value held inside the target (a group's own child, say) reads nothing that was
// freed.
// Every move is noexcept, so a variant never becomes valueless on a change of kind.
//
// The lettered fields (flagA, numberA, realA, textA, textListA, numberListA, valueA, ...) are
// set and read by the parameter library and the definition reader and writer; the model
// stores, copies, compares and destroys them. Fields left out of equality are listed with
// CARRIED in their record's field list.
//
// Settings kinds by index (SettingsKind): 0 Checkbox, 1 Color, 2 Datetime, 3 Dropdown, 4 File,
// 5 Font, 6 Geometry, 7 Group, 8 Icon, 9 Listbox, 10 Message, 11 Multi, 12 Number,
// 13 Password, 14 Radio, 15 Range, 16 Table, 17 Text, 18 Tree.
#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <variant>
#include <vector>

#include "choicesettings.h"
#include "dynamicproperty.h"
#include "fields.h"
#include "filefilter.h"
#include "optional.h"

namespace ui::param::def {

// Declared ahead because the settings below hold vectors of it while it holds the settings. A
// std::vector member may name an incomplete element type as long as no member of the vector is
// used before the type is complete; a plain Parameter field could not, since its size is not known
// yet.
class Parameter;

using TextMap = QHash<QString, QString>;

// Declares the special members of a record that holds parameters (defined in parameter.cpp).
// Such a record declares its fields with VELMORA_RECORD_DEFERRED_INIT.
#define VELMORA_VALUE_MEMBERS(Type)             \
    Type();                                     \
    Type(const Type& other);                    \
    Type(Type&& other) noexcept;                \
    Type& operator=(const Type& other);         \
    Type& operator=(Type&& other) noexcept;     \
    ~Type();

// ---- 0 CheckboxSettings -----------------------------------------------------------------

#define VELMORA_CHECKBOX_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<QVariant>, valueA)         \
    FIELD(bexa::dll::optional<QVariant>, valueB)         \
    FIELD(bexa::dll::optional<bool>, flagA)

// An empty optional is a state of its own: flagA can be empty, false or true, and code that reads
// it has to cover all three.
struct CheckboxSettings
{
    // The field list is a macro that receives two other macros, FIELD and CARRIED, and applies one
    // of them to each entry. The declaration here and the equality in parameter.cpp are generated
    // from the same list, so a field is added in one place. Changing FIELD to CARRIED keeps the
    // member but takes it out of the comparison.
    VELMORA_RECORD(CheckboxSettings, VELMORA_CHECKBOX_SETTINGS_FIELDS)
};

// ---- 1 ColorSettings --------------------------------------------------------------------

#define VELMORA_COLOR_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<int>, numberA)          \
    FIELD(bexa::dll::optional<bool>, flagA)           \
    FIELD(bexa::dll::optional<int>, numberB)          \
    FIELD(bexa::dll::optional<QString>, textA)

// Holds no parameters, neither directly nor through a member, so it does without
// VELMORA_VALUE_MEMBERS.
struct ColorSettings
{
    VELMORA_RECORD(ColorSettings, VELMORA_COLOR_SETTINGS_FIELDS)
};

// ---- 2 DatetimeSettings -----------------------------------------------------------------

#define VELMORA_DATETIME_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<int>, numberA)             \
    FIELD(bexa::dll::optional<bool>, flagA)              \
    FIELD(bexa::dll::optional<int>, numberB)

// Its fields have the types of the first three of ColorSettings, but it must remain a separate
// struct: std::get_if looks a kind up by its type, which has to occur exactly once in the variant.
struct DatetimeSettings
{
    VELMORA_RECORD(DatetimeSettings, VELMORA_DATETIME_SETTINGS_FIELDS)
};

// ---- 3 DropdownSettings -----------------------------------------------------------------

struct DropdownSettings
{
    // Has no fields, so the kind itself is all the information. Two of these compare equal, while
    // a dropdown and a message, which is just as empty, differ by their index in the variant, 3
    // against 10.
    VELMORA_RECORD(DropdownSettings, VELMORA_NO_FIELDS)
};

// ---- 4 FileSettings ---------------------------------------------------------------------
// flagE, a two-byte value that is only carried, is not compared.

#define VELMORA_FILE_SETTINGS_FIELDS(FIELD, CARRIED)                 \
    FIELD(int, numberA)                                              \
    FIELD(int, numberB)                                              \
    FIELD(quint8, flagA)                                             \
    FIELD(quint8, flagB)                                             \
    FIELD(bexa::dll::optional<QList<ui::core::FileFilter>>, filters) \
    FIELD(bexa::dll::optional<bool>, flagC)                          \
    FIELD(bexa::dll::optional<bool>, flagD)                          \
    CARRIED(bexa::dll::optional<bool>, flagE)

// Two values that differ in flagE alone compare equal, so equality cannot tell whether flagE has
// changed. The first four fields are plain values without an empty state, unlike the optionals
// after them.
struct FileSettings
{
    VELMORA_RECORD(FileSettings, VELMORA_FILE_SETTINGS_FIELDS)
};

// ---- 5 FontSettings ---------------------------------------------------------------------

#define VELMORA_FONT_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<bool>, flagA)          \
    FIELD(bexa::dll::optional<bool>, flagB)          \
    FIELD(bexa::dll::optional<bool>, flagC)          \
    FIELD(bexa::dll::optional<QList<QString>>, textListA)

// textListA has two ways to hold no strings, an empty optional and an optional with an empty list,
// and they are distinct states.
struct FontSettings
{
    VELMORA_RECORD(FontSettings, VELMORA_FONT_SETTINGS_FIELDS)
};

// ---- 6 GeometrySettings -----------------------------------------------------------------

#define VELMORA_QUAD_FIELDS(FIELD, CARRIED) \
    FIELD(double, realA)                    \
    FIELD(double, realB)                    \
    FIELD(double, realC)                    \
    FIELD(double, realD)

// Quad is written with its outer name so that the entry also resolves where the list is expanded
// outside the struct.
#define VELMORA_GEOMETRY_SETTINGS_FIELDS(FIELD, CARRIED)   \
    FIELD(bexa::dll::optional<int>, numberA)               \
    FIELD(bexa::dll::optional<GeometrySettings::Quad>, quadA) \
    FIELD(bexa::dll::optional<int>, numberB)

struct GeometrySettings
{
    // The four numbers are compared exactly. A NaN in one of them makes the quad unequal to its
    // own copy, and with it the geometry settings, the parameter and the form around them.
    struct Quad
    {
        VELMORA_RECORD(Quad, VELMORA_QUAD_FIELDS)
    };
    // Has to stay below Quad, because the expanded list names that type.
    VELMORA_RECORD(GeometrySettings, VELMORA_GEOMETRY_SETTINGS_FIELDS)
};

// ---- 7 GroupSettings --------------------------------------------------------------------

#define VELMORA_GROUP_SETTINGS_FIELDS(FIELD, CARRIED)                  \
    FIELD(std::vector<Parameter>, children)                            \
    FIELD(bexa::dll::optional<int>, numberA)                           \
    FIELD(bexa::dll::optional<bool>, flagA)                            \
    FIELD(bexa::dll::optional<DynamicProperty<bool>>, conditionalFlag) \
    FIELD(bexa::dll::optional<bool>, flagB)                            \
    FIELD(bexa::dll::optional<int>, numberB)

// Owns its children by value, which makes the parameters a tree: there is no link back to a
// parent, and a parameter cannot end up inside itself. Pointers to a child become invalid when the
// children vector reallocates or the group is assigned.
struct GroupSettings
{
    // The variant below asks whether this type can be copied, moved and destroyed, and whether its
    // move can throw, at a point where Parameter is still incomplete. With the special members
    // declared, the answers come from their declarations, and the code that needs a complete
    // Parameter is generated in parameter.cpp.
    VELMORA_RECORD_DEFERRED_INIT(GroupSettings, VELMORA_GROUP_SETTINGS_FIELDS)
    VELMORA_VALUE_MEMBERS(GroupSettings)
};

// ---- 8 IconSettings ---------------------------------------------------------------------

#define VELMORA_ICON_SETTINGS_FIELDS(FIELD, CARRIED) FIELD(QString, textA)

// textA is a plain string, so nothing separates "not given" from an empty string here.
struct IconSettings
{
    VELMORA_RECORD(IconSettings, VELMORA_ICON_SETTINGS_FIELDS)
};

// ---- 9 ListboxSettings ------------------------------------------------------------------

#define VELMORA_LISTBOX_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<bool>, flagA)             \
    FIELD(bexa::dll::optional<QString>, textA)          \
    FIELD(bexa::dll::optional<bool>, flagB)             \
    FIELD(bexa::dll::optional<bool>, flagC)

// Flags and an optional text only; the fields are compared in list order, so flagA is looked at
// before textA.
struct ListboxSettings
{
    VELMORA_RECORD(ListboxSettings, VELMORA_LISTBOX_SETTINGS_FIELDS)
};

// ---- 10 MessageSettings -----------------------------------------------------------------

struct MessageSettings
{
    // Without fields, like DropdownSettings, and still a type of its own so that the variant can
    // tell the two apart.
    VELMORA_RECORD(MessageSettings, VELMORA_NO_FIELDS)
};

// ---- 11 MultiSettings -------------------------------------------------------------------
// A parameter set's textD and textE are carried but not compared.

#define VELMORA_PARAMETER_SET_FIELDS(FIELD, CARRIED) \
    FIELD(QString, textA)                            \
    FIELD(bexa::dll::optional<QString>, textB)       \
    FIELD(std::vector<Parameter>, parameters)        \
    FIELD(bexa::dll::optional<QString>, textC)       \
    CARRIED(QString, textD)                          \
    CARRIED(QString, textE)

#define VELMORA_FORMAT_PROMPT_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<bool>, flagA)                   \
    FIELD(bexa::dll::optional<bool>, flagB)                   \
    FIELD(bexa::dll::optional<bool>, flagC)                   \
    FIELD(bexa::dll::optional<bool>, flagD)                   \
    FIELD(bexa::dll::optional<bool>, flagE)                   \
    FIELD(bexa::dll::optional<bool>, flagF)                   \
    FIELD(bexa::dll::optional<bool>, flagG)                   \
    FIELD(bexa::dll::optional<bool>, flagH)                   \
    FIELD(bexa::dll::optional<QList<QString>>, textListA)     \
    FIELD(bexa::dll::optional<QList<QString>>, textListB)

#define VELMORA_AUTHENTICATION_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<QString>, textA)

// The variant is reached through the alias Extra because a comma inside template brackets
// separates macro arguments: written out, its three alternatives would be split over several
// arguments of FIELD.
#define VELMORA_MULTI_SETTINGS_FIELDS(FIELD, CARRIED)                     \
    FIELD(std::vector<MultiSettings::ParameterSet>, sets)                 \
    FIELD(bexa::dll::optional<DynamicProperty<QString>>, conditionalText) \
    FIELD(bexa::dll::optional<int>, numberA)                              \
    FIELD(bexa::dll::optional<bool>, flagA)                               \
    FIELD(MultiSettings::Extra, extra)

// Holds parameters at one remove: sets contains parameter sets, and each set has its own
// parameters vector. The extra record is independent of the sets and starts as NoExtraSettings,
// the first alternative.
struct MultiSettings
{
    // Comes before the fields of MultiSettings, which name it. Its parameters are full Parameter
    // values, so a set can itself contain groups, tables or further multi parameters.
    struct ParameterSet
    {
        VELMORA_RECORD_DEFERRED_INIT(ParameterSet, VELMORA_PARAMETER_SET_FIELDS)
        VELMORA_VALUE_MEMBERS(ParameterSet)
    };

    // The extra kinds, by index (MultiExtraKind): 0 none, 1 format prompt, 2 authentication.
    struct NoExtraSettings
    {
        // Stands for "no extra" as the first alternative, which a std::variant takes when it is
        // default constructed. TextSettings has a record of the same name; the two are unrelated
        // types with an operator== each.
        VELMORA_RECORD(NoExtraSettings, VELMORA_NO_FIELDS)
    };
    // Independent optionals; the two text lists can be empty optionals or hold empty lists, which
    // are different states.
    struct FormatPromptSettings
    {
        VELMORA_RECORD(FormatPromptSettings, VELMORA_FORMAT_PROMPT_SETTINGS_FIELDS)
    };
    // A record with a single optional text; selecting this kind with textA left empty is still
    // different from NoExtraSettings, since the variant's index is 2 and not 0.
    struct AuthenticationSettings
    {
        VELMORA_RECORD(AuthenticationSettings, VELMORA_AUTHENTICATION_SETTINGS_FIELDS)
    };
    using Extra = std::variant<NoExtraSettings, FormatPromptSettings, AuthenticationSettings>;

    // Uses the plain record macro although the type has declared special members: the element type
    // of sets, ParameterSet, is already complete here, and its own members are declared above. It
    // has to follow the alias Extra, which the list names.
    VELMORA_RECORD(MultiSettings, VELMORA_MULTI_SETTINGS_FIELDS)
    VELMORA_VALUE_MEMBERS(MultiSettings)
};

// The numbers are positions in MultiSettings::Extra: a value that holds FormatPromptSettings has
// index 1. A kind added to or moved in the variant needs the same change here.
enum class MultiExtraKind { None = 0, FormatPrompt = 1, Authentication = 2 };

// ---- 12 NumberSettings ------------------------------------------------------------------

#define VELMORA_NUMBER_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<double>, realA)          \
    FIELD(bexa::dll::optional<double>, realB)          \
    FIELD(bexa::dll::optional<double>, realC)          \
    FIELD(bexa::dll::optional<bool>, flagA)            \
    FIELD(bexa::dll::optional<bool>, flagB)            \
    FIELD(bexa::dll::optional<bool>, flagC)            \
    FIELD(bexa::dll::optional<double>, realD)

// The real numbers are optional and compared exactly, so 0.1 + 0.2 and 0.3 count as different
// values.
struct NumberSettings
{
    VELMORA_RECORD(NumberSettings, VELMORA_NUMBER_SETTINGS_FIELDS)
};

// ---- 13 PasswordSettings, 14 RadioSettings, 15 RangeSettings ----------------------------

#define VELMORA_PASSWORD_SETTINGS_FIELDS(FIELD, CARRIED) FIELD(bexa::dll::optional<bool>, flagA)
// The one-field kinds still go through a list, because both the record macro and the equality
// macro take a list as their argument.
#define VELMORA_RADIO_SETTINGS_FIELDS(FIELD, CARRIED) FIELD(bexa::dll::optional<int>, numberA)
#define VELMORA_RANGE_SETTINGS_FIELDS(FIELD, CARRIED) FIELD(bexa::dll::optional<bool>, flagA)

// Has the same single field as RangeSettings. Settings that hold the one and settings that hold
// the other are unequal even when flagA agrees, because the variant compares the index first, 13
// against 15.
struct PasswordSettings
{
    VELMORA_RECORD(PasswordSettings, VELMORA_PASSWORD_SETTINGS_FIELDS)
};

// numberA is optional, so an empty field and a stored 0 are separate cases for a reader.
struct RadioSettings
{
    VELMORA_RECORD(RadioSettings, VELMORA_RADIO_SETTINGS_FIELDS)
};

// Kept apart from PasswordSettings for lookup by type; merging the two through an alias would put
// one type into the variant twice, and std::get_if on it would no longer compile.
struct RangeSettings
{
    VELMORA_RECORD(RangeSettings, VELMORA_RANGE_SETTINGS_FIELDS)
};

// ---- 16 TableSettings -------------------------------------------------------------------
// numberListC and textListA are carried but not compared.

#define VELMORA_IMPORT_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(std::vector<int>, numberListA)               \
    FIELD(bexa::dll::optional<bool>, flagA)            \
    FIELD(bexa::dll::optional<QString>, textA)         \
    FIELD(bexa::dll::optional<bool>, flagB)            \
    FIELD(bexa::dll::optional<bool>, flagC)            \
    FIELD(bexa::dll::optional<bool>, flagD)            \
    FIELD(bexa::dll::optional<bool>, flagE)

// The place of an entry sets the place of the member and its turn in the comparison. Tables that
// differ in numberListC or textListA alone therefore compare equal, and a change to these two has
// to be noticed some other way.
#define VELMORA_TABLE_SETTINGS_FIELDS(FIELD, CARRIED)                      \
    FIELD(std::vector<Parameter>, columns)                                 \
    FIELD(bexa::dll::optional<std::vector<int>>, numberListA)              \
    FIELD(bexa::dll::optional<std::vector<int>>, numberListB)              \
    CARRIED(bexa::dll::optional<std::vector<int>>, numberListC)            \
    FIELD(bexa::dll::optional<int>, numberA)                               \
    FIELD(bexa::dll::optional<int>, numberB)                               \
    FIELD(bexa::dll::optional<bool>, flagA)                                \
    FIELD(bexa::dll::optional<bool>, flagB)                                \
    FIELD(bexa::dll::optional<int>, numberC)                               \
    FIELD(bexa::dll::optional<bool>, flagC)                                \
    FIELD(bexa::dll::optional<bool>, flagD)                                \
    FIELD(bexa::dll::optional<bool>, flagE)                                \
    FIELD(bexa::dll::optional<bool>, flagF)                                \
    FIELD(bexa::dll::optional<bool>, flagG)                                \
    FIELD(bexa::dll::optional<bool>, flagH)                                \
    FIELD(bexa::dll::optional<bool>, flagI)                                \
    FIELD(bexa::dll::optional<bool>, flagJ)                                \
    FIELD(bexa::dll::optional<QString>, textA)                             \
    FIELD(bexa::dll::optional<TableSettings::ImportSettings>, import)      \
    FIELD(bexa::dll::optional<QString>, textB)                             \
    CARRIED(QList<QString>, textListA)

// Owns its columns as parameters, just as a group owns its children, so copying or comparing a
// table covers the columns with everything nested in them. Form::parameterNames does not list
// them: it adds the name of the table parameter alone.
struct TableSettings
{
    // Sits in an optional of the table, so the whole record can be missing. Inside it numberListA
    // is a plain vector, for which empty is the one way to hold no numbers.
    struct ImportSettings
    {
        VELMORA_RECORD(ImportSettings, VELMORA_IMPORT_SETTINGS_FIELDS)
    };
    // The columns vector has an incomplete element type here, as in GroupSettings, so its special
    // members are declared and then defined in parameter.cpp.
    VELMORA_RECORD_DEFERRED_INIT(TableSettings, VELMORA_TABLE_SETTINGS_FIELDS)
    VELMORA_VALUE_MEMBERS(TableSettings)
};

// ---- 17 TextSettings --------------------------------------------------------------------

#define VELMORA_SQL_SETTINGS_FIELDS(FIELD, CARRIED)  \
    FIELD(bexa::dll::optional<int>, numberA)         \
    FIELD(bexa::dll::optional<QString>, textA)       \
    FIELD(bexa::dll::optional<QString>, textB)       \
    FIELD(bexa::dll::optional<TextMap>, textMapA)    \
    FIELD(bexa::dll::optional<QString>, textC)

#define VELMORA_REGEX_SETTINGS_FIELDS(FIELD, CARRIED)             \
    FIELD(bexa::dll::optional<bool>, flagA)                       \
    FIELD(bexa::dll::optional<ParameterOrConstant<bool>>, valueA) \
    FIELD(bexa::dll::optional<DynamicProperty<bool>>, conditionalFlag)

#define VELMORA_WEB_SOCKET_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<bool>, flagA)                \
    FIELD(bexa::dll::optional<bool>, flagB)

#define VELMORA_XQUERY_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<bool>, flagA)            \
    FIELD(bexa::dll::optional<bool>, flagB)            \
    FIELD(bexa::dll::optional<bool>, flagC)            \
    FIELD(bexa::dll::optional<bool>, flagD)            \
    FIELD(bexa::dll::optional<bool>, flagE)            \
    FIELD(bexa::dll::optional<bool>, flagF)            \
    FIELD(bexa::dll::optional<bool>, flagG)

#define VELMORA_URL_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<QList<QString>>, textListA)

// Extra is named through TextSettings and not spelled out, since the commas between its six
// alternatives would split the macro argument.
#define VELMORA_TEXT_SETTINGS_FIELDS(FIELD, CARRIED) \
    FIELD(bexa::dll::optional<bool>, flagA)          \
    FIELD(bexa::dll::optional<int>, numberA)         \
    FIELD(bexa::dll::optional<bool>, flagB)          \
    FIELD(bexa::dll::optional<bool>, flagC)          \
    FIELD(bexa::dll::optional<bool>, flagD)          \
    FIELD(bexa::dll::optional<bool>, flagE)          \
    FIELD(bexa::dll::optional<int>, numberB)         \
    FIELD(bexa::dll::optional<int>, numberC)         \
    FIELD(bexa::dll::optional<QString>, textA)       \
    FIELD(bexa::dll::optional<bool>, flagF)          \
    FIELD(bexa::dll::optional<bool>, flagG)          \
    FIELD(TextSettings::Extra, extra)

// The kind a new Parameter gets when no settings are passed. It holds no parameters, so it needs
// no declared special members, and its extra record starts as NoExtraSettings.
struct TextSettings
{
    // The extra kinds, by index (TextExtraKind).
    struct NoExtraSettings
    {
        VELMORA_RECORD(NoExtraSettings, VELMORA_NO_FIELDS)
    };
    // textMapA uses the alias TextMap because the comma in QHash<QString, QString> would separate
    // macro arguments. An empty optional and a present but empty map are distinct.
    struct SqlSettings
    {
        VELMORA_RECORD(SqlSettings, VELMORA_SQL_SETTINGS_FIELDS)
    };
    // valueA and conditionalFlag are two separate optionals; nothing in this record ties one to
    // the other, so both can be set at once.
    struct RegexSettings
    {
        VELMORA_RECORD(RegexSettings, VELMORA_REGEX_SETTINGS_FIELDS)
    };
    struct WebSocketSettings
    {
        VELMORA_RECORD(WebSocketSettings, VELMORA_WEB_SOCKET_SETTINGS_FIELDS)
    };
    struct XQuerySettings
    {
        VELMORA_RECORD(XQuerySettings, VELMORA_XQUERY_SETTINGS_FIELDS)
    };
    // Holds one optional list. As an alternative of Extra it can be selected while the list is
    // empty, which is not the same as having no extra.
    struct UrlSettings
    {
        VELMORA_RECORD(UrlSettings, VELMORA_URL_SETTINGS_FIELDS)
    };
    using Extra = std::variant<NoExtraSettings, SqlSettings, RegexSettings, WebSocketSettings,
                               XQuerySettings, UrlSettings>;

    // Placed after the nested records and the alias Extra, because the expanded list refers to
    // TextSettings::Extra.
    VELMORA_RECORD(TextSettings, VELMORA_TEXT_SETTINGS_FIELDS)
};

// Follows the order of TextSettings::Extra, counted from 0: XQuerySettings is the fifth
// alternative and so has index 4. Enum and variant have to be changed together.
enum class TextExtraKind { None = 0, Sql = 1, Regex = 2, WebSocket = 3, XQuery = 4, Url = 5 };

// ---- 18 TreeSettings --------------------------------------------------------------------

#define VELMORA_TREE_SETTINGS_FIELDS(FIELD, CARRIED)                          \
    FIELD(bexa::dll::optional<bool>, flagA)                                   \
    FIELD(bexa::dll::optional<QList<ParameterOrConstant<QVariant>>>, valueListA) \
    FIELD(bexa::dll::optional<int>, numberA)                                  \
    FIELD(bexa::dll::optional<ParameterOrConstant<QString>>, valueA)          \
    FIELD(bexa::dll::optional<QString>, textA)                                \
    FIELD(bexa::dll::optional<bool>, flagB)                                   \
    FIELD(bexa::dll::optional<ParameterOrConstant<int>>, valueB)              \
    FIELD(bexa::dll::optional<QString>, textB)                                \
    FIELD(bexa::dll::optional<bool>, flagC)

// Mixes plain optionals with values wrapped in ParameterOrConstant. The order of the entries in
// valueListA counts in comparisons, as QList compares element by element.
struct TreeSettings
{
    VELMORA_RECORD(TreeSettings, VELMORA_TREE_SETTINGS_FIELDS)
};

// ---- the settings variant ---------------------------------------------------------------

// A std::variant of the nineteen kinds whose assignments build the new value before the old
// one goes: a group's settings may be assigned from the settings of one of its own children.
class ParameterSettings
    : public std::variant<CheckboxSettings, ColorSettings, DatetimeSettings, DropdownSettings,
                          FileSettings, FontSettings, GeometrySettings, GroupSettings,
                          IconSettings, ListboxSettings, MessageSettings, MultiSettings,
                          NumberSettings, PasswordSettings, RadioSettings, RangeSettings,
                          TableSettings, TextSettings, TreeSettings>
{
public:
    using Variant =
        std::variant<CheckboxSettings, ColorSettings, DatetimeSettings, DropdownSettings,
                     FileSettings, FontSettings, GeometrySettings, GroupSettings, IconSettings,
                     ListboxSettings, MessageSettings, MultiSettings, NumberSettings,
                     PasswordSettings, RadioSettings, RangeSettings, TableSettings,
                     TextSettings, TreeSettings>;
    using Variant::Variant;

    // A default-constructed variant holds its first alternative, so this gives CheckboxSettings.
    // Parameter does not rely on that: its constructor passes TextSettings when no settings are
    // given.
    ParameterSettings() = default;
    ParameterSettings(const ParameterSettings& other) = default;
    // The source keeps its kind and is left with a moved-from record of it; a moved-from group
    // still reports index 7. It may be assigned or destroyed, but its contents should not be
    // relied on.
    ParameterSettings(ParameterSettings&& other) noexcept = default;
    ~ParameterSettings() = default;

    ParameterSettings& operator=(const ParameterSettings& other)
    {
        // Assigning a value to itself would give the same result without this test, at the cost of
        // copying a whole subtree.
        if (this != &other) {
            // The one step that can throw, for example when memory runs out while children are
            // copied. The current value is still untouched at this point.
            ParameterSettings copy(other);
            // The cast presents the temporary as the plain std::variant, so the base's move
            // assignment is selected and not its converting assignment from a single alternative.
            Variant::operator=(std::move(static_cast<Variant&>(copy)));
        }
        return *this;
    }

    // The source may be held inside this value: it is taken whole before the old one goes.
    ParameterSettings& operator=(ParameterSettings&& other) noexcept
    {
        if (this != &other) {
            // Suppose this value is a group and other is the text settings of its first child. The
            // variant destroys the group before it constructs the text record, and the child goes
            // with it. The text has already been moved here, so the construction reads from a live
            // object.
            ParameterSettings taken(std::move(other));
            Variant::operator=(std::move(static_cast<Variant&>(taken)));
        }
        return *this;
    }

    // From one kind's record.
    template <class Kind>
        requires(!std::is_same_v<std::remove_cvref_t<Kind>, ParameterSettings>
                 && std::is_constructible_v<Variant, Kind &&>)
    ParameterSettings& operator=(Kind&& settings)
    {
        // The constraint above leaves ParameterSettings arguments to the two assignments before
        // this one. The record is built here in full while the old value still stands, so settings
        // may refer to a record inside this value, and a throwing copy changes nothing.
        ParameterSettings copy(std::forward<Kind>(settings));
        // The temporary is a separate object, so the move assignment passes its self test and does
        // the actual replacement.
        return *this = std::move(copy);
    }
};

// The numbers must equal the positions in the variant, because settingsKind casts the index
// straight to this type. A new kind goes into the base class list, the Variant alias and this enum
// at the same place; the two lists have to be identical, or the casts to Variant& would not
// compile.
enum class SettingsKind {
    Checkbox = 0,
    Color = 1,
    Datetime = 2,
    Dropdown = 3,
    File = 4,
    Font = 5,
    Geometry = 6,
    Group = 7,
    Icon = 8,
    Listbox = 9,
    Message = 10,
    Multi = 11,
    Number = 12,
    Password = 13,
    Radio = 14,
    Range = 15,
    Table = 16,
    Text = 17,
    Tree = 18,
};

inline SettingsKind settingsKind(const ParameterSettings& settings)
{
    // Depends on the matching order alone: settings holding RangeSettings have index 15, which is
    // SettingsKind::Range.
    return static_cast<SettingsKind>(settings.index());
}

// The reverse direction at compile time: SettingsOfKind<SettingsKind::Table> is alternative 16,
// TableSettings. It goes through the Variant alias because std::variant_alternative is defined for
// std::variant itself and not for a class derived from it.
template <SettingsKind K>
using SettingsOfKind = std::variant_alternative_t<static_cast<std::size_t>(K),
                                                  ParameterSettings::Variant>;

// ---- Parameter --------------------------------------------------------------------------

#define VELMORA_LOOKUP_FIELDS(FIELD, CARRIED) \
    FIELD(QString, first)                     \
    FIELD(QString, second)

#define VELMORA_PARAMETER_FIELDS(FIELD, CARRIED)                                          \
    FIELD(QString, name)                                                                  \
    FIELD(QString, label)                                                                 \
    FIELD(Parameter::LiteralType, literalType)                                            \
    FIELD(ParameterSettings, settings)                                                    \
    FIELD(bexa::dll::optional<QVariant>, defaultValue)                                    \
    FIELD(bexa::dll::optional<bool>, flagA)                                               \
    FIELD(bexa::dll::optional<bool>, flagB)                                               \
    FIELD(bexa::dll::optional<bool>, flagC)                                               \
    FIELD(bexa::dll::optional<Parameter::ValueOverrideProperty>, valueOverride)           \
    FIELD(bexa::dll::optional<Parameter::SupportedValueTypes>, supportedValueTypes)       \
    FIELD(bexa::dll::optional<Parameter::VisibilityProperty>, visibility)                 \
    FIELD(bexa::dll::optional<Parameter::DeprecatedFlags>, deprecatedFlags)               \
    FIELD(bexa::dll::optional<ChoiceSettings>, choice)                                    \
    FIELD(bexa::dll::optional<ExpressionSettings>, expression)                            \
    FIELD(bexa::dll::optional<Parameter::LookupTable>, lookups)

// One user parameter. A plain value type without virtual operations.
class Parameter
{
public:
    // Enumerations of the parameter library, stored as 32-bit integers and only compared.
    enum class LiteralType : qint32 {};
    // Has no named values: a number is brought in and out by a cast. Being a type of its own, it
    // keeps its QFlags from being mixed with those of DeprecatedFlag, and 32 bits fit the integer
    // in which QFlags stores its bits.
    enum class SupportedValueType : qint32 {};
    enum class DeprecatedFlag : qint32 {};
    using SupportedValueTypes = QFlags<SupportedValueType>;
    using DeprecatedFlags = QFlags<DeprecatedFlag>;

    // One pair of strings. LookupTable maps a key to a vector of them, so a key can have several
    // pairs, and their order within the vector counts in comparisons while the order of the keys
    // does not.
    struct Lookup
    {
        VELMORA_RECORD(Lookup, VELMORA_LOOKUP_FIELDS)
    };
    using LookupTable = QHash<QString, std::vector<Lookup>>;
    using ValueOverrideProperty = DynamicProperty<ValueOverride<QString>>;
    using VisibilityProperty = DynamicProperty<ParamVisibilityState>;

    // Stands after the enumerations and aliases because the list names them, as in
    // Parameter::LookupTable. That alias also hides the comma of its QHash from the macro.
    VELMORA_RECORD(Parameter, VELMORA_PARAMETER_FIELDS)

    // Empty strings, literal type 0, default text settings, every optional empty.
    Parameter();

    // Every argument is moved into the field of the same name (note the order: visibility
    // before valueOverride, flagB last); flagC starts empty.
    explicit Parameter(QString name, QString label = {},
                       LiteralType literalType = LiteralType{0},
                       ParameterSettings settings = TextSettings{},
                       bexa::dll::optional<QVariant> defaultValue = {},
                       bexa::dll::optional<bool> flagA = {},
                       bexa::dll::optional<VisibilityProperty> visibility = {},
                       bexa::dll::optional<ValueOverrideProperty> valueOverride = {},
                       bexa::dll::optional<SupportedValueTypes> supportedValueTypes = {},
                       bexa::dll::optional<DeprecatedFlags> deprecatedFlags = {},
                       bexa::dll::optional<ChoiceSettings> choice = {},
                       bexa::dll::optional<ExpressionSettings> expression = {},
                       bexa::dll::optional<LookupTable> lookups = {},
                       bexa::dll::optional<bool> flagB = {});

    Parameter(const Parameter& other);
    // Moving passes on the buffer of a children or columns vector without moving its elements, so
    // nested parameters keep their addresses while the parameter around them moves.
    Parameter(Parameter&& other) noexcept;
    Parameter& operator=(const Parameter& other);
    // The source is left in a moved-from state, except on a self-move. That holds also for a child
    // that is moved out of a group and stays in its vector.
    Parameter& operator=(Parameter&& other) noexcept;
    ~Parameter();
};

// ---- Form -------------------------------------------------------------------------------

#define VELMORA_FORM_FIELDS(FIELD, CARRIED)    \
    FIELD(bexa::dll::optional<QString>, title) \
    FIELD(std::vector<Parameter>, parameters)

// A parameter form: an optional title and the parameters in dialog order.
struct Form
{
    // Parameter is complete by now, but Form gets its special members in the same way as the other
    // records. No settings kind holds a Form, so what matters here is the other half of the rule:
    // a copy that fails leaves the form as it was.
    VELMORA_RECORD_DEFERRED_INIT(Form, VELMORA_FORM_FIELDS)
    VELMORA_VALUE_MEMBERS(Form)

    // The names of every parameter that is not a group, depth first in form order: a group's
    // children take its place, the group itself is left out.
    QList<QString> parameterNames() const;
};

// ---- equality ---------------------------------------------------------------------------
// Records compare the FIELD entries of their lists in declaration order, stopping at the first
// difference; CARRIED entries are left out. Real numbers compare exactly (NaN is unequal to
// itself, 0.0 equals -0.0); strings by UTF-16 code units; QHash regardless of insertion order.

bool operator==(const CheckboxSettings& a, const CheckboxSettings& b);
bool operator==(const ColorSettings& a, const ColorSettings& b);
bool operator==(const DatetimeSettings& a, const DatetimeSettings& b);
bool operator==(const DropdownSettings& a, const DropdownSettings& b);
// Ignores flagE, so equal file settings are not necessarily identical in every stored field.
bool operator==(const FileSettings& a, const FileSettings& b);
bool operator==(const FontSettings& a, const FontSettings& b);
bool operator==(const GeometrySettings::Quad& a, const GeometrySettings::Quad& b);
bool operator==(const GeometrySettings& a, const GeometrySettings& b);
// Compares the children first, in order and to any depth, through the operator for Parameter. The
// same children in another order are a difference.
bool operator==(const GroupSettings& a, const GroupSettings& b);
bool operator==(const IconSettings& a, const IconSettings& b);
bool operator==(const ListboxSettings& a, const ListboxSettings& b);
bool operator==(const MessageSettings& a, const MessageSettings& b);
// Leaves out textD and textE, which also affects the comparison of the multi settings, parameters
// and forms around the set.
bool operator==(const MultiSettings::ParameterSet& a, const MultiSettings::ParameterSet& b);
bool operator==(const MultiSettings::NoExtraSettings& a, const MultiSettings::NoExtraSettings& b);
bool operator==(const MultiSettings::FormatPromptSettings& a,
                const MultiSettings::FormatPromptSettings& b);
bool operator==(const MultiSettings::AuthenticationSettings& a,
                const MultiSettings::AuthenticationSettings& b);
// The extra records are compared by kind first, so a format prompt with all fields empty differs
// from having no extra.
bool operator==(const MultiSettings& a, const MultiSettings& b);
bool operator==(const NumberSettings& a, const NumberSettings& b);
bool operator==(const PasswordSettings& a, const PasswordSettings& b);
bool operator==(const RadioSettings& a, const RadioSettings& b);
bool operator==(const RangeSettings& a, const RangeSettings& b);
bool operator==(const TableSettings::ImportSettings& a, const TableSettings::ImportSettings& b);
// Leaves out numberListC and textListA; the columns are compared first, each with its own
// settings.
bool operator==(const TableSettings& a, const TableSettings& b);
bool operator==(const TextSettings::NoExtraSettings& a, const TextSettings::NoExtraSettings& b);
bool operator==(const TextSettings::SqlSettings& a, const TextSettings::SqlSettings& b);
bool operator==(const TextSettings::RegexSettings& a, const TextSettings::RegexSettings& b);
bool operator==(const TextSettings::WebSocketSettings& a,
                const TextSettings::WebSocketSettings& b);
bool operator==(const TextSettings::XQuerySettings& a, const TextSettings::XQuerySettings& b);
bool operator==(const TextSettings::UrlSettings& a, const TextSettings::UrlSettings& b);
bool operator==(const TextSettings& a, const TextSettings& b);
bool operator==(const TreeSettings& a, const TreeSettings& b);
bool operator==(const Parameter::Lookup& a, const Parameter::Lookup& b);
// The one comparison that is not generated from its field list. Its order differs from the list,
// which affects how soon a difference is found but not the result.
bool operator==(const Parameter& a, const Parameter& b);
// The order of the parameters counts: two forms with the same parameters in a different sequence
// are unequal.
bool operator==(const Form& a, const Form& b);

// When std::vector<Parameter> grows, it moves its elements if their move constructor cannot throw
// and copies them otherwise. Without this guarantee, adding a child could copy whole subtrees.
static_assert(std::is_nothrow_move_constructible_v<Parameter>);
static_assert(std::is_nothrow_move_assignable_v<Parameter>);
static_assert(std::is_nothrow_move_constructible_v<ParameterSettings>);
// Parameter's own noexcept move assignment moves its settings through this one; an exception
// escaping there would end the program.
static_assert(std::is_nothrow_move_assignable_v<ParameterSettings>);
// Ties the enum to the variant at three points, 7, 17 and 18. A kind inserted before Group would
// move it to 8 and stop the build; one inserted between Group and Text would be caught by the next
// check. The kinds between these points have to be kept in the same order by hand.
static_assert(ui::fields::kindIndexOf<ParameterSettings, GroupSettings>
              == static_cast<int>(SettingsKind::Group));
static_assert(ui::fields::kindIndexOf<ParameterSettings, TextSettings>
              == static_cast<int>(SettingsKind::Text));
// Tree is the last kind, so a kind appended after it leaves all three checks unchanged and has to
// be added to SettingsKind as 19.
static_assert(ui::fields::kindIndexOf<ParameterSettings, TreeSettings>
              == static_cast<int>(SettingsKind::Tree));

} // namespace ui::param::def
