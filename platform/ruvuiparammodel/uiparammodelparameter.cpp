/*
 * Holds the live state of one form parameter and signals its changes. A setter stores the new
 * state before it emits, so a slot that reads back sees it. Value, visibility and flag setters
 * stay silent when nothing changes, while a replaced definition or default is signalled even if
 * equal.
 */
#include "uiparammodelparameter.h"

#include "uiparammodelsettings.h"

namespace ui::param::model {

Parameter::Parameter(const def::Parameter& definition, Parameter* group, QObject* parent)
    : QObject(parent)
    , m_definition(definition)
    , m_value(initialValue(definition))
    , m_group(group)
{
    if (m_definition.valueOverride.has_value())
        m_stateFlags |= ValueOverridden;
    if (m_definition.deprecatedFlags.has_value() && *m_definition.deprecatedFlags)
        m_stateFlags |= Deprecated;
}

Parameter::~Parameter() = default;

void Parameter::updateDefinition(const def::Parameter& definition)
{
    m_definition = definition;
    emit definitionChanged();
}

void Parameter::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(m_value);
}

QString Parameter::defaultValueText() const
{
    return ui::param::model::defaultValueText(m_definition);
}

void Parameter::setDefaultValue(const QString& value)
{
    // An empty string still counts as a default here: hasDefaultValue() then returns true, unlike
    // after clearDefaultValue().
    m_definition.defaultValue = QVariant(value);
    emit definitionChanged();
}

void Parameter::clearDefaultValue()
{
    if (!m_definition.defaultValue.has_value())
        return;
    m_definition.defaultValue = bexa::dll::optional<QVariant>();
    emit definitionChanged();
}

void Parameter::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    emit hiddenChanged(m_hidden);
}

void Parameter::setStateFlag(StateFlag flag, bool on)
{
    // Comparing whole flag sets keeps repeats silent: Invalid on top of Disabled turns 0x01 into
    // 0x05 and emits once; setting it again emits nothing.
    const StateFlags before = m_stateFlags;
    m_stateFlags.setFlag(flag, on);
    if (m_stateFlags != before)
        emit stateFlagsChanged(m_stateFlags);
}

def::Parameter Parameter::definitionTree() const
{
    def::Parameter tree = m_definition;
    if (auto* group = std::get_if<def::GroupSettings>(&tree.settings)) {
        // The copied definition may list outdated members, so they are rebuilt from the live
        // children, recursively for nested groups.
        group->children.clear();
        for (const Parameter* child : m_children)
            group->children.push_back(child->definitionTree());
    }
    return tree;
}

} // namespace ui::param::model
