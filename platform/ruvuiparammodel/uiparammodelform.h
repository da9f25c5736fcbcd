// The live form of the parameter model: one model Parameter per parameter of a form
// definition, groups holding their members, built once from a definition or from GUI lines.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "iuicontext.h"
#include "parameter.h"
#include "uiparammodelparameter.h"

namespace ui::param::model {

class Form : public QObject
{
    Q_OBJECT

public:
    // Builds the parameters of `definition` (the definition is copied); `context` (not
    // owned, may be null) answers questions about the surroundings, such as the attributes
    // a parameter offers, and must outlive the form.
    explicit Form(const def::Form& definition, const def::IUIContext* context = nullptr,
        QObject* parent = nullptr);
    // Builds the parameters that GUI lines define (docs/gui-lines.md); a line that is empty or
    // cannot be read adds nothing.
    explicit Form(const QList<QString>& guiLines, const def::IUIContext* context = nullptr,
        QObject* parent = nullptr);
    ~Form() override;

    const def::IUIContext* context() const { return m_context; }
    const bexa::dll::optional<QString>& title() const { return m_title; }

    // The parameters at the top of the form, in order.
    const QList<Parameter*>& topLevelParameters() const { return m_topLevel; }
    // Every parameter, depth first in form order: a group comes before its members.
    const QList<Parameter*>& parameters() const { return m_all; }

    // The first parameter, depth first in form order and inside groups too, whose name is
    // `name` (compared ignoring letter case with `caseInsensitive`); null when none is.
    Parameter* parameterByName(const QString& name, bool caseInsensitive = false) const;

    // Sets (or unsets) the default value in the definition of the parameter `name`; false
    // when the form has no such parameter. The current value is not changed.
    bool setDefaultValue(const QString& name, const QString& value);
    bool clearDefaultValue(const QString& name);

    // The form definition with the parameters' current definitions (default values set here
    // included).
    def::Form definition() const;

    // Puts a new parameter built from `definition` in the place of parameter number `index`
    // (depth first, as parameters()), in the same group; its value starts as a new form's
    // would. Neither the parameter replaced nor `definition` may be a group. The parameter
    // replaced is handed back, no longer a child of the form, for the caller to delete once
    // nothing refers to it; null (and nothing replaced) when the index or a kind does not fit.
    Parameter* replaceParameter(qsizetype index, const def::Parameter& definition);

signals:
    // A parameter's value changed.
    void valueChanged(const QString& name, const QString& value);

private:
    Parameter* build(const def::Parameter& definition, Parameter* group);
    void forwardValueChanges(Parameter* parameter);

    const def::IUIContext* m_context = nullptr;
    bexa::dll::optional<QString> m_title;
    QList<Parameter*> m_topLevel;
    QList<Parameter*> m_all;
};

} // namespace ui::param::model
