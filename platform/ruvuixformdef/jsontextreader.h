// Reads model values straight from JSON text (UTF-8), without building a QJsonDocument first.
//
// The form is the one of docs/ruxj-format.md, as the writers produce it. The reader is strict
// about types (a wrong type, a missing key, an unknown key, a key given twice or an unknown
// kind is an error naming the key path) and forgiving about key order. It reads the same
// grammar as QJsonDocument, less the escapes that QJsonDocument takes by dropping their
// backslash ("\x" read as "x"): those are refused, so that no character is lost unseen.
//
// Text that is not JSON throws SyntaxError, and reading stops with ReadingStopped once the
// error list is full; the callers (transformerjson.cpp, the adapters in jsoncodec.h) catch
// both. Every other problem is an error in the ReadContext, after which reading goes on with
// the next value.
#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "jsoncommon.h"
#include "optional.h"

namespace ui::xform::def::json {

struct SyntaxError
{
    qsizetype offset;
    const char* reason;
};

struct ReadingStopped
{
};

class JsonTextReader
{
public:
    // `text` is UTF-8 (firstInvalidUtf8Byte answered -1) and outlives the reader.
    JsonTextReader(QByteArrayView text, ReadContext& ctx);

    // Reads the value at the cursor into `out` (a value fresh from default construction).
    // The value is consumed in either case; false after an error.
    template <class T>
    bool read(T& out);

    // Skips the value at the cursor, checking that it is JSON.
    void skipValue();
    // The next character that is not white space (0 at the end), not consumed.
    char peek();
    // True when only white space is left.
    bool atEnd()
    {
        skipBlanks();
        return m_pos == m_end;
    }
    qsizetype offset() const { return m_pos - m_begin; }

    // A member's key as it stands in the text, between its quotes.
    struct Key
    {
        const char* data = nullptr;
        qsizetype size = 0;
        bool escaped = false;

        bool is(const char* name, qsizetype length) const
        {
            if (escaped)
                return text() == QLatin1StringView(name, length);
            return size == length && std::memcmp(data, name, static_cast<std::size_t>(size)) == 0;
        }
        bool is(const char* name) const
        {
            return is(name, static_cast<qsizetype>(std::strlen(name)));
        }
        QString text() const;
    };

    // An object's members: beginObject() at '{', then nextMember() until it answers false
    // (at the closing '}'); after each key the caller reads or skips the value. `first` is
    // true before the first member.
    void beginObject() { open('{'); }
    bool nextMember(Key& key, bool& first);
    // Skips the rest of an object whose cursor stands after a value.
    void skipRestOfObject();

    void beginArray() { open('['); }
    bool nextElement(bool& first);

    bool readString(QString& out);
    bool readDouble(double& out);
    bool readInteger(qint64 min, qint64 max, qint64& out);
    bool readVariant(QVariant& out);
    bool readCondition(ui::condexpr::Condition& out);

private:
    // ---- errors -----------------------------------------------------------------------

    [[noreturn]] void syntaxError(const char* reason) const;
    // The error list is full: reading ends.
    void checkStopped() const
    {
        if (m_ctx.stopped())
            throw ReadingStopped{};
    }
    // An error at the current path for a value already consumed.
    bool fail(const QString& message)
    {
        m_ctx.error(message);
        checkStopped();
        return false;
    }
    bool failAtKey(const QString& key, const QString& message)
    {
        m_ctx.errorAtKey(key, message);
        checkStopped();
        return false;
    }
    // An error for the value at the cursor, which is skipped.
    bool mismatch(const QString& message)
    {
        fail(message);
        skipValue();
        return false;
    }

    // Entering the object or array at the cursor, which opens with `open`: a value of
    // another type is an error (`message`), and so is one beyond the nesting limit; either
    // is skipped, and entered() is false.
    class Nest
    {
    public:
        Nest(JsonTextReader& reader, char open, const QString& message) : m_reader(reader)
        {
            if (reader.peek() != open) {
                reader.mismatch(message);
                return;
            }
            m_entered = reader.m_ctx.enter();
            if (!m_entered) {
                reader.checkStopped();
                reader.skipValue();
            }
        }
        ~Nest()
        {
            if (m_entered)
                m_reader.m_ctx.leave();
        }
        bool entered() const { return m_entered; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        JsonTextReader& m_reader;
        bool m_entered = false;
    };

    // After the one member of an object that takes one: a further member is an error (the
    // key given twice, or `expected`), and the rest of the object is skipped.
    bool endOfSingleMember(const Key& key, bool& first, const QString& expected);

    // ---- tokens -----------------------------------------------------------------------

    void skipBlanks()
    {
        while (m_pos < m_end
               && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
            ++m_pos;
    }
    // QJsonDocument takes objects and arrays nested this deep.
    static constexpr int kMaxJsonNesting = 1024;
    void open(char bracket)
    {
        expect(bracket);
        if (++m_nesting > kMaxJsonNesting)
            syntaxError("too deeply nested");
    }
    bool nextItem(char close, bool& first);
    // A member's key and its colon.
    void readKey(Key& key);
    void expect(char c)
    {
        skipBlanks();
        if (m_pos == m_end || *m_pos != c)
            syntaxError("unexpected character");
        ++m_pos;
    }
    // The cursor at an opening quote: moves it past the closing one; answers whether the
    // string holds escapes. `begin`/`end` delimit the text between the quotes.
    bool scanString(const char*& begin, const char*& end);
    static QString decodeString(const char* begin, const char* end, bool escaped);
    // The cursor at a number: moves it past the number and delimits its text.
    bool scanNumber(const char*& begin, const char*& end);
    void literal(const char* word, qsizetype length);
    bool readBool(bool& out);

    // ---- model values -----------------------------------------------------------------

    template <class T>
    bool readInt(T& out)
    {
        using Limits = std::numeric_limits<T>;
        qint64 number = 0;
        if (!readInteger(static_cast<qint64>(Limits::min()), static_cast<qint64>(Limits::max()),
                         number))
            return false;
        out = static_cast<T>(number);
        return true;
    }

    template <class Seq>
    bool readSequence(Seq& out);
    template <class Table>
    bool readStringTable(Table& out);
    template <class V>
    bool readParameterOrConstant(V& out);
    template <class V>
    bool readKind(V& out);
    template <class R>
    bool readRecord(R& out);

    // Reads an object's members into a record. `extraKeys` are keys the caller reads itself
    // (their values are skipped here); bit j of `extraSeen` marks extra key j as read
    // already; `first` as for nextMember.
    template <class R, std::size_t N>
    bool readMembers(R& record, const std::array<const char*, N>& extraKeys,
                     std::uint64_t extraSeen, bool first);
    template <class R>
    bool readFieldAt(R& record, int index);

    // Finds the "kind" of the object at the cursor and its index among `names`. On success
    // the cursor stands where the members are to be read from (`first` and `kindSeen` say
    // how); otherwise the object is skipped and -1 is answered.
    int findKind(const char* const* names, std::size_t count, bool& first, bool& kindSeen);
    int kindIndex(const Key& kindValue, const char* const* names, std::size_t count);

    bool readCombinatorMembers(ui::condexpr::Condition& out, bool first, bool kindSeen);
    bool readVariantPayload(const Key& typeKey, QVariant& out);

    const char* m_begin;
    const char* m_pos;
    const char* m_end;
    ReadContext& m_ctx;
    // Objects and arrays open at the cursor.
    int m_nesting = 0;
};

// ---- field lookup -------------------------------------------------------------------------

namespace detail {

template <class R>
struct FieldTable
{
    static constexpr std::size_t count = ui::fields::fieldCount<R>;
    static constexpr std::array<qsizetype, count> lengths = [] {
        std::array<qsizetype, count> result{};
        for (std::size_t i = 0; i < count; ++i)
            result[i] = static_cast<qsizetype>(std::char_traits<char>::length(R::fieldNames[i]));
        return result;
    }();

    // The index of the field named `key`, -1 for none; `hint` is tried first (the fields
    // are mostly written in declaration order).
    static int indexOf(const JsonTextReader::Key& key, int hint)
    {
        const auto first = static_cast<std::size_t>(hint);
        if (hint >= 0 && first < count && key.is(R::fieldNames[first], lengths[first]))
            return hint;
        for (std::size_t i = 0; i < count; ++i) {
            if (key.is(R::fieldNames[i], lengths[i]))
                return static_cast<int>(i);
        }
        return -1;
    }
};

template <std::size_t N>
int indexOfKey(const JsonTextReader::Key& key, const std::array<const char*, N>& names)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (key.is(names[i]))
            return static_cast<int>(i);
    }
    return -1;
}

inline constexpr std::array<const char*, 0> kNoExtraKeys{};
inline constexpr std::array<const char*, 1> kKindKeyOnly{{kKindKey}};

template <class Seq>
concept GrowsInPlace = requires(Seq& s) {
    { s.emplace_back() } -> std::same_as<typename Seq::value_type&>;
    s.pop_back();
};

} // namespace detail

// ---- templates ----------------------------------------------------------------------------

template <class T>
bool JsonTextReader::read(T& out)
{
    using namespace detail;
    if constexpr (std::is_same_v<T, QString>) {
        return readString(out);
    } else if constexpr (std::is_same_v<T, bool>) {
        return readBool(out);
    } else if constexpr (std::is_floating_point_v<T>) {
        double number = 0;
        if (!readDouble(number))
            return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (!readInt(number))
            return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return readInt(out);
    } else if constexpr (IsFlags<T>::value) {
        typename T::Int number{};
        if (!readInt(number))
            return false;
        out = T::fromInt(number);
        return true;
    } else if constexpr (std::is_same_v<T, ui::condexpr::Text>) {
        QString text;
        if (!readString(text))
            return false;
        out = ui::condexpr::Text(text);
        return true;
    } else if constexpr (std::is_same_v<T, ui::condexpr::Regex>) {
        QString pattern;
        if (!readString(pattern))
            return false;
        out = ui::condexpr::Regex(pattern);
        return true;
    } else if constexpr (std::is_same_v<T, QVariant>) {
        return readVariant(out);
    } else if constexpr (ui::fields::isOptional<T>) {
        // An optional outside a record's field list: null when unset.
        if (peek() == 'n') {
            literal("null", 4);
            out = T{};
            return true;
        }
        typename T::value_type payload{};
        if (!read(payload))
            return false;
        out = std::move(payload);
        return true;
    } else if constexpr (IsSequence<T>::value) {
        return readSequence(out);
    } else if constexpr (IsStringTable<T>::value) {
        return readStringTable(out);
    } else if constexpr (std::is_same_v<T, Condition>) {
        return readCondition(out);
    } else if constexpr (IsParameterOrConstant<T>::value) {
        return readParameterOrConstant(out);
    } else if constexpr (ui::fields::isStdVariant<T>) {
        return readKind(out);
    } else if constexpr (ui::fields::Record<T>) {
        return readRecord(out);
    } else {
        static_assert(alwaysFalse<T>, "no JSON form for this type");
        return false;
    }
}

template <class Seq>
bool JsonTextReader::readSequence(Seq& out)
{
    Nest nest(*this, '[', QStringLiteral("expected an array"));
    if (!nest.entered())
        return false;
    beginArray();
    bool ok = true;
    bool first = true;
    qsizetype index = 0;
    while (nextElement(first)) {
        detail::KeyScope scope(m_ctx, index++);
        if constexpr (detail::GrowsInPlace<Seq>) {
            if (!read(out.emplace_back())) {
                out.pop_back();
                ok = false;
            }
        } else {
            typename Seq::value_type item{};
            if (read(item))
                out.push_back(std::move(item));
            else
                ok = false;
        }
    }
    return ok;
}

template <class Table>
bool JsonTextReader::readStringTable(Table& out)
{
    Nest nest(*this, '{', QStringLiteral("expected an object"));
    if (!nest.entered())
        return false;
    beginObject();
    bool ok = true;
    bool first = true;
    Key key;
    while (nextMember(key, first)) {
        const QString name = key.text();
        if (out.contains(name)) {
            ok = fail(detail::duplicateKeyMessage(name));
            skipValue();
            continue;
        }
        detail::KeyScope scope(m_ctx, name);
        typename Table::mapped_type item{};
        if (read(item))
            out.insert(name, std::move(item));
        else
            ok = false;
    }
    return ok;
}

template <class V>
bool JsonTextReader::readParameterOrConstant(V& out)
{
    const QString expected =
        QStringLiteral("expected an object with the one key \"parameter\" or \"constant\"");
    Nest nest(*this, '{', expected);
    if (!nest.entered())
        return false;
    beginObject();
    bool first = true;
    Key key;
    if (!nextMember(key, first))
        return fail(expected);
    bool ok = false;
    if (key.is(detail::kParameterKey)) {
        detail::KeyScope scope(m_ctx, detail::kParameterKey);
        QString name;
        ok = readString(name);
        if (ok)
            out.template emplace<0>(std::move(name));
    } else if (key.is(detail::kConstantKey)) {
        detail::KeyScope scope(m_ctx, detail::kConstantKey);
        std::variant_alternative_t<1, V> constant{};
        ok = read(constant);
        if (ok)
            out.template emplace<1>(std::move(constant));
    } else {
        fail(expected);
        skipValue();
        skipRestOfObject();
        return false;
    }
    return endOfSingleMember(key, first, expected) && ok;
}

template <class V>
bool JsonTextReader::readKind(V& out)
{
    Nest nest(*this, '{', QStringLiteral("expected an object"));
    if (!nest.entered())
        return false;
    bool first = true;
    bool kindSeen = false;
    const auto& names = detail::KindNames<ui::fields::VariantBase<V>>::names;
    const int index = findKind(names.data(), names.size(), first, kindSeen);
    if (index < 0)
        return false;
    ui::fields::emplaceKind(out, index);
    bool ok = false;
    ui::fields::visitKind(out, [&](int, auto& alternative) {
        ok = readMembers(alternative, detail::kKindKeyOnly, kindSeen ? 1 : 0, first);
    });
    return ok;
}

template <class R>
bool JsonTextReader::readRecord(R& out)
{
    Nest nest(*this, '{', QStringLiteral("expected an object"));
    if (!nest.entered())
        return false;
    beginObject();
    return readMembers(out, detail::kNoExtraKeys, 0, true);
}

template <class R, std::size_t N>
bool JsonTextReader::readMembers(R& record, const std::array<const char*, N>& extraKeys,
                                 std::uint64_t extraSeen, bool first)
{
    using Table = detail::FieldTable<R>;
    constexpr int fieldCount = static_cast<int>(Table::count);
    static_assert(Table::count + N <= 64, "too many keys for the seen-key mask");
    // Bit i: field i; bit fieldCount + j: extra key j.
    std::uint64_t seen = extraSeen << fieldCount;
    bool ok = true;
    int hint = 0;
    Key key;
    while (nextMember(key, first)) {
        int index = Table::indexOf(key, hint);
        if (index < 0) {
            const int extra = detail::indexOfKey(key, extraKeys);
            if (extra < 0) {
                ok = failAtKey(key.text(), QStringLiteral("unknown key"));
                skipValue();
                continue;
            }
            index = fieldCount + extra;
        }
        const std::uint64_t bit = std::uint64_t(1) << index;
        if (seen & bit) {
            ok = fail(detail::duplicateKeyMessage(key.text()));
            skipValue();
            continue;
        }
        seen |= bit;
        if (index >= fieldCount) {
            skipValue();
            continue;
        }
        hint = index + 1;
        if (!readFieldAt(record, index))
            ok = false;
    }
    int i = 0;
    ui::fields::forEachField(record, [&](const char* name, auto& field) {
        using F = detail::Bare<decltype(field)>;
        if constexpr (!ui::fields::isOptional<F>) {
            if (!(seen & (std::uint64_t(1) << i)))
                ok = failAtKey(QString::fromLatin1(name), QStringLiteral("missing key"));
        }
        ++i;
    });
    return ok;
}

template <class R>
bool JsonTextReader::readFieldAt(R& record, int index)
{
    bool ok = true;
    int i = 0;
    ui::fields::forEachField(record, [&](const char* name, auto& field) {
        if (i++ != index)
            return;
        using F = detail::Bare<decltype(field)>;
        detail::KeyScope scope(m_ctx, name);
        if constexpr (ui::fields::isOptional<F>) {
            // An engaged optional holds the value itself; null is no value of it.
            typename F::value_type payload{};
            ok = read(payload);
            if (ok)
                field = std::move(payload);
        } else {
            ok = read(field);
        }
    });
    return ok;
}

// ---- QJsonValue adapters ------------------------------------------------------------------

// Reads a value given as a QJsonValue (its compact text), for callers that hold one.
bool readJsonValueText(const QByteArray& text, ReadContext& ctx,
                       const std::function<bool(JsonTextReader&)>& readOne);

} // namespace ui::xform::def::json
