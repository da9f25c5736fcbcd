/*
 * Holds one attribute value together with its type and converts it on request. type_ keeps the
 * exact attribute type, while value_ stores only the widest form of each kind: bool, signed or
 * unsigned 64-bit integer, double, or bytes with an encoding. The getValue overloads convert from
 * that form and return false when the value is missing, null or does not fit. Integer requests all
 * go through integral, and numbers become text through numberText.
 */
#include "ruv/variant.h"

#include <bexa/ex/exception.h>
#include <bexa/ex/ustring.h>

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

using namespace ruv::v1_1;

namespace {

// Reads the whole text as one number, apart from blanks around it: " 42 " works, "42x" and an
// empty text do not. The caller may use out only when the result is true.
template <typename T>
bool parseWhole(std::string_view text, T& out)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
        std::string const s(text);
        char* end = nullptr;
        errno = 0;
        double const v = std::strtod(s.c_str(), &end);
        // Both checks are needed: the end pointer catches leftover characters, and ERANGE catches
        // numbers outside the range of double. errno was cleared above because strtod does not
        // reset it.
        if (end != s.c_str() + s.size() || errno == ERANGE)
            return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // from_chars does not accept a plus sign, so it is removed first.
        if (text.front() == '+')
            text.remove_prefix(1);
        auto const r = std::from_chars(text.data(), text.data() + text.size(), out);
        // A number too large for T fails through ec, so "300000000000" is no int.
        return r.ec == std::errc() && r.ptr == text.data() + text.size();
    }
}

} // namespace

RUVVariant::RUVVariant(bool value) : type_(RUV_BOOLEAN), missing_(false), value_(value) {}
// The value is widened for storage, and type_ alone remembers that it was a 32-bit integer.
RUVVariant::RUVVariant(int value) : type_(RUV_Int32), missing_(false), value_(static_cast<long long>(value)) {}
RUVVariant::RUVVariant(unsigned value)
    : type_(RUV_UInt32), missing_(false), value_(static_cast<unsigned long long>(value))
{
}
RUVVariant::RUVVariant(long long value) : type_(RUV_Int64), missing_(false), value_(value) {}
RUVVariant::RUVVariant(unsigned long long value) : type_(RUV_UInt64), missing_(false), value_(value) {}
RUVVariant::RUVVariant(float value) : type_(RUV_Real32), missing_(false), value_(static_cast<double>(value)) {}
RUVVariant::RUVVariant(double value) : type_(RUV_Real64), missing_(false), value_(value) {}

RUVVariant::RUVVariant(char const* bytes, unsigned length, bexa::ex::Encoding encoding)
    : type_(RUV_ATTR_ENCODED_STRING), missing_(false), value_(std::string(bytes, length)), encoding_(encoding)
{
}

// Unsigned types must be stored in the unsigned form, as the constructors do, because operator==
// also compares the stored form. That way integer(RUV_UInt32, 5) equals RUVVariant(5u).
RUVVariant RUVVariant::integer(AttributeType type, long long value)
{
    RUVVariant v;
    v.type_ = type;
    v.missing_ = false;
    if (type == RUV_UInt32 || type == RUV_UInt64 || type == RUV_UInt8 || type == RUV_UInt16)
        v.value_ = static_cast<unsigned long long>(value);
    else
        v.value_ = value;
    return v;
}

RUVVariant RUVVariant::text(AttributeType type, std::string const& bytes, bexa::ex::Encoding encoding)
{
    RUVVariant v(bytes.data(), static_cast<unsigned>(bytes.size()), encoding);
    v.type_ = type;
    return v;
}

RUVVariant RUVVariant::null(AttributeType type)
{
    RUVVariant v;
    v.type_ = type;
    // Null and missing are separate states. describe looks at missing first, so the flag must be
    // cleared for the null to show.
    v.missing_ = false;
    v.null_ = true;
    return v;
}

RUVVariant::RUVVariant(IVariant const& other)
{
    // For the same class a plain copy keeps everything, encoding included. Other implementations
    // are read through the IVariant interface below.
    if (auto const* same = dynamic_cast<RUVVariant const*>(&other)) {
        *this = *same;
        return;
    }
    type_ = other.getAttributeType();
    missing_ = other.isMissing();
    null_ = other.getIsNull();
    // There is no value to read in these states, and value_ stays empty.
    if (missing_ || null_)
        return;
    switch (type_) {
    case RUV_BOOLEAN: {
        bool b = false;
        if (other.getValue(b))
            value_ = b;
        return;
    }
    // Each family is read through its widest getter, which holds every value of the narrower
    // types. If the getter refuses, the type is kept and value_ stays empty.
    case RUV_UInt8: case RUV_UInt16: case RUV_UInt32: case RUV_UInt64: {
        unsigned long long u = 0;
        if (other.getValue(u))
            value_ = u;
        return;
    }
    case RUV_Int8: case RUV_Int16: case RUV_Int32: case RUV_Int64: {
        long long i = 0;
        if (other.getValue(i))
            value_ = i;
        return;
    }
    case RUV_Real32: case RUV_Real64: case RUV_ATTR_NUMBER: {
        double d = 0;
        if (other.getValue(d))
            value_ = d;
        return;
    }
    // Any other type is taken as bytes with the name of their encoding, without conversion.
    default: {
        bexa::ex::UString<0> bytes, name;
        auto textView = bytes.getIRUVAdaptor();
        auto nameView = name.getIRUVAdaptor();
        if (other.getValueAndEncoding(textView, nameView)) {
            value_ = bytes.bytes();
            try {
                encoding_ = bexa::ex::Encoding(name.bytes());
            } catch (bexa::ex::Exception const&) {
                // An encoding name that is not known must not lose the value: the bytes are kept
                // and marked as binary.
                encoding_ = bexa::ex::encoding::Binary;
            }
        }
    }
    }
}

// Drops the value but keeps type_, so a null still tells its attribute type.
void RUVVariant::setIsNull()
{
    missing_ = false;
    null_ = true;
    value_ = std::monostate();
}

// Converts to T only without loss: 3.0 gives 3, while 1.5 fails, and so does 3000000000 for an
// int. Strings are parsed, and a bool counts as 0 or 1.
template <typename T>
bool RUVVariant::integral(T& out) const
{
    if (missing_ || null_)
        return false;
    // One long double carries each numeric form through the same range check. The result itself is
    // taken from the stored integer where there is one.
    long double v = 0;
    if (auto const* b = std::get_if<bool>(&value_))
        v = *b ? 1 : 0;
    else if (auto const* i = std::get_if<long long>(&value_))
        v = static_cast<long double>(*i);
    else if (auto const* u = std::get_if<unsigned long long>(&value_))
        v = static_cast<long double>(*u);
    else if (auto const* d = std::get_if<double>(&value_)) {
        // NaN and the infinities have no integer value, and a fraction would be lost.
        if (!std::isfinite(*d) || std::trunc(*d) != *d)
            return false;
        v = *d;
    } else if (auto const* s = std::get_if<std::string>(&value_)) {
        // The parser checks the range of T itself, so text skips the check below.
        return parseWhole(*s, out);
    } else {
        return false;
    }
    if (v < static_cast<long double>(std::numeric_limits<T>::lowest())
        || v > static_cast<long double>(std::numeric_limits<T>::max()))
        return false;
    // Exact for the integers that reach here, also at the 64-bit limits.
    if (auto const* i = std::get_if<long long>(&value_)) {
        if constexpr (std::is_unsigned_v<T>)
            if (*i < 0)
                return false;
        out = static_cast<T>(*i);
    } else if (auto const* u = std::get_if<unsigned long long>(&value_)) {
        out = static_cast<T>(*u);
    } else {
        out = static_cast<T>(v);
    }
    return true;
}

// Text must be one of six words in any case, without blanks around it: "YES" is true, but "2"
// fails although the number 2 is true. Numbers go through integral, so 0.5 fails instead of
// counting as true.
bool RUVVariant::getValue(bool& value) const
{
    if (missing_ || null_)
        return false;
    if (auto const* b = std::get_if<bool>(&value_)) {
        value = *b;
        return true;
    }
    if (auto const* s = std::get_if<std::string>(&value_)) {
        std::string lower;
        for (char c : *s)
            lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (lower == "true" || lower == "yes" || lower == "1") {
            value = true;
            return true;
        }
        if (lower == "false" || lower == "no" || lower == "0") {
            value = false;
            return true;
        }
        return false;
    }
    long long i = 0;
    if (!integral(i))
        return false;
    value = i != 0;
    return true;
}

bool RUVVariant::getValue(int& value) const { return integral(value); }
bool RUVVariant::getValue(unsigned& value) const { return integral(value); }
bool RUVVariant::getValue(long long& value) const { return integral(value); }
bool RUVVariant::getValue(unsigned long long& value) const { return integral(value); }

// Unlike the integer getters this one may round: 64-bit integers beyond 2 to the power 53 do not
// all have an exact double.
bool RUVVariant::getValue(double& value) const
{
    if (missing_ || null_)
        return false;
    if (auto const* d = std::get_if<double>(&value_)) {
        value = *d;
        return true;
    }
    if (auto const* i = std::get_if<long long>(&value_)) {
        value = static_cast<double>(*i);
        return true;
    }
    if (auto const* u = std::get_if<unsigned long long>(&value_)) {
        value = static_cast<double>(*u);
        return true;
    }
    if (auto const* b = std::get_if<bool>(&value_)) {
        value = *b ? 1.0 : 0.0;
        return true;
    }
    if (auto const* s = std::get_if<std::string>(&value_))
        return parseWhole(*s, value);
    return false;
}

bool RUVVariant::getValue(float& value) const
{
    double d = 0;
    if (!getValue(d))
        return false;
    // A finite number too large for float, such as 1e39, fails. Infinity and NaN pass, because
    // float can hold them.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    value = static_cast<float>(d);
    return true;
}

namespace {
// Callers deal with strings first. An empty variant, and a string if one came here, gives empty
// text.
std::string numberText(std::variant<std::monostate, bool, long long, unsigned long long, double, std::string> const& v)
{
    if (auto const* b = std::get_if<bool>(&v))
        return *b ? "true" : "false";
    if (auto const* i = std::get_if<long long>(&v))
        return std::to_string(*i);
    if (auto const* u = std::get_if<unsigned long long>(&v))
        return std::to_string(*u);
    // The format without a precision writes the shortest digits that read back as the same double,
    // so 0.1 stays "0.1".
    if (auto const* d = std::get_if<double>(&v))
        return fmt::format("{}", *d);
    return {};
}
} // namespace

bool RUVVariant::getValue(IString& value, bexa::ex::Encoding encoding) const
{
    // Text cannot be asked for as binary; getValueAndEncoding hands out raw bytes instead.
    if (missing_ || null_ || encoding.isBinary())
        return false;
    if (auto const* s = std::get_if<std::string>(&value_)) {
        try {
            std::string const out = bexa::ex::transcode(*s, encoding_, encoding);
            value.set(out.data(), static_cast<unsigned>(out.size()));
            return true;
        } catch (bexa::ex::Exception const&) {
            // A failed conversion throws before value is set, so the caller's string stays as it
            // was.
            return false;
        }
    }
    std::string const text = numberText(value_);
    value.set(text.data(), static_cast<unsigned>(text.size()));
    return true;
}

// Hands out the stored bytes unconverted with the name of their encoding, so binary content gets
// through as well. Other values become ASCII text, which is valid as the utf-8 named here.
bool RUVVariant::getValueAndEncoding(IString& value, IString& encodingName) const
{
    if (missing_ || null_)
        return false;
    if (auto const* s = std::get_if<std::string>(&value_)) {
        value.set(s->data(), static_cast<unsigned>(s->size()));
        encodingName = encoding_.getName().c_str();
        return true;
    }
    std::string const text = numberText(value_);
    value.set(text.data(), static_cast<unsigned>(text.size()));
    encodingName = "utf-8";
    return true;
}

std::string RUVVariant::describe() const
{
    if (missing_)
        return "<missing>";
    if (null_)
        return fmt::format("<null type {}>", static_cast<int>(type_));
    // Text is converted for the log only, and the encoding name after it shows how the bytes are
    // stored.
    if (auto const* s = std::get_if<std::string>(&value_))
        return fmt::format("{}:'{}' ({})", static_cast<int>(type_), bexa::ex::toUtf8ForLogging(*s, encoding_),
                           encoding_.getName());
    return fmt::format("{}:{}", static_cast<int>(type_), numberText(value_));
}

// Equality is strict about types: an int 1 and a long long 1 differ although both are stored as
// the same number.
bool operator==(RUVVariant const& a, RUVVariant const& b)
{
    if (a.missing_ != b.missing_ || a.null_ != b.null_ || a.type_ != b.type_ || a.value_ != b.value_)
        return false;
    // The encoding counts only for strings, since other values do not use it. Equal bytes in
    // different encodings are different values.
    return !std::holds_alternative<std::string>(a.value_) || a.encoding_.evaluatedType() == b.encoding_.evaluatedType();
}
