#pragma once
#include "bexa/ex/logtext.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace bexa::ex {

// A character encoding, identified by a type number. Concrete encodings have
// small numbers (0 is UTF-8, 2 UTF-16 in 16-bit code units of the machine's
// byte order, the strings of the definition model's conditions); a few
// symbolic ones stand above them:
// 27 the process's own encoding, 29 raw bytes, 30 the engine's parsable text,
// 31 "not settled" (the dynamic type of strings that carry their own encoding).
class Encoding {
public:
    enum Type : int {
        Utf8 = 0,
        Latin1 = 1,
        Utf16 = 2,
        Cp1252 = 3,
        Latin9 = 4,
        Utf16Le = 5,
        Utf16Be = 6,
        Cp1251 = 7,
        Cp1250 = 8,
        ShiftJis = 9,
        EucJp = 10,
        Gbk = 11,
        Big5 = 12,
        Koi8R = 13,
        Latin2 = 14,
        Ascii = 15,
        ProcessType = 27,
        BinaryType = 29,
        RUVParsableTextType = 30,
        DynamicType = 31,
    };

    constexpr Encoding() = default;
    constexpr explicit Encoding(int type) : type_(type) {}
    // From a name such as "latin-1", "ISO-8859-1", "utf8" or "cp1252"
    // (case, "-" and "_" do not matter). Throws Exception "unknown_encoding".
    explicit Encoding(std::string_view name);

    constexpr int type() const { return type_; }
    // The process encoding resolved to its concrete type; every other type
    // evaluates to itself.
    int evaluatedType() const;
    // A codec name Python's codecs know ("utf-8", "latin-1", ...). The
    // symbolic types that Python cannot decode answer "binary",
    // "ruv-parsable-text" and "dynamic".
    std::string getName() const;
    // The name iconv knows for the evaluated encoding; empty for the symbolic
    // types without one.
    std::string iconvName() const;

    bool isBinary() const { return evaluatedType() == BinaryType; }

    friend bool operator==(Encoding const& a, Encoding const& b)
    {
        return a.evaluatedType() == b.evaluatedType();
    }

private:
    int type_ = Utf8;
};

namespace encoding {
inline constexpr Encoding Utf8{Encoding::Utf8};
inline constexpr Encoding Process{Encoding::ProcessType};
inline constexpr Encoding Binary{Encoding::BinaryType};
inline constexpr Encoding RUVParsableText{Encoding::RUVParsableTextType};
inline constexpr Encoding Dynamic{Encoding::DynamicType};
} // namespace encoding

// Converts bytes from one encoding to another. Binary on either side copies
// the bytes; the parsable text is read and written as UTF-8. Invalid input and
// characters the target cannot represent throw Exception "invalid_conversion",
// whose value "substituted_conversion" holds the result with '?' in their
// place; with `substitute` that result is answered instead of throwing.
std::string transcode(std::string_view bytes, Encoding from, Encoding to, bool substitute = false);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t c);

// UTF-8 for log texts: never throws; bytes that are not valid in `from` are
// written as \xNN. A text whose UTF-8 would be longer than `limit` bytes is
// cut between two characters and ends in "... (N more bytes)", N counting
// the bytes of `bytes` left out.
std::string toUtf8ForLogging(std::string_view bytes, Encoding from, std::size_t limit = kLogTextLimit);

} // namespace bexa::ex
