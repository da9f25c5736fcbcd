// The toolkit's plain byte string (no encoding of its own), as the engine's interfaces and
// the editor's constants hold it. Header only: code that needs no other part of the toolkit
// includes it alone.
#pragma once

#include <compare>
#include <functional>
#include <string>
#include <utility>

class ObsoleteString {
public:
    ObsoleteString() = default;
    ObsoleteString(char const* text) : bytes_(text ? text : "") {}
    ObsoleteString(std::string bytes) : bytes_(std::move(bytes)) {}
    ObsoleteString(char const* bytes, unsigned length) : bytes_(bytes, length) {}

    char const* data() const { return bytes_.c_str(); }
    unsigned length() const { return static_cast<unsigned>(bytes_.size()); }
    bool isEmpty() const { return bytes_.empty(); }
    std::string const& str() const { return bytes_; }

    friend bool operator==(ObsoleteString const&, ObsoleteString const&) = default;
    friend auto operator<=>(ObsoleteString const& a, ObsoleteString const& b) { return a.bytes_ <=> b.bytes_; }

private:
    std::string bytes_;
};

template <>
struct std::hash<ObsoleteString> {
    size_t operator()(ObsoleteString const& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
