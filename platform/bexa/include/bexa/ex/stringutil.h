#pragma once
#include "bexa/ex/ustring.h"

#include <string>
#include <string_view>
#include <vector>

namespace bexa::ex {

enum class SplitMode : int {
    KeepEmpty = 0,  // every piece between two separators, empty ones too
    SkipEmpty = 1,  // pieces that are not empty
};

std::vector<std::string> split(std::string_view text, char separator, SplitMode mode);

// Upper-cases the ASCII letters; other bytes stay as they are.
std::string toUpperAscii(std::string_view text);

template <int E>
UString<E> getAsUpperCase(UString<E> const& s)
{
    UString<E> out = s;
    out.assignBytes(toUpperAscii(s.bytes()));
    return out;
}

} // namespace bexa::ex
