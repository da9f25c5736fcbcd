// Conditions whose change of kind runs out of memory.
#include "allocation_failure.h"
#include "condexpr.h"

#include <gtest/gtest.h>

#include <new>

using namespace ui::condexpr;

namespace {

Condition equalsCondition()
{
    Equals<kUtf16> e;
    e.lhs = "left";
    e.rhs = "right";
    return e;
}

} // namespace

// The combinators allocate their (empty) list when built; a failing allocation must leave the
// condition as it was, never in a state whose index is neither a kind nor -1.
TEST(ConditionAllocationFailure, FailedChangeOfKindKeepsTheOldCondition)
{
    for (const ConditionKind kind : {ConditionKind::AllOf, ConditionKind::AnyOf, ConditionKind::Not}) {
        Condition condition = equalsCondition();
        {
            ScopedAllocationFailure failure(0);
            EXPECT_THROW(ui::fields::emplaceKind(condition, static_cast<int>(kind)),
                         std::bad_alloc);
        }
        EXPECT_EQ(condition.kind(), ConditionKind::Equals);
        EXPECT_EQ(ui::fields::kindIndex(condition), 0);
        EXPECT_EQ(condition, equalsCondition());

        ASSERT_TRUE(ui::fields::emplaceKind(condition, static_cast<int>(kind)));
        EXPECT_EQ(condition.kind(), kind);
    }
}
