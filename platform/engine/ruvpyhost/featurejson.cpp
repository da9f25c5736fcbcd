#include "featurejson.h"

#include <bexa/ex/encoding.h>
#include <ruv/obsoletestring.h>

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace ruvpyhost {
namespace {

using ruv::v1_1::AttributeType;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Sets each attribute as soon as it is read and does not clear the feature first, so after a
    // failure the attributes ahead of the error remain. A name must follow a comma: {"a":1,} is
    // refused.
    bool object(ruv::engine::HostFeature& feature)
    {
        skipBlanks();
        if (!take('{'))
            return fail("a feature is a JSON object: '{' expected");
        skipBlanks();
        if (take('}'))
            return end();
        for (;;) {
            std::string name;
            skipBlanks();
            // When the failure lies inside the string, string() has already recorded a more exact
            // message and fail() keeps that one; this text shows only when the opening quote is
            // absent.
            if (!string(name))
                return fail("an attribute name (a string) expected");
            skipBlanks();
            if (!take(':'))
                return fail("':' expected after the attribute name");
            skipBlanks();
            RUVVariant value;
            // The local variable hides the method of the same name, hence this->.
            if (!this->value(value))
                return false;
            // Attribute names are in the process encoding.
            std::string const processName =
                bexa::ex::transcode(name, bexa::ex::encoding::Utf8, bexa::ex::encoding::Process, true);
            feature.setAttribute(processName.c_str(), value);
            skipBlanks();
            if (take('}'))
                return end();
            if (!take(','))
                return fail("',' or '}' expected");
        }
    }

    std::string const& error() const { return error_; }

private:
    bool end()
    {
        skipBlanks();
        return pos_ == text_.size() || fail("nothing may follow the object");
    }

    bool value(RUVVariant& out)
    {
        if (pos_ >= text_.size())
            return fail("a value expected");
        char const c = text_[pos_];
        if (c == '"') {
            std::string s;
            if (!string(s))
                return false;
            out = RUVVariant(s.data(), static_cast<unsigned>(s.size()), bexa::ex::encoding::Utf8);
            return true;
        }
        // word() does not look at what comes after the match: for truex it takes true, and
        // object() then fails at the x.
        if (word("true")) {
            out = RUVVariant(true);
            return true;
        }
        if (word("false")) {
            out = RUVVariant(false);
            return true;
        }
        if (word("null")) {
            out = RUVVariant::null(ruv::v1_1::RUV_STRING);
            return true;
        }
        if (c == '-' || (c >= '0' && c <= '9'))
            return number(out);
        if (c == '{' || c == '[')
            return fail("attribute values are strings, numbers, true, false or null, not objects or arrays");
        return fail("a value expected");
    }

    bool number(RUVVariant& out)
    {
        size_t const start = pos_;
        take('-');
        // A leading zero stands alone, as JSON requires: of 012 only the 0 is taken, and object()
        // then fails at the 1.
        if (take('0')) {
        } else if (!digits()) {
            return fail("a number expected");
        }
        bool integral = true;
        if (take('.')) {
            integral = false;
            if (!digits())
                return fail("digits expected after '.'");
        }
        if (take('e') || take('E')) {
            integral = false;
            if (!take('+'))
                take('-');
            if (!digits())
                return fail("digits expected in the exponent");
        }
        char const* first = text_.data() + start;
        char const* last = text_.data() + pos_;
        // Picks the first type that holds the integer: 9223372036854775807 fits long long,
        // 9223372036854775808 needs unsigned long long, and 18446744073709551616 falls through to
        // double, as do integers below the signed range, where digits can be lost.
        if (integral) {
            long long i = 0;
            if (std::from_chars(first, last, i).ec == std::errc()) {
                out = RUVVariant(i);
                return true;
            }
            unsigned long long u = 0;
            if (*first != '-' && std::from_chars(first, last, u).ec == std::errc()) {
                out = RUVVariant(u);
                return true;
            }
        }
        double d = 0;
        auto const r = std::from_chars(first, last, d);
        // Reached by a well-formed number that no double can hold, such as 1e999.
        if (r.ec != std::errc())
            return fail("the number is out of range");
        out = RUVVariant(d);
        return true;
    }

    bool digits()
    {
        size_t const start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        return pos_ > start;
    }

    bool string(std::string& out)
    {
        if (!take('"'))
            return false;
        while (pos_ < text_.size()) {
            unsigned char const c = static_cast<unsigned char>(text_[pos_++]);
            if (c == '"')
                return validUtf8(out) || fail("a string is not valid UTF-8");
            if (c < 0x20)
                return fail("a control character must be escaped in a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= text_.size())
                break;
            char const e = text_[pos_++];
            switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                char32_t cp = 0;
                if (!hex4(cp))
                    return fail("four hexadecimal digits expected after \\u");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    char32_t low = 0;
                    if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return fail("a high surrogate must be followed by a low one");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fail("a low surrogate without a high one");
                }
                bexa::ex::appendUtf8(out, cp);
                break;
            }
            default:
                return fail(fmt::format("unknown escape '\\{}'", e));
            }
        }
        return fail("the string is not closed");
    }

    bool hex4(char32_t& out)
    {
        if (pos_ + 4 > text_.size())
            return false;
        unsigned value = 0;
        auto const r = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, value, 16);
        // from_chars is content with fewer digits, so the end pointer is checked too: 12G4 stops
        // after two digits and is refused. pos_ moves only on success.
        if (r.ec != std::errc() || r.ptr != text_.data() + pos_ + 4)
            return false;
        pos_ += 4;
        out = value;
        return true;
    }

    static bool validUtf8(std::string const& s)
    {
        // The converted text is dropped; only whether transcode throws counts.
        try {
            bexa::ex::transcode(s, bexa::ex::encoding::Utf8, bexa::ex::encoding::Utf8);
            return true;
        } catch (std::exception const&) {
            return false;
        }
    }

    bool word(std::string_view w)
    {
        if (text_.substr(pos_, w.size()) != w)
            return false;
        pos_ += w.size();
        return true;
    }
    bool take(char c)
    {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void skipBlanks()
    {
        // A line feed is not a blank here, so the caller must strip it; a carriage return left
        // from a CRLF line ending is skipped.
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }
    bool fail(std::string message)
    {
        // The first message wins, so outer methods can call this again without hiding the exact
        // cause. The column counts bytes from 1 and is where reading stopped, which may be just
        // past the offending character.
        if (error_.empty())
            error_ = fmt::format("column {}: {}", pos_ + 1, message);
        return false;
    }

    std::string_view text_;
    size_t pos_ = 0;
    std::string error_;
};

void appendJsonString(std::string& out, std::string_view utf8)
{
    out += '"';
    for (char const c : utf8) {
        unsigned char const b = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (b < 0x20)
                out += fmt::format("\\u{:04x}", unsigned{b});
            else
                out += c;
        }
    }
    out += '"';
}

void appendValue(std::string& out, RUVVariant const& v)
{
    using namespace ruv::v1_1;
    // Must come before the switch on the type, since a null also has one: the reader stores null
    // as a null of type RUV_STRING.
    if (v.getIsNull()) {
        out += "null";
        return;
    }
    switch (v.getAttributeType()) {
    case RUV_BOOLEAN: {
        bool b = false;
        v.getValue(b);
        out += b ? "true" : "false";
        return;
    }
    case RUV_UInt8: case RUV_UInt16: case RUV_UInt32: case RUV_UInt64: {
        unsigned long long u = 0;
        v.getValue(u);
        out += std::to_string(u);
        return;
    }
    case RUV_Int8: case RUV_Int16: case RUV_Int32: case RUV_Int64: {
        long long i = 0;
        v.getValue(i);
        out += std::to_string(i);
        return;
    }
    case RUV_Real32: case RUV_Real64: case RUV_ATTR_NUMBER: {
        double d = 0;
        v.getValue(d);
        // JSON has no literal for these values, so they are written as strings and read back as
        // text, not as numbers.
        if (!std::isfinite(d)) {
            appendJsonString(out, std::isnan(d) ? "nan" : d > 0 ? "inf" : "-inf");
            return;
        }
        // The shortest form that gives the same double back takes at most 24 characters, so the
        // buffer suffices and the result code is not looked at.
        char buffer[32];
        auto const r = std::to_chars(buffer, buffer + sizeof buffer, d);
        std::string_view const text(buffer, static_cast<size_t>(r.ptr - buffer));
        out += text;
        // Without this, 3.0 would be written as 3 and come back as a 64-bit integer.
        if (text.find_first_of(".e") == std::string_view::npos)
            out += ".0";
        return;
    }
    default:
        break;
    }
    RUVObsoleteStringImp text, encodingName;
    if (v.encoding().isBinary() && v.getValueAndEncoding(text, encodingName)) {
        out += '"';
        for (unsigned i = 0; i < text.length(); ++i)
            out += fmt::format("\\u{:04x}", unsigned{static_cast<unsigned char>(text.data()[i])});
        out += '"';
        return;
    }
    if (v.getValue(text, bexa::ex::encoding::Utf8)) {
        appendJsonString(out, std::string_view(text.data(), text.length()));
        return;
    }
    // Last resort for a value with no UTF-8 form: its readable description, so that the member
    // still has a value and the JSON stays well formed.
    appendJsonString(out, v.describe());
}

} // namespace

bool parseFeatureLine(std::string_view line, ruv::engine::HostFeature& feature, std::string& error)
{
    Reader reader(line);
    if (reader.object(feature))
        return true;
    // `error` is written only on failure; after a success it keeps whatever the caller had in it.
    error = reader.error();
    return false;
}

std::string featureToJson(ruv::engine::HostFeature const& feature)
{
    std::string out = "{";
    bool first = true;
    for (auto const& [name, value] : feature.attributes()) {
        if (value.isMissing())
            continue;
        if (!first)
            out += ", ";
        first = false;
        // An attribute name is output whole, however long.
        appendJsonString(out, bexa::ex::toUtf8ForLogging(name, bexa::ex::encoding::Process, std::string::npos));
        out += ": ";
        appendValue(out, value);
    }
    return out + "}";
}

} // namespace ruvpyhost
