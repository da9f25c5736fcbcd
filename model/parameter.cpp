#include "parameter.h"

#include <utility>

namespace ui::param::def {

// Copy assignment builds the copy first and then moves it in; move assignment first moves the
// source into a temporary (the source may be held inside this value, a group's own child) and
// then moves the fields in; a self-move changes nothing.
#define VELMORA_DEFINE_VALUE_MEMBERS(Qualified, Simple, LIST)    \
    Qualified::Simple() = default;                               \
    Qualified::Simple(const Simple&) = default;                  \
    Qualified::Simple(Simple&&) noexcept = default;              \
    Qualified& Qualified::operator=(const Simple& other)         \
    {                                                            \
        if (this != &other) {                                    \
            Simple copy(other);                                  \
            *this = std::move(copy);                             \
        }                                                        \
        return *this;                                            \
    }                                                            \
    Qualified& Qualified::operator=(Simple&& source) noexcept    \
    {                                                            \
        if (this != &source) {                                   \
            Simple other(std::move(source));                     \
            VELMORA_MOVE_ASSIGN_FIELDS(LIST)                     \
        }                                                        \
        return *this;                                            \
    }                                                            \
    Qualified::~Simple() = default;

// These five records hold a std::vector<Parameter>, directly or through a parameter set, and their
// defaulted members can be generated here because Parameter is complete. A nested record needs
// both names: MultiSettings::ParameterSet to qualify the member and the return type, plain
// ParameterSet to name the constructor and destructor.
VELMORA_DEFINE_VALUE_MEMBERS(GroupSettings, GroupSettings, VELMORA_GROUP_SETTINGS_FIELDS)
VELMORA_DEFINE_VALUE_MEMBERS(MultiSettings::ParameterSet, ParameterSet,
                             VELMORA_PARAMETER_SET_FIELDS)
VELMORA_DEFINE_VALUE_MEMBERS(MultiSettings, MultiSettings, VELMORA_MULTI_SETTINGS_FIELDS)
VELMORA_DEFINE_VALUE_MEMBERS(TableSettings, TableSettings, VELMORA_TABLE_SETTINGS_FIELDS)
VELMORA_DEFINE_VALUE_MEMBERS(Form, Form, VELMORA_FORM_FIELDS)

#undef VELMORA_DEFINE_VALUE_MEMBERS

// ---- Parameter --------------------------------------------------------------------------

Parameter::Parameter() : Parameter(QString()) {}

// The initializers follow the order of the field list, which is the order in which the fields are
// constructed, and not the order of the arguments: visibility is passed before valueOverride but
// initialized after supportedValueTypes. The trailing underscores keep an argument distinct from
// the field it fills.
Parameter::Parameter(QString name_, QString label_, LiteralType literalType_,
                     ParameterSettings settings_, bexa::dll::optional<QVariant> defaultValue_,
                     bexa::dll::optional<bool> flagA_,
                     bexa::dll::optional<VisibilityProperty> visibility_,
                     bexa::dll::optional<ValueOverrideProperty> valueOverride_,
                     bexa::dll::optional<SupportedValueTypes> supportedValueTypes_,
                     bexa::dll::optional<DeprecatedFlags> deprecatedFlags_,
                     bexa::dll::optional<ChoiceSettings> choice_,
                     bexa::dll::optional<ExpressionSettings> expression_,
                     bexa::dll::optional<LookupTable> lookups_, bexa::dll::optional<bool> flagB_)
    : name(std::move(name_))
    , label(std::move(label_))
    , literalType(literalType_)
    , settings(std::move(settings_))
    , defaultValue(std::move(defaultValue_))
    , flagA(flagA_)
    , flagB(flagB_)
    , flagC()
    , valueOverride(std::move(valueOverride_))
    , supportedValueTypes(supportedValueTypes_)
    , visibility(std::move(visibility_))
    , deprecatedFlags(deprecatedFlags_)
    , choice(std::move(choice_))
    , expression(std::move(expression_))
    , lookups(std::move(lookups_))
{
}

// Copies the whole subtree: a group's children vector copies its elements through this same
// constructor, so the copy shares no Parameter object with the original.
Parameter::Parameter(const Parameter&) = default;
Parameter::Parameter(Parameter&&) noexcept = default;

Parameter& Parameter::operator=(const Parameter& other)
{
    if (this != &other) {
        // If this copy throws, the target has not been touched yet; the move that follows is
        // noexcept.
        Parameter copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The source may be held inside this parameter (a group's child): it is taken whole first.
Parameter& Parameter::operator=(Parameter&& source) noexcept
{
    if (this != &source) {
        // Take a group parameter assigned from its own first child. Moving the settings in
        // destroys the old children vector, and with it the child that is the source. By then the
        // child's name, settings and other fields are all in this temporary, so the remaining
        // fields are still read from live storage.
        Parameter other(std::move(source));
        VELMORA_MOVE_ASSIGN_FIELDS(VELMORA_PARAMETER_FIELDS)
    }
    return *this;
}

Parameter::~Parameter() = default;

// ---- Form -------------------------------------------------------------------------------

namespace {
// Appends to the caller's list instead of returning one, so that the recursion keeps a single list
// in form order. For a, group g with b and an inner group h with c, then d, the result is a, b, c,
// d. An empty group adds nothing, and repeated names are kept.
void collectNames(const std::vector<Parameter>& parameters, QList<QString>& names)
{
    for (const Parameter& parameter : parameters) {
        // GroupSettings is the one kind opened here. A table or multi parameter adds its own name,
        // and its columns or the parameters of its sets are not visited.
        if (const auto* group = std::get_if<GroupSettings>(&parameter.settings))
            collectNames(group->children, names);
        else
            names.append(parameter.name);
    }
}
} // namespace

QList<QString> Form::parameterNames() const
{
    QList<QString> names;
    collectNames(parameters, names);
    return names;
}

// ---- equality ---------------------------------------------------------------------------

#define VELMORA_DEFINE_EQUALITY(Type, LIST)                              \
    bool operator==(const Type& a, const Type& b)                        \
    {                                                                    \
        (void)a;                                                         \
        (void)b;                                                         \
        VELMORA_RECORD_EQUALITY_BODY(LIST)                               \
    }

// Each line expands to one operator. All of them are declared in the header, so the order here is
// free, although the operators for groups and for Parameter call each other through the vector and
// the variant. The void casts in the macro keep a and b used when a record has no fields.
VELMORA_DEFINE_EQUALITY(CheckboxSettings, VELMORA_CHECKBOX_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(ColorSettings, VELMORA_COLOR_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(DatetimeSettings, VELMORA_DATETIME_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(DropdownSettings, VELMORA_NO_FIELDS)
VELMORA_DEFINE_EQUALITY(FileSettings, VELMORA_FILE_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(FontSettings, VELMORA_FONT_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(GeometrySettings::Quad, VELMORA_QUAD_FIELDS)
VELMORA_DEFINE_EQUALITY(GeometrySettings, VELMORA_GEOMETRY_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(GroupSettings, VELMORA_GROUP_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(IconSettings, VELMORA_ICON_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(ListboxSettings, VELMORA_LISTBOX_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(MessageSettings, VELMORA_NO_FIELDS)
VELMORA_DEFINE_EQUALITY(MultiSettings::ParameterSet, VELMORA_PARAMETER_SET_FIELDS)
VELMORA_DEFINE_EQUALITY(MultiSettings::NoExtraSettings, VELMORA_NO_FIELDS)
VELMORA_DEFINE_EQUALITY(MultiSettings::FormatPromptSettings,
                        VELMORA_FORMAT_PROMPT_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(MultiSettings::AuthenticationSettings,
                        VELMORA_AUTHENTICATION_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(MultiSettings, VELMORA_MULTI_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(NumberSettings, VELMORA_NUMBER_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(PasswordSettings, VELMORA_PASSWORD_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(RadioSettings, VELMORA_RADIO_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(RangeSettings, VELMORA_RANGE_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(TableSettings::ImportSettings, VELMORA_IMPORT_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(TableSettings, VELMORA_TABLE_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(TextSettings::NoExtraSettings, VELMORA_NO_FIELDS)
VELMORA_DEFINE_EQUALITY(TextSettings::SqlSettings, VELMORA_SQL_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(TextSettings::RegexSettings, VELMORA_REGEX_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(TextSettings::WebSocketSettings, VELMORA_WEB_SOCKET_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(TextSettings::XQuerySettings, VELMORA_XQUERY_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(TextSettings::UrlSettings, VELMORA_URL_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(TextSettings, VELMORA_TEXT_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(TreeSettings, VELMORA_TREE_SETTINGS_FIELDS)
VELMORA_DEFINE_EQUALITY(Parameter::Lookup, VELMORA_LOOKUP_FIELDS)
VELMORA_DEFINE_EQUALITY(Form, VELMORA_FORM_FIELDS)

#undef VELMORA_DEFINE_EQUALITY

// All fifteen fields, in this order: the identity and kind first, the flags B and C last.
bool operator==(const Parameter& a, const Parameter& b)
{
    return a.name == b.name && a.label == b.label && a.literalType == b.literalType
        && a.settings == b.settings && ui::fields::sameValue(a.defaultValue, b.defaultValue) && a.flagA == b.flagA
        && a.visibility == b.visibility && a.valueOverride == b.valueOverride
        && a.supportedValueTypes == b.supportedValueTypes
        && a.deprecatedFlags == b.deprecatedFlags && a.choice == b.choice
        && a.expression == b.expression && a.lookups == b.lookups && a.flagB == b.flagB
        && a.flagC == b.flagC;
}

} // namespace ui::param::def
