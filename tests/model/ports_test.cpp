/*
 * Checks value semantics of InputPort and OutputPort, the virtual calls on BasePort, and
 * changeToCamelCase. The equality tests are table driven: a row pairs a label with a lambda, and
 * the loop applies the lambda to a fresh copy of a fixed base port and expects the two to differ,
 * so rows cannot influence one another. The small builders in the anonymous namespace make the
 * filled output port that several tests start from. Later tests reach the ports through BasePort,
 * by virtual call, by deletion and by assignment.
 */
#include "ports.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace ui::xform::def;
using ui::param::def::constantValue;
using ui::param::def::DynamicProperty;
using ui::param::def::parameterReference;

namespace {

OutputPort::Attribute attribute(const char* name, int type)
{
    OutputPort::Attribute a;
    // Wrapped as a constant, so that it differs from a parameter reference with the same text; the
    // attributeNameAlternative row depends on that.
    a.name = constantValue<QString>(QString::fromUtf8(name));
    a.type = OutputPort::AttrType{type};
    return a;
}

OutputPort::PreservesAttributes rule(const char* prefix)
{
    OutputPort::PreservesAttributes r;
    r.prefix = QString::fromUtf8(prefix);
    return r;
}

OutputPort outputPort()
{
    OutputPort port;
    port.name = QStringLiteral("OUTPUT");
    // The tests index into these lists: they swap elements 0 and 1, set a condition on attribute
    // 2, and expect sizes 3 and 2 in the source of a copy.
    port.attributes = {attribute("a", 0), attribute("b", 3), attribute("c", 22)};
    port.preservesAttributes = {rule("p1_"), rule("p2_")};
    return port;
}

// A row of an equality table, shared by both port types. The label is printed when the expectation
// fails, and change edits the copy in place.
template <class Port>
struct PortCase
{
    const char* name;
    std::function<void(Port&)> change;
};

TEST(InputPort, EveryFieldCountsInEquality)
{
    // The name row differs from the base in letter case alone. The other rows fill fields that the
    // base leaves unset, some with an empty value, so a comparison that treats unset as empty
    // fails here.
    const std::vector<PortCase<InputPort>> cases = {
        {"name", [](InputPort& p) { p.name = QStringLiteral("input"); }},
        {"conditionalFlag", [](InputPort& p) { p.conditionalFlag = DynamicProperty<bool>(); }},
        {"displayNameEngagedEmpty", [](InputPort& p) { p.displayName = QString(); }},
        {"templateNameEngagedEmpty", [](InputPort& p) { p.templateName = QString(); }},
        {"description", [](InputPort& p) { p.description = QStringLiteral("d"); }},
    };
    InputPort base;
    base.name = QStringLiteral("INPUT");
    for (const auto& c : cases) {
        InputPort changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base) << c.name;
    }
    // Without this check an operator== that returned false for everything would pass the loop.
    EXPECT_TRUE(InputPort(base) == base);
}

TEST(OutputPort, OrderAndUnsetFieldsCount)
{
    const std::vector<PortCase<OutputPort>> cases = {
        {"attributeOrder",
         [](OutputPort& p) { std::swap(p.attributes[0], p.attributes[1]); }},
        {"ruleOrder",
         [](OutputPort& p) { std::swap(p.preservesAttributes[0], p.preservesAttributes[1]); }},
        {"preserveEngagedTrue", [](OutputPort& p) { p.preservesAttributes[0].preserve = true; }},
        {"inputsEngagedEmpty",
         [](OutputPort& p) { p.preservesAttributes[0].inputs = QList<QString>(); }},
        {"attributeNameAlternative",
         [](OutputPort& p) {
             // The text stays "a" and just the kind of value changes, so equality has to look at
             // the held alternative as well as the text.
             p.attributes[0].name = parameterReference<QString>(QStringLiteral("a"));
         }},
        {"attributeWidth", [](OutputPort& p) { p.attributes[1].width = 10; }},
        {"attributeCondition",
         [](OutputPort& p) { p.attributes[2].conditionalFlag = DynamicProperty<bool>(); }},
    };
    const OutputPort base = outputPort();
    for (const auto& c : cases) {
        OutputPort changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base) << c.name;
    }
}

TEST(OutputPort, CopyIsEqualAndIndependent)
{
    const OutputPort source = outputPort();
    OutputPort copy = source;
    EXPECT_EQ(copy, source);
    // One edit writes inside an attribute and the other shortens the rule list from 2 to 1. If
    // copy and source shared storage, the checks below would see it.
    copy.attributes[0].width = 4;
    copy.preservesAttributes.pop_back();
    EXPECT_EQ(source.attributes.size(), 3u);
    EXPECT_FALSE(source.attributes[0].width.has_value());
    EXPECT_EQ(source.preservesAttributes.size(), 2u);
}

TEST(Ports, DefaultAttributeNamesAParameterWithAnEmptyText)
{
    const OutputPort::Attribute a;
    EXPECT_EQ(a.name.index(), ui::param::def::kParameterNameIndex);
    // std::get<0> throws when another alternative is held, so together with the line above this
    // ties kParameterNameIndex to 0.
    EXPECT_TRUE(std::get<0>(a.name).isEmpty());
    EXPECT_EQ(a.type, OutputPort::AttrType{0});
}

TEST(Ports, VirtualOperations)
{
    InputPort input;
    input.name = QStringLiteral("INPUT");
    input.templateName = QStringLiteral("TEMPLATE");
    OutputPort rejected;
    rejected.name = QStringLiteral("<REJECTED>");

    std::vector<std::unique_ptr<BasePort>> ports;
    // The vector holds copies, so the later changes to input.displayName do not reach ports[0].
    ports.push_back(std::make_unique<InputPort>(input));
    ports.push_back(std::make_unique<OutputPort>(rejected));

    EXPECT_TRUE(ports[0]->isInput());
    EXPECT_FALSE(ports[1]->isInput());
    EXPECT_EQ(ports[0]->getTemplateName(false), QStringLiteral("TEMPLATE"));
    EXPECT_EQ(ports[1]->getTemplateName(false), QString());
    EXPECT_EQ(InputPort().getTemplateName(false), QString());
    // With no display name set, the text is derived from the port name: "INPUT" gives "Input".
    EXPECT_EQ(ports[0]->getDisplayText(), QStringLiteral("Input"));
    EXPECT_EQ(ports[1]->getDisplayText(), QStringLiteral("<Rejected>"));

    input.displayName = QStringLiteral("Shown Name");
    EXPECT_EQ(input.getDisplayText(), QStringLiteral("Shown Name"));
    // A display name that is set but empty falls back to the port name, although equality tells
    // empty from unset.
    input.displayName = QString();
    EXPECT_EQ(input.getDisplayText(), QStringLiteral("Input"));
    ports.clear(); // destroyed through the base
}

TEST(Ports, CamelCase)
{
    // Underscores and spaces are dropped and the next letter is raised, so "my_port name" gives
    // "MyPortName". Words in capitals are lowered after their first letter, but "NewInput" stays
    // as it is. A letter after a digit is not raised, as in "X2y", and underscores alone come back
    // unchanged instead of vanishing.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("OUTPUT"), QStringLiteral("Output")},
        {QStringLiteral("new_input"), QStringLiteral("NewInput")},
        {QStringLiteral("my_port name"), QStringLiteral("MyPortName")},
        {QStringLiteral("NewInput"), QStringLiteral("NewInput")},
        {QStringLiteral("<REJECTED>"), QStringLiteral("<Rejected>")},
        {QStringLiteral("line 2 out"), QStringLiteral("Line2Out")},
        {QStringLiteral("__"), QStringLiteral("__")},
        {QStringLiteral("x2y"), QStringLiteral("X2y")},
        {QString(), QString()},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(changeToCamelCase(in), out) << in.toStdString();
}

TEST(Ports, BaseAssignmentTakesTheCommonFieldsOnly)
{
    InputPort source;
    source.name = QStringLiteral("S");
    source.description = QStringLiteral("desc");
    source.templateName = QStringLiteral("ST");
    InputPort target;
    target.templateName = QStringLiteral("TT");
    // The cast selects the assignment of BasePort, which copies name and description and leaves
    // templateName at "TT".
    static_cast<BasePort&>(target) = source;
    EXPECT_EQ(target.name, QStringLiteral("S"));
    EXPECT_EQ(*target.description, QStringLiteral("desc"));
    EXPECT_EQ(*target.templateName, QStringLiteral("TT"));
}

TEST(Ports, MovesAreNoexcept)
{
    static_assert(std::is_nothrow_move_constructible_v<InputPort>);
    static_assert(std::is_nothrow_move_constructible_v<OutputPort>);
    static_assert(std::is_nothrow_move_assignable_v<OutputPort>);
    OutputPort source = outputPort();
    // Copied before the move, because source no longer holds the content afterwards.
    const OutputPort expected = source;
    OutputPort target(std::move(source));
    EXPECT_EQ(target, expected);
    EXPECT_TRUE(source.attributes.empty());
}

} // namespace
