/*
 * Converts text between encodings by way of code points: decode turns the source bytes into UTF-32
 * and encode turns those into the target, both through iconv. A byte that is invalid in the source
 * becomes a marker code point, so it survives the middle step and encode can pass it to the
 * caller's replacement function. transcode puts a question mark there and reports the loss, while
 * toUtf8ForLogging writes the byte in hex and falls back to a bytewise copy when the conversion
 * throws.
 */
#include "bexa/ex/encoding.h"

#include "bexa/ex/exception.h"

#include <fmt/format.h>
#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

namespace bexa::ex {
namespace {

// Bytes that are not valid in the source encoding travel as these code points
// (as Python's "surrogateescape" does); no valid input decodes to them.
constexpr char32_t kInvalidByteBase = 0xDC80;

// A marker is the base plus the byte itself, so 0xE9 travels as 0xDD69 and the range ends at
// 0xDD7F. It lies wholly among the surrogates, which stand for no character.
bool isInvalidByteMarker(char32_t c) { return c >= kInvalidByteBase && c <= kInvalidByteBase + 0xFF; }

class Iconv {
public:
    Iconv(std::string const& to, std::string const& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv()
    {
        if (ok())
            iconv_close(cd_);
    }
    Iconv(Iconv const&) = delete;
    Iconv& operator=(Iconv const&) = delete;

    // iconv_open reports failure as -1, not null; such a handle must not be closed.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

std::string const& iconvNameOrThrow(Encoding e)
{
    // The next call on the same thread overwrites this string, so the reference has to be used up
    // at once, as the Iconv constructor calls do.
    static thread_local std::string name;
    name = e.iconvName();
    if (name.empty())
        throw Exception("invalid_conversion",
                        fmt::format("Text cannot be converted from or to the encoding '{}'", e.getName()));
    return name;
}

std::vector<char32_t> decode(std::string_view bytes, Encoding from)
{
    Iconv cd("UTF-32LE", iconvNameOrThrow(from));
    if (!cd.ok())
        throw Exception("invalid_conversion", fmt::format("No converter from '{}'", from.getName()));
    std::vector<char32_t> out;
    out.reserve(bytes.size());
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char32_t buffer[256];
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof buffer;
        size_t const r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        size_t const produced = (sizeof buffer - outLeft) / sizeof(char32_t);
        out.insert(out.end(), buffer, buffer + produced);
        if (r == static_cast<size_t>(-1)) {
            // Only the buffer was full. iconv has already moved in and inLeft past what it
            // converted, so the next round continues from there.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL (a truncated sequence at the end): take one
            // byte as invalid and go on after it.
            out.push_back(kInvalidByteBase + static_cast<unsigned char>(*in));
            // iconv leaves in at the start of the bad sequence, and going on by a single byte
            // gives the following ones a fresh chance. The UTF-8 bytes 61 E2 82 end as 'a' and two
            // markers, one for each byte of the truncated sequence.
            ++in;
            --inLeft;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

// Encodes code points into `to`; each code point that cannot be represented
// (and each invalid-byte marker) is handed to `replace`, which answers the
// replacement in the target encoding. Answers whether nothing was replaced.
template <typename Replace>
bool encode(std::vector<char32_t> const& text, Encoding to, std::string& out, Replace replace)
{
    Iconv cd(iconvNameOrThrow(to), "UTF-32LE");
    if (!cd.ok())
        throw Exception("invalid_conversion", fmt::format("No converter to '{}'", to.getName()));
    bool clean = true;
    char buffer[1024];
    size_t start = 0;
    // Converts the code points from begin up to but not including end. The loop below calls it for
    // the runs between markers, so iconv never sees a marker.
    auto flushRange = [&](size_t begin, size_t end) {
        char* in = reinterpret_cast<char*>(const_cast<char32_t*>(text.data() + begin));
        size_t inLeft = (end - begin) * sizeof(char32_t);
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t const r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, sizeof buffer - outLeft);
            if (r == static_cast<size_t>(-1) && errno != E2BIG) {
                // in stands at the code point iconv refused; it is replaced and skipped, and the
                // rest of the range goes on.
                char32_t const c = *reinterpret_cast<char32_t const*>(in);
                out += replace(c);
                clean = false;
                in += sizeof(char32_t);
                inLeft -= sizeof(char32_t);
                iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
            }
        }
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isInvalidByteMarker(text[i]))
            continue;
        flushRange(start, i);
        out += replace(text[i]);
        clean = false;
        start = i + 1;
    }
    flushRange(start, text.size());
    // Finish any shift state of the target.
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, sizeof buffer - outLeft);
    return clean;
}

// The mark has to be in the target encoding because encode appends replacements as they are. In
// UTF-16 it takes two bytes; a single one would shift every code unit after it.
std::string questionMarkIn(Encoding to)
{
    std::string mark;
    encode({U'?'}, to, mark, [](char32_t) { return std::string(); });
    return mark;
}

} // namespace

std::string transcode(std::string_view bytes, Encoding from, Encoding to, bool substitute)
{
    // Tested before the dynamic type, so binary on one side copies the bytes even if the other
    // side is unsettled.
    if (from.isBinary() || to.isBinary())
        return std::string(bytes);
    if (from.evaluatedType() == Encoding::DynamicType || to.evaluatedType() == Encoding::DynamicType)
        throw Exception("invalid_conversion", "Text of an unsettled encoding cannot be converted");
    std::string const mark = questionMarkIn(to);
    std::string out;
    // Text is decoded and encoded even when both encodings are the same, so invalid bytes are
    // still found. "é" from Latin-1 to ASCII gives "?" and clean is false.
    bool const clean = encode(decode(bytes, from), to, out, [&](char32_t) { return mark; });
    if (clean || substitute)
        return out;
    throw Exception("invalid_conversion",
                    fmt::format("Text cannot be converted from '{}' to '{}' without loss", from.getName(),
                                to.getName()))
        .withValue("substituted_conversion", out);
}

std::string toUtf8ForLogging(std::string_view bytes, Encoding from)
{
    try {
        // Neither type says how to read the bytes, so UTF-8 is tried and whatever does not fit
        // shows up as hex.
        if (from.isBinary() || from.evaluatedType() == Encoding::DynamicType)
            from = encoding::Utf8;
        std::string out;
        encode(decode(bytes, from), encoding::Utf8, out, [](char32_t c) {
            if (isInvalidByteMarker(c))
                return fmt::format("\\x{:02x}", static_cast<unsigned>(c - kInvalidByteBase));
            return std::string("?");
        });
        return out;
    } catch (Exception const&) {
        // Reached when there is no converter for the encoding: ASCII bytes are kept and the others
        // written as hex, so 0xE9 becomes \xe9.
        std::string out;
        for (unsigned char c : bytes)
            out += c < 0x80 ? std::string(1, static_cast<char>(c)) : fmt::format("\\x{:02x}", unsigned{c});
        return out;
    }
}

} // namespace bexa::ex
