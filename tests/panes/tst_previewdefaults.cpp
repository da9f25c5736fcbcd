/*
 * Tests the undoable operation that turns the values entered in a parameter preview into the
 * defaults of the builder's form. Most tests run the operation directly on a holder, which is a
 * unique_ptr to the builder's form, and on the two forms of Preview: one says which parameters
 * count, the other supplies the values. They go through do, undo and redo, and through a holder
 * that is rebuilt or emptied in between. The last test takes the whole path in a window, from the
 * preview dialog's button to the operation stack and the definition editor.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvguibuildercontroller.h"
#include "qruvmodalresponder.h"
#include "qruvparameter.h"
#include "qruvparameterdefinitioneditor.h"
#include "qruvquerydialog.h"
#include "qruvqueryview.h"
#include "ruxguibuildercontext.h"
#include "ruxpaneoperations.h"
#include "uiparammodelform.h"
#include "uiparammodelparameter.h"

namespace pd = ui::param::def;
namespace pm = ui::param::model;
using Default = bexa::dll::optional<QVariant>;

// Lets a table column hold an optional default, so that a row can expect no default at all as well
// as a value.
Q_DECLARE_METATYPE(Default)

namespace {

// Without a second argument the parameter has no default, which is not the same as an empty text
// as default.
pd::Parameter text(const QString& name, const Default& defaultValue = Default())
{
    pd::Parameter parameter(name, name);
    parameter.defaultValue = defaultValue;
    return parameter;
}

// Takes the vector by value and moves it on, so callers can pass a braced list.
pd::Form form(std::vector<pd::Parameter> parameters)
{
    pd::Form result;
    result.parameters = std::move(parameters);
    return result;
}

// The builder's form with a default of every kind; the preview shows all but "notShown" and
// also "extra", which the builder's form does not hold; "hidden" and "flagged" are hidden or
// read-only there.
pd::Form holderForm()
{
    // The defaults are of different types, a text, none, an int and a string list, so that undo
    // can be checked for giving back the type too. "text" must stay first, because
    // droppedParameterIsIgnored() erases the first parameter.
    return form({text("text", QVariant(QStringLiteral("a"))), text("none"), text("number", QVariant(5)),
                 text("list", QVariant(QStringList{"p", "q"})), text("hidden", QVariant(QStringLiteral("h"))),
                 text("flagged", QVariant(QStringLiteral("f"))), text("notShown", QVariant(QStringLiteral("n")))});
}

// The two forms differ on purpose, so that a result shows which of them was asked. Values are
// entered in the second alone, while the hidden and read-only flags are set on the first alone.
struct Preview
{
    Preview()
        : first(form({text("text"), text("none"), text("number"), text("list"), text("hidden"), text("flagged"),
                      text("extra")}))
        , second(form({text("text"), text("none"), text("number"), text("list"), text("hidden"), text("flagged"),
                       text("notShown"), text("extra")}))
    {
        // The second form's "hidden" stays visible and gets the value H. That the default remains
        // h shows that the flag is read from the first form.
        first.parameterByName("hidden")->setHidden(true);
        first.parameterByName("flagged")->setStateFlag(pm::Parameter::ReadOnly);
        // Every value differs from the matching default in holderForm(), if only in case, so a
        // default taken over by mistake is noticed.
        const QList<QPair<QString, QString>> entered{{"text", "x"},   {"none", "y"},     {"number", "7"},
                                                     {"list", "z"},   {"hidden", "H"},   {"flagged", "F"},
                                                     {"notShown", "N"}, {"extra", "E"}};
        // Each name in the list must exist in the second form, as the pointer is used unchecked.
        for (const auto& [name, value] : entered)
            second.parameterByName(name)->setValue(value);
    }

    // Decides which parameters are taken over; it lacks "notShown", whose default therefore stays
    // n.
    pm::Form first;
    // Supplies the values that become defaults, all entered as text.
    pm::Form second;
};

// Gives an empty optional both for a parameter without a default and for a missing one. Where that
// difference matters, the tests ask parameterByName() as well.
Default defaultOf(const pm::Form& form, const QString& name)
{
    const pm::Parameter* parameter = form.parameterByName(name);
    return parameter ? parameter->definition().defaultValue : Default();
}

// Same presence, same type, same value.
bool sameDefault(const Default& actual, const Default& expected)
{
    if (actual.has_value() != expected.has_value())
        return false;
    // The types are compared first because QVariant can call values of different numeric types
    // equal, such as an int 5 and a double 5.0.
    return !actual.has_value()
           || (actual->metaType() == expected->metaType() && *actual == *expected);
}

// Makes the text for a failing QVERIFY2, which cannot print an optional by itself.
QString describe(const Default& value)
{
    if (!value.has_value())
        return QStringLiteral("no default");
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, so the text is complete
    // before it is returned.
    QDebug(&text) << *value;
    return text;
}

// The pointer leads into the form passed in and is good only while that form lives unchanged; it
// is null for an unknown name.
const pd::Parameter* definitionOf(const pd::Form& form, const QString& name)
{
    for (const pd::Parameter& parameter : form.parameters) {
        if (parameter.name == name)
            return &parameter;
    }
    return nullptr;
}

}  // namespace

class PreviewDefaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void doAndUndo_data();
    void doAndUndo();
    void droppedParameterIsIgnored();
    void emptyHolderDoesNothing();
    void previewInTheWindow();
};

// Each row follows one parameter of holderForm() through do and undo. An entered value becomes a
// default of type text, whatever type the old default had: the int 5 becomes the text 7, and undo
// must bring back the int.
void PreviewDefaultsTest::doAndUndo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Default>("afterDo");
    QTest::addColumn<Default>("afterUndo");
    const auto textValue = [](const char* value) { return Default(QVariant(QString::fromLatin1(value))); };
    QTest::newRow("text default") << "text" << textValue("x") << textValue("a");
    // Undo has to take the default away again, not set an empty one.
    QTest::newRow("no default") << "none" << textValue("y") << Default();
    QTest::newRow("number default") << "number" << textValue("7") << Default(QVariant(5));
    QTest::newRow("list default") << "list" << textValue("z") << Default(QVariant(QStringList{"p", "q"}));
    // This row and the two after it expect no change at all, though the second preview form holds
    // H, F and N for them.
    QTest::newRow("hidden in the preview") << "hidden" << textValue("h") << textValue("h");
    QTest::newRow("read-only in the preview") << "flagged" << textValue("f") << textValue("f");
    QTest::newRow("not in the preview") << "notShown" << textValue("n") << textValue("n");
}

void PreviewDefaultsTest::doAndUndo()
{
    QFETCH(QString, name);
    QFETCH(Default, afterDo);
    QFETCH(Default, afterUndo);
    PortTestWindow window;
    auto holder = std::make_unique<pm::Form>(holderForm());
    Preview preview;
    // The holder is passed as the unique_ptr itself, which cannot be copied, so the operation sees
    // whatever form it holds later.
    QRUVPreviewEditDefaultsOperation operation(holder, preview.first, preview.second);

    operation.doOperation();
    QVERIFY2(sameDefault(defaultOf(*holder, name), afterDo), qPrintable(describe(defaultOf(*holder, name))));
    // Parameters the builder's form does not hold are not added.
    QVERIFY(!holder->parameterByName("extra"));
    operation.undoOperation();
    QVERIFY2(sameDefault(defaultOf(*holder, name), afterUndo), qPrintable(describe(defaultOf(*holder, name))));
    // Doing it again after an undo must give the same result, as a redo on the stack would.
    operation.doOperation();
    QVERIFY(sameDefault(defaultOf(*holder, name), afterDo));
}

void PreviewDefaultsTest::droppedParameterIsIgnored()
{
    PortTestWindow window;
    auto holder = std::make_unique<pm::Form>(holderForm());
    Preview preview;
    QRUVPreviewEditDefaultsOperation operation(holder, preview.first, preview.second);
    operation.doOperation();

    // The builder rebuilds its form without "text": every step works on the form held now.
    pd::Form rebuilt = holder->definition();
    // Erases "text", the first entry of holderForm().
    rebuilt.parameters.erase(rebuilt.parameters.begin());
    // Destroys the form the operation has just changed. A pointer to it or to its parameters kept
    // since doOperation() would now dangle.
    holder = std::make_unique<pm::Form>(rebuilt);
    operation.undoOperation();
    // Undo restores the parameters that are left and does not bring the dropped one back.
    QVERIFY(!holder->parameterByName("text"));
    QVERIFY(sameDefault(defaultOf(*holder, "none"), Default()));
    QVERIFY(sameDefault(defaultOf(*holder, "number"), Default(QVariant(5))));
}

// Covers a holder that is empty from the start and one emptied between making and running the
// operation. Reaching the end without a crash is the main check.
void PreviewDefaultsTest::emptyHolderDoesNothing()
{
    PortTestWindow window;
    std::unique_ptr<pm::Form> holder;
    Preview preview;
    QRUVPreviewEditDefaultsOperation operation(holder, preview.first, preview.second);
    operation.doOperation();
    operation.undoOperation();

    // Emptied after the operation was made.
    holder = std::make_unique<pm::Form>(holderForm());
    QRUVPreviewEditDefaultsOperation later(holder, preview.first, preview.second);
    holder.reset();
    later.doOperation();
    later.undoOperation();
    // Neither step may create a form of its own.
    QVERIFY(!holder);
}

void PreviewDefaultsTest::previewInTheWindow()
{
    ui::xform::def::Transformer transformer;
    transformer.info.name = QStringLiteral("demo.Greeter");
    ui::xform::def::TransformerVersion shown;
    shown.version = 1;
    // One parameter without a default and one with an int, so that undo has to remove the first
    // default and restore the type of the second.
    shown.form = form({text("greeting"), text("count", QVariant(5))});
    transformer.versions.append(shown);

    PortTestWindow window;
    window.showVersion(transformer, 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QRUVGuiBuilderController* builder = window.builderController();
    // The configuration pane shows "count".
    builder->selectParameters({QStringLiteral("count")});
    QRUVParameterDefinitionEditor* editor = builder->definitionEditor();
    // The starting text, to which undo must return.
    QCOMPARE(editor->defaultValueText(), QStringLiteral("5"));

    // Opens the preview, enters both values, presses the button that makes them defaults and
    // returns the dialog's title. The answer is queued before showPreview() because the dialog is
    // modal. If it was not answered, the result is an empty string and the caller's comparison of
    // titles fails.
    const auto preview = [builder](const QString& greeting, const QString& count) {
        RuxGuiBuilderTestContext context;
        context.setForm(builder->formDefinition());
        ModalResponder responder;
        QString title;
        responder.runDialog([&](QDialog& dialog) {
            title = dialog.windowTitle();
            QRUVQueryView* view = qobject_cast<QRUVQueryDialog*>(&dialog)->view();
            view->parameterNamed(QStringLiteral("greeting"))->setToValue(greeting);
            view->parameterNamed(QStringLiteral("count"))->setToValue(count);
            dialog.findChild<QPushButton*>(QStringLiteral("useAsDefaultsButton"))->click();
            return dialog.result();
        });
        builder->showPreview(context, QString(), QString(), {});
        return responder.allAnswered() ? title : QString();
    };
    // The preview's title names the document.
    QCOMPARE(preview(QStringLiteral("hello"), QStringLiteral("7")), QStringLiteral("Parameter Preview - demo.Greeter"));
    QRUVApplicationOperationStack* stack = window.operationStack();
    // Both parameters change in a single undo step.
    QCOMPARE(stack->undoCount(), 1);
    const pd::Form& edited = builder->formDefinition();
    QCOMPARE(definitionOf(edited, "greeting")->defaultValue.value().toString(), QStringLiteral("hello"));
    QCOMPARE(definitionOf(edited, "count")->defaultValue.value().toString(), QStringLiteral("7"));
    QCOMPARE(editor->defaultValueText(), QStringLiteral("7"));

    stack->undo();
    QVERIFY(!definitionOf(builder->formDefinition(), "greeting")->defaultValue.has_value());
    // Compares the type as well: the default must be the int 5 again, not the text.
    QVERIFY(sameDefault(definitionOf(builder->formDefinition(), "count")->defaultValue, Default(QVariant(5))));
    QCOMPARE(editor->defaultValueText(), QStringLiteral("5"));
    // The preview pane's form follows once the builder has rebuilt it.
    QTRY_VERIFY(!builder->modelForm()->parameterByName(QStringLiteral("greeting"))->hasDefaultValue());

    stack->redo();
    QCOMPARE(definitionOf(builder->formDefinition(), "greeting")->defaultValue.value().toString(),
             QStringLiteral("hello"));
    QCOMPARE(editor->defaultValueText(), QStringLiteral("7"));
    // Undo and redo move along the stack and add no new step.
    QCOMPARE(stack->undoCount(), 1);
}

QTEST_MAIN(PreviewDefaultsTest)
#include "tst_previewdefaults.moc"
