// One live parameter of a model form: its definition, its current value (always one string),
// whether it is hidden, and its state flags. A group parameter holds its member parameters.
#pragma once

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>

#include "parameter.h"

namespace ui::param::model {

class Parameter : public QObject
{
    Q_OBJECT

public:
    // States a view or the definition puts a parameter in. A parameter in any of them shows a
    // value the user did not simply enter (see hasAnyStateFlag).
    enum StateFlag {
        Disabled = 0x01,        // the field cannot be edited now
        ReadOnly = 0x02,        // the field is shown for reading only
        Invalid = 0x04,         // the field's validator refuses its value
        ValueOverridden = 0x08, // a value override of the definition decides the value
        Deprecated = 0x10,      // the definition carries deprecation flags
    };
    Q_DECLARE_FLAGS(StateFlags, StateFlag)

    // The value starts as initialValue(definition). ValueOverridden and Deprecated are set
    // when the definition has a value override or non-empty deprecation flags. A group's
    // members are created by the form.
    Parameter(const def::Parameter& definition, Parameter* group, QObject* parent);
    ~Parameter() override;

    const QString& name() const { return m_definition.name; }
    const QString& label() const { return m_definition.label; }
    const def::Parameter& definition() const { return m_definition; }
    def::SettingsKind kind() const { return def::settingsKind(m_definition.settings); }

    // Replaces the definition (for a group, its member list stays as it is); the value stays.
    void updateDefinition(const def::Parameter& definition);

    QString value() const { return m_value; }
    // Keeps `value` exactly as given and emits valueChanged when it differs.
    void setValue(const QString& value);

    // The definition's default value: set as a string, or unset altogether.
    bool hasDefaultValue() const { return m_definition.defaultValue.has_value(); }
    QString defaultValueText() const;
    void setDefaultValue(const QString& value);
    void clearDefaultValue();

    bool hidden() const { return m_hidden; }
    void setHidden(bool hidden);

    StateFlags stateFlags() const { return m_stateFlags; }
    bool testStateFlag(StateFlag flag) const { return m_stateFlags.testFlag(flag); }
    void setStateFlag(StateFlag flag, bool on = true);
    // True when any of the five states is set.
    bool hasAnyStateFlag() const { return m_stateFlags != StateFlags(); }

    // The group this parameter belongs to (null at the top of the form), and a group's
    // members in order.
    Parameter* group() const { return m_group; }
    const QList<Parameter*>& children() const { return m_children; }
    bool isGroup() const { return kind() == def::SettingsKind::Group; }

    // This parameter's definition with the current definitions of its members (for a group).
    def::Parameter definitionTree() const;

signals:
    void valueChanged(const QString& value);
    void definitionChanged();
    void hiddenChanged(bool hidden);
    void stateFlagsChanged(ui::param::model::Parameter::StateFlags flags);

private:
    friend class Form;
    void appendChild(Parameter* child) { m_children.append(child); }

    def::Parameter m_definition;
    QString m_value;
    bool m_hidden = false;
    StateFlags m_stateFlags;
    Parameter* m_group = nullptr;
    QList<Parameter*> m_children;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Parameter::StateFlags)

} // namespace ui::param::model
