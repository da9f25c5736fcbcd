// A host for the parameter-form builder in tests: a context that answers the builder's own
// form, a callback over a real undo stack, and form-building shorthands.
#pragma once

#include "iuicontext.h"
#include "qruvapplicationoperation.h"
#include "qruvapplicationoperationstack.h"
#include "qruvguibuildercallback.h"
#include "qruvguibuildercontroller.h"
#include "uiparammodelform.h"
#include "uiparammodelparameter.h"

#include <QMap>
#include <QWidget>

#include <memory>
#include <vector>

namespace buildertest {

namespace pd = ui::param::def;
namespace pm = ui::param::model;

// Lets tests run the builder without the editor around it. A Host creates the builder first and
// then points the context at the builder's own form, so edits show through the context without
// copying. When preview values are to become defaults, the callback records what it was handed and
// pushes an undoable operation on its stack. The free functions return forms and parameters by
// value, so a test can build the same form again and compare against it.
class TestContext : public pd::IUIContext
{
public:
    // Keeps the address, not a copy, so the form must outlive its use through this context. Before
    // the first call getUserParameters returns null.
    void setForm(const pd::Form& form) { m_form = &form; }
    const pd::Form* getUserParameters() const override { return m_form; }

private:
    const pd::Form* m_form = nullptr;
};

// Writes preview values as default values into the holder's form, and back on undo.
class DefaultsOperation : public QRUVApplicationOperation
{
public:
    // Takes both snapshots up front: the present defaults for undo and the preview values for
    // doing. Names the holder's form lacks are skipped, so both directions touch the same names.
    DefaultsOperation(std::unique_ptr<pm::Form>& holder, const pm::Form& second)
        : m_holder(holder)
    {
        for (const pm::Parameter* parameter : second.parameters()) {
            const pm::Parameter* current = holder->parameterByName(parameter->name());
            if (!current)
                continue;
            m_old.insert(parameter->name(), current->definition().defaultValue);
            m_new.insert(parameter->name(), parameter->value());
        }
    }
    void doOperation() override
    {
        for (auto it = m_new.cbegin(); it != m_new.cend(); ++it)
            m_holder->setDefaultValue(it.key(), it.value());
    }
    void undoOperation() override
    {
        for (auto it = m_old.cbegin(); it != m_old.cend(); ++it) {
            // An empty optional records that there was no default before, so undo clears it
            // instead of setting an empty text.
            if (it.value().has_value())
                m_holder->setDefaultValue(it.key(), it.value()->toString());
            else
                m_holder->clearDefaultValue(it.key());
        }
    }

private:
    // Refers to the owning pointer, not to the form: if the holder is given another form, the
    // operation acts on that one. The holder must outlive the operation.
    std::unique_ptr<pm::Form>& m_holder;
    QMap<QString, bexa::dll::optional<QVariant>> m_old;
    QMap<QString, QString> m_new;
};

class TestCallback : public QRUVGuiBuilderCallback
{
public:
    explicit TestCallback(QRUVApplicationOperationStack* stack) : m_stack(stack) {}

    QString docName() const override { return QStringLiteral("demo.Greeter"); }
    // The records are mutable because the interface method is const. A non-null stack is required
    // here, since the change is made by running the operation through it.
    void applyDefaultsFromPreview(std::unique_ptr<pm::Form>& holder, const pm::Form& first,
                                  const pm::Form& second) const override
    {
        ++defaultsCalls;
        lastFirstCount = static_cast<int>(first.parameters().size());
        lastSecondNames.clear();
        for (const pm::Parameter* parameter : second.parameters())
            lastSecondNames.append(parameter->name());
        m_stack->doOperation(std::make_unique<DefaultsOperation>(holder, second));
    }
    QRUVApplicationOperationStack* operationStack() const override { return m_stack; }

    mutable int defaultsCalls = 0;
    mutable int lastFirstCount = 0;
    mutable QList<QString> lastSecondNames;

private:
    QRUVApplicationOperationStack* m_stack;
};

// A window with a builder, as the editor's main window sets it up.
struct Host
{
    Host()
        : stack(&window)
        , callback(&stack)
        , builder(std::make_unique<QRUVGuiBuilderController>(context, callback, window))
    {
        context.setForm(builder->formDefinition());
        window.resize(640, 480);
    }

    // Members are built in this order and destroyed in reverse, so the builder goes before the
    // window, context and callback it was given.
    QWidget window;
    QRUVApplicationOperationStack stack;
    TestContext context;
    TestCallback callback;
    std::unique_ptr<QRUVGuiBuilderController> builder;
};

inline pd::Parameter text(const QString& name, const QString& label = QString())
{
    return pd::Parameter(name, label.isEmpty() ? name : label);
}

inline pd::Parameter group(const QString& name, std::vector<pd::Parameter> members)
{
    pd::GroupSettings settings;
    settings.children = std::move(members);
    return pd::Parameter(name, name, pd::Parameter::LiteralType{0}, std::move(settings));
}

inline pd::Parameter dropdown(const QString& name, const QList<QString>& values)
{
    pd::ChoiceSettings choice;
    std::vector<pd::ChoiceElement> elements;
    // The values x and y give the pairs (x, X) and (y, Y). They belong to the parameter's choice;
    // the dropdown settings keep their defaults.
    for (const QString& value : values)
        elements.emplace_back(value, value.toUpper());
    choice.choices = std::move(elements);
    pd::Parameter parameter(name, name, pd::Parameter::LiteralType{0}, pd::DropdownSettings{});
    parameter.choice = std::move(choice);
    return parameter;
}

// A form: A, B, G{ G1, G2 }, C. B has a default value; G2 is a choice.
inline pd::Form sampleForm()
{
    pd::Form form;
    form.title = QStringLiteral("Sample");
    // Tests index this list directly: A is 0, B is 1, G is 2 and C is 3. Changing the order breaks
    // them.
    form.parameters.push_back(text(QStringLiteral("A")));
    pd::Parameter b = text(QStringLiteral("B"), QStringLiteral("Bee"));
    b.defaultValue = QVariant(QStringLiteral("bee"));
    form.parameters.push_back(std::move(b));
    std::vector<pd::Parameter> members;
    members.push_back(text(QStringLiteral("G1")));
    members.push_back(dropdown(QStringLiteral("G2"), {QStringLiteral("x"), QStringLiteral("y")}));
    form.parameters.push_back(group(QStringLiteral("G"), std::move(members)));
    form.parameters.push_back(text(QStringLiteral("C")));
    return form;
}

inline QList<QString> topNames(const pd::Form& form)
{
    QList<QString> names;
    // Does not descend into groups: the sample form gives A, B, G, C without G1 and G2.
    for (const pd::Parameter& parameter : form.parameters)
        names.append(parameter.name);
    return names;
}

} // namespace buildertest
