#pragma once
// Finding the source encoding a Python text declares for itself.

#include <optional>
#include <string_view>

namespace ruvpy {

// The encoding name of a text that, as a whole, matches
//   ^(#![^\n]*\n)?[\r\n]*(#[^\n]*?coding[:=][ \t]*([-_.a-zA-Z0-9]+)[^\n]*).*
// (ECMAScript grammar, "." stopping at "\r" and "\n"): an optional "#!" line,
// blank lines, then one last line that is a comment declaring a coding. The
// answer is the third group; nullopt when the text does not match. Runs in
// linear time and constant stack, whatever the length of the lines.
std::optional<std::string_view> declaredCoding(std::string_view text);

} // namespace ruvpy
