// Reading the reload setting as a boolean.

#include <reloadsetting.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// Feeds one setting text per case to readReloadSetting and compares the answer with a three-way
// expectation: true, false, or an empty optional for a text that is neither.
struct ReloadCase {
    char const* value;
    std::optional<bool> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReloadCase; without it a failing case would be printed as raw bytes.
void PrintTo(ReloadCase const& c, std::ostream* os)
{
    *os << "'" << c.value << "'";
}

class ReloadSetting : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(ReloadSetting, ReadsAsExpected)
{
    EXPECT_EQ(ruvpy::readReloadSetting(GetParam().value), GetParam().expected) << "'" << GetParam().value << "'";
}

// Words match in any letter case but only whole, while a number may carry leading zeros or a tail:
// "01" and "1x" both read as 1. "x1" has no leading number and gives no value, not false as "000"
// does.
INSTANTIATE_TEST_SUITE_P(Values, ReloadSetting,
                         ::testing::Values(ReloadCase{"TRUE", true}, ReloadCase{"Yes", true}, ReloadCase{"y", true},
                                           ReloadCase{"t", true}, ReloadCase{"1", true}, ReloadCase{"01", true},
                                           ReloadCase{"1x", true}, ReloadCase{" +1", true},
                                           ReloadCase{"false", false}, ReloadCase{"No", false},
                                           ReloadCase{"0", false}, ReloadCase{"000", false},
                                           ReloadCase{"2", std::nullopt}, ReloadCase{"-1", std::nullopt},
                                           ReloadCase{" true", std::nullopt}, ReloadCase{"", std::nullopt},
                                           ReloadCase{"yes please", std::nullopt},
                                           ReloadCase{"99999999999999999999999", std::nullopt},
                                           ReloadCase{"x1", std::nullopt}));

} // namespace
