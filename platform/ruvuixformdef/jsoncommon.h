// What the JSON reader and the writers of the definition model share: the key path of a
// value, the reader's error list, the type traits that sort the model's field types and the
// names of the keys that are not field names.
#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <array>
#include <cstddef>
#include <type_traits>
#include <variant>
#include <vector>

#include "condexpr.h"
#include "fields.h"
#include "vector.h"

namespace ui::xform::def::json {

// Containers (objects and arrays) may nest this deep; deeper input is refused.
inline constexpr int kMaxNestingDepth = 100;
// Reading stops after this many errors.
inline constexpr int kMaxErrors = 50;

// The position of a value in a document, such as "versions[2].inputPorts[0].name". A key is
// kept by reference, so it must outlive its segment; the text is made only when shown.
class KeyPath
{
public:
    KeyPath() { m_segments.reserve(32); }

    void pushKey(const char* key) { m_segments.push_back({key, nullptr, -1}); }
    void pushKey(const QString& key) { m_segments.push_back({nullptr, &key, -1}); }
    void pushKey(QString&&) = delete;
    void pushIndex(qsizetype index) { m_segments.push_back({nullptr, nullptr, index}); }
    void pop() { m_segments.pop_back(); }

    QString text() const;
    // "path: message", the message alone at the root.
    QString describe(const QString& message) const;
    // The same for a key of the object at this path.
    QString describeKey(const QString& key, const QString& message) const;

private:
    struct Segment
    {
        const char* key;
        const QString* dynamicKey;
        qsizetype index;
    };
    std::vector<Segment> m_segments;
};

// Whether a value of a Qt type without a JSON form of its own reads back equal from its text
// (QVariant::toString, then conversion to the type): such values are written as that text.
bool variantTextReadsBack(const QVariant& value);

// The reader's position and the error list it appends to.
class ReadContext
{
public:
    explicit ReadContext(QList<QString>& errors) : m_errors(errors) {}

    // Appends "path: message" (the message alone at the root).
    void error(const QString& message);
    // The same for a key of the object at the current position.
    void errorAtKey(const QString& key, const QString& message);
    // True once the error limit was reached: readers give up.
    bool stopped() const { return m_stopped; }
    int errorCount() const { return m_count; }

    KeyPath& path() { return m_path; }
    void pushKey(const char* key) { m_path.pushKey(key); }
    void pushKey(const QString& key) { m_path.pushKey(key); }
    void pushKey(QString&&) = delete;
    void pushIndex(qsizetype index) { m_path.pushIndex(index); }
    void pop() { m_path.pop(); }

    // Entering an object or an array; false (with an error) beyond kMaxNestingDepth.
    bool enter();
    void leave() { --m_depth; }

private:
    void append(const QString& text);

    QList<QString>& m_errors;
    KeyPath m_path;
    int m_depth = 0;
    int m_count = 0;
    bool m_stopped = false;
};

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
using AllOf = ui::condexpr::AllOf<ui::condexpr::kUtf16>;
using AnyOf = ui::condexpr::AnyOf<ui::condexpr::kUtf16>;
using Not = ui::condexpr::Not<ui::condexpr::kUtf16>;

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
QString duplicateKeyMessage(const QString& key);

// RAII for the key path and the nesting depth.
class KeyScope
{
public:
    KeyScope(KeyPath& path, const char* key) : m_path(path) { path.pushKey(key); }
    KeyScope(KeyPath& path, const QString& key) : m_path(path) { path.pushKey(key); }
    KeyScope(KeyPath& path, QString&& key) = delete;
    KeyScope(KeyPath& path, qsizetype index) : m_path(path) { path.pushIndex(index); }
    KeyScope(ReadContext& ctx, const char* key) : KeyScope(ctx.path(), key) {}
    KeyScope(ReadContext& ctx, const QString& key) : KeyScope(ctx.path(), key) {}
    KeyScope(ReadContext& ctx, QString&& key) = delete;
    KeyScope(ReadContext& ctx, qsizetype index) : KeyScope(ctx.path(), index) {}
    ~KeyScope() { m_path.pop(); }
    KeyScope(const KeyScope&) = delete;
    KeyScope& operator=(const KeyScope&) = delete;

private:
    KeyPath& m_path;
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

} // namespace ui::xform::def::json
