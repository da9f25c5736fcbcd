// Equality of the values a definition stores, as the record equalities use it.
//
// Values compare as stored, not by IEEE ordering: a NaN equals a NaN in the same place, also
// inside a QVariant and inside the lists and maps a QVariant holds, so that a definition
// holding NaN equals itself and its copies. Everything else keeps its own equality (0.0 equals
// -0.0; QVariant's numeric comparison across types stays as Qt has it).
#pragma once

#include <QList>

#include <cmath>
#include <cstddef>
#include <utility>
#include <variant>

#include "optional.h"

class QVariant;

namespace ui::fields {

inline bool sameValue(double a, double b) noexcept
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool sameValue(const QVariant& a, const QVariant& b);

template <class T>
bool sameValue(const T& a, const T& b);
template <class T>
bool sameValue(const bexa::dll::optional<T>& a, const bexa::dll::optional<T>& b);
template <class T>
bool sameValue(const QList<T>& a, const QList<T>& b);
template <class... Ts>
bool sameValue(const std::variant<Ts...>& a, const std::variant<Ts...>& b);

// Every other value: its own equality (records compare their fields through sameValue).
template <class T>
bool sameValue(const T& a, const T& b)
{
    return a == b;
}

template <class T>
bool sameValue(const bexa::dll::optional<T>& a, const bexa::dll::optional<T>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || sameValue(*a, *b);
}

template <class T>
bool sameValue(const QList<T>& a, const QList<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i]))
            return false;
    return true;
}

template <class... Ts>
bool sameValue(const std::variant<Ts...>& a, const std::variant<Ts...>& b)
{
    if (a.index() != b.index())
        return false;
    if (a.valueless_by_exception())
        return true;
    bool same = false;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (void)((a.index() == I && (same = sameValue(*std::get_if<I>(&a), *std::get_if<I>(&b)), true))
               || ...);
    }(std::index_sequence_for<Ts...>{});
    return same;
}

} // namespace ui::fields
