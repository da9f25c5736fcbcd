/*
 * Checks the value semantics of DynamicProperty, a base value with a list of conditional clauses
 * and two optional values, and of the smaller ValueOverride and ParameterOrConstant. Helpers build
 * properties whose clauses are told apart by name. Besides equality, the tests watch the clause
 * storage itself through its data pointer and capacity, to see when an assignment reuses memory.
 * Copies are also compared after their source has been destroyed.
 */
#include "dynamicproperty.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ui::param::def;
using ui::condexpr::Condition;

namespace {

Condition equalsCondition(const char* lhs, const char* rhs)
{
    ui::condexpr::Equals<ui::condexpr::kUtf16> e;
    e.lhs = lhs;
    e.rhs = rhs;
    return e;
}

// Pairs the value with the condition that lhs equals "1", so clauses with different names differ
// in their condition even when their values agree.
template <class T>
ConditionClause<T> clause(const char* lhs, T value)
{
    ConditionClause<T> c;
    c.condition = equalsCondition(lhs, "1");
    c.value = std::move(value);
    return c;
}

DynamicProperty<QString> property(std::initializer_list<const char*> clauseNames)
{
    DynamicProperty<QString> p;
    p.value = QStringLiteral("base");
    // Each name serves as both the left operand and the value of its clause, so swapping two names
    // changes the property.
    for (const char* name : clauseNames)
        p.clauses.emplace_back(clause(name, QString::fromUtf8(name)));
    return p;
}

TEST(DynamicProperty, ClauseOrderMatters)
{
    EXPECT_TRUE(property({"a", "b"}) == property({"a", "b"}));
    EXPECT_FALSE(property({"a", "b"}) == property({"b", "a"}));
    EXPECT_FALSE(property({"a"}) == property({"a", "b"}));
}

TEST(DynamicProperty, AbsentOptionalValueDiffersFromOneEqualToTheBase)
{
    DynamicProperty<QString> withOptional = property({});
    // Repeats the base value on purpose: an optional that is set must count as different even when
    // it holds the same text as value.
    withOptional.optionalValue1 = withOptional.value;
    EXPECT_FALSE(property({}) == withOptional);

    DynamicProperty<QString> withSecond = property({});
    withSecond.optionalValue2 = QString();
    EXPECT_FALSE(property({}) == withSecond);
}

TEST(DynamicProperty, SelfAssignmentLeavesTheClausesUntouched)
{
    DynamicProperty<QString> p = property({"a", "b", "c"});
    const auto* block = p.clauses.data();
    // Saved and not assumed, because growth through emplace_back may leave room for more than the
    // three clauses.
    const auto capacity = p.clauses.capacity();
    const DynamicProperty<QString>& alias = p;
    p = alias;
    // The same address means that nothing was reallocated; an assignment that built a new list and
    // swapped it in would fail here.
    EXPECT_EQ(p.clauses.data(), block);
    EXPECT_EQ(p.clauses.capacity(), capacity);
    EXPECT_EQ(p, property({"a", "b", "c"}));
}

TEST(DynamicProperty, CopyFitsTheClausesAndAssignmentReusesTheBlock)
{
    const DynamicProperty<QString> four = property({"a", "b", "c", "d"});
    DynamicProperty<QString> copy(four);
    // A copy allocates for exactly the clauses it receives, whatever spare room the source had.
    EXPECT_EQ(copy.clauses.capacity(), 4u);

    const DynamicProperty<QString> two = property({"x", "y"});
    const auto* block = copy.clauses.data();
    copy = two;
    EXPECT_EQ(copy, two);
    // Two clauses fit into the block for four, so the assignment keeps both address and capacity
    // and only the size drops to 2.
    EXPECT_EQ(copy.clauses.data(), block);
    EXPECT_EQ(copy.clauses.capacity(), 4u);
}

TEST(DynamicProperty, CopyWithNestedConditionsOutlivesItsSource)
{
    using All = ui::condexpr::AllOf<ui::condexpr::kUtf16>;
    using Any = ui::condexpr::AnyOf<ui::condexpr::kUtf16>;
    using Negation = ui::condexpr::Not<ui::condexpr::kUtf16>;

    auto source = std::make_unique<DynamicProperty<bool>>();
    source->value = true;
    ConditionClause<bool> deep;
    deep.condition = All({Any({Negation(equalsCondition("a", "b"))}), equalsCondition("c", "d")});
    deep.value = false;
    source->clauses.emplace_back(deep);
    source->optionalValue2 = true;

    const DynamicProperty<bool> copy(*source);
    // A second copy made while the source is alive serves as the reference. If copies shared
    // nested conditions with the source, both would be left dangling by the reset below.
    const DynamicProperty<bool> reference(*source);
    source.reset();
    EXPECT_EQ(copy, reference);
    EXPECT_EQ(copy.clauses[0].condition, deep.condition);
}

TEST(DynamicProperty, MoveTakesTheClausesAndKeepsTheFlags)
{
    DynamicProperty<QString> source = property({"a"});
    source.optionalValue1 = QStringLiteral("one");
    DynamicProperty<QString> moved(std::move(source));
    EXPECT_EQ(source.clauses.size(), 0u);
    // The optional stays engaged after the move and holds an empty text; the clause list, in
    // contrast, is simply empty.
    EXPECT_TRUE(source.optionalValue1.has_value());
    EXPECT_TRUE(source.optionalValue1->isEmpty());
    EXPECT_EQ(moved.clauses.size(), 1u);
    EXPECT_EQ(*moved.optionalValue1, QStringLiteral("one"));
}

TEST(ValueOverride, ComparesValueAndFlag)
{
    ValueOverride<QString> a;
    a.value = QStringLiteral("v");
    ValueOverride<QString> b = a;
    EXPECT_EQ(a, b);
    // The value stays the same, so this also shows that an untouched flag is not equal to false.
    b.flag = false;
    EXPECT_FALSE(a == b);
}

TEST(ParameterOrConstant, TheIndexTellsAReferenceFromAConstant)
{
    const auto reference = parameterReference<QString>(QStringLiteral("X"));
    const auto constant = constantValue<QString>(QStringLiteral("X"));
    // Both sides hold the text "X", so the index is the only thing that distinguishes a parameter
    // name from a constant.
    EXPECT_EQ(reference.index(), kParameterNameIndex);
    EXPECT_EQ(constant.index(), kConstantIndex);
    EXPECT_FALSE(reference == constant);
    EXPECT_TRUE(constant == constantValue<QString>(QStringLiteral("X")));

    EXPECT_FALSE(constantValue<QVariant>(QVariant(1)) == constantValue<QVariant>(QVariant(2)));
    EXPECT_TRUE(constantValue<int>(4) == constantValue<int>(4));

    ParameterOrConstant<bool> value = constantValue(true);
    // Assigning the other alternative must switch the index and not convert the name to a bool.
    value = parameterReference<bool>(QStringLiteral("P"));
    EXPECT_EQ(value.index(), kParameterNameIndex);
    EXPECT_EQ(std::get<0>(value), QStringLiteral("P"));
}

} // namespace
