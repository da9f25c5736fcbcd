// The generic JSON reader and writer of the definition model.
//
// One templated writer and one templated reader cover every field type of the model; records
// are walked through their field lists (fields.h). The JSON form is described in
// docs/ruxj-format.md; in short:
//
//   record                  object, one key per field (the field's name)
//   optional field          key left out when unset; the payload when engaged
//   QString, bool           string, true/false
//   integers, enumerations  integer (range-checked on reading)
//   double                  number; "NaN", "Infinity", "-Infinity" and "-0" as strings
//   lists and vectors       array
//   QHash/QMap by QString   object
//   QVariant                object with one key naming the type: {"QString": "1"}, {"int": 1}
//   ParameterOrConstant<T>  {"parameter": "NAME"} or {"constant": T}
//   kinds of a variant      object with "kind" (the alternative's type name) and the kind's
//                           fields beside it
//   conditions              as kinds; AllOf/AnyOf hold "terms" (array), Not "term";
//                           a valueless condition or variant is null
//
// The reader is strict about types (a wrong type, a missing key, an unknown key or an unknown
// kind is an error naming the key path) and forgiving about key order.
#pragma once

#include <QFlags>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "condexpr.h"
#include "dynamicproperty.h"
#include "fields.h"
#include "optional.h"
#include "vector.h"

namespace ui::xform::def::json {

// Containers (objects and arrays) may nest this deep; deeper input is refused.
inline constexpr int kMaxNestingDepth = 100;
// Reading stops after this many errors.
inline constexpr int kMaxErrors = 50;

// The reader's position (a key path such as "versions[2].inputPorts[0].name") and the error
// list it appends to.
class ReadContext
{
public:
    explicit ReadContext(QList<QString>& errors);

    // Appends "path: message" (the message alone at the root).
    void error(const QString& message);
    // The same for a key of the object at the current position.
    void errorAtKey(const QString& key, const QString& message);
    // True once the error limit was reached: readers give up.
    bool stopped() const { return m_stopped; }
    int errorCount() const { return m_count; }

    void pushKey(const char* key) { m_path.push_back({key, {}, -1}); }
    void pushKey(const QString& key) { m_path.push_back({nullptr, key, -1}); }
    void pushIndex(qsizetype index) { m_path.push_back({nullptr, {}, index}); }
    void pop() { m_path.pop_back(); }

    // Entering an object or an array; false (with an error) beyond kMaxNestingDepth.
    bool enter();
    void leave() { --m_depth; }

private:
    struct Segment
    {
        const char* key;
        QString dynamicKey;
        qsizetype index;
    };

    QString pathText() const;
    void append(const QString& path, const QString& message);

    QList<QString>& m_errors;
    std::vector<Segment> m_path;
    int m_depth = 0;
    int m_count = 0;
    bool m_stopped = false;
};

// ---- scalars without templates (jsoncodec.cpp) --------------------------------------------

QJsonValue writeDouble(double value);
bool readDouble(const QJsonValue& value, double& out, ReadContext& ctx);
// An integer in [min, max].
bool readInteger(const QJsonValue& value, qint64 min, qint64 max, qint64& out, ReadContext& ctx);
QJsonValue writeVariant(const QVariant& value);
bool readVariant(const QJsonValue& value, QVariant& out, ReadContext& ctx);

// ---- type traits ------------------------------------------------------------------------

namespace detail {

template <class T>
inline constexpr bool alwaysFalse = false;

template <class T>
struct IsSequence : std::false_type
{
};
template <class T>
struct IsSequence<QList<T>> : std::true_type
{
};
template <class T, class A>
struct IsSequence<std::vector<T, A>> : std::true_type
{
};
template <class T, class A>
struct IsSequence<bexa::dll::vector<T, A>> : std::true_type
{
};

template <class T>
struct IsStringTable : std::false_type
{
};
template <class T>
struct IsStringTable<QHash<QString, T>> : std::true_type
{
};
template <class T>
struct IsStringTable<QMap<QString, T>> : std::true_type
{
};

template <class T>
struct IsFlags : std::false_type
{
};
template <class E>
struct IsFlags<QFlags<E>> : std::true_type
{
};

// ParameterOrConstant<T>: index 0 a parameter name, index 1 a constant.
template <class T>
struct IsParameterOrConstant : std::false_type
{
};
template <class T>
struct IsParameterOrConstant<std::variant<QString, T>> : std::true_type
{
};

template <class T>
using Bare = std::remove_cvref_t<T>;

inline constexpr const char* kKindKey = "kind";
inline constexpr const char* kParameterKey = "parameter";
inline constexpr const char* kConstantKey = "constant";
inline constexpr const char* kTermsKey = "terms";
inline constexpr const char* kTermKey = "term";

using Condition = ui::condexpr::Condition;

// The type name of the condition kind of that index (0 to 8).
template <std::size_t I>
using ConditionAlternative = std::variant_alternative_t<I + 1, Condition::Storage>;

template <std::size_t... I>
constexpr std::array<const char*, sizeof...(I)> conditionKindNames(std::index_sequence<I...>)
{
    return {{ConditionAlternative<I>::typeName...}};
}
inline constexpr auto kConditionKindNames =
    conditionKindNames(std::make_index_sequence<Condition::kKindCount>{});

template <class V>
struct KindNames;
template <class... Ts>
struct KindNames<std::variant<Ts...>>
{
    static constexpr std::array<const char*, sizeof...(Ts)> names{{Ts::typeName...}};
};

// The index of the name among names, -1 when absent.
template <std::size_t N>
int indexOfName(const std::array<const char*, N>& names, const QString& name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1StringView(names[i]))
            return static_cast<int>(i);
    }
    return -1;
}

template <std::size_t N>
QString joinNames(const std::array<const char*, N>& names)
{
    QString text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i)
            text += QLatin1StringView(", ");
        text += QLatin1StringView(names[i]);
    }
    return text;
}

QString unknownKindMessage(const QString& kind, const QString& expected);

// RAII for the key path and the nesting depth.
class KeyScope
{
public:
    KeyScope(ReadContext& ctx, const char* key) : m_ctx(ctx) { ctx.pushKey(key); }
    KeyScope(ReadContext& ctx, const QString& key) : m_ctx(ctx) { ctx.pushKey(key); }
    KeyScope(ReadContext& ctx, qsizetype index) : m_ctx(ctx) { ctx.pushIndex(index); }
    ~KeyScope() { m_ctx.pop(); }
    KeyScope(const KeyScope&) = delete;
    KeyScope& operator=(const KeyScope&) = delete;

private:
    ReadContext& m_ctx;
};

class DepthScope
{
public:
    explicit DepthScope(ReadContext& ctx) : m_ctx(ctx), m_entered(ctx.enter()) {}
    ~DepthScope()
    {
        if (m_entered)
            m_ctx.leave();
    }
    bool entered() const { return m_entered; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    ReadContext& m_ctx;
    bool m_entered;
};

} // namespace detail

// ---- writer -----------------------------------------------------------------------------

template <class T>
QJsonValue writeValue(const T& value);

// The fields of a record into `object`; unset optionals are left out.
template <class R>
void writeFields(const R& record, QJsonObject& object)
{
    ui::fields::forEachField(record, [&object](const char* name, const auto& field) {
        using F = detail::Bare<decltype(field)>;
        if constexpr (ui::fields::isOptional<F>) {
            if (field.has_value())
                object.insert(QLatin1StringView(name), writeValue(*field));
        } else {
            object.insert(QLatin1StringView(name), writeValue(field));
        }
    });
}

template <class T>
QJsonValue writeValue(const T& value)
{
    using namespace detail;
    if constexpr (std::is_same_v<T, QString>) {
        return QJsonValue(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return QJsonValue(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return writeDouble(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return QJsonValue(static_cast<qint64>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_integral_v<T>) {
        return QJsonValue(static_cast<qint64>(value));
    } else if constexpr (IsFlags<T>::value) {
        return QJsonValue(static_cast<qint64>(value.toInt()));
    } else if constexpr (std::is_same_v<T, ui::condexpr::Text>) {
        return QJsonValue(value.toQString());
    } else if constexpr (std::is_same_v<T, ui::condexpr::Regex>) {
        return QJsonValue(value.pattern());
    } else if constexpr (std::is_same_v<T, QVariant>) {
        return writeVariant(value);
    } else if constexpr (ui::fields::isOptional<T>) {
        // An optional outside a record's field list: null when unset.
        return value.has_value() ? writeValue(*value) : QJsonValue(QJsonValue::Null);
    } else if constexpr (IsSequence<T>::value) {
        QJsonArray array;
        for (const auto& element : value)
            array.append(writeValue(element));
        return array;
    } else if constexpr (IsStringTable<T>::value) {
        QJsonObject object;
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            object.insert(it.key(), writeValue(it.value()));
        return object;
    } else if constexpr (std::is_same_v<T, Condition>) {
        if (value.valueless())
            return QJsonValue(QJsonValue::Null);
        QJsonObject object;
        value.visitKind([&object](int index, const auto& alternative) {
            using A = Bare<decltype(alternative)>;
            object.insert(QLatin1StringView(kKindKey),
                          QLatin1StringView(kConditionKindNames[static_cast<std::size_t>(index)]));
            if constexpr (std::is_same_v<A, ui::condexpr::AllOf<ui::condexpr::kUtf16>>
                          || std::is_same_v<A, ui::condexpr::AnyOf<ui::condexpr::kUtf16>>) {
                // A combinator without its list (moved from) leaves the key out.
                if (const auto* terms = alternative.conditions())
                    object.insert(QLatin1StringView(kTermsKey), writeValue(*terms));
            } else if constexpr (std::is_same_v<A, ui::condexpr::Not<ui::condexpr::kUtf16>>) {
                if (const Condition* term = alternative.condition())
                    object.insert(QLatin1StringView(kTermKey), writeValue(*term));
            } else {
                writeFields(alternative, object);
            }
        });
        return object;
    } else if constexpr (IsParameterOrConstant<T>::value) {
        if (value.valueless_by_exception())
            return QJsonValue(QJsonValue::Null);
        QJsonObject object;
        if (value.index() == 0)
            object.insert(QLatin1StringView(kParameterKey), writeValue(std::get<0>(value)));
        else
            object.insert(QLatin1StringView(kConstantKey), writeValue(std::get<1>(value)));
        return object;
    } else if constexpr (ui::fields::isStdVariant<T>) {
        if (value.valueless_by_exception())
            return QJsonValue(QJsonValue::Null);
        QJsonObject object;
        ui::fields::visitKind(value, [&object](int, const auto& alternative) {
            using A = Bare<decltype(alternative)>;
            object.insert(QLatin1StringView(kKindKey), QLatin1StringView(A::typeName));
            writeFields(alternative, object);
        });
        return object;
    } else if constexpr (ui::fields::Record<T>) {
        QJsonObject object;
        writeFields(value, object);
        return object;
    } else {
        static_assert(alwaysFalse<T>, "no JSON form for this type");
        return {};
    }
}

// ---- reader -----------------------------------------------------------------------------

template <class T>
bool readValue(const QJsonValue& json, T& out, ReadContext& ctx);

namespace detail {

// Reports the keys of `object` that are neither field names of R nor `extraKeys`.
template <class R, std::size_t N>
void reportUnknownKeys(const QJsonObject& object, const std::array<const char*, N>& extraKeys,
                       ReadContext& ctx)
{
    const auto& names = ui::fields::fieldNames<R>();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString key = it.key();
        if (indexOfName(names, key) < 0 && indexOfName(extraKeys, key) < 0)
            ctx.errorAtKey(key, QStringLiteral("unknown key"));
    }
}

// The fields of a record from `object`; `extraKeys` are keys the caller reads itself.
template <class R, std::size_t N = 0>
bool readFields(const QJsonObject& object, R& record, ReadContext& ctx,
                const std::array<const char*, N>& extraKeys = {})
{
    bool ok = true;
    qsizetype matched = 0;
    for (const char* key : extraKeys)
        matched += object.contains(QLatin1StringView(key)) ? 1 : 0;
    ui::fields::forEachField(record, [&](const char* name, auto& field) {
        using F = Bare<decltype(field)>;
        if (ctx.stopped()) {
            ok = false;
            return;
        }
        const auto it = object.constFind(QLatin1StringView(name));
        if (it == object.constEnd()) {
            if constexpr (!ui::fields::isOptional<F>) {
                ctx.errorAtKey(QString::fromLatin1(name), QStringLiteral("missing key"));
                ok = false;
            }
            return;
        }
        ++matched;
        KeyScope scope(ctx, name);
        if constexpr (ui::fields::isOptional<F>) {
            typename F::value_type payload{};
            if (readValue(it.value(), payload, ctx))
                field = std::move(payload);
            else
                ok = false;
        } else {
            if (!readValue(it.value(), field, ctx))
                ok = false;
        }
    });
    if (matched < object.size()) {
        reportUnknownKeys<R>(object, extraKeys, ctx);
        ok = false;
    }
    return ok;
}

template <class T>
bool readInt(const QJsonValue& json, T& out, ReadContext& ctx)
{
    using Limits = std::numeric_limits<T>;
    qint64 number = 0;
    if (!readInteger(json, static_cast<qint64>(Limits::min()), static_cast<qint64>(Limits::max()),
                     number, ctx))
        return false;
    out = static_cast<T>(number);
    return true;
}

template <class Seq>
bool readSequence(const QJsonValue& json, Seq& out, ReadContext& ctx)
{
    if (!json.isArray()) {
        ctx.error(QStringLiteral("expected an array"));
        return false;
    }
    DepthScope depth(ctx);
    if (!depth.entered())
        return false;
    const QJsonArray array = json.toArray();
    if constexpr (requires { out.reserve(array.size()); })
        out.reserve(static_cast<std::size_t>(array.size()));
    bool ok = true;
    qsizetype index = 0;
    for (const QJsonValue element : array) {
        if (ctx.stopped())
            return false;
        KeyScope scope(ctx, index++);
        typename Seq::value_type item{};
        if (readValue(element, item, ctx))
            out.push_back(std::move(item));
        else
            ok = false;
    }
    return ok;
}

template <class Table>
bool readStringTable(const QJsonValue& json, Table& out, ReadContext& ctx)
{
    if (!json.isObject()) {
        ctx.error(QStringLiteral("expected an object"));
        return false;
    }
    DepthScope depth(ctx);
    if (!depth.entered())
        return false;
    const QJsonObject object = json.toObject();
    bool ok = true;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (ctx.stopped())
            return false;
        const QString key = it.key();
        KeyScope scope(ctx, key);
        typename Table::mapped_type item{};
        if (readValue(it.value(), item, ctx))
            out.insert(key, std::move(item));
        else
            ok = false;
    }
    return ok;
}

// The object of a kind: "kind" must name one of `names`; answers the index or -1.
template <std::size_t N>
int readKindIndex(const QJsonObject& object, const std::array<const char*, N>& names,
                  ReadContext& ctx)
{
    const auto it = object.constFind(QLatin1StringView(kKindKey));
    if (it == object.constEnd()) {
        ctx.errorAtKey(QString::fromLatin1(kKindKey), QStringLiteral("missing key"));
        return -1;
    }
    if (!it.value().isString()) {
        ctx.errorAtKey(QString::fromLatin1(kKindKey), QStringLiteral("expected a string"));
        return -1;
    }
    const QString kind = it.value().toString();
    const int index = indexOfName(names, kind);
    if (index < 0)
        ctx.errorAtKey(QString::fromLatin1(kKindKey), unknownKindMessage(kind, joinNames(names)));
    return index;
}

inline constexpr std::array<const char*, 1> kKindKeyOnly{{kKindKey}};

bool readCondition(const QJsonValue& json, Condition& out, ReadContext& ctx);

template <class V>
bool readParameterOrConstant(const QJsonValue& json, V& out, ReadContext& ctx)
{
    const QString expected =
        QStringLiteral("expected an object with the one key \"parameter\" or \"constant\"");
    if (!json.isObject()) {
        ctx.error(expected);
        return false;
    }
    const QJsonObject object = json.toObject();
    if (object.size() != 1) {
        ctx.error(expected);
        return false;
    }
    DepthScope depth(ctx);
    if (!depth.entered())
        return false;
    if (const auto it = object.constFind(QLatin1StringView(kParameterKey));
        it != object.constEnd()) {
        KeyScope scope(ctx, kParameterKey);
        QString name;
        if (!readValue(it.value(), name, ctx))
            return false;
        out.template emplace<0>(std::move(name));
        return true;
    }
    if (const auto it = object.constFind(QLatin1StringView(kConstantKey));
        it != object.constEnd()) {
        KeyScope scope(ctx, kConstantKey);
        std::variant_alternative_t<1, V> constant{};
        if (!readValue(it.value(), constant, ctx))
            return false;
        out.template emplace<1>(std::move(constant));
        return true;
    }
    ctx.error(expected);
    return false;
}

template <class V>
bool readKind(const QJsonValue& json, V& out, ReadContext& ctx)
{
    if (!json.isObject()) {
        ctx.error(QStringLiteral("expected an object"));
        return false;
    }
    DepthScope depth(ctx);
    if (!depth.entered())
        return false;
    const QJsonObject object = json.toObject();
    const int index = readKindIndex(object, KindNames<ui::fields::VariantBase<V>>::names, ctx);
    if (index < 0)
        return false;
    ui::fields::emplaceKind(out, index);
    bool ok = false;
    ui::fields::visitKind(
        out, [&](int, auto& alternative) { ok = readFields(object, alternative, ctx, kKindKeyOnly); });
    return ok;
}

template <class R>
bool readRecord(const QJsonValue& json, R& out, ReadContext& ctx)
{
    if (!json.isObject()) {
        ctx.error(QStringLiteral("expected an object"));
        return false;
    }
    DepthScope depth(ctx);
    if (!depth.entered())
        return false;
    return readFields(json.toObject(), out, ctx);
}

} // namespace detail

// Reads `json` into `out` (a value fresh from default construction); false after an error.
template <class T>
bool readValue(const QJsonValue& json, T& out, ReadContext& ctx)
{
    using namespace detail;
    if constexpr (std::is_same_v<T, QString>) {
        if (!json.isString()) {
            ctx.error(QStringLiteral("expected a string"));
            return false;
        }
        out = json.toString();
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.isBool()) {
            ctx.error(QStringLiteral("expected true or false"));
            return false;
        }
        out = json.toBool();
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double number = 0;
        if (!readDouble(json, number, ctx))
            return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        if (!readInt(json, number, ctx))
            return false;
        out = static_cast<T>(number);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return readInt(json, out, ctx);
    } else if constexpr (IsFlags<T>::value) {
        typename T::Int number{};
        if (!readInt(json, number, ctx))
            return false;
        out = T::fromInt(number);
        return true;
    } else if constexpr (std::is_same_v<T, ui::condexpr::Text>) {
        QString text;
        if (!readValue(json, text, ctx))
            return false;
        out = ui::condexpr::Text(text);
        return true;
    } else if constexpr (std::is_same_v<T, ui::condexpr::Regex>) {
        QString pattern;
        if (!readValue(json, pattern, ctx))
            return false;
        out = ui::condexpr::Regex(pattern);
        return true;
    } else if constexpr (std::is_same_v<T, QVariant>) {
        return readVariant(json, out, ctx);
    } else if constexpr (ui::fields::isOptional<T>) {
        if (json.isNull()) {
            out = T{};
            return true;
        }
        typename T::value_type payload{};
        if (!readValue(json, payload, ctx))
            return false;
        out = std::move(payload);
        return true;
    } else if constexpr (IsSequence<T>::value) {
        return readSequence(json, out, ctx);
    } else if constexpr (IsStringTable<T>::value) {
        return readStringTable(json, out, ctx);
    } else if constexpr (std::is_same_v<T, Condition>) {
        return readCondition(json, out, ctx);
    } else if constexpr (IsParameterOrConstant<T>::value) {
        return readParameterOrConstant(json, out, ctx);
    } else if constexpr (ui::fields::isStdVariant<T>) {
        return readKind(json, out, ctx);
    } else if constexpr (ui::fields::Record<T>) {
        return readRecord(json, out, ctx);
    } else {
        static_assert(alwaysFalse<T>, "no JSON form for this type");
        return false;
    }
}

} // namespace ui::xform::def::json
