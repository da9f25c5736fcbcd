#include "uiparammodelform.h"

#include "uiparammodelguilines.h"

namespace ui::param::model {

Form::Form(const def::Form& definition, const def::IUIContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_title(definition.title)
{
    for (const def::Parameter& parameter : definition.parameters)
        m_topLevel.append(build(parameter, nullptr));
}

Form::Form(const QList<QString>& guiLines, const def::IUIContext* context, QObject* parent)
    : Form(formFromGuiLines(guiLines), context, parent)
{ }

Form::~Form() = default;

Parameter* Form::build(const def::Parameter& definition, Parameter* group)
{
    auto* parameter = new Parameter(definition, group, this);
    m_all.append(parameter);
    if (group)
        group->appendChild(parameter);
    forwardValueChanges(parameter);
    if (const auto* settings = std::get_if<def::GroupSettings>(&definition.settings)) {
        for (const def::Parameter& child : settings->children)
            build(child, parameter);
    }
    return parameter;
}

void Form::forwardValueChanges(Parameter* parameter)
{
    connect(parameter, &Parameter::valueChanged, this,
        [this, parameter](const QString& value) { emit valueChanged(parameter->name(), value); });
}

Parameter* Form::replaceParameter(qsizetype index, const def::Parameter& definition)
{
    if (index < 0 || index >= m_all.size())
        return nullptr;
    Parameter* old = m_all.at(index);
    if (old->isGroup() || def::settingsKind(definition.settings) == def::SettingsKind::Group)
        return nullptr;
    Parameter* group = old->group();
    auto* parameter = new Parameter(definition, group, this);
    forwardValueChanges(parameter);
    m_all[index] = parameter;
    QList<Parameter*>& siblings = group ? group->m_children : m_topLevel;
    siblings[siblings.indexOf(old)] = parameter;
    old->disconnect(this);
    old->setParent(nullptr);
    return old;
}

Parameter* Form::parameterByName(const QString& name, bool caseInsensitive) const
{
    const Qt::CaseSensitivity sensitivity
        = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (Parameter* parameter : m_all) {
        if (parameter->name().compare(name, sensitivity) == 0)
            return parameter;
    }
    return nullptr;
}

bool Form::setDefaultValue(const QString& name, const QString& value)
{
    // This lookup respects letter case, and where names repeat only the first match is changed.
    Parameter* parameter = parameterByName(name);
    if (!parameter)
        return false;
    parameter->setDefaultValue(value);
    return true;
}

bool Form::clearDefaultValue(const QString& name)
{
    Parameter* parameter = parameterByName(name);
    if (!parameter)
        return false;
    parameter->clearDefaultValue();
    return true;
}

def::Form Form::definition() const
{
    def::Form form;
    form.title = m_title;
    // Members come in through their group; walking m_all instead would list them again at the top.
    for (const Parameter* parameter : m_topLevel)
        form.parameters.push_back(parameter->definitionTree());
    return form;
}

} // namespace ui::param::model
