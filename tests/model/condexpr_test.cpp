/*
 * Exercises Condition, a variant-like tree node whose combinators AllOf, AnyOf and Not own further
 * conditions. Small builders produce leaves, a valueless condition and one deep tree, which the
 * tests then compare, copy, move and assign. A table of factory pairs covers equality; the tests
 * after it cover ownership, above all assigning a nested condition to the tree that contains it.
 * The last tests tie the kind numbers to the generic functions in ui::fields and check how the
 * conditions' text type compares.
 */
#include "condexpr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ui::condexpr;

namespace {

// The toolkit's number of its UTF-16 encoding, the one the conditions' strings are of.
static_assert(kUtf16 == 2 && kUtf16 == bexa::ex::Encoding::Utf16);

using Eq = Equals<kUtf16>;
using Lt = LessThan<kUtf16>;
using Gt = GreaterThan<kUtf16>;
using Match = MatchesRegex<kUtf16>;
using Enabled = IsEnabled<kUtf16>;
using All = AllOf<kUtf16>;
using Any = AnyOf<kUtf16>;
using Negation = Not<kUtf16>;

// The return statement converts the Eq into a Condition, which fixes its kind as Equals; lt and
// match work the same way for their kinds.
Condition eq(const char* l, const char* r)
{
    Eq e;
    e.lhs = l;
    e.rhs = r;
    return e;
}

Condition lt(const char* l, const char* r)
{
    Lt e;
    e.lhs = l;
    e.rhs = r;
    return e;
}

Condition match(const char* l, const char* r, const char* pattern)
{
    Match m;
    m.lhs = l;
    m.rhs = r;
    m.regex = Regex(QString::fromUtf8(pattern));
    return m;
}

// A default-constructed Condition is of kind Maybe, so reaching the valueless state takes an
// explicit reset().
Condition valueless()
{
    Condition c;
    c.reset();
    return c;
}

// A deep tree: AllOf(Equals, AnyOf(Not(IsEnabled), LessThan), Not(AllOf()))
Condition nested(const char* leaf)
{
    // The leaf text is used twice, as the operand three levels down and as the right side of the
    // first Equals, so nested("p") and nested("q") differ in both places.
    Enabled enabled;
    enabled.operand = leaf;
    return All({eq("a", leaf), Any({Negation(enabled), lt("b", "c")}), Negation(All())});
}

struct EqualityCase
{
    const char* name;
    // Factories let each comparison work on newly built trees; a plain function such as valueless
    // fits as well as a lambda.
    std::function<Condition()> left;
    std::function<Condition()> right;
    bool equal;
};

class ConditionEquality : public ::testing::TestWithParam<EqualityCase>
{
};

TEST_P(ConditionEquality, ComparesKindThenContent)
{
    const EqualityCase& c = GetParam();
    EXPECT_EQ(c.left() == c.right(), c.equal);
    EXPECT_EQ(c.right() == c.left(), c.equal);
}

// Equality of MatchesRegex ignores the pattern: "^a+$" and "z*" compare equal as long as both
// operands agree, so == cannot be used to detect a changed pattern. For combinators the kind and
// the order of the nested conditions both count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionEquality,
    ::testing::Values(
        EqualityCase{"SameComparison", [] { return eq("x", "1"); }, [] { return eq("x", "1"); },
                     true},
        EqualityCase{"EqualsAndLessThanDiffer", [] { return eq("x", "1"); },
                     [] { return lt("x", "1"); }, false},
        EqualityCase{"LetterCaseCounts", [] { return eq("x", "abc"); },
                     [] { return eq("x", "ABC"); }, false},
        EqualityCase{"ProperPrefixDiffers", [] { return eq("x", "ab"); },
                     [] { return eq("x", "abc"); }, false},
        EqualityCase{"RegexIsNotCompared", [] { return match("a", "b", "^a+$"); },
                     [] { return match("a", "b", "z*"); }, true},
        EqualityCase{"RegexOperandsAre", [] { return match("a", "b", "x"); },
                     [] { return match("a", "c", "x"); }, false},
        EqualityCase{"MaybeEqualsMaybe", [] { return Condition(Maybe()); },
                     [] { return Condition(); }, true},
        EqualityCase{"TwoValuelessAreEqual", valueless, valueless, true},
        EqualityCase{"ValuelessDiffersFromMaybe", valueless, [] { return Condition(); }, false},
        EqualityCase{"ValuelessDiffersFromEquals", valueless, [] { return eq("", ""); }, false},
        EqualityCase{"NestedTreesEqual", [] { return nested("p"); }, [] { return nested("p"); },
                     true},
        EqualityCase{"NestedLeafDiffers", [] { return nested("p"); },
                     [] { return nested("q"); }, false},
        EqualityCase{"AllOfAndAnyOfDiffer", [] { return Condition(All({eq("a", "b")})); },
                     [] { return Condition(Any({eq("a", "b")})); }, false},
        EqualityCase{"CombinedOrderCounts",
                     [] { return Condition(All({eq("a", "b"), eq("c", "d")})); },
                     [] { return Condition(All({eq("c", "d"), eq("a", "b")})); }, false},
        EqualityCase{"EmptyListsEqual", [] { return Condition(All()); },
                     [] { return Condition(All()); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Condition, CopyIsDeepAndOutlivesItsSource)
{
    // Held by pointer so that the source can be destroyed while the copy is still in use.
    auto source = std::make_unique<Condition>(nested("p"));
    const Condition copy(*source);
    EXPECT_EQ(copy, *source);

    // Changing the source's nested list leaves the copy alone.
    All* all = source->getIf<All>();
    ASSERT_NE(all, nullptr);
    // Grows the source's list from three conditions to four; the copy has to stay at three, which
    // the last line of the test confirms.
    all->conditions()->push_back(eq("late", "addition"));
    EXPECT_FALSE(copy == *source);

    // From here on the pointer all dangles. The copy can only pass the remaining checks if it owns
    // its whole tree.
    source.reset();
    EXPECT_EQ(copy, nested("p"));
    ASSERT_NE(copy.getIf<All>(), nullptr);
    EXPECT_EQ(copy.getIf<All>()->conditions()->size(), 3u);
}

// A moved-from combinator has no list at all, so conditions() returns null. That state is distinct
// from an empty list, and comparing, copying and moving must all cope with it.
TEST(Condition, MovedFromCombinatorsHoldNothingAndStayUsable)
{
    All all({eq("a", "b")});
    All taken(std::move(all));
    EXPECT_EQ(all.conditions(), nullptr);
    EXPECT_FALSE(all == taken);

    // A second moved-from object, emptied into a temporary holder that is destroyed at once, gives
    // the comparison below two operands without a list.
    All otherMovedFrom({eq("c", "d")});
    { All sink(std::move(otherMovedFrom)); }
    EXPECT_TRUE(all == otherMovedFrom);          // both without a list
    EXPECT_FALSE(all == All());                  // no list against an empty list
    // Copying must not dereference the missing list, nor replace it with an empty one.
    const All copyOfMovedFrom(all);
    EXPECT_EQ(copyOfMovedFrom.conditions(), nullptr);

    Negation negation(eq("a", "b"));
    Condition holder(std::move(negation));
    EXPECT_EQ(negation.condition(), nullptr);
    // Moves from negation a second time, which yields a Not without an operand; copying and
    // comparing that must work too.
    Condition movedFromHolder(std::move(negation));
    const Condition copy(movedFromHolder);
    EXPECT_EQ(copy, movedFromHolder);
    EXPECT_FALSE(copy == holder);

    Condition source = nested("x");
    Condition target(std::move(source));
    // The source keeps its kind after the move and only loses the list. Code that checks kind() on
    // such a condition still has to test conditions() for null.
    EXPECT_EQ(source.kind(), ConditionKind::AllOf);
    EXPECT_EQ(source.getIf<All>()->conditions(), nullptr);
    EXPECT_EQ(target, nested("x"));
}

// The right-hand side lives inside the tree that the assignment replaces. If the old tree were
// released first, the copy would read freed memory.
TEST(Condition, AssigningAPartOfItselfCopiesBeforeReleasing)
{
    // A nested condition of another kind.
    Condition c = nested("p");
    // A separate copy for the later comparison, since the assignment destroys the original element
    // together with its list.
    const Condition first = (*c.getIf<All>()->conditions())[0];
    c = (*c.getIf<All>()->conditions())[0];
    EXPECT_EQ(c, first);

    // A nested condition of the same kind.
    Condition d = All(std::vector<Condition>{All({eq("inner", "1")})});
    // Makes sure that both sides are AllOf, so the assignment below involves no change of kind.
    ASSERT_EQ((*d.getIf<All>()->conditions())[0].kind(), ConditionKind::AllOf);
    const Condition inner = (*d.getIf<All>()->conditions())[0];
    d = (*d.getIf<All>()->conditions())[0];
    EXPECT_EQ(d, inner);

    // The same through the alternative's own assignment.
    All outer(std::vector<Condition>{All({eq("deep", "2")})});
    const All expected = *(*outer.conditions())[0].getIf<All>();
    outer = *(*outer.conditions())[0].getIf<All>();
    EXPECT_EQ(outer, expected);

    Condition self = nested("s");
    // Through the reference both operands of the assignment are the same object, and the tree must
    // survive it whole.
    const Condition& alias = self;
    self = alias;
    EXPECT_EQ(self, nested("s"));
}

// The move form of the same: the nested condition is taken whole before the old one goes.
TEST(Condition, MovingAPartOfItselfIn)
{
    Condition c = nested("p");
    const Condition first = (*c.getIf<All>()->conditions())[0];
    c = std::move((*c.getIf<All>()->conditions())[0]);
    EXPECT_EQ(c, first);

    // The std::vector is spelled out so that the inner All becomes an element of the list; with
    // bare braces, All's copy and move constructors would be candidates too.
    Condition d = All(std::vector<Condition>{All({eq("inner", "1")})});
    const Condition inner = (*d.getIf<All>()->conditions())[0];
    d = std::move((*d.getIf<All>()->conditions())[0]);
    EXPECT_EQ(d, inner);

    // The inner Negation is wrapped in a Condition to get two levels. Negation(Negation(x)) would
    // just initialise one object from the other and give a single level.
    Condition n = Negation(Condition(Negation(eq("deep", "2"))));
    const Condition negated = *n.getIf<Negation>()->condition();
    n = std::move(*n.getIf<Negation>()->condition());
    EXPECT_EQ(n, negated);

    All outer(std::vector<Condition>{All({eq("deep", "3")})});
    const All expected = *(*outer.conditions())[0].getIf<All>();
    outer = std::move(*(*outer.conditions())[0].getIf<All>());
    EXPECT_EQ(outer, expected);
}

// Each kind's enum value equals the index that ui::fields reports and accepts, the valueless state
// included, so reordering the alternatives or the enum on its own breaks this test.
TEST(Condition, KindIndicesAndAlternatives)
{
    const std::vector<std::pair<Condition, ConditionKind>> cases = {
        {eq("a", "b"), ConditionKind::Equals},
        {lt("a", "b"), ConditionKind::LessThan},
        {Gt(), ConditionKind::GreaterThan},
        {match("a", "b", "c"), ConditionKind::MatchesRegex},
        {Enabled(), ConditionKind::IsEnabled},
        {All(), ConditionKind::AllOf},
        {Any(), ConditionKind::AnyOf},
        {Negation(), ConditionKind::Not},
        {Maybe(), ConditionKind::Maybe},
        {valueless(), ConditionKind::Valueless},
    };
    for (const auto& [condition, kind] : cases) {
        EXPECT_EQ(condition.kind(), kind);
        EXPECT_EQ(ui::fields::kindIndex(condition), static_cast<int>(kind));
        // Starts as Maybe, so for the other kinds emplaceKind really has to change the kind, and
        // for Valueless it has to empty the condition.
        Condition rebuilt;
        ASSERT_TRUE(ui::fields::emplaceKind(rebuilt, static_cast<int>(kind)));
        EXPECT_EQ(rebuilt.kind(), kind);
    }
    EXPECT_EQ(ui::fields::kindCount<Condition>, 9u);

    Condition c;
    // With nine kinds, 9 is one past the last index. A refused index returns false and leaves the
    // condition as it was, still Maybe.
    EXPECT_FALSE(ui::fields::emplaceKind(c, 9));
    EXPECT_FALSE(ui::fields::emplaceKind(c, -2));
    EXPECT_EQ(c.kind(), ConditionKind::Maybe);

    EXPECT_STREQ(ui::fields::kindName(eq("a", "b")), "Equals");
    EXPECT_STREQ(ui::fields::kindName(Condition(Negation())), "Not");
    // A valueless condition has no kind name, so callers must check for null before they use the
    // result as text.
    EXPECT_EQ(ui::fields::kindName(valueless()), nullptr);

    // A start value that is no kind index, so a visitor that is not called at all fails the final
    // check.
    int visitedIndex = -5;
    const Condition m = match("l", "r", "p");
    // The generic lambda has to compile for every alternative; if constexpr drops the branch for
    // the others, so the members it uses need to exist only in Match.
    ui::fields::visitKind(m, [&](int index, const auto& alternative) {
        visitedIndex = index;
        using A = std::remove_cvref_t<decltype(alternative)>;
        if constexpr (std::is_same_v<A, Match>) {
            EXPECT_EQ(alternative.lhs.toQString(), QStringLiteral("l"));
            EXPECT_EQ(alternative.regex.pattern(), QStringLiteral("p"));
        }
    });
    EXPECT_EQ(visitedIndex, 3);
}

TEST(ConditionText, ComparesCodeUnits)
{
    EXPECT_TRUE(Text("abc") == Text("abc"));
    EXPECT_FALSE(Text("abc") == Text("abC"));
    EXPECT_FALSE(Text("ab") == Text("abc"));
    EXPECT_FALSE(Text("abc") == Text("ab"));
    EXPECT_TRUE(Text() == Text(""));
    // Composed and decomposed forms are different code units.
    EXPECT_FALSE(Text(QString::fromUtf8("\u00e9")) == Text(QString::fromUtf8("e\u0301")));
    // Counts UTF-16 code units and not bytes: the accented letter takes two bytes in UTF-8 but one
    // unit here, so the size is 2.
    EXPECT_EQ(Text("h\u00e9").size(), 2u);
}

} // namespace
