#include "codingcookie.h"

namespace ruvpy {
namespace {

bool isNameChar(char c)
{
    return c == '-' || c == '_' || c == '.' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
           || (c >= '0' && c <= '9');
}

} // namespace

std::optional<std::string_view> declaredCoding(std::string_view text)
{
    size_t pos = 0;
    // "#!" up to and including the first line feed. Without a line feed the
    // first group cannot match and the line is read as the comment line.
    if (text.substr(0, 2) == "#!") {
        size_t const lineEnd = text.find('\n');
        if (lineEnd != std::string_view::npos)
            pos = lineEnd + 1;
    }
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    // The rest is the comment line: it starts with "#" and, since neither
    // "[^\n]*" nor ".*" crosses a line feed, ends the text. A carriage return
    // inside it is taken by "[^\n]*".
    std::string_view const line = text.substr(pos);
    if (line.empty() || line.front() != '#' || line.find('\n') != std::string_view::npos)
        return std::nullopt;
    // The lazy "[^\n]*?" takes the first "coding" that is followed by ":" or
    // "=", optional blanks and tabs, and at least one name character; the
    // greedy name group then takes the whole run of name characters.
    constexpr std::string_view kCoding = "coding";
    for (size_t at = line.find(kCoding, 1); at != std::string_view::npos; at = line.find(kCoding, at + 1)) {
        size_t i = at + kCoding.size();
        if (i >= line.size() || (line[i] != ':' && line[i] != '='))
            continue;
        ++i;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t end = i;
        while (end < line.size() && isNameChar(line[end]))
            ++end;
        if (end > i)
            return line.substr(i, end - i);
    }
    return std::nullopt;
}

} // namespace ruvpy
