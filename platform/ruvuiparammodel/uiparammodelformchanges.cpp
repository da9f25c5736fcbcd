#include "uiparammodelformchanges.h"

#include "uiparammodelform.h"
#include "uiparammodelparameter.h"
#include "uiparammodelsettings.h"

namespace ui::param::model {

namespace {

// Equality of the fields of a group's own definition: its members are compared one by one
// as parameters of their own.
template <class T> bool sameOwnField(const T& a, const T& b)
{
    return a == b;
}

bool sameOwnField(const std::vector<def::Parameter>&, const std::vector<def::Parameter>&)
{
    return true;
}

bool sameOwnField(const def::ParameterSettings& a, const def::ParameterSettings& b)
{
    const auto* groupA = std::get_if<def::GroupSettings>(&a);
    const auto* groupB = std::get_if<def::GroupSettings>(&b);
    if (!groupA || !groupB)
        return a == b;
#define VELMORA_OWN_FIELD_EQUAL(type, name)                                                        \
    if (!sameOwnField(groupA->name, groupB->name))                                                 \
        return false;
    VELMORA_GROUP_SETTINGS_FIELDS(VELMORA_OWN_FIELD_EQUAL, VELMORA_FIELD_SKIP)
#undef VELMORA_OWN_FIELD_EQUAL
    return true;
}

bool sameOwnDefinition(const def::Parameter& a, const def::Parameter& b)
{
#define VELMORA_OWN_FIELD_EQUAL(type, name)                                                        \
    if (!sameOwnField(a.name, b.name))                                                             \
        return false;
    VELMORA_PARAMETER_FIELDS(VELMORA_OWN_FIELD_EQUAL, VELMORA_FIELD_SKIP)
#undef VELMORA_OWN_FIELD_EQUAL
    return true;
}

bool isGroup(const def::Parameter& definition)
{
    return def::settingsKind(definition.settings) == def::SettingsKind::Group;
}

// Walks one list of `shown` beside the same list of the definition; false when their shapes
// differ. `index` counts the parameters passed, depth first.
bool compareList(const QList<Parameter*>& shown, const std::vector<def::Parameter>& definitions,
    const QSet<const Parameter*>& touched, qsizetype& index, QList<ParameterChange>& changes)
{
    if (static_cast<std::size_t>(shown.size()) != definitions.size())
        return false;
    for (qsizetype position = 0; position < shown.size(); ++position) {
        const Parameter& parameter = *shown.at(position);
        const def::Parameter& definition = definitions[static_cast<std::size_t>(position)];
        const qsizetype at = index++;
        const bool unchanged
            = parameter.value() == initialValue(definition) && !touched.contains(&parameter);
        if (parameter.isGroup() != isGroup(definition))
            return false;
        if (!parameter.isGroup()) {
            if (!unchanged || !(parameter.definition() == definition))
                changes.append({ at, &definition });
            continue;
        }
        if (!unchanged || !sameOwnDefinition(parameter.definition(), definition))
            return false;
        const auto& members = std::get<def::GroupSettings>(definition.settings).children;
        if (!compareList(parameter.children(), members, touched, index, changes))
            return false;
    }
    return true;
}

} // namespace

std::optional<QList<ParameterChange>> changedParameters(
    const Form& shown, const def::Form& definition, const QSet<const Parameter*>& touched)
{
    if (!(shown.title() == definition.title))
        return std::nullopt;
    QList<ParameterChange> changes;
    qsizetype index = 0;
    if (!compareList(shown.topLevelParameters(), definition.parameters, touched, index, changes))
        return std::nullopt;
    return changes;
}

} // namespace ui::param::model
