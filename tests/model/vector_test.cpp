/*
 * Checks capacity growth, block reuse, element lifetime and failing copies for bexa::dll::vector.
 * Elements of int and std::string serve for sizes, capacities and block addresses, and Tracker
 * elements serve where constructions and destructions must be counted. Tracker keeps its counters
 * in static members, so tests that use it call Tracker::reset() first and hold their vectors in an
 * inner block, which lets them check the live count afterwards. Growth is expected to give the
 * larger of twice the capacity and the request, capped at max_size().
 */
#include "vector.h"
#include "tracker.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

using bexa::dll::vector;

namespace {

static_assert(std::has_virtual_destructor_v<vector<int>>);
static_assert(std::is_nothrow_move_constructible_v<vector<std::string>>);

// Ids count up from firstId, so trackers(4, 10) holds 10 to 13. Nothing is reserved, so filling it
// relocates elements and logs destructions.
vector<Tracker> trackers(int count, int firstId = 0)
{
    vector<Tracker> v;
    for (int i = 0; i < count; ++i)
        v.emplace_back(firstId + i);
    return v;
}

TEST(ToolkitVector, CopyOfEmptyHasNoSlotsButABlock)
{
    const vector<int> empty;
    const vector<int> copy(empty);
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_EQ(copy.capacity(), 0u);
    // The block is non-null even with capacity 0, so data() does not tell whether a vector is
    // empty.
    EXPECT_NE(copy.data(), nullptr);
}

TEST(ToolkitVector, CopyAllocatesExactlyItsSize)
{
    vector<int> source;
    source.reserve(10);
    source.emplace_back(1);
    source.emplace_back(2);
    const vector<int> copy(source);
    EXPECT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy.capacity(), 2u);
    EXPECT_EQ(copy[0], 1);
    EXPECT_EQ(copy[1], 2);
}

struct ReserveCase
{
    vector<int>::size_type capacity;
    vector<int>::size_type requested;
    vector<int>::size_type expected;
};

class ToolkitVectorReserve : public ::testing::TestWithParam<ReserveCase>
{
};

TEST_P(ToolkitVectorReserve, GrowsToTwiceTheCapacityOrTheRequest)
{
    const ReserveCase c = GetParam();
    vector<int> v;
    v.reserve(c.capacity);
    // Relies on reserve() from capacity 0 giving exactly the request; otherwise the row would
    // start from the wrong capacity.
    ASSERT_EQ(v.capacity(), c.capacity);
    v.emplace_back(7);
    v.reserve(c.requested);
    EXPECT_EQ(v.capacity(), c.expected);
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0], 7);
}

// In {3, 4, 6} doubling to 6 beats the request of 4, and in {3, 7, 7} the request beats 6.
// Requests no larger than the capacity, as in {4, 2, 4}, change nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ToolkitVectorReserve,
                         ::testing::Values(ReserveCase{3, 4, 6}, ReserveCase{3, 7, 7},
                                           ReserveCase{1, 1, 1}, ReserveCase{4, 2, 4},
                                           ReserveCase{3, 6, 6}, ReserveCase{5, 5, 5}));

TEST(ToolkitVector, ReserveFromZeroGivesTheRequest)
{
    vector<int> v;
    v.reserve(1);
    EXPECT_EQ(v.capacity(), 1u);
    v.emplace_back(1);
    v.emplace_back(2);
    v.emplace_back(3);
    // The capacity goes 1, 2, 4: the third element needs 3 slots and doubling 2 gives 4.
    EXPECT_EQ(v.capacity(), 4u);
}

TEST(ToolkitVector, GrowthBeyondTheLargestSizeThrowsLengthError)
{
    using V = vector<std::string>;
    const auto max = V::max_size();
    EXPECT_THROW(V::grownCapacity(0, max + 1), std::length_error);
    EXPECT_THROW(V::grownCapacity(max, std::numeric_limits<V::size_type>::max()),
                 std::length_error);
    // Doubling a capacity above half the largest size saturates instead of wrapping.
    EXPECT_EQ(V::grownCapacity(max / 2 + 1, max / 2 + 2), max);
    // Half the largest size can still be doubled without reaching the cap. With an odd max the
    // result is max - 1.
    EXPECT_EQ(V::grownCapacity(max / 2, max / 2 + 1), (max / 2) * 2);

    V v;
    v.emplace_back("kept");
    // The size check has to come before the block is touched, as the unchanged size, capacity and
    // element show afterwards.
    EXPECT_THROW(v.reserve(std::numeric_limits<V::size_type>::max()), std::length_error);
    EXPECT_THROW(v.reserve(max + 1), std::length_error);
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(v.capacity(), 1u);
    EXPECT_EQ(v[0], "kept");
}

TEST(ToolkitVector, AssignKeepsALargerBlockAndGrowsASmallerOne)
{
    vector<int> v;
    v.reserve(5);
    for (int i = 0; i < 5; ++i)
        v.emplace_back(i);
    const int* block = v.data();

    const int shorter[] = {9, 8};
    v.assign(std::begin(shorter), std::end(shorter));
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(v.capacity(), 5u);
    EXPECT_EQ(v.data(), block);
    EXPECT_EQ(v[1], 8);

    const int longer[] = {1, 2, 3, 4, 5, 6, 7};
    v.assign(std::begin(longer), std::end(longer));
    EXPECT_EQ(v.capacity(), 10u); // max(2 x 5, 7)

    const int muchLonger[30] = {};
    v.assign(std::begin(muchLonger), std::end(muchLonger));
    EXPECT_EQ(v.capacity(), 30u); // max(2 x 10, 30)
    EXPECT_EQ(v.size(), 30u);
}

TEST(ToolkitVector, CopyAssignOntoItselfChangesNothing)
{
    vector<std::string> v;
    v.reserve(4);
    v.emplace_back("a long string that lives on the heap");
    const std::string* block = v.data();
    vector<std::string>& alias = v;
    // Self-assignment must be detected or handled before elements are destroyed, or the string
    // would be copied from a dead object.
    v = alias;
    EXPECT_EQ(v.data(), block);
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(v.capacity(), 4u);
    EXPECT_EQ(v[0], "a long string that lives on the heap");
}

TEST(ToolkitVector, DestroysElementsFirstToLast)
{
    Tracker::reset();
    {
        vector<Tracker> v = trackers(4, 10);
        // Drops the ids logged while the vector grew, so that the list holds just the final
        // destruction.
        Tracker::destroyed.clear();
    }
    EXPECT_EQ(Tracker::destroyed, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(Tracker::live, 0);
}

TEST(ToolkitVector, FailedCopyDestroysWhatWasCopiedAndPassesTheException)
{
    Tracker::reset();
    {
        const vector<Tracker> source = trackers(4);
        // Two copies succeed and the third throws, so the live count rises from 4 to 6 and must be
        // back at 4 afterwards.
        Tracker::copiesBeforeThrow = 2;
        EXPECT_THROW(vector<Tracker> copy(source), std::runtime_error);
        Tracker::copiesBeforeThrow = -1;
        EXPECT_EQ(Tracker::live, 4);
    }
    EXPECT_EQ(Tracker::live, 0);
}

TEST(ToolkitVector, FailedAssignLeavesItEmptyWithItsBlock)
{
    Tracker::reset();
    {
        const vector<Tracker> source = trackers(3);
        vector<Tracker> target = trackers(2, 100);
        // With room for 8, assigning 3 elements needs no new block. This comes before the copy
        // limit is set, so relocation cannot use it up.
        target.reserve(8);
        Tracker::copiesBeforeThrow = 1;
        EXPECT_THROW(target = source, std::runtime_error);
        Tracker::copiesBeforeThrow = -1;
        EXPECT_EQ(target.size(), 0u);
        EXPECT_EQ(target.capacity(), 8u);
        // The two old elements and the partial copy are gone, leaving the three in source.
        EXPECT_EQ(Tracker::live, 3);
    }
    EXPECT_EQ(Tracker::live, 0);
}

TEST(ToolkitVector, EmplaceBackOfItsOwnElementWhileGrowing)
{
    vector<std::string> v;
    v.emplace_back("an element long enough not to fit in the small buffer");
    ASSERT_EQ(v.size(), v.capacity());
    // The vector is full, so this call grows while its argument refers to an element in the old
    // block. The new element has to be built before that block's elements are destroyed. The next
    // call meets the same case at capacity 2.
    v.emplace_back(v[0]);
    v.push_back(v[1]);
    EXPECT_EQ(v.size(), 3u);
    EXPECT_EQ(v[2], "an element long enough not to fit in the small buffer");
}

TEST(ToolkitVector, MoveHandsTheBlockOver)
{
    vector<int> source;
    source.emplace_back(1);
    const int* block = source.data();
    vector<int> target(std::move(source));
    EXPECT_EQ(target.data(), block);
    EXPECT_EQ(source.size(), 0u);
    EXPECT_EQ(source.capacity(), 0u);
    EXPECT_EQ(source.data(), nullptr);

    vector<int> other;
    other.emplace_back(5);
    // The destination already owns a block, which must give way to the one taken from target.
    other = std::move(target);
    EXPECT_EQ(other.data(), block);
    EXPECT_EQ(target.data(), nullptr);
}

} // namespace
