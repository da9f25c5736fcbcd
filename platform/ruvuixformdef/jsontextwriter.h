// Writes model values as JSON text directly, without building a QJsonDocument first. The
// values are those of writeValue (jsoncodec.h), in the same form; the text differs only in
// key order (fields in declaration order, "kind" first, table keys sorted) and in writing
// empty arrays and objects as [] and {}.
//
// A value that would not read back equal (a variant without its kind, a QVariant without a
// form that reads back, see variantWritable) throws WriteRefused naming its key path: what
// was written so far is to be thrown away.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <algorithm>

#include "jsoncodec.h"

namespace ui::xform::def::json {

// Thrown through all open containers, whose closing brackets are then never written.
struct WriteRefused
{
    QString problem; // "path: message"
};

class JsonTextWriter
{
public:
    // Reserves 64 KiB at once, so that small and medium outputs grow without reallocation.
    explicit JsonTextWriter(bool indented) : m_indented(indented) { m_out.reserve(1 << 16); }

    // Moves the buffer out, so it is to be called once, after the outermost value is complete.
    // Indented text ends with a line feed, compact text does not.
    QByteArray take()
    {
        if (m_indented)
            m_out += '\n';
        return std::move(m_out);
    }

    template <class T>
    void value(const T& value);

    // Any JSON value, as QJsonDocument would write it (objects in their key order).
    void json(const QJsonValue& value);

private:
    // ---- structure --------------------------------------------------------------------

    void beginObject()
    {
        m_out += '{';
        ++m_depth;
        m_first = true;
    }
    void endObject() { close('}'); }
    void beginArray()
    {
        m_out += '[';
        ++m_depth;
        m_first = true;
    }
    void endArray() { close(']'); }

    // m_first is still true when nothing was written since the opening bracket, so an empty
    // container closes on the same line as [] or {}. The depth drops first, which lines the
    // bracket up with the line that opened it: items at depth 2 are indented by 8 spaces, their
    // closing bracket by 4. Clearing m_first afterwards makes the next item of the enclosing
    // container start with a comma.
    void close(char bracket)
    {
        --m_depth;
        if (!m_first)
            newline();
        m_out += bracket;
        m_first = false;
    }

    void newline()
    {
        if (!m_indented)
            return;
        m_out += '\n';
        m_out.append(4 * m_depth, ' ');
    }

    // Before an element of an array.
    void element()
    {
        // The comma goes before an item rather than after it, so the last one needs no special
        // case. Members come through here too, by way of key().
        if (!m_first)
            m_out += ',';
        m_first = false;
        newline();
    }

    // Before the value of an object's member.
    void key(QLatin1StringView name)
    {
        element();
        m_out += '"';
        // Copied without escaping or conversion, so the name must be plain ASCII without quotes,
        // backslashes or control characters. Field names and the fixed keys take this way; keys
        // that come from data take the QString overload.
        m_out += QByteArrayView(name.data(), name.size());
        m_out += m_indented ? "\": " : "\":";
    }
    void key(const QString& name)
    {
        element();
        // Table keys are arbitrary text and need the full escaping.
        string(name);
        m_out += m_indented ? ": " : ":";
    }

    // ---- scalars ----------------------------------------------------------------------

    void string(const QString& text);
    void integer(qint64 number) { m_out += QByteArray::number(number); }
    void real(double number);
    void boolean(bool flag) { m_out += flag ? "true" : "false"; }
    void null() { m_out += "null"; }

    template <class R>
    void fields(const R& record);
    void variant(const QVariant& value);
    [[noreturn]] void refuse(const QString& message) const;

    QByteArray m_out;
    // The keys and indexes leading to the value being written. It serves only the messages of
    // refusals and does not shape the output.
    KeyPath m_path;
    bool m_indented;
    // Containers open at this point; only the indentation uses it.
    int m_depth = 0;
    // True while the innermost open container has no item yet. One flag does for all levels: a
    // nested container is itself an item of its parent, so the parent's flag is known to be false
    // once the nested one closes.
    bool m_first = true;
};

// Writes the members of a record between brackets that the caller opens and closes, which lets a
// variant put its "kind" in front of them.
template <class R>
void JsonTextWriter::fields(const R& record)
{
    ui::fields::forEachField(record, [this](const char* name, const auto& field) {
        using F = detail::Bare<decltype(field)>;
        if constexpr (ui::fields::isOptional<F>) {
            // An unset optional field leaves out its key altogether. The reader accepts the
            // missing key, but would not take null as a value of the field.
            if (!field.has_value())
                return;
            key(QLatin1StringView(name));
            detail::KeyScope scope(m_path, name);
            value(*field);
        } else {
            key(QLatin1StringView(name));
            detail::KeyScope scope(m_path, name);
            value(field);
        }
    });
}

// Picks the JSON form from the static type, and the first matching branch wins, so the order
// counts: bool is also an integral type and has to be tested before it. The parameter named value
// hides the method, hence this->value in the recursive calls.
template <class T>
void JsonTextWriter::value(const T& value)
{
    using namespace detail;
    if constexpr (std::is_same_v<T, QString>) {
        string(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        boolean(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        // Widening a float is exact, so 0.1f appears as 0.10000000149011612 and narrows back to
        // the same float.
        real(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        integer(static_cast<qint64>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_integral_v<T>) {
        integer(static_cast<qint64>(value));
    } else if constexpr (IsFlags<T>::value) {
        integer(static_cast<qint64>(value.toInt()));
    } else if constexpr (std::is_same_v<T, ui::condexpr::Text>) {
        string(value.toQString());
    } else if constexpr (std::is_same_v<T, ui::condexpr::Regex>) {
        string(value.pattern());
    } else if constexpr (std::is_same_v<T, QVariant>) {
        variant(value);
    } else if constexpr (ui::fields::isOptional<T>) {
        // Here, unlike in a record's field list, an unset optional has to show as null: leaving
        // out an array element would shift those after it.
        if (value.has_value())
            this->value(*value);
        else
            null();
    } else if constexpr (IsSequence<T>::value) {
        beginArray();
        qsizetype index = 0;
        for (const auto& item : value) {
            element();
            // The scope lasts for one element, so a refusal deeper down names that element's
            // index.
            detail::KeyScope scope(m_path, index++);
            this->value(item);
        }
        endArray();
    } else if constexpr (IsStringTable<T>::value) {
        QList<QString> keys = value.keys();
        // Sorting makes the text independent of the table's own iteration order, so equal tables
        // give equal text.
        std::sort(keys.begin(), keys.end());
        beginObject();
        for (const QString& k : keys) {
            key(k);
            detail::KeyScope scope(m_path, k);
            this->value(*value.constFind(k));
        }
        endObject();
    } else if constexpr (std::is_same_v<T, Condition>) {
        // A condition without a kind is written as null, not refused as the variants below are.
        if (value.valueless())
            return null();
        beginObject();
        value.visitKind([this](int index, const auto& alternative) {
            using A = Bare<decltype(alternative)>;
            key(QLatin1StringView(kKindKey));
            m_out += '"';
            // The name is looked up by the alternative's index, so the table must keep the order
            // of the condition's kinds.
            m_out += kConditionKindNames[static_cast<std::size_t>(index)];
            m_out += '"';
            if constexpr (std::is_same_v<A, AllOf>
                          || std::is_same_v<A, AnyOf>) {
                // Without a list of terms the key is left out, and the object holds only its
                // "kind".
                if (const auto* terms = alternative.conditions()) {
                    key(QLatin1StringView(kTermsKey));
                    detail::KeyScope scope(m_path, kTermsKey);
                    this->value(*terms);
                }
            } else if constexpr (std::is_same_v<A, Not>) {
                if (const Condition* term = alternative.condition()) {
                    key(QLatin1StringView(kTermKey));
                    detail::KeyScope scope(m_path, kTermKey);
                    this->value(*term);
                }
            } else {
                fields(alternative);
            }
        });
        endObject();
    } else if constexpr (IsParameterOrConstant<T>::value) {
        // Has to come before std::get, which would throw its own exception, without a key path,
        // for a variant that holds nothing.
        if (value.valueless_by_exception())
            refuse(QStringLiteral(
                "a parameter-or-constant value that holds neither cannot be written"));
        beginObject();
        // The alternative's position decides the key: 0 is the parameter's name, 1 the constant.
        // The reader fills the same positions, so swapping the alternatives would change the
        // meaning of the text.
        if (value.index() == 0) {
            key(QLatin1StringView(kParameterKey));
            detail::KeyScope scope(m_path, kParameterKey);
            this->value(std::get<0>(value));
        } else {
            key(QLatin1StringView(kConstantKey));
            detail::KeyScope scope(m_path, kConstantKey);
            this->value(std::get<1>(value));
        }
        endObject();
    } else if constexpr (ui::fields::isStdVariant<T>) {
        // Refused before the brace is opened, since there would be no alternative to take a
        // typeName from.
        if (value.valueless_by_exception())
            refuse(QStringLiteral("a value without its kind cannot be written"));
        beginObject();
        ui::fields::visitKind(value, [this](int, const auto& alternative) {
            using A = Bare<decltype(alternative)>;
            key(QLatin1StringView(kKindKey));
            m_out += '"';
            m_out += A::typeName;
            m_out += '"';
            fields(alternative);
        });
        endObject();
    } else if constexpr (ui::fields::Record<T>) {
        beginObject();
        fields(value);
        endObject();
    } else {
        static_assert(alwaysFalse<T>, "no JSON form for this type");
    }
}

} // namespace ui::xform::def::json
