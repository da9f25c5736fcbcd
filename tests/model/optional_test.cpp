/*
 * Pins the behaviour of bexa::dll::optional: its layout and triviality, the exception for empty
 * access, copy and move assignment, and equality. The assignment tests use Tracker, whose static
 * counter of live objects and copy-failure setting are shared by the tests, so each of them resets
 * it first. A payload that is leaked or destroyed twice shows up as a wrong live count. The last
 * test covers valueOrEmptyStatic, which reads an optional without throwing.
 */
#include "optional.h"
#include "tracker.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

using bexa::dll::optional;

namespace {

enum class Flag : qint32 { A = 1 };

// Trivial payloads must keep the optional trivially copyable, which the byte-wise test below also
// relies on. QString has its own copy constructor, so its optional cannot be trivial, but its move
// must still be noexcept so that containers move elements when they grow.
static_assert(std::is_trivially_copyable_v<optional<bool>>);
static_assert(std::is_trivially_copyable_v<optional<int>>);
static_assert(std::is_trivially_copyable_v<optional<QFlags<Flag>>>);
static_assert(std::is_trivially_destructible_v<optional<Flag>>);
// One byte for the payload and one for the engaged flag, with no padding.
static_assert(sizeof(optional<bool>) == 2);
static_assert(!std::is_trivially_copyable_v<optional<QString>>);
static_assert(std::is_nothrow_move_constructible_v<optional<QString>>);

TEST(Optional, ValueOfEmptyThrowsWithItsMessageAndLeavesItEmpty)
{
    optional<QString> empty;
    try {
        (void)empty.value();
        FAIL() << "no exception";
    } catch (const bexa::dll::bad_optional_access& e) {
        EXPECT_STREQ(e.what(), "optional does not contain a value.");
        // Reading the text through the base class shows that handlers for std::logic_error catch
        // this exception too and get the same message.
        const std::logic_error& asLogicError = e;
        EXPECT_STREQ(asLogicError.what(), "optional does not contain a value.");
    }
    EXPECT_FALSE(empty.has_value());
    EXPECT_FALSE(static_cast<bool>(empty));
}

struct CopyAssignCase
{
    const char* name;
    bool sourceEngaged;
    bool targetEngaged;
};

class OptionalCopyAssign : public ::testing::TestWithParam<CopyAssignCase>
{
};

TEST_P(OptionalCopyAssign, TargetTakesTheSourcesStateAndPayload)
{
    const CopyAssignCase c = GetParam();
    // The counter is static, so it starts from zero here. The inner scope ends before the last
    // check so that the destructors of both optionals are counted.
    Tracker::reset();
    {
        optional<Tracker> source;
        if (c.sourceEngaged)
            source.construct(1);
        optional<Tracker> target;
        if (c.targetEngaged)
            target.construct(2);

        target = source;

        EXPECT_EQ(target.has_value(), c.sourceEngaged);
        if (c.sourceEngaged) {
            EXPECT_EQ(target->id, 1);
        }
        // An engaged source leaves two objects, its own and the target's copy. An empty source
        // leaves none, so for EmptyOntoEngaged the target's old payload must already be destroyed.
        EXPECT_EQ(Tracker::live, c.sourceEngaged ? 2 : 0);
    }
    EXPECT_EQ(Tracker::live, 0);
}

INSTANTIATE_TEST_SUITE_P(AllCases, OptionalCopyAssign,
                         ::testing::Values(CopyAssignCase{"EmptyOntoEmpty", false, false},
                                           CopyAssignCase{"EmptyOntoEngaged", false, true},
                                           CopyAssignCase{"EngagedOntoEmpty", true, false},
                                           CopyAssignCase{"EngagedOntoEngaged", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Optional, FailedCopyOntoEmptyLeavesItEmpty)
{
    Tracker::reset();
    {
        optional<Tracker> source;
        source.construct(5);
        optional<Tracker> target;
        // With 0 both assignments below fail at their first copy; -1 turns the failure off again.
        Tracker::copiesBeforeThrow = 0;
        EXPECT_THROW(target = source, std::runtime_error);
        EXPECT_THROW(target.copyAssign(source), std::runtime_error);
        Tracker::copiesBeforeThrow = -1;
        EXPECT_FALSE(target.has_value());
        // Only the source's payload is left: the failed copies added none, and the target must not
        // claim to hold one.
        EXPECT_EQ(Tracker::live, 1);
    }
    EXPECT_EQ(Tracker::live, 0);
}

TEST(Optional, MovedFromStaysEngagedWithAnEmptyPayload)
{
    optional<QString> source = QStringLiteral("text");
    optional<QString> moved(std::move(source));
    // As with std::optional, moving takes the payload's content and not the engaged state, so
    // has_value cannot tell whether an optional was moved from.
    EXPECT_TRUE(source.has_value());
    EXPECT_TRUE(source->isEmpty());
    EXPECT_EQ(*moved, QStringLiteral("text"));

    optional<QString> target;
    target = std::move(moved);
    EXPECT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->isEmpty());
    EXPECT_EQ(target.value(), QStringLiteral("text"));

    optional<QString> empty;
    // Moving from an empty optional drops the "text" the target held.
    target = std::move(empty);
    EXPECT_FALSE(target.has_value());
    EXPECT_FALSE(empty.has_value());
}

TEST(Optional, AssigningAPayloadEngagesOrAssigns)
{
    optional<QString> value;
    value = QStringLiteral("a");
    EXPECT_EQ(value.value(), QStringLiteral("a"));
    value = QStringLiteral("b");
    EXPECT_EQ(value.value(), QStringLiteral("b"));
    // Empty braces must mean an empty optional, not a default payload. For the int below, a wrong
    // overload choice would leave it engaged with 0.
    value = {};
    EXPECT_FALSE(value.has_value());

    optional<int> number = 3;
    number = 4;
    EXPECT_EQ(number.value(), 4);
    number = {};
    EXPECT_FALSE(number.has_value());
    optional<bool> flag = true;
    flag = {};
    EXPECT_FALSE(flag.has_value());
}

TEST(Optional, EqualityTellsEmptyFromEngagedDefault)
{
    EXPECT_TRUE(optional<QString>() == optional<QString>());
    // An engaged default value is still a value. Mixing the two up would lose the difference
    // between a setting that is absent and one set to empty, false or 0.
    EXPECT_FALSE(optional<QString>() == optional<QString>(QString()));
    EXPECT_FALSE(optional<bool>() == optional<bool>(false));
    EXPECT_FALSE(optional<int>() == optional<int>(0));
    EXPECT_TRUE(optional<int>(0) == optional<int>(0));
    EXPECT_FALSE(optional<int>(0) == optional<int>(1));
    EXPECT_FALSE(optional<QString>(QStringLiteral("a")) == optional<QString>(QStringLiteral("A")));
}

TEST(Optional, EmptyOptionalsAreEqualWhateverTheirStorageHolds)
{
    optional<int> wasEngaged = 42;
    // The storage may still hold the bytes of 42 after this, so equality has to look at the
    // engaged flags before the payloads.
    wasEngaged = optional<int>();
    EXPECT_FALSE(wasEngaged.has_value());
    EXPECT_TRUE(wasEngaged == optional<int>());
}

TEST(Optional, DefaultOfTrivialPayloadIsAllZeroBytes)
{
    const optional<int> value;
    unsigned char bytes[sizeof(value)];
    // memcpy reads the object's bytes, including any padding between payload and flag, which a
    // comparison of members would miss.
    std::memcpy(bytes, &value, sizeof(value));
    for (unsigned char b : bytes)
        EXPECT_EQ(b, 0);
}

TEST(Optional, ValueOrEmptyStaticNeverThrows)
{
    const optional<QList<QString>> a;
    const optional<QList<QString>> b;
    // Both calls return a reference to one shared empty object per type, hence the equal
    // addresses. No temporary is involved, so the references stay valid.
    const QList<QString>& fromA = ui::param::def::valueOrEmptyStatic(a);
    const QList<QString>& fromB = ui::param::def::valueOrEmptyStatic(b);
    EXPECT_EQ(&fromA, &fromB);
    EXPECT_TRUE(fromA.isEmpty());

    const optional<QVariant> engaged = QVariant(3);
    EXPECT_EQ(ui::param::def::valueOrEmptyStatic(engaged), QVariant(3));
    EXPECT_FALSE(ui::param::def::valueOrEmptyStatic(optional<QVariant>()).isValid());
}

} // namespace
