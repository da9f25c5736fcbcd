// Test helpers over the model's field lists:
//  - Filler sets every field of every record it reaches, cycles every variant through all its
//    kinds and every optional field through engaged-with-a-value, engaged-empty and unset;
//  - Coverage walks a value and lists the fields never set and the kinds never seen;
//  - firstDifference compares two values field by field, the fields that equality leaves out
//    included, doubles by their bits' meaning (NaN equals NaN, 0.0 differs from -0.0).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTime>
#include <QTimeZone>
#include <QUrl>
#include <QVariant>

#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "jsoncodec.h"
#include "transformer.h"

namespace xformtest {

namespace detail = ui::xform::def::json::detail;

// Turns a type's mangled ABI name into readable text. The demangler allocates its result with
// malloc, so the unique_ptr gives it back through std::free and not delete. When demangling fails,
// the raw mangled name is returned, which is still a usable key.
inline std::string readableName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The key under which Filler counts kinds and fields and Coverage records them. typeid ignores
// references and top-level const, so a type gets one key however it is passed.
template <class T>
std::string typeKey()
{
    return readableName(typeid(T));
}

// Lets Coverage::walkFields choose at compile time between comparing a field with its default and
// counting it as set because it cannot be compared.
template <class T>
concept EqualityComparable = requires(const T& a, const T& b) {
    { a == b } -> std::convertible_to<bool>;
};

// ---- Filler -----------------------------------------------------------------------------

class Filler
{
public:
    // withNaN: doubles (also inside QVariant) take NaN among their values.
    explicit Filler(bool withNaN = true) : m_withNaN(withNaN) {}

    // Expects a default-constructed value: sequences are appended to, not cleared, so a second
    // fill of the same object makes its lists longer. The depth grows with each level of nesting
    // and is what ends the recursion of types that contain themselves.
    template <class T>
    void fill(T& value, int depth = 0);

private:
    // One serial number drives the choice of strings, numbers, booleans and QVariants, so the
    // result is the same on each run. Adding a field to the model, or one more draw, shifts the
    // values of what is filled after it.
    int next() { return m_serial++; }

    // Long parameter lists at the top, so that every kind of every variant below a parameter
    // comes round; short lists below, so that nesting stays small.
    template <class Sequence>
    int sequenceLength(int depth) const
    {
        // From a Transformer at depth 0 the versions are at 1, a version at 2, its form at 3 and
        // the parameters at 4, so the top list gets 30 entries. The reader's message in
        // tst_json.cpp lists 19 kinds of settings, and 30 draws from one counter pass through
        // them. One more level of nesting above the parameters would push them past this limit and
        // cut the list to 3.
        if constexpr (std::is_same_v<typename Sequence::value_type, ui::param::def::Parameter>) {
            if (depth <= 4)
                return 30;
        }
        if (depth <= 4)
            return 3;
        if (depth <= 9)
            return 3;
        // Depths 10 to 14 keep a single element, so that types found far down are still reached.
        if (depth <= 14)
            return 1;
        // From depth 15 lists stay empty. This ends the recursion through parameters or conditions
        // that hold lists of their own kind.
        return 0;
    }

    // Half of the serials give hard cases for a writer: escapes, markup and non-ASCII letters,
    // outer spaces, and a character that needs a surrogate pair. The other half give plain text
    // with its number, which is easy to find in a failure message. Serial 8 gives case 2, the
    // emoji followed by 8; serial 9 gives "text 9". No result is empty, and the table branch of
    // fill relies on that.
    QString text()
    {
        const int n = next();
        switch (n % 6) {
        case 0:
            return QStringLiteral("äöü \"quoted\" \\ back\nline\ttab <b>&amp;</b> \u00e9\u4e2d");
        case 1:
            return QStringLiteral("  leading and trailing  ");
        case 2:
            return QString::fromUtf8("\xF0\x9F\x98\x80 emoji %1").arg(n);
        default:
            return QStringLiteral("text %1").arg(n);
        }
    }

    double real()
    {
        // Values at the edges of what a double can carry through text. The literal
        // 9007199254740993.0 lies one above 2 to the power 53 and is rounded to 9007199254740992
        // before any test sees it.
        static const double values[] = {1.5,
                                        std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        -0.0,
                                        1e300,
                                        std::numeric_limits<double>::denorm_min(),
                                        -123.456,
                                        0.1,
                                        9007199254740993.0,
                                        std::numeric_limits<double>::max()};
        double value = values[next() % std::size(values)];
        // NaN is replaced after the draw, not skipped by drawing again. The serial therefore
        // advances the same way in both modes, and the two fixtures differ just where a NaN would
        // stand.
        if (!m_withNaN && std::isnan(value))
            value = 2.25;
        return value;
    }

    template <class I>
    I integer()
    {
        using L = std::numeric_limits<I>;
        // The limits of the type itself, so a reader that goes through a narrower type or a double
        // is caught. For unsigned types the minimum is 0 and repeats the last entry. Serial 7
        // gives index 1, the maximum.
        const I values[] = {I(1), L::max(), L::min(), I(42), I(7), I(0)};
        return values[next() % std::size(values)];
    }

    // Draws once for the kind of value. Several cases differ in type but look alike as text, such
    // as the string "1" and the integer 1, so a form that drops the type cannot pass.
    QVariant variant(int depth)
    {
        QDateTime utc(QDate(2023, 4, 5), QTime(6, 7, 8, 9), Qt::UTC);
        switch (next() % 22) {
        case 0:
            return QVariant(QStringLiteral("1"));
        case 1:
            return QVariant(1);
        case 2:
            return QVariant(m_withNaN ? std::numeric_limits<double>::quiet_NaN() : 0.5);
        case 3:
            return QVariant(true);
        case 4:
            // An invalid QVariant, to be kept apart from case 19, which is valid and holds a null
            // pointer type.
            return QVariant();
        case 5:
            return QVariant(QStringList{QStringLiteral("a b"), QString()});
        case 6:
            // The length is given because the data starts with a NUL, at which a plain C string
            // would end. It counts 3 escaped bytes, a space and the 6 letters of "binary", 10 in
            // all.
            return QVariant(QByteArray("\x00\x01\xff binary", 10));
        case 7: {
            QVariantList list{QVariant(2), QVariant(QStringLiteral("2"))};
            // The nested value takes the next serial directly after this one. Where this draw gave
            // 7 the nested one gives 8, so the third element is the map of the next case.
            if (depth < 12)
                list.append(variant(depth + 1));
            return QVariant(list);
        }
        case 8:
            // A negative zero and an invalid value under an empty key: the first needs the sign
            // check of sameDouble, the second tells an empty key from a missing one.
            return QVariant(QVariantMap{{QStringLiteral("k"), QVariant(-0.0)},
                                        {QString(), QVariant()}});
        case 9:
            return QVariant(QVariantHash{{QStringLiteral("h"), QVariant(uint(7))}});
        case 10:
            return QVariant(QDate(1999, 12, 31));
        case 11:
            return QVariant(QTime(23, 59, 58, 123));
        case 12:
            return QVariant(utc);
        case 13:
            return QVariant(std::numeric_limits<qlonglong>::min());
        case 14:
            return QVariant(std::numeric_limits<qulonglong>::max());
        case 15:
            return QVariant(std::numeric_limits<uint>::max());
        case 16:
            return QVariant(1.25f);
        case 17:
            return QVariant(QString());
        case 18:
            return QVariant(std::numeric_limits<double>::infinity());
        case 19:
            return QVariant::fromValue(nullptr);
        case 20:
            return QVariant(QUrl(QStringLiteral("https://example.org/a?b=c")));
        default:
            return QVariant(QStringLiteral(""));
        }
    }

    // The first kind comes last: a default-constructed variant (an engaged-empty optional)
    // holds it already.
    template <class V>
    int nextKind(int count)
    {
        // Advances one counter per variant type, wherever that variant occurs in the model. With
        // three kinds the calls give 1, 2, 0, 1 and so on, so three draws are enough to meet each
        // kind once.
        return (m_kindCounters[typeKey<V>()]++ + 1) % count;
    }

    // Visits the fields through the same field list that the comparison uses, so a new field that
    // is listed is filled without a change here.
    template <class R>
    void fillFields(R& record, int depth)
    {
        const std::string recordKey = typeKey<R>();
        ui::fields::forEachField(record, [&](const char* name, auto& field) {
            using F = detail::Bare<decltype(field)>;
            if constexpr (ui::fields::isOptional<F>) {
                // engaged with a value, engaged and empty, engaged with a value, unset; in
                // turn per field
                const int pattern = m_fieldCounters[recordKey + "." + name]++ % 4;
                // The counter belongs to the record type and field name, not to one object. The
                // first record of a type gets a value, the second an engaged default, the third a
                // value, the fourth stays unset, the fifth starts again. It advances before the
                // payload is filled, so a record of the same type nested in that payload takes the
                // next pattern.
                if (pattern == 0 || pattern == 2) {
                    typename F::value_type payload{};
                    fill(payload, depth + 1);
                    field = std::move(payload);
                } else if (pattern == 1) {
                    // Engaged but default, such as an empty text. A form that leaves out empty
                    // values would read it back as unset.
                    field = typename F::value_type{};
                } else {
                    field = F{};
                }
            } else {
                fill(field, depth + 1);
            }
        });
    }

    // Governs doubles, both plain and in a QVariant. It must be false for fixtures compared with
    // ==, because a NaN is not equal to itself.
    bool m_withNaN;
    int m_serial = 0;
    // Key is the record's type name, a dot and the field name; the value counts how often that
    // optional field has been visited.
    std::map<std::string, int> m_fieldCounters;
    // Key is the variant's type name; the value counts the draws made for it by nextKind.
    std::map<std::string, int> m_kindCounters;
};

// Picks one branch by type at compile time, and the order counts. Special types such as Condition
// and the parameter-or-constant variants must be tested before the general variant and record
// branches, which would treat their alternatives as plain records.
template <class T>
void Filler::fill(T& value, int depth)
{
    using namespace ui::condexpr;
    if constexpr (std::is_same_v<T, QString>) {
        value = text();
    } else if constexpr (std::is_same_v<T, bool>) {
        // Tested before the integral branch, because bool is an integral type too and would
        // otherwise be filled from a table of numeric limits.
        value = next() % 2 == 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(real());
    } else if constexpr (std::is_enum_v<T>) {
        // Takes numbers of the underlying type, not enumerators, so a field can hold 42 or the
        // type's maximum. What stores the model has to carry a number it has no name for.
        value = static_cast<T>(integer<std::underlying_type_t<T>>());
    } else if constexpr (std::is_integral_v<T>) {
        value = integer<T>();
    } else if constexpr (detail::IsFlags<T>::value) {
        value = T::fromInt(integer<typename T::Int>());
    } else if constexpr (std::is_same_v<T, Text>) {
        value = Text(text());
    } else if constexpr (std::is_same_v<T, Regex>) {
        // The serial number makes patterns distinct: serial 12 gives ^(a|b)+12$.
        value = Regex(QStringLiteral("^(a|b)+%1$").arg(next()));
    } else if constexpr (std::is_same_v<T, QVariant>) {
        value = variant(depth);
    } else if constexpr (ui::fields::isOptional<T>) {
        // Reached for an optional that is not directly a record's field, such as an element of a
        // list. It is engaged here without taking turns; fillFields handles the turns for fields.
        typename T::value_type payload{};
        fill(payload, depth + 1);
        value = std::move(payload);
    } else if constexpr (detail::IsSequence<T>::value) {
        const int length = sequenceLength<T>(depth);
        for (int i = 0; i < length; ++i) {
            typename T::value_type element{};
            fill(element, depth + 1);
            value.push_back(std::move(element));
        }
    } else if constexpr (detail::IsStringTable<T>::value) {
        // Down to depth 12 a table gets two entries, below that none, which bounds tables whose
        // values contain further tables.
        const int length = depth <= 12 ? 2 : 0;
        for (int i = 0; i < length; ++i) {
            typename T::mapped_type element{};
            fill(element, depth + 1);
            // The first key is empty and the second comes from text(), which is not empty, so the
            // two entries cannot overwrite each other.
            value.insert(i == 0 ? QString() : text(), std::move(element));
        }
    } else if constexpr (std::is_same_v<T, Condition>) {
        // Deep down only the plain comparisons, so that Not cannot nest without end.
        const int kind = depth > 14 ? 0 : nextKind<Condition>(Condition::kKindCount);
        // The alternative must exist before visitKind can hand it out to be filled. The
        // combinators' inner lists and terms are dereferenced below without a test, so emplaceKind
        // has to leave them allocated.
        value.emplaceKind(kind);
        value.visitKind([&](int, auto& alternative) {
            using A = detail::Bare<decltype(alternative)>;
            if constexpr (std::is_same_v<A, AllOf<kUtf16>> || std::is_same_v<A, AnyOf<kUtf16>>)
                fill(*alternative.conditions(), depth + 1);
            else if constexpr (std::is_same_v<A, Not<kUtf16>>)
                fill(*alternative.condition(), depth + 1);
            else
                fillFields(alternative, depth + 1);
        });
    } else if constexpr (detail::IsParameterOrConstant<T>::value) {
        // Index 0 is the name of a parameter, index 1 a constant of the field's own type. nextKind
        // starts at 1, so the first value of each such type is a constant.
        if (nextKind<T>(2) == 0) {
            value.template emplace<0>(text());
        } else {
            std::variant_alternative_t<1, T> constant{};
            fill(constant, depth + 1);
            value.template emplace<1>(std::move(constant));
        }
    } else if constexpr (ui::fields::isStdVariant<T>) {
        ui::fields::emplaceKind(value, nextKind<T>(ui::fields::kindCount<T>));
        ui::fields::visitKind(value, [&](int, auto& alternative) {
            fillFields(alternative, depth + 1);
        });
    } else if constexpr (ui::fields::Record<T>) {
        // Passes the depth on unchanged, because fillFields adds the level itself when it goes
        // into a field.
        fillFields(value, depth);
    } else {
        // Depends on T, so it fires just when a type without a branch is used. A new field type
        // then stops the build here and does not stay silently unfilled.
        static_assert(detail::alwaysFalse<T>, "the filler knows no such type");
    }
}

// ---- Coverage ---------------------------------------------------------------------------

// Which fields were set (an optional engaged, another field different from its default) and
// which kinds were seen, against the fields and kinds of every type reached.
class Coverage
{
public:
    // Can be called for several values; what they set and what they declare adds up in the same
    // four sets.
    template <class T>
    void walk(const T& value);

    // "Type.field" for every field never set, "Variant#index" for every kind never seen.
    std::vector<std::string> missing() const
    {
        // Takes the declared names minus those seen. Names are declared when a walk reaches their
        // type, so a type that sits behind an empty list or an unset optional is not reported
        // itself; the field leading to it is reported if nothing set it.
        std::vector<std::string> result;
        for (const auto& field : m_declaredFields) {
            if (!m_setFields.count(field))
                result.push_back(field);
        }
        for (const auto& kind : m_declaredKinds) {
            if (!m_seenKinds.count(kind))
                result.push_back(kind);
        }
        return result;
    }

private:
    // Declares all kinds of the variant each time it is met, which is harmless because the sets
    // ignore repeats. With three kinds and the second one seen, #0, #1 and #2 are declared and #1
    // is marked. A negative index marks none and stands for a variant that holds no value.
    template <class V>
    void declareKinds(int count, int seen)
    {
        const std::string key = typeKey<V>();
        for (int i = 0; i < count; ++i)
            m_declaredKinds.insert(key + "#" + std::to_string(i));
        if (seen >= 0)
            m_seenKinds.insert(key + "#" + std::to_string(seen));
    }

    template <class R>
    void walkFields(const R& record)
    {
        const std::string recordKey = typeKey<R>();
        ui::fields::forEachField(record, [&](const char* name, const auto& field) {
            using F = detail::Bare<decltype(field)>;
            const std::string key = recordKey + "." + name;
            // Declared before its value is looked at, so that a field which stays unset still
            // appears in missing().
            m_declaredFields.insert(key);
            if constexpr (ui::fields::isOptional<F>) {
                // Engaged is enough: an optional holding an empty text counts as set, since that
                // differs from unset.
                if (field.has_value()) {
                    m_setFields.insert(key);
                    walk(*field);
                }
            } else {
                if constexpr (EqualityComparable<F> && std::is_default_constructible_v<F>) {
                    // Measured against a value-initialised F, not against the record's own
                    // initializer. A 0 that was stored on purpose does not count as set here, so
                    // another record has to carry a different value. A NaN counts, as it is
                    // unequal to 0.
                    if (!(field == F{}))
                        m_setFields.insert(key);
                } else {
                    // Without equality there is nothing to measure by, so the field counts as set
                    // when visited. Its own fields are still checked by the walk that follows.
                    m_setFields.insert(key);
                }
                walk(field);
            }
        });
    }

    std::set<std::string> m_declaredFields;
    std::set<std::string> m_setFields;
    std::set<std::string> m_declaredKinds;
    std::set<std::string> m_seenKinds;
};

// Follows the same type distinctions as Filler::fill. Types without a branch, such as numbers, are
// leaves: walkFields has already judged them as fields, and there is nothing below them to visit.
template <class T>
void Coverage::walk(const T& value)
{
    using namespace ui::condexpr;
    if constexpr (ui::fields::isOptional<T>) {
        if (value.has_value())
            walk(*value);
    } else if constexpr (detail::IsSequence<T>::value) {
        for (const auto& element : value)
            walk(element);
    } else if constexpr (detail::IsStringTable<T>::value) {
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            walk(it.value());
    } else if constexpr (std::is_same_v<T, Condition>) {
        declareKinds<Condition>(Condition::kKindCount, value.index());
        value.visitKind([&](int, const auto& alternative) {
            using A = detail::Bare<decltype(alternative)>;
            if constexpr (std::is_same_v<A, AllOf<kUtf16>> || std::is_same_v<A, AnyOf<kUtf16>>) {
                // The inner list is tested for null here, unlike in fill, because a walk can meet
                // conditions that were not built by emplaceKind.
                if (alternative.conditions())
                    walk(*alternative.conditions());
            } else if constexpr (std::is_same_v<A, Not<kUtf16>>) {
                if (alternative.condition())
                    walk(*alternative.condition());
            } else {
                walkFields(alternative);
            }
        });
    } else if constexpr (detail::IsParameterOrConstant<T>::value) {
        // A variant that lost its value through an exception has no valid index, so -1 is passed
        // and no kind is marked as seen.
        declareKinds<T>(2, value.valueless_by_exception() ? -1 : int(value.index()));
        // A parameter reference is a bare name with nothing to visit; a constant can be a record
        // or list of its own.
        if (value.index() == 1)
            walk(std::get<1>(value));
    } else if constexpr (ui::fields::isStdVariant<T>) {
        declareKinds<T>(int(ui::fields::kindCount<T>), ui::fields::kindIndex(value));
        ui::fields::visitKind(value, [&](int, const auto& alternative) { walkFields(alternative); });
    } else if constexpr (ui::fields::Record<T>) {
        walkFields(value);
    }
}

// ---- field-by-field comparison ----------------------------------------------------------

namespace compare {

// The sign bit is needed because 0.0 == -0.0 is true. Two NaNs count as the same whatever their
// payload bits.
inline bool sameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

inline bool sameVariant(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    // QVariant's own equality compares numbers across types, so an int 1 would equal a double 1.0.
    // Checking the type first makes a change of type a difference.
    if (a.metaType() != b.metaType())
        return false;
    switch (a.metaType().id()) {
    case QMetaType::Double:
        return sameDouble(a.toDouble(), b.toDouble());
    case QMetaType::Float:
        // Widening a float to double is exact, so the comparison loses nothing.
        return sameDouble(a.toFloat(), b.toFloat());
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        // Elements are compared by this function again and not by the list's equality, which would
        // treat NaN and negative zero in the ordinary way.
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!sameVariant(x[i], y[i]))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        // The keys of a QMap come sorted, so equal key lists mean equal key sets, and the lookups
        // below cannot miss.
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            if (!sameVariant(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash x = a.toHash(), y = b.toHash();
        if (x.size() != y.size())
            return false;
        for (auto it = x.cbegin(); it != x.cend(); ++it) {
            // The key is tested explicitly because value() gives an invalid QVariant for a missing
            // key, which would pass for a stored invalid value.
            if (!y.contains(it.key()) || !sameVariant(it.value(), y.value(it.key())))
                return false;
        }
        return true;
    }
    case QMetaType::QDateTime:
        // QDateTime equality compares moments, so the same instant in UTC and in local time would
        // be equal. The time specification is compared as well to notice a lost UTC mark.
        return a.toDateTime() == b.toDateTime()
            && a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
    case QMetaType::Nullptr:
        return true;
    default:
        return a == b;
    }
}

// Declared ahead because diffFields and diff call each other.
template <class T>
void diff(const T& a, const T& b, const std::string& path, std::optional<std::string>& found);

// Compares two records of the same type by position in their field lists. It relies on
// forEachField visiting the fields in the same order for both and passing references to the stored
// members: the addresses taken from b are used after that first visit has ended.
template <class R>
void diffFields(const R& a, const R& b, const std::string& path, std::optional<std::string>& found)
{
    // Walk both records together: collect b's field addresses first.
    std::vector<const void*> others;
    ui::fields::forEachField(b, [&](const char*, const auto& field) { others.push_back(&field); });
    std::size_t index = 0;
    ui::fields::forEachField(a, [&](const char* name, const auto& field) {
        using F = detail::Bare<decltype(field)>;
        // The cast is sound because both records have type R, so the field at the same position
        // has the same type F. The index must advance for each field, also after a difference was
        // found, or the pairs would shift.
        const F& other = *static_cast<const F*>(others[index++]);
        if (!found)
            diff(field, other, path + "." + name, found);
    });
}

template <class T>
void diff(const T& a, const T& b, const std::string& path, std::optional<std::string>& found)
{
    using namespace ui::condexpr;
    // Keeps the first difference: once a path is stored, the remaining calls return without
    // overwriting it.
    if (found)
        return;
    auto differ = [&] { found = path; };
    if constexpr (std::is_floating_point_v<T>) {
        if (!sameDouble(a, b))
            differ();
    } else if constexpr (std::is_same_v<T, QVariant>) {
        if (!sameVariant(a, b))
            differ();
    } else if constexpr (std::is_same_v<T, Regex>) {
        // Compares the pattern text alone.
        if (a.pattern() != b.pattern())
            differ();
    } else if constexpr (ui::fields::isOptional<T>) {
        // An engaged empty optional differs from an unset one, and the path then names the field
        // itself.
        if (a.has_value() != b.has_value())
            differ();
        else if (a.has_value())
            diff(*a, *b, path, found);
    } else if constexpr (detail::IsSequence<T>::value) {
        // Equal sizes are required before the loop, which tests just the first iterator for its
        // end and steps both.
        if (a.size() != b.size())
            return differ();
        auto x = a.begin();
        auto y = b.begin();
        for (std::size_t i = 0; x != a.end(); ++x, ++y, ++i)
            diff(*x, *y, path + "[" + std::to_string(i) + "]", found);
    } else if constexpr (detail::IsStringTable<T>::value) {
        // Equal sizes plus each key of a being found in b means that the key sets are the same, so
        // b need not be walked. The path gets the key in braces, such as .lookups{k}[0].
        if (a.size() != b.size())
            return differ();
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            if (!b.contains(it.key()))
                return differ();
            diff(it.value(), *b.constFind(it.key()), path + "{" + it.key().toStdString() + "}",
                 found);
        }
    } else if constexpr (std::is_same_v<T, Condition>) {
        // The kinds must match before the visit: getIf gives b's alternative by a's type, and its
        // result is dereferenced without a test.
        if (a.index() != b.index())
            return differ();
        a.visitKind([&](int, const auto& x) {
            using A = detail::Bare<decltype(x)>;
            const A& y = *b.template getIf<A>();
            if constexpr (std::is_same_v<A, AllOf<kUtf16>> || std::is_same_v<A, AnyOf<kUtf16>>) {
                // One side with an inner list and the other without is a difference. After that,
                // testing x is enough to know that both can be dereferenced.
                if (bool(x.conditions()) != bool(y.conditions()))
                    return differ();
                if (x.conditions())
                    diff(*x.conditions(), *y.conditions(), path + ".terms", found);
            } else if constexpr (std::is_same_v<A, Not<kUtf16>>) {
                if (bool(x.condition()) != bool(y.condition()))
                    return differ();
                if (x.condition())
                    diff(*x.condition(), *y.condition(), path + ".term", found);
            } else {
                diffFields(x, y, path, found);
            }
        });
    } else if constexpr (detail::IsParameterOrConstant<T>::value) {
        if (a.index() != b.index())
            return differ();
        // When both variants are valueless their indexes are equal and neither branch runs, so
        // they count as the same.
        if (a.index() == 0)
            diff(std::get<0>(a), std::get<0>(b), path + ".parameter", found);
        else if (a.index() == 1)
            diff(std::get<1>(a), std::get<1>(b), path + ".constant", found);
    } else if constexpr (ui::fields::isStdVariant<T>) {
        if (a.index() != b.index() || a.valueless_by_exception() != b.valueless_by_exception())
            return differ();
        ui::fields::visitKind(a, [&](int index, const auto& x) {
            using A = detail::Bare<decltype(x)>;
            (void)index;
            // std::get_if needs an actual std::variant, while T may be a class derived from one;
            // hence the cast to VariantBase. The equal indexes checked above ensure that the
            // pointer is not null.
            const A& y = *std::get_if<A>(&static_cast<const ui::fields::VariantBase<T>&>(b));
            if constexpr (ui::fields::Record<A>)
                diffFields(x, y, path, found);
            else
                diff(x, y, path, found);
        });
    } else if constexpr (ui::fields::Record<T>) {
        diffFields(a, b, path, found);
    } else {
        // The remaining types are judged by their own equality. A type whose operator== leaves
        // something out needs a branch above, or its differences go unnoticed.
        if (!(a == b))
            differ();
    }
}

} // namespace compare

// The path of the first difference between a and b, or nothing when they are the same.
template <class T>
std::optional<std::string> firstDifference(const T& a, const T& b)
{
    // The path starts empty, so results begin with a dot, as in .versions[0].upgradeWarning. If
    // the two values differ at the top without going into a field, the result is an engaged empty
    // text; callers must test has_value() and not the text.
    std::optional<std::string> found;
    compare::diff(a, b, std::string(), found);
    return found;
}

} // namespace xformtest
