#include "bexa/ex/encoding.h"

#include "bexa/ex/exception.h"
#include "bexa/ex/utf8.h"

#include <fmt/format.h>
#include <iconv.h>

#include <algorithm>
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

iconv_t const kNoConverter = reinterpret_cast<iconv_t>(-1);

// The converters this thread opened, kept for the next conversion: opening
// one costs far more than converting a short text. A converter is lent to
// one conversion at a time; a conversion that finds its kind lent out (or
// the cache full) opens one of its own for the time it runs. Per thread,
// since a converter keeps the state of the conversion it is in.
class ConverterCache {
public:
    ConverterCache() = default;
    ~ConverterCache()
    {
        for (Entry const& e : entries_)
            iconv_close(e.cd);
    }
    ConverterCache(ConverterCache const&) = delete;
    ConverterCache& operator=(ConverterCache const&) = delete;

    // A converter in its initial state, or kNoConverter.
    iconv_t take(std::string const& to, std::string const& from)
    {
        for (Entry& e : entries_) {
            if (!e.lent && e.to == to && e.from == from) {
                e.lent = true;
                iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
                return e.cd;
            }
        }
        iconv_t const cd = iconv_open(to.c_str(), from.c_str());
        if (cd != kNoConverter && entries_.size() < kKept)
            entries_.push_back({to, from, cd, true});
        return cd;
    }

    void giveBack(iconv_t cd)
    {
        for (Entry& e : entries_) {
            if (e.cd == cd) {
                e.lent = false;
                return;
            }
        }
        iconv_close(cd);
    }

private:
    static constexpr std::size_t kKept = 8;
    struct Entry {
        std::string to;
        std::string from;
        iconv_t cd;
        bool lent;
    };
    std::vector<Entry> entries_;
};

ConverterCache& converters()
{
    thread_local ConverterCache cache;
    return cache;
}

class Iconv {
public:
    Iconv(std::string const& to, std::string const& from) : cd_(converters().take(to, from)) {}
    ~Iconv()
    {
        if (ok())
            converters().giveBack(cd_);
    }
    Iconv(Iconv const&) = delete;
    Iconv& operator=(Iconv const&) = delete;

    bool ok() const { return cd_ != kNoConverter; }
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

// Decodes into code points, an invalid byte as an invalid-byte marker. Each
// step hands at most `take.room()` code points to `take.points`, which
// answers whether it took them; it may refuse a step of a single code point,
// which ends decoding before it. Answers the number of bytes decoded.
template <typename Take>
std::size_t decodeInto(std::string_view bytes, Encoding from, Take& take)
{
    Iconv cd("UTF-32LE", iconvNameOrThrow(from));
    if (!cd.ok())
        throw Exception("invalid_conversion", fmt::format("No converter from '{}'", from.getName()));
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char32_t buffer[256];
    while (inLeft > 0) {
        size_t const before = inLeft;
        size_t const room = std::min<size_t>(std::size(buffer), take.room());
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = room * sizeof(char32_t);
        size_t const r = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        size_t const produced = (room * sizeof(char32_t) - outLeft) / sizeof(char32_t);
        if (produced > 0 && !take.points(buffer, produced))
            return bytes.size() - before;
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // EILSEQ or EINVAL (a truncated sequence at the end): take one
            // byte as invalid and go on after it.
            char32_t const marker = kInvalidByteBase + static_cast<unsigned char>(*in);
            if (!take.points(&marker, 1))
                return bytes.size() - inLeft;
            ++in;
            --inLeft;
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    return bytes.size();
}

std::vector<char32_t> decode(std::string_view bytes, Encoding from)
{
    struct Collect {
        std::vector<char32_t>& out;
        size_t room() const { return 256; }
        bool points(char32_t const* p, size_t n)
        {
            out.insert(out.end(), p, p + n);
            return true;
        }
    };
    std::vector<char32_t> out;
    out.reserve(bytes.size());
    Collect collect{out};
    decodeInto(bytes, from, collect);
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

// ---- UTF-8 for log texts --------------------------------------------------

// How an invalid byte is written in a log text.
std::string invalidByteText(unsigned char b) { return fmt::format("\\x{:02x}", unsigned{b}); }
constexpr size_t kInvalidByteTextSize = 4;

// The UTF-8 of a code point (an invalid-byte marker as its \xNN text).
void appendForLogging(std::string& out, char32_t c)
{
    if (isInvalidByteMarker(c))
        out += invalidByteText(static_cast<unsigned char>(c - kInvalidByteBase));
    else
        appendUtf8(out, c);
}

size_t sizeForLogging(char32_t c)
{
    if (isInvalidByteMarker(c))
        return kInvalidByteTextSize;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// UTF-8 input: copied as it is, invalid bytes as \xNN, stopping before the
// character that would make `out` longer than `limit`. Answers the number of
// bytes taken.
size_t utf8ForLogging(std::string_view bytes, size_t limit, std::string& out)
{
    size_t i = 0;
    while (i < bytes.size()) {
        // The ASCII run from here, copied in one go.
        size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
            ++run;
        if (run > i) {
            size_t const n = std::min(run - i, limit - out.size());
            out.append(bytes.data() + i, n);
            i += n;
            if (i < run)
                return i;
            continue;
        }
        size_t const n = utf8SequenceLength(bytes.substr(i));
        size_t const size = n ? n : kInvalidByteTextSize;
        if (out.size() + size > limit)
            return i;
        if (n)
            out.append(bytes.data() + i, n);
        else
            out += invalidByteText(static_cast<unsigned char>(bytes[i]));
        i += n ? n : 1;
    }
    return i;
}

// Input in another encoding, decoded through iconv, with the same rules.
size_t decodedForLogging(std::string_view bytes, Encoding from, size_t limit, std::string& out)
{
    struct Append {
        std::string& out;
        size_t limit;
        // Each code point takes at most 4 bytes: a step of room() points
        // always fits, and near the limit the steps shrink to one point.
        size_t room() const { return std::max<size_t>(1, (limit - out.size()) / 4); }
        bool points(char32_t const* p, size_t n)
        {
            if (n == 1 && out.size() + sizeForLogging(p[0]) > limit)
                return false;
            for (size_t i = 0; i < n; ++i)
                appendForLogging(out, p[i]);
            return true;
        }
    };
    Append append{out, limit};
    return decodeInto(bytes, from, append);
}

} // namespace

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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

std::string toUtf8ForLogging(std::string_view bytes, Encoding from, std::size_t limit)
{
    if (from.isBinary() || from.evaluatedType() == Encoding::DynamicType)
        from = encoding::Utf8;
    std::string out;
    size_t taken = 0;
    if (from.iconvName() == "UTF-8") {
        taken = utf8ForLogging(bytes, limit, out);
    } else {
        try {
            taken = decodedForLogging(bytes, from, limit, out);
        } catch (Exception const&) {
            // No converter: ASCII as it is, every other byte as \xNN.
            for (taken = 0; taken < bytes.size(); ++taken) {
                unsigned char const c = static_cast<unsigned char>(bytes[taken]);
                size_t const size = c < 0x80 ? 1 : kInvalidByteTextSize;
                if (out.size() + size > limit)
                    break;
                out += c < 0x80 ? std::string(1, static_cast<char>(c)) : invalidByteText(c);
            }
        }
    }
    if (taken < bytes.size())
        out += cutOffMark(bytes.size() - taken);
    return out;
}

} // namespace bexa::ex
