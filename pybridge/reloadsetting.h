#pragma once
#include <optional>
#include <string_view>

namespace ruvpy {

// Reads the reload setting as a boolean: the words true/t/yes/y and
// false/f/no/n in any case, or a decimal integer (leading blanks, "+", "-"
// and zeros allowed, trailing text ignored) that is exactly 1 or 0. Anything
// else is no boolean.
std::optional<bool> readReloadSetting(std::string_view value);

} // namespace ruvpy
