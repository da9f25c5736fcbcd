// Values that depend on conditions (DynamicProperty), their clauses, value overrides,
// the visibility state, and ParameterOrConstant.
#pragma once

#include <QString>
#include <QtGlobal>

#include <type_traits>
#include <utility>
#include <variant>

#include "condexpr.h"
#include "fields.h"
#include "optional.h"
#include "vector.h"

namespace ui::param::def {

// One condition and the value that holds while it is true.
#define VELMORA_CONDITION_CLAUSE_FIELDS(FIELD, CARRIED) \
    FIELD(ui::condexpr::Condition, condition)           \
    FIELD(T, value)

template <class T>
struct ConditionClause
{
    VELMORA_RECORD(ConditionClause, VELMORA_CONDITION_CLAUSE_FIELDS)
};

template <class T>
bool operator==(const ConditionClause<T>& a, const ConditionClause<T>& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_CONDITION_CLAUSE_FIELDS)
}

#define VELMORA_VALUE_OVERRIDE_FIELDS(FIELD, CARRIED) \
    FIELD(T, value)                                   \
    FIELD(bexa::dll::optional<bool>, flag)

template <class T>
struct ValueOverride
{
    VELMORA_RECORD(ValueOverride, VELMORA_VALUE_OVERRIDE_FIELDS)
};

template <class T>
bool operator==(const ValueOverride<T>& a, const ValueOverride<T>& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_VALUE_OVERRIDE_FIELDS)
}

// The visibility state of a parameter; its values are given by the parameter library and
// are only stored and compared here.
enum class ParamVisibilityState : qint32 {};

// A base value, its condition clauses in order, and two further optional values.
template <class T>
class DynamicProperty
{
public:
    using Clauses = bexa::dll::vector<ConditionClause<T>>;

#define VELMORA_DYNAMIC_PROPERTY_FIELDS(FIELD, CARRIED) \
    FIELD(T, value)                                     \
    FIELD(Clauses, clauses)                             \
    FIELD(bexa::dll::optional<T>, optionalValue1)       \
    FIELD(bexa::dll::optional<T>, optionalValue2)

    VELMORA_RECORD(DynamicProperty, VELMORA_DYNAMIC_PROPERTY_FIELDS)

    DynamicProperty() = default;
    DynamicProperty(const DynamicProperty&) = default;
    DynamicProperty(DynamicProperty&&) noexcept = default;
    ~DynamicProperty() = default;

    // Member-wise; the clause list is replaced only when the source is another object, so
    // its block is reused when large enough.
    DynamicProperty& operator=(const DynamicProperty& other)
    {
        value = other.value;
        if (this != &other)
            clauses.assign(other.clauses.begin(), other.clauses.end());
        optionalValue1.copyAssign(other.optionalValue1);
        optionalValue2.copyAssign(other.optionalValue2);
        return *this;
    }

    DynamicProperty& operator=(DynamicProperty&& other) noexcept
    {
        if (this != &other) {
            value = std::move(other.value);
            clauses = std::move(other.clauses);
            optionalValue1 = std::move(other.optionalValue1);
            optionalValue2 = std::move(other.optionalValue2);
        }
        return *this;
    }
};

template <class T>
bool operator==(const DynamicProperty<T>& a, const DynamicProperty<T>& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_DYNAMIC_PROPERTY_FIELDS)
}

// Index 0: the name of a parameter whose value is used; index 1: a constant.
template <class T>
using ParameterOrConstant = std::variant<QString, T>;

inline constexpr std::size_t kParameterNameIndex = 0;
inline constexpr std::size_t kConstantIndex = 1;

template <class T>
ParameterOrConstant<T> parameterReference(const QString& name)
{
    return ParameterOrConstant<T>(std::in_place_index<kParameterNameIndex>, name);
}

template <class T>
ParameterOrConstant<T> constantValue(T value)
{
    return ParameterOrConstant<T>(std::in_place_index<kConstantIndex>, std::move(value));
}

} // namespace ui::param::def
