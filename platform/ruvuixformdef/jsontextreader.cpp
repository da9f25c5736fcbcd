/*
 * Reads JSON text straight from its bytes with a single cursor, m_pos, and builds strings,
 * numbers, conditions and QVariants without a document tree in between. Scanning functions mark a
 * span of the input and move the cursor past it; decoding happens afterwards, where the text is
 * wanted. Malformed JSON throws SyntaxError with the cursor's offset, while a well-formed value of
 * the wrong kind is reported to the ReadContext and reading goes on behind it. Object readers call
 * beginObject and then nextMember until it answers false, which also consumes the closing bracket;
 * arrays do the same with nextElement.
 */
#include "jsontextreader.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QStringList>
#include <QTime>
#include <QVariantHash>
#include <QVariantList>
#include <QVariantMap>

#include <charconv>
#include <optional>
#include <cmath>

namespace ui::xform::def::json {

namespace {

// A word has a byte equal to `c` (the SWAR test for a zero byte of word ^ c...c).
inline bool hasByte(quint64 word, unsigned char c)
{
    const quint64 x = word ^ (0x0101010101010101ULL * c);
    // Subtracting one from a zero byte borrows and sets its high bit, and ~x drops bytes whose
    // high bit was set already. The borrow may also mark the byte above a zero one, so the result
    // tells that a match exists, not where.
    return ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The number 0 to 0xFFFF of four hex digits; -1 when they are not.
int hexQuad(const char* p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexValue(p[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Appends the UTF-16 form of valid UTF-8 text.
void appendUtf8(QString& out, const char* begin, const char* end)
{
    if (begin != end)
        out.append(QString::fromUtf8(begin, end - begin));
}

} // namespace

// Keeps pointers into text and no copy, so the bytes must outlive the reader and the Keys it
// fills. m_begin stays in front of a byte-order mark, hence error offsets count its three bytes.
JsonTextReader::JsonTextReader(QByteArrayView text, ReadContext& ctx)
    : m_begin(text.data()), m_pos(text.data()), m_end(text.data() + text.size()), m_ctx(ctx)
{
    // A byte-order mark before the value is skipped, as QJsonDocument does.
    if (text.size() >= 3 && text.startsWith("\xEF\xBB\xBF"))
        m_pos += 3;
}

// Does not return. The offset is taken from m_pos, so scanString, which works with a local
// pointer, stores it there first to name the right place.
void JsonTextReader::syntaxError(const char* reason) const
{
    throw SyntaxError{m_pos - m_begin, reason};
}

char JsonTextReader::peek()
{
    skipBlanks();
    return m_pos == m_end ? 0 : *m_pos;
}

// ---- strings ----------------------------------------------------------------------------

bool JsonTextReader::scanString(const char*& begin, const char*& end)
{
    // The cursor must stand on the opening quote. begin and end mark the raw bytes between the
    // quotes, still escaped, and the result tells whether a backslash occurred, so that
    // decodeString can convert plain text in one go.
    const char* p = m_pos + 1;
    begin = p;
    bool escaped = false;
    for (;;) {
        // Takes eight bytes at a time while none is a quote or a backslash. The break leaves only
        // this loop; the byte loop below finds the exact place or walks the last few bytes.
        while (m_end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (hasByte(word, '"') || hasByte(word, '\\'))
                break;
            p += 8;
        }
        while (p < m_end && *p != '"' && *p != '\\')
            ++p;
        if (p == m_end) {
            m_pos = p;
            syntaxError("unterminated string");
        }
        if (*p == '"')
            break;
        escaped = true;
        if (m_end - p < 2) {
            m_pos = p;
            syntaxError("unterminated string");
        }
        switch (p[1]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
            p += 2;
            break;
        case 'u':
            if (m_end - p < 6 || hexQuad(p + 2) < 0) {
                m_pos = p;
                syntaxError("invalid \\u escape sequence");
            }
            p += 6;
            break;
        default:
            m_pos = p;
            syntaxError("invalid escape sequence");
        }
    }
    end = p;
    m_pos = p + 1;
    return escaped;
}

QString JsonTextReader::decodeString(const char* begin, const char* end, bool escaped)
{
    if (!escaped)
        return QString::fromUtf8(begin, end - begin);
    QString out;
    out.reserve(end - begin);
    const char* run = begin;
    const char* p = begin;
    while (p < end) {
        if (*p != '\\') {
            ++p;
            continue;
        }
        // run is the start of the plain stretch not yet written, which goes out in one piece ahead
        // of the escape. For a\nb that is a, then the line feed, then b after the loop.
        appendUtf8(out, run, p);
        const char c = p[1];
        p += 2;
        switch (c) {
        case 'b':
            out.append(QLatin1Char('\b'));
            break;
        case 'f':
            out.append(QLatin1Char('\f'));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'u':
            // Code units as they are: a pair gives its character, a lone surrogate stays.
            out.append(QChar(static_cast<char16_t>(hexQuad(p))));
            p += 4;
            break;
        default: // '"', '\\', '/'
            out.append(QLatin1Char(c));
        }
        run = p;
    }
    appendUtf8(out, run, end);
    return out;
}

QString JsonTextReader::Key::text() const
{
    return decodeString(data, data + size, escaped);
}

bool JsonTextReader::readString(QString& out)
{
    if (peek() != '"')
        return mismatch(QStringLiteral("expected a string"));
    const char* begin;
    const char* end;
    const bool escaped = scanString(begin, end);
    out = decodeString(begin, end, escaped);
    return true;
}

// ---- literals and numbers ---------------------------------------------------------------

void JsonTextReader::literal(const char* word, qsizetype length)
{
    // Only length bytes are compared. In [truex] the word is taken and the x left over, which
    // nextItem then refuses as a missing separator.
    if (m_end - m_pos < length || std::memcmp(m_pos, word, static_cast<std::size_t>(length)) != 0)
        syntaxError("illegal value");
    m_pos += length;
}

bool JsonTextReader::readBool(bool& out)
{
    const char c = peek();
    if (c == 't') {
        literal("true", 4);
        out = true;
        return true;
    }
    if (c == 'f') {
        literal("false", 5);
        out = false;
        return true;
    }
    return mismatch(QStringLiteral("expected true or false"));
}

// The extent QJsonDocument gives a number: an optional minus, a zero or digits, an optional
// fraction and an optional exponent. Answers whether it is written as an integer.
bool JsonTextReader::scanNumber(const char*& begin, const char*& end)
{
    // The span may be empty or no number, such as a lone minus, and callers find out by converting
    // it. A leading zero ends the digits, so 012 yields 0 and leaves 12 behind. 1.0 and 1e3 do not
    // count as integers here; readInteger handles them through a double.
    const char* p = m_pos;
    begin = p;
    bool integer = true;
    if (p < m_end && *p == '-')
        ++p;
    if (p < m_end && *p == '0') {
        ++p;
    } else {
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && *p == '.') {
        integer = false;
        ++p;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        integer = false;
        ++p;
        if (p < m_end && (*p == '-' || *p == '+'))
            ++p;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    // A number has no closing mark, so one that touches the end may have been cut short; inside an
    // object or array a bracket must still follow.
    if (p == m_end)
        syntaxError("the text ends in a number");
    end = p;
    m_pos = p;
    return integer;
}

namespace {

// The double of a number's text; false when it is none or out of range (as QJsonDocument).
bool toDouble(const char* begin, const char* end, double& out)
{
    const auto result = std::from_chars(begin, end, out);
    // Both tests are needed: from_chars reads 1e as 1 and stops before the e, while 1e400 is
    // reported as out of range.
    return result.ec == std::errc() && result.ptr == end;
}

} // namespace

bool JsonTextReader::readDouble(double& out)
{
    const char c = peek();
    // JSON numbers have no form for NaN and the infinities, so these come as strings. Other
    // strings, apart from "-0", fall through to the error at the end, with the cursor already
    // behind them.
    if (c == '"') {
        const char* begin;
        const char* end;
        const bool escaped = scanString(begin, end);
        const QString text = decodeString(begin, end, escaped);
        if (text == QLatin1StringView("NaN")) {
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (text == QLatin1StringView("Infinity")) {
            out = std::numeric_limits<double>::infinity();
            return true;
        }
        if (text == QLatin1StringView("-Infinity")) {
            out = -std::numeric_limits<double>::infinity();
            return true;
        }
        if (text == QLatin1StringView("-0")) {
            out = -0.0;
            return true;
        }
    } else if (c == '-' || c == '.' || isDigit(c)) {
        const char* begin;
        const char* end;
        scanNumber(begin, end);
        // From the text itself, so that -0 and -0.0 keep their sign.
        if (!toDouble(begin, end, out))
            syntaxError("illegal number");
        return true;
    } else {
        skipValue();
    }
    return fail(QStringLiteral(
        "expected a number or one of \"NaN\", \"Infinity\", \"-Infinity\", \"-0\""));
}

bool JsonTextReader::readInteger(qint64 min, qint64 max, qint64& out)
{
    const char c = peek();
    if (c != '-' && c != '.' && !isDigit(c))
        return mismatch(QStringLiteral("expected an integer"));
    const char* begin;
    const char* end;
    const bool integer = scanNumber(begin, end);
    qint64 number = 0;
    bool whole = false;
    if (integer) {
        // Exact for all 64 bits; going through a double first would round large values,
        // 9007199254740993 becoming 9007199254740992.
        const auto result = std::from_chars(begin, end, number);
        whole = result.ec == std::errc() && result.ptr == end;
    }
    if (!whole) {
        // A fraction or an exponent, or beyond 64 bits: whole numbers of a double's range
        // count, as QJsonValue::toInteger takes them.
        double real = 0;
        if (!toDouble(begin, end, real))
            syntaxError("illegal number");
        constexpr double kTwoTo63 = 9223372036854775808.0;
        // 2^63 is a double but no qint64, so the upper bound is exclusive and the lower, -2^63,
        // inclusive; this keeps the cast defined. 1e3 passes as 1000, 1.5 does not.
        if (real == std::trunc(real) && real >= -kTwoTo63 && real < kTwoTo63) {
            number = static_cast<qint64>(real);
            whole = true;
        }
    }
    if (!whole)
        return fail(QStringLiteral("expected an integer"));
    if (number < min || number > max)
        return fail(QStringLiteral("expected an integer from %1 to %2").arg(min).arg(max));
    out = number;
    return true;
}

// ---- structure --------------------------------------------------------------------------

// Before the next member or element: false (consuming it) at the closing bracket `close`,
// true after the separator (or before the first item).
bool JsonTextReader::nextItem(char close, bool& first)
{
    skipBlanks();
    if (m_pos == m_end)
        syntaxError("unterminated object or array");
    if (*m_pos == close) {
        ++m_pos;
        --m_nesting;
        first = false;
        return false;
    }
    // first is true only until the first item. [1,2] gives true at the 1 with nothing consumed,
    // true after the comma, and false behind the bracket.
    if (!first) {
        if (*m_pos != ',')
            syntaxError("missing value separator");
        // After a comma another item must come: true is returned without a look at the bracket,
        // and for {"a":1,} readKey then throws.
        ++m_pos;
    }
    first = false;
    return true;
}

void JsonTextReader::readKey(Key& key)
{
    skipBlanks();
    if (m_pos == m_end || *m_pos != '"')
        syntaxError("expected a key");
    const char* begin;
    const char* end;
    key.escaped = scanString(begin, end);
    key.data = begin;
    key.size = end - begin;
    expect(':');
}

bool JsonTextReader::nextMember(Key& key, bool& first)
{
    if (!nextItem('}', first))
        return false;
    readKey(key);
    return true;
}

void JsonTextReader::skipRestOfObject()
{
    // Starts as false because the call comes after a member's value, where a comma or the closing
    // bracket must follow.
    bool first = false;
    Key key;
    while (nextMember(key, first))
        skipValue();
}

bool JsonTextReader::nextElement(bool& first)
{
    return nextItem(']', first);
}

// Checks the syntax of one value while passing it, with its own stack in place of recursion, so
// deep input does not use up the call stack. m_nesting stays untouched, since what is opened here
// is closed again before the return.
void JsonTextReader::skipValue()
{
    // Containers entered so far, innermost last (true for an object).
    bool objects[kMaxJsonNesting];
    // Containers already open count towards the limit, which also keeps depth within the objects
    // array.
    const int maxDepth = kMaxJsonNesting - m_nesting;
    int depth = 0;
    Key key;
    for (;;) {
        // A value.
        skipBlanks();
        if (m_pos == m_end)
            syntaxError("illegal value");
        const char c = *m_pos;
        bool opened = false;
        if (c == '{' || c == '[') {
            if (depth >= maxDepth)
                syntaxError("too deeply nested");
            objects[depth++] = c == '{';
            ++m_pos;
            skipBlanks();
            // An empty container ends at once and goes on to the closing loop like a plain value.
            // Otherwise an object's first key is read here, so that the next round starts in front
            // of a value.
            if (m_pos < m_end && *m_pos == (c == '{' ? '}' : ']')) {
                ++m_pos;
                --depth;
            } else {
                opened = true;
                if (c == '{')
                    readKey(key);
            }
        } else if (c == '"') {
            const char* b;
            const char* e;
            scanString(b, e);
        } else if (c == 't') {
            literal("true", 4);
        } else if (c == 'f') {
            literal("false", 5);
        } else if (c == 'n') {
            literal("null", 4);
        } else {
            const char* b;
            const char* e;
            scanNumber(b, e);
            double ignored;
            // The number is converted although the result is dropped, so a skipped number meets
            // the same rules as a read one. b == e means that the character starts no value at
            // all.
            if (b == e || !toDouble(b, e, ignored))
                syntaxError("illegal number");
        }
        if (opened)
            continue;
        // After a value: close the containers it ends, or go on to the next member.
        for (;;) {
            // For [{"a":1},2] the brace after the 1 takes depth from 2 to 1, the comma leads back
            // for the 2, and the bracket brings depth to 0, which ends the skip.
            if (depth == 0)
                return;
            skipBlanks();
            if (m_pos == m_end)
                syntaxError("unterminated container");
            const bool inObject = objects[depth - 1];
            if (*m_pos == (inObject ? '}' : ']')) {
                ++m_pos;
                --depth;
                continue;
            }
            if (*m_pos != ',')
                syntaxError("missing value separator");
            ++m_pos;
            if (inObject)
                readKey(key);
            break;
        }
    }
}

// ---- kinds ------------------------------------------------------------------------------

int JsonTextReader::kindIndex(const Key& kindValue, const char* const* names, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (kindValue.is(names[i]))
            return static_cast<int>(i);
    }
    QString expected;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            expected += QLatin1StringView(", ");
        expected += QLatin1StringView(names[i]);
    }
    failAtKey(QString::fromLatin1(detail::kKindKey),
              detail::unknownKindMessage(kindValue.text(), expected));
    return -1;
}

// Opens the object and leaves it in one of three states: kind first, with its value read and
// kindSeen true; kind later, with the cursor back at the first member and kindSeen false; or -1,
// with the whole object consumed.
int JsonTextReader::findKind(const char* const* names, std::size_t count, bool& first,
                             bool& kindSeen)
{
    const auto kindKey = [] { return QString::fromLatin1(detail::kKindKey); };
    beginObject();
    const char* members = m_pos;
    first = true;
    kindSeen = false;
    // The kind's value at the cursor: its index, or -1 with the rest of the object skipped.
    const auto readKindValue = [&]() {
        if (peek() != '"') {
            failAtKey(kindKey(), QStringLiteral("expected a string"));
            skipValue();
            skipRestOfObject();
            return -1;
        }
        Key value;
        const char* begin;
        const char* end;
        value.escaped = scanString(begin, end);
        value.data = begin;
        value.size = end - begin;
        const int index = kindIndex(value, names, count);
        if (index < 0)
            skipRestOfObject();
        return index;
    };
    Key key;
    if (nextMember(key, first)) {
        // Written first by the writer: the members go on from here.
        if (key.is(detail::kKindKey)) {
            kindSeen = true;
            return readKindValue();
        }
        // Elsewhere: found ahead, then the members are read from the start.
        skipValue();
        while (nextMember(key, first)) {
            if (key.is(detail::kKindKey)) {
                const int index = readKindValue();
                if (index >= 0) {
                    // The kind will be met again in the member loop, so kindSeen stays false;
                    // otherwise it would count as a duplicate there. first goes back to true
                    // because no comma precedes the first member.
                    m_pos = members;
                    first = true;
                }
                return index;
            }
            skipValue();
        }
    }
    failAtKey(kindKey(), QStringLiteral("missing key"));
    return -1;
}

// ---- conditions -------------------------------------------------------------------------

bool JsonTextReader::readCondition(ui::condexpr::Condition& out)
{
    using namespace ui::condexpr;
    const char c = peek();
    if (c == 'n') {
        literal("null", 4);
        out.reset();
        return true;
    }
    Nest nest(*this, '{', QStringLiteral("expected an object or null"));
    if (!nest.entered())
        return false;
    bool first = true;
    bool kindSeen = false;
    const auto& names = detail::kConditionKindNames;
    const int index = findKind(names.data(), names.size(), first, kindSeen);
    if (index < 0)
        return false;
    // The names are listed in the order of the storage's alternatives, so the index from findKind
    // is also the kind to create. From here on out is changed even when reading its members fails.
    out.emplaceKind(index);
    const ConditionKind kind = out.kind();
    if (kind == ConditionKind::AllOf || kind == ConditionKind::AnyOf || kind == ConditionKind::Not)
        return readCombinatorMembers(out, first, kindSeen);
    bool ok = false;
    out.visitKind([&](int, auto& alternative) {
        using A = detail::Bare<decltype(alternative)>;
        if constexpr (!std::is_same_v<A, detail::AllOf> && !std::is_same_v<A, detail::AnyOf>
                      && !std::is_same_v<A, detail::Not>)
            ok = readMembers(alternative, detail::kKindKeyOnly, kindSeen ? 1 : 0, first);
    });
    return ok;
}

// AllOf and AnyOf hold "terms", Not "term"; without it the combinator holds no list (or no
// condition), as one that was moved from.
bool JsonTextReader::readCombinatorMembers(ui::condexpr::Condition& out, bool first,
                                           bool kindSeen)
{
    using namespace ui::condexpr;
    const bool negation = out.kind() == ConditionKind::Not;
    const char* termKey = negation ? detail::kTermKey : detail::kTermsKey;
    bool present = false;
    bool ok = true;
    Key key;
    while (nextMember(key, first)) {
        const bool isKind = key.is(detail::kKindKey);
        if (isKind || key.is(termKey)) {
            // seen is a reference, so one test serves both keys. kindSeen is already true when
            // findKind took the kind as the first key, and another one is then a duplicate.
            bool& seen = isKind ? kindSeen : present;
            if (seen) {
                ok = fail(detail::duplicateKeyMessage(key.text()));
                skipValue();
                continue;
            }
            seen = true;
            if (isKind) {
                skipValue();
                continue;
            }
            detail::KeyScope scope(m_ctx, termKey);
            if (negation) {
                // The read stands left of && so that it runs even after an earlier error; this
                // consumes the value and lets one pass report more errors.
                ok = readCondition(*out.getIf<detail::Not>()->condition()) && ok;
            } else {
                std::vector<Condition>* terms = out.kind() == ConditionKind::AllOf
                    ? out.getIf<detail::AllOf>()->conditions()
                    : out.getIf<detail::AnyOf>()->conditions();
                ok = read(*terms) && ok;
            }
            continue;
        }
        ok = failAtKey(key.text(), QStringLiteral("unknown key"));
        skipValue();
    }
    // present is set as soon as the key is met, so a term or list that failed to read is kept and
    // only a missing key empties the holder.
    if (!present) {
        if (negation)
            out.getIf<detail::Not>()->term.reset();
        else if (out.kind() == ConditionKind::AllOf)
            out.getIf<detail::AllOf>()->terms.reset();
        else
            out.getIf<detail::AnyOf>()->terms.reset();
    }
    return ok;
}

// ---- QVariant ---------------------------------------------------------------------------
// One key naming the type, the value beside it.

namespace {

enum class VariantKey {
    Null,
    Bool,
    Int,
    UInt,
    LongLong,
    ULongLong,
    Double,
    Float,
    String,
    StringList,
    Bytes,
    List,
    Map,
    Hash,
    Date,
    Time,
    DateTime,
    NullPointer,
    Char,
    Other,
};

struct VariantKeyName
{
    const char* name;
    VariantKey key;
};

// A name listed here takes its own branch. Without its entry, int would be looked up by QMetaType
// and read from a string, so {"int":5} would be refused.
constexpr VariantKeyName kVariantKeys[] = {
    {"QString", VariantKey::String},      {"int", VariantKey::Int},
    {"double", VariantKey::Double},       {"bool", VariantKey::Bool},
    {"null", VariantKey::Null},           {"uint", VariantKey::UInt},
    {"qlonglong", VariantKey::LongLong},  {"qulonglong", VariantKey::ULongLong},
    {"float", VariantKey::Float},         {"QStringList", VariantKey::StringList},
    {"QByteArray", VariantKey::Bytes},    {"QVariantList", VariantKey::List},
    {"QVariantMap", VariantKey::Map},     {"QVariantHash", VariantKey::Hash},
    {"QDate", VariantKey::Date},          {"QTime", VariantKey::Time},
    {"QDateTime", VariantKey::DateTime},  {"std::nullptr_t", VariantKey::NullPointer},
    {"QChar", VariantKey::Char},
};

} // namespace

bool JsonTextReader::readVariant(QVariant& out)
{
    const QString expected =
        QStringLiteral("expected an object with one key naming the value's type");
    Nest nest(*this, '{', expected);
    if (!nest.entered())
        return false;
    beginObject();
    bool first = true;
    Key typeKey;
    if (!nextMember(typeKey, first))
        return fail(expected);
    const bool ok = readVariantPayload(typeKey, out);
    // endOfSingleMember stands first, so the object is read to its closing bracket even when the
    // payload failed; this relies on the payload reader having consumed its value either way.
    // Callers must go by the result, as out may be set before a second key is found.
    return endOfSingleMember(typeKey, first, expected) && ok;
}

bool JsonTextReader::endOfSingleMember(const Key& key, bool& first, const QString& expected)
{
    Key second;
    if (!nextMember(second, first))
        return true;
    const QString name = key.text();
    // Names are compared decoded. {"int":1,"int":2} is reported as a duplicate and
    // {"int":1,"bool":true} as the wrong form; either way one error covers the surplus members,
    // which are then skipped.
    fail(second.text() == name ? detail::duplicateKeyMessage(name) : expected);
    skipValue();
    skipRestOfObject();
    return false;
}

bool JsonTextReader::readVariantPayload(const Key& typeKey, QVariant& out)
{
    VariantKey kind = VariantKey::Other;
    const char* staticName = nullptr;
    for (const VariantKeyName& entry : kVariantKeys) {
        if (typeKey.is(entry.name)) {
            kind = entry.key;
            staticName = entry.name;
            break;
        }
    }
    // Declared before scope and so destroyed after it: the scope keeps a pointer to this string
    // while the name is on the path.
    const QString otherName = staticName ? QString() : typeKey.text();
    std::optional<detail::KeyScope> scope;
    if (staticName)
        scope.emplace(m_ctx, staticName);
    else
        scope.emplace(m_ctx, otherName);

    const auto readNull = [&]() {
        if (peek() != 'n')
            return mismatch(QStringLiteral("expected null"));
        literal("null", 4);
        return true;
    };
    const auto readText = [&](QString& text) { return readString(text); };
    // A value of a type with a JSON form of its own.
    const auto readAs = [&](auto value) {
        // The argument gives only the type to read: false stands for bool, 0 for int and 0u for
        // uint. out is set only after a successful read.
        if (!read(value))
            return false;
        out = QVariant::fromValue(std::move(value));
        return true;
    };

    switch (kind) {
    case VariantKey::Null:
        if (!readNull())
            return false;
        out = QVariant();
        return true;
    case VariantKey::NullPointer:
        if (!readNull())
            return false;
        out = QVariant::fromValue(nullptr);
        return true;
    case VariantKey::Bool:
        return readAs(false);
    case VariantKey::Int:
        return readAs(0);
    case VariantKey::UInt:
        return readAs(0u);
    case VariantKey::LongLong:
        return readAs(qlonglong(0));
    case VariantKey::ULongLong: {
        QString text;
        if (!readText(text))
            return false;
        bool converted = false;
        const qulonglong number = text.toULongLong(&converted);
        // readInteger ends at the qint64 range, so these values come as digits in a string.
        // Comparing with the number's own text admits a single spelling: 007 and +7 are refused.
        if (!converted || text != QString::number(number))
            return fail(QStringLiteral("expected an unsigned integer in decimal digits"));
        out = QVariant(number);
        return true;
    }
    case VariantKey::Double:
    case VariantKey::Float: {
        double number = 0;
        if (!readDouble(number))
            return false;
        out = kind == VariantKey::Double ? QVariant(number) : QVariant(static_cast<float>(number));
        return true;
    }
    case VariantKey::String:
        return readAs(QString());
    case VariantKey::StringList:
        return readAs(QStringList());
    case VariantKey::Bytes: {
        QString text;
        if (!readText(text))
            return false;
        // Without the abort flag Qt passes over characters that are not base64, and damaged text
        // would give other bytes in place of an error.
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return fail(QStringLiteral("expected base64 text"));
        out = QVariant(decoded.decoded);
        return true;
    }
    case VariantKey::List: {
        Nest nest(*this, '[', QStringLiteral("expected an array"));
        if (!nest.entered())
            return false;
        QVariantList list;
        bool ok = true;
        bool first = true;
        qsizetype index = 0;
        beginArray();
        while (nextElement(first)) {
            detail::KeyScope element(m_ctx, index++);
            QVariant item;
            ok = readVariant(item) && ok;
            list.append(std::move(item));
        }
        // A failed element is appended too, but the list is handed out only when every element was
        // read; the loop goes on so that errors in later elements are reported as well.
        if (ok)
            out = QVariant(std::move(list));
        return ok;
    }
    case VariantKey::Map:
    case VariantKey::Hash: {
        Nest nest(*this, '{', QStringLiteral("expected an object"));
        if (!nest.entered())
            return false;
        QVariantMap map;
        QVariantHash hash;
        bool ok = true;
        bool first = true;
        Key key;
        beginObject();
        while (nextMember(key, first)) {
            const QString name = key.text();
            // Tested before the insert, which would otherwise replace the earlier value unnoticed.
            if (kind == VariantKey::Map ? map.contains(name) : hash.contains(name)) {
                ok = fail(detail::duplicateKeyMessage(name));
                skipValue();
                continue;
            }
            detail::KeyScope member(m_ctx, name);
            QVariant item;
            ok = readVariant(item) && ok;
            if (kind == VariantKey::Map)
                map.insert(name, std::move(item));
            else
                hash.insert(name, std::move(item));
        }
        if (ok)
            out = kind == VariantKey::Map ? QVariant(std::move(map)) : QVariant(std::move(hash));
        return ok;
    }
    case VariantKey::Date:
    case VariantKey::Time:
    case VariantKey::DateTime: {
        QString text;
        if (!readText(text))
            return false;
        // The variant keeps its date or time type even when the value is invalid, so an empty text
        // gives a typed invalid value, not the empty variant that "null" gives.
        QVariant parsed;
        if (kind == VariantKey::Date)
            parsed = QDate::fromString(text, Qt::ISODate);
        else if (kind == VariantKey::Time)
            parsed = QTime::fromString(text, Qt::ISODateWithMs);
        else
            parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        // An empty text is the invalid date or time; any other text must parse.
        if (!text.isEmpty() && parsed.toString().isEmpty())
            return fail(
                QStringLiteral("expected an ISO 8601 %1").arg(QLatin1StringView(staticName)));
        out = std::move(parsed);
        return true;
    }
    case VariantKey::Char: {
        QString text;
        if (!readText(text))
            return false;
        // size counts UTF-16 units, so a character that needs a surrogate pair has size 2 and is
        // refused: a QChar holds just one unit.
        if (text.size() != 1)
            return fail(QStringLiteral("expected a text of one character"));
        out = QVariant(text.at(0));
        return true;
    }
    case VariantKey::Other:
        break;
    }

    // For names outside the table the value is a string converted to the named type. The type is
    // settled before the string is read, so an unknown name is reported rather than its value.
    const QMetaType type = QMetaType::fromName(otherName.toUtf8());
    if (!type.isValid())
        return mismatch(QStringLiteral("unknown value type \"%1\"").arg(otherName));
    QString text;
    if (!readText(text))
        return false;
    QVariant converted(text);
    // The value is written again as its text: only a value whose text reads back as the same
    // value is taken, so that a file read is never saved in a form that cannot be read.
    if (!QMetaType::canConvert(converted.metaType(), type) || !converted.convert(type)
        || !variantTextReadsBack(converted))
        return fail(QStringLiteral("cannot read a value of type \"%1\" from \"%2\"")
                        .arg(otherName, text));
    out = std::move(converted);
    return true;
}

// ---- QJsonValue adapters ------------------------------------------------------------------

bool readJsonValueText(const QByteArray& text, ReadContext& ctx,
                       const std::function<bool(JsonTextReader&)>& readOne)
{
    // The text has to be an array, and readOne gets the reader in front of its first element. An
    // empty array gives false without an entry in the error list.
    JsonTextReader reader(text, ctx);
    try {
        bool first = true;
        reader.beginArray();
        if (!reader.nextElement(first))
            return false;
        return readOne(reader);
    } catch (const ReadingStopped&) {
        return false;
    } catch (const SyntaxError& e) {
        // Unwinding has already destroyed the KeyScopes opened during the read, so the message
        // carries the path the caller had set. The offset counts bytes of the UTF-8 text, not
        // characters.
        ctx.error(QStringLiteral("The text is not valid JSON: %1 at offset %2.")
                      .arg(QLatin1StringView(e.reason))
                      .arg(e.offset));
        return false;
    }
}

} // namespace ui::xform::def::json
