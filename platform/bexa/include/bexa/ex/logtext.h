#pragma once
// The bound on one text of a log message or an error report, so that one bad
// input (a huge exception message, source text or key) cannot flood a log.
// Header-only: libraries that link no compiled part of the toolkit use it too.

#include <cstddef>
#include <string>
#include <string_view>

namespace bexa::ex {

// The most UTF-8 bytes one log parameter or error text keeps; what is left
// over is cut off visibly.
inline constexpr std::size_t kLogTextLimit = 64 * 1024;

// What stands after a text that was cut: "... (N more bytes)".
inline std::string cutOffMark(std::size_t moreBytes)
{
    return "... (" + std::to_string(moreBytes) + " more bytes)";
}

// The length of the longest start of `utf8` of at most `limit` bytes that
// ends between two characters (a cut never splits a UTF-8 sequence).
inline std::size_t utf8CutPoint(std::string_view utf8, std::size_t limit)
{
    if (utf8.size() <= limit)
        return utf8.size();
    std::size_t n = limit;
    // A sequence is at most 4 bytes: step back over at most 3 continuation
    // bytes to the start of the character the limit falls into.
    for (int i = 0; i < 3 && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80; ++i)
        --n;
    return n;
}

// UTF-8 text kept to kLogTextLimit bytes: cut between two characters and
// marked with the number of bytes cut off.
inline std::string boundedLogText(std::string_view utf8)
{
    std::size_t const keep = utf8CutPoint(utf8, kLogTextLimit);
    if (keep == utf8.size())
        return std::string(utf8);
    return std::string(utf8.substr(0, keep)) + cutOffMark(utf8.size() - keep);
}

} // namespace bexa::ex
