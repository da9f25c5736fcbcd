/*
 * Splits byte strings at a separator and upper-cases ASCII letters, without using the locale.
 */
#include "bexa/ex/stringutil.h"

namespace bexa::ex {

std::vector<std::string> split(std::string_view text, char separator, SplitMode mode)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t const end = text.find(separator, start);
        std::string_view const piece = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (mode == SplitMode::KeepEmpty || !piece.empty())
            pieces.emplace_back(piece);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // The loop yields one empty piece for empty text, which is dropped here; "a,,b," still gives
    // "a", "", "b", "".
    if (mode == SplitMode::KeepEmpty && text.empty())
        pieces.clear();
    return pieces;
}

std::string toUpperAscii(std::string_view text)
{
    std::string out(text);
    // The explicit range leaves bytes from 0x80 up alone, so UTF-8 sequences stay intact.
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace bexa::ex
