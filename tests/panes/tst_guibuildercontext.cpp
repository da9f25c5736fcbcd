/*
 * Checks what the GUI builder gets from its surroundings: the contexts supply a form's parameters
 * and a list of attributes, and the callback supplies the document name and the undo stack. A
 * context keeps a pointer to the form it was given, so the form has to outlive it. The callback is
 * never handed a window; it finds the one that exists at the time of the call, and its answers
 * turn empty or null once that window is gone.
 */
#include <QtTest>

#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "ruvcore.h"
#include "ruxguibuildercontext.h"
#include "uiparammodelform.h"
#include "uiparammodelparameter.h"

namespace pd = ui::param::def;
namespace pm = ui::param::model;

namespace {

// Compared as a list, so the order counts as well as the names.
const QList<QString> kSampleNames{
    "testAttr",
    "testListAttr{}",
    "testStructuredListAttr{}.item1",
    "testStructuredListAttr{}.item2",
    "testNestedListAttr{}.nestedList{}",
    "testNestedListAttr{}.nestedStructuredList{}.item1",
    "testNestedListAttr{}.nestedStructuredList{}.item2",
};

// Keeps order and duplicates, so that a comparison also catches an entry added twice or in the
// wrong place.
QList<QString> names(const QList<ruw::AttributeDef>& attributes)
{
    QList<QString> result;
    for (const ruw::AttributeDef& attribute : attributes)
        result.append(attribute.name);
    return result;
}

}  // namespace

class GuiBuilderContextTest : public QObject
{
    Q_OBJECT

private slots:
    void userParametersFollowTheForm();
    void plainContextOffersNoAttributes();
    void testContextOffersSamples();
    void callbackGoesThroughTheWindow();
};

void GuiBuilderContextTest::userParametersFollowTheForm()
{
    RuxGuiBuilderContext context;
    // Null stands for "no form yet"; a caller has to check for it before setForm() was called.
    QCOMPARE(context.getUserParameters(), nullptr);
    pd::Form form;
    context.setForm(form);
    QCOMPARE(context.getUserParameters(), &form);
    // No copy: later changes are seen.
    form.parameters.push_back(pd::Parameter(QStringLiteral("P")));
    QCOMPARE(context.getUserParameters()->parameters.size(), std::size_t(1));

    // The test context must treat the form in the same way: null at first, then the address of the
    // very form it was given.
    RuxGuiBuilderTestContext testContext;
    QCOMPARE(testContext.getUserParameters(), nullptr);
    testContext.setForm(form);
    QCOMPARE(testContext.getUserParameters(), &form);
}

void GuiBuilderContextTest::plainContextOffersNoAttributes()
{
    RuxGuiBuilderContext context;
    QList<ruw::AttributeDef> attributes{{"kept", "int32", "", ""}};
    // Here false means that nothing was offered, and the caller's list keeps the entry it had.
    QVERIFY(!context.getAttributeList(QStringLiteral("P"), pd::Parameter(QStringLiteral("P")), attributes));
    QCOMPARE(names(attributes), QList<QString>{"kept"});
    QVERIFY(context.getAttributeList().isEmpty());
}

void GuiBuilderContextTest::testContextOffersSamples()
{
    RuxGuiBuilderTestContext context;
    const QList<ruw::AttributeDef> samples = context.getAttributeList();
    QCOMPARE(names(samples), kSampleNames);
    for (const ruw::AttributeDef& attribute : samples) {
        QCOMPARE(attribute.type, ui::core::Core::kDefaultAttributeType);
        QVERIFY(attribute.textA.isEmpty() && attribute.textB.isEmpty());
    }

    // Appended behind what the list holds, every time.
    QList<ruw::AttributeDef> attributes{{"kept", "int32", "", ""}};
    // Neither an empty nor an unknown parameter name matters, and the list is never cleared: one
    // kept name and twice the seven samples make 15.
    QVERIFY(context.getAttributeList(QString(), pd::Parameter(), attributes));
    QVERIFY(context.getAttributeList(QStringLiteral("other"), pd::Parameter(QStringLiteral("other")), attributes));
    QCOMPARE(names(attributes), QList<QString>{"kept"} + kSampleNames + kSampleNames);
}

void GuiBuilderContextTest::callbackGoesThroughTheWindow()
{
    RuxGuiBuilderCallback callback;
    QCOMPARE(callback.builderOptions(), 0);
    // Made outside the block because it is still needed after the window is gone.
    pm::Form holderForm(pd::Form{});
    {
        ui::xform::def::Transformer transformer;
        transformer.info.name = QStringLiteral("demo.Greeter");
        ui::xform::def::TransformerVersion version;
        version.version = 1;
        version.form.parameters.push_back(pd::Parameter(QStringLiteral("A")));
        transformer.versions.append(version);

        PortTestWindow window;
        window.showVersion(transformer, 1);
        QCOMPARE(callback.docName(), QStringLiteral("demo.Greeter"));
        QCOMPARE(callback.operationStack(), window.operationStack());

        // One step per call, whatever it changes.
        auto holder = std::make_unique<pm::Form>(version.form);
        // The two forms differ only in the value of A, which is "a" in the second. That difference
        // must arrive in the holder as the default of A.
        pm::Form first(version.form);
        pm::Form second(version.form);
        second.parameterByName(QStringLiteral("A"))->setValue(QStringLiteral("a"));
        callback.applyDefaultsFromPreview(holder, first, second);
        QCOMPARE(window.operationStack()->undoCount(), 1);
        QCOMPARE(holder->parameterByName(QStringLiteral("A"))->defaultValueText(), QStringLiteral("a"));
        // Equal forms change nothing, yet the count goes from 1 to 2: the step is pushed without
        // looking for a difference.
        callback.applyDefaultsFromPreview(holder, first, first);
        QCOMPARE(window.operationStack()->undoCount(), 2);
    }
    // Without a window there is no stack to hand a step to.
    QCOMPARE(callback.docName(), QString());
    QCOMPARE(callback.operationStack(), nullptr);
    // The holder is null and there is no stack, so the call must return without using either one.
    std::unique_ptr<pm::Form> holder;
    callback.applyDefaultsFromPreview(holder, holderForm, holderForm);
}

QTEST_MAIN(GuiBuilderContextTest)
#include "tst_guibuildercontext.moc"
