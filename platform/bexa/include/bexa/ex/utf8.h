#pragma once
// The rule of well-formed UTF-8, in one place for every check of it.
// Header-only: libraries that link no compiled part of the toolkit use it too.

#include <cstddef>
#include <string_view>

namespace bexa::ex {

// The length of the well-formed UTF-8 sequence at the start of `s` (no
// overlong forms, no surrogates, nothing above U+10FFFF); 0 when none, and
// for an empty `s`.
inline std::size_t utf8SequenceLength(std::string_view s) noexcept
{
    if (s.empty())
        return 0;
    auto at = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char const lead = at(0);
    if (lead < 0x80)
        return 1;
    // The length of the sequence and the range of its second byte (which rules out
    // overlong forms, surrogates and code points above U+10FFFF).
    std::size_t n = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 2; i < n; ++i) {
        if ((at(i) & 0xC0) != 0x80)
            return 0;
    }
    return n;
}

} // namespace bexa::ex
