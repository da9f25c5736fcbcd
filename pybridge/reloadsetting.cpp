/*
 * Turns a setting's text into true, false or no answer, trying whole words first and then a
 * leading integer.
 */
#include "reloadsetting.h"

#include <cctype>
#include <cstdint>
#include <string>

namespace ruvpy {

std::optional<bool> readReloadSetting(std::string_view value)
{
    if (value.empty())
        return std::nullopt;
    std::string folded;
    // tolower needs a value in unsigned char's range, hence the inner cast.
    for (char c : value)
        folded.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (folded == "true" || folded == "t" || folded == "yes" || folded == "y")
        return true;
    if (folded == "false" || folded == "f" || folded == "no" || folded == "n")
        return false;

    size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i])))
        ++i;
    if (i < value.size() && value[i] == '+')
        ++i;
    bool negative = false;
    if (i < value.size() && value[i] == '-') {
        negative = true;
        ++i;
    }
    bool anyDigit = false;
    while (i < value.size() && value[i] == '0') {
        anyDigit = true;
        ++i;
    }
    std::uint64_t number = 0;
    while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i]))) {
        anyDigit = true;
        unsigned const digit = static_cast<unsigned>(value[i] - '0');
        // Checks before multiplying, so the sum can't wrap: 18446744073709551615 still passes,
        // while a final 6 instead of 5 gives no answer.
        if (number > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        number = number * 10 + digit;
        ++i;
    }
    if (!anyDigit)
        return std::nullopt;
    // Zero is settled before the sign matters: "-0" is false, but "-1" gives no answer. Since
    // trailing text is ignored, "0.9" is false too.
    if (number == 0)
        return false;
    if (number == 1 && !negative)
        return true;
    return std::nullopt;
}

} // namespace ruvpy
