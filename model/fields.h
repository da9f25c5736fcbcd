// Compile-time field lists of the model records, and helpers for the variants among them.
//
// Each record lists its fields once, in declaration order, in a list macro of the form
//
//     #define VELMORA_FOO_FIELDS(FIELD, CARRIED)   (each line continued with a backslash)
//         FIELD(bexa::dll::optional<bool>, flagA)
//         CARRIED(QString, textD)
//
// FIELD marks a field that takes part in the record's equality, CARRIED one that is copied,
// moved and visited but left out of equality. Inside the record, VELMORA_RECORD(Foo, LIST)
// declares the fields (each value-initialised; VELMORA_RECORD_DEFERRED_INIT leaves that to
// the record's out-of-line default constructor, see below) and these static members:
//
//     static constexpr const char* typeName;                       // "Foo"
//     static constexpr std::array<const char*, N> fieldNames;      // in declaration order
//     template <class Self, class Visit>
//     static void visitFields(Self& self, Visit& visit);            // visit(name, self.field)
//
// Derived records (the ports) declare their own fields and use VELMORA_RECORD_METADATA with a
// list that starts with the base's fields, so the visit covers the base's fields first.
// The comparisons of conditions inherit their fields from Comparison.
//
// Generic code uses the free functions of namespace ui::fields:
//
//     template <class R, class V> void forEachField(R& record, V&& visit);
//         calls visit("fieldName", record.fieldName) for every field in declaration order;
//         R may be const (the fields are then passed as const references).
//     concept Record<R>            R has a field list
//     fieldCount<R>, fieldNames<R>(), typeName<R>()
//
// Variants. Every model variant keeps the index of its alternative ("kind"):
//   - the choice sources, the extra kinds of text and multi settings and ParameterOrConstant
//     are std::variant, and the settings kinds (ParameterSettings) a class derived from one
//     (VariantBase<V> names that std::variant); the index is index() and the alternative type
//     of index I is std::variant_alternative_t<I, VariantBase<V>>;
//   - the condition variant ui::condexpr::Condition has its own index, -1 when valueless
//     (condexpr.h adds the same helpers for it).
// Helpers, for both:
//     kindCount<V>                     number of alternatives
//     int kindIndex(const V&)          index of the alternative held, -1 when valueless
//     kindIndexOf<V, T>                index of the alternative type T (compile time)
//     bool emplaceKind(V&, int index)  replaces the content by a default-constructed
//                                      alternative of that index; false when out of range
//     void visitKind(V&, F&& f)        calls f(index, alternative&); not called when valueless
// Every alternative that is a record also has typeName, so kindName(v) names the kind.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <variant>

#include "optional.h"
#include "valueequality.h"
#include "vector.h"

#define VELMORA_FIELD_DECLARE(type, name) type name{};
#define VELMORA_FIELD_VISIT(type, name) visit(#name, self.name);
#define VELMORA_FIELD_COUNT(type, name) +1
#define VELMORA_FIELD_NAME(type, name) #name,
#define VELMORA_FIELD_EQUAL(type, name) if (!ui::fields::sameValue(a.name, b.name)) return false;
#define VELMORA_FIELD_SKIP(type, name)
// The field list of a record without fields.
#define VELMORA_NO_FIELDS(FIELD, CARRIED)
#define VELMORA_FIELD_MOVE_ASSIGN(type, name) name = std::move(other.name);

// Move-assigns every field of LIST from `other`, in declaration order.
#define VELMORA_MOVE_ASSIGN_FIELDS(LIST) LIST(VELMORA_FIELD_MOVE_ASSIGN, VELMORA_FIELD_MOVE_ASSIGN)

// Declares the fields of LIST and the static members described above.
#define VELMORA_RECORD(Type, LIST)                                                           \
    LIST(VELMORA_FIELD_DECLARE, VELMORA_FIELD_DECLARE)                                       \
    VELMORA_RECORD_METADATA(Type, LIST)

// The same for a record declared while an element type of one of its containers is still
// incomplete (the records that hold parameters) and whose default constructor is defaulted
// out of line, where that type is complete. The fields have no initialiser, which would make
// the compiler instantiate the container's constexpr constructor and destructor here; the
// defaulted constructor constructs each one instead. Every such field must be of class type,
// so none is left indeterminate.
#define VELMORA_FIELD_DECLARE_DEFERRED(type, name)                                           \
    static_assert(std::is_class_v<type>, "field " #name " needs an initialiser");            \
    type name;
#define VELMORA_RECORD_DEFERRED_INIT(Type, LIST)                                             \
    LIST(VELMORA_FIELD_DECLARE_DEFERRED, VELMORA_FIELD_DECLARE_DEFERRED)                     \
    VELMORA_RECORD_METADATA(Type, LIST)

// The static members alone, for a derived record whose LIST starts with its base's fields.
#define VELMORA_RECORD_METADATA(Type, LIST)                                                  \
    static constexpr const char* typeName = #Type;                                           \
    static constexpr std::array<const char*, 0 LIST(VELMORA_FIELD_COUNT, VELMORA_FIELD_COUNT)> \
        fieldNames{{LIST(VELMORA_FIELD_NAME, VELMORA_FIELD_NAME)}};                          \
    template <class Self, class Visit>                                                       \
    static void visitFields([[maybe_unused]] Self& self, [[maybe_unused]] Visit& visit)      \
    {                                                                                        \
        LIST(VELMORA_FIELD_VISIT, VELMORA_FIELD_VISIT)                                       \
    }

// Body of an equality operator over the FIELD entries of LIST, in declaration order,
// stopping at the first difference; a and b name the two operands. Values compare as stored
// (valueequality.h: a NaN equals a NaN in the same place).
#define VELMORA_RECORD_EQUALITY_BODY(LIST)                                                   \
    LIST(VELMORA_FIELD_EQUAL, VELMORA_FIELD_SKIP)                                            \
    return true;

namespace ui::fields {

template <class R>
concept Record = requires {
    std::remove_const_t<R>::fieldNames;
    std::remove_const_t<R>::typeName;
};

template <class R, class V>
    requires Record<R>
void forEachField(R& record, V&& visit)
{
    std::remove_const_t<R>::visitFields(record, visit);
}

template <Record R>
inline constexpr std::size_t fieldCount = std::remove_const_t<R>::fieldNames.size();

template <Record R>
constexpr const auto& fieldNames()
{
    return std::remove_const_t<R>::fieldNames;
}

template <Record R>
constexpr const char* typeName()
{
    return std::remove_const_t<R>::typeName;
}

// ---- traits for the generic containers of the model ----------------------------------

template <class T>
struct IsOptional : std::false_type
{
};
template <class T>
struct IsOptional<bexa::dll::optional<T>> : std::true_type
{
};
template <class T>
inline constexpr bool isOptional = IsOptional<std::remove_cvref_t<T>>::value;

template <class T>
struct IsToolkitVector : std::false_type
{
};
template <class T, class A>
struct IsToolkitVector<bexa::dll::vector<T, A>> : std::true_type
{
};
template <class T>
inline constexpr bool isToolkitVector = IsToolkitVector<std::remove_cvref_t<T>>::value;

namespace detail {
template <class... Ts>
std::variant<Ts...> variantBaseOf(const std::variant<Ts...>*);
void variantBaseOf(const void*);
} // namespace detail

// The std::variant that T is or derives from; void when there is none.
template <class T>
using VariantBase =
    decltype(detail::variantBaseOf(static_cast<const std::remove_cvref_t<T>*>(nullptr)));

// True for std::variant and for classes derived from one (ParameterSettings).
template <class T>
inline constexpr bool isStdVariant = !std::is_void_v<VariantBase<T>>;

// ---- kinds of std::variant --------------------------------------------------------------

template <class V>
struct KindTraits
{
    static_assert(isStdVariant<V>, "not a model variant");
    static constexpr std::size_t count = std::variant_size_v<VariantBase<V>>;
};

template <class V>
inline constexpr std::size_t kindCount = KindTraits<std::remove_cvref_t<V>>::count;

namespace detail {
template <class T, class... Ts>
constexpr int indexOf()
{
    constexpr bool matches[] = {std::is_same_v<T, Ts>...};
    int found = -1;
    for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
        if (matches[i]) {
            if (found != -1)
                return -2; // not unique
            found = static_cast<int>(i);
        }
    }
    return found;
}

template <class V, class T>
struct KindIndexOf;

template <class T, class... Ts>
struct KindIndexOf<std::variant<Ts...>, T>
{
    static constexpr int value = indexOf<T, Ts...>();
    static_assert(value >= 0, "the type is not exactly one alternative of the variant");
};
} // namespace detail

template <class V, class T>
inline constexpr int kindIndexOf = detail::KindIndexOf<VariantBase<V>, T>::value;

template <class... Ts>
int kindIndex(const std::variant<Ts...>& v) noexcept
{
    return v.valueless_by_exception() ? -1 : static_cast<int>(v.index());
}

template <class... Ts>
bool emplaceKind(std::variant<Ts...>& v, int index)
{
    if (index < 0 || index >= static_cast<int>(sizeof...(Ts)))
        return false;
    bool done = false;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((static_cast<int>(I) == index ? (v.template emplace<I>(), done = true) : false), ...);
    }(std::index_sequence_for<Ts...>{});
    return done;
}

template <class Variant, class F>
    requires isStdVariant<Variant>
void visitKind(Variant& v, F&& f)
{
    if (v.valueless_by_exception())
        return;
    constexpr std::size_t count = std::variant_size_v<VariantBase<Variant>>;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (void)((v.index() == I && (f(static_cast<int>(I), *std::get_if<I>(&v)), true)) || ...);
    }(std::make_index_sequence<count>{});
}

// The typeName of the alternative held, or nullptr when it is not a record or valueless.
template <class Variant>
    requires isStdVariant<Variant>
const char* kindName(const Variant& v)
{
    const char* name = nullptr;
    visitKind(v, [&](int, const auto& alternative) {
        using A = std::remove_cvref_t<decltype(alternative)>;
        if constexpr (Record<A>)
            name = A::typeName;
    });
    return name;
}

} // namespace ui::fields
