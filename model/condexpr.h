// Conditions of dynamic properties: the condition variant and its nine forms.
//
// The combinators AllOf, AnyOf and Not and their nested condition lists belong to the
// parameter library's condition model; this header holds the small part of it that the
// definition model needs: construction, deep copy, move, equality and destruction. Nothing
// here evaluates a condition.
//
// Kinds of ui::condexpr::Condition, by index (ConditionKind):
//   0 Equals, 1 LessThan, 2 GreaterThan, 3 MatchesRegex, 4 IsEnabled, 5 AllOf, 6 AnyOf,
//   7 Not, 8 Maybe; -1 is the valueless state.
// The comparisons, MatchesRegex and IsEnabled are field records (see fields.h). The
// combinators are not: read them through conditions() / condition() and build them from a
// list (or one condition). A moved-from combinator holds no list (conditions() is null); it
// stays destructible, copyable and comparable.
#pragma once

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "bexa/ex/encoding.h"
#include "fields.h"

namespace ui::condexpr {

// The encoding number of the conditions' strings: the toolkit's UTF-16 (16-bit code units).
inline constexpr int kUtf16 = bexa::ex::Encoding::Utf16;

// A condition's text, held as UTF-16 code units.
class Text
{
public:
    Text() = default;
    Text(const QString& text) : m_units(text) {}
    Text(const char* utf8) : m_units(QString::fromUtf8(utf8)) {}

    std::size_t size() const noexcept { return static_cast<std::size_t>(m_units.size()); }
    const char16_t* rawData() const noexcept
    {
        return reinterpret_cast<const char16_t*>(m_units.utf16());
    }
    const QString& toQString() const noexcept { return m_units; }

    // By code units: the shorter length first, then the lengths. No case folding.
    friend bool operator==(const Text& a, const Text& b) noexcept
    {
        const std::size_t common = a.size() < b.size() ? a.size() : b.size();
        const char16_t* x = a.rawData();
        const char16_t* y = b.rawData();
        for (std::size_t i = 0; i < common; ++i) {
            if (x[i] != y[i])
                return false;
        }
        return a.size() == b.size();
    }

private:
    QString m_units;
};

// A compiled regular expression.
class Regex
{
public:
    Regex() = default;
    explicit Regex(const QString& pattern) : m_expression(pattern) {}

    QString pattern() const { return m_expression.pattern(); }
    const QRegularExpression& expression() const noexcept { return m_expression; }

private:
    QRegularExpression m_expression;
};

class Condition;

namespace detail {
template <int E>
struct SubExpressionList;
template <int E>
struct SubExpression;

template <int E>
struct SubExpressionListDeleter
{
    void operator()(SubExpressionList<E>* list) const noexcept;
};
template <int E>
struct SubExpressionDeleter
{
    void operator()(SubExpression<E>* term) const noexcept;
};

// The valueless state of Condition.
struct Valueless
{
    friend bool operator==(const Valueless&, const Valueless&) noexcept { return true; }
};
} // namespace detail

#define VELMORA_COMPARISON_FIELDS(FIELD, CARRIED) \
    FIELD(Text, lhs)                              \
    FIELD(Text, rhs)

template <int E>
struct Comparison
{
    VELMORA_RECORD(Comparison, VELMORA_COMPARISON_FIELDS)
};

template <int E>
struct Equals : Comparison<E>
{
    static constexpr const char* typeName = "Equals";
};
template <int E>
struct LessThan : Comparison<E>
{
    static constexpr const char* typeName = "LessThan";
};
template <int E>
struct GreaterThan : Comparison<E>
{
    static constexpr const char* typeName = "GreaterThan";
};

template <int E>
bool operator==(const Equals<E>& a, const Equals<E>& b)
{
    return a.lhs == b.lhs && a.rhs == b.rhs;
}
template <int E>
bool operator==(const LessThan<E>& a, const LessThan<E>& b)
{
    return a.lhs == b.lhs && a.rhs == b.rhs;
}
template <int E>
bool operator==(const GreaterThan<E>& a, const GreaterThan<E>& b)
{
    return a.lhs == b.lhs && a.rhs == b.rhs;
}

// The compiled expression is carried but not compared.
#define VELMORA_MATCHES_REGEX_FIELDS(FIELD, CARRIED) \
    FIELD(Text, lhs)                                 \
    FIELD(Text, rhs)                                 \
    CARRIED(Regex, regex)

template <int E>
struct MatchesRegex
{
    VELMORA_RECORD(MatchesRegex, VELMORA_MATCHES_REGEX_FIELDS)
};

template <int E>
bool operator==(const MatchesRegex<E>& a, const MatchesRegex<E>& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_MATCHES_REGEX_FIELDS)
}

#define VELMORA_IS_ENABLED_FIELDS(FIELD, CARRIED) FIELD(Text, operand)

template <int E>
struct IsEnabled
{
    VELMORA_RECORD(IsEnabled, VELMORA_IS_ENABLED_FIELDS)
};

template <int E>
bool operator==(const IsEnabled<E>& a, const IsEnabled<E>& b)
{
    return a.operand == b.operand;
}

// AllOf and AnyOf: a list of conditions combined. Tag tells the two apart.
template <int E, int Tag>
class Combination
{
public:
    using TermsPointer =
        std::unique_ptr<detail::SubExpressionList<E>, detail::SubExpressionListDeleter<E>>;

    Combination(); // an empty list
    explicit Combination(std::vector<Condition> conditions);
    Combination(const Combination& other); // deep copy
    Combination(Combination&& other) noexcept = default;
    Combination& operator=(const Combination& other);
    Combination& operator=(Combination&& other) noexcept;
    ~Combination() { terms.reset(); } // nulls the pointer, then releases the list

    // The combined conditions; null in a moved-from combinator.
    std::vector<Condition>* conditions() noexcept;
    const std::vector<Condition>* conditions() const noexcept;

    TermsPointer terms;
};

template <int E>
struct AllOf : Combination<E, 0>
{
    using Combination<E, 0>::Combination;
    static constexpr const char* typeName = "AllOf";
};

template <int E>
struct AnyOf : Combination<E, 1>
{
    using Combination<E, 1>::Combination;
    static constexpr const char* typeName = "AnyOf";
};

// Not: one negated condition.
template <int E>
class Not
{
public:
    using TermPointer = std::unique_ptr<detail::SubExpression<E>, detail::SubExpressionDeleter<E>>;
    static constexpr const char* typeName = "Not";

    Not(); // negates Maybe
    explicit Not(Condition condition);
    Not(const Not& other);
    Not(Not&& other) noexcept = default;
    Not& operator=(const Not& other);
    Not& operator=(Not&& other) noexcept;
    ~Not() { term.reset(); }

    // The negated condition; null in a moved-from Not.
    Condition* condition() noexcept;
    const Condition* condition() const noexcept;

    TermPointer term;
};

struct Maybe
{
    static constexpr const char* typeName = "Maybe";
    static constexpr std::array<const char*, 0> fieldNames{};
    template <class Self, class Visit>
    static void visitFields(Self&, Visit&)
    {
    }
    friend bool operator==(const Maybe&, const Maybe&) noexcept { return true; }
};

enum class ConditionKind : std::int8_t {
    Valueless = -1,
    Equals = 0,
    LessThan = 1,
    GreaterThan = 2,
    MatchesRegex = 3,
    IsEnabled = 4,
    AllOf = 5,
    AnyOf = 6,
    Not = 7,
    Maybe = 8,
};

// One of the nine condition forms, or valueless. Copy and move dispatch on the kind.
class Condition
{
public:
    using Storage = std::variant<detail::Valueless, Equals<kUtf16>, LessThan<kUtf16>,
                                 GreaterThan<kUtf16>, MatchesRegex<kUtf16>, IsEnabled<kUtf16>,
                                 AllOf<kUtf16>, AnyOf<kUtf16>, Not<kUtf16>, Maybe>;
    static constexpr int kKindCount = 9;

    template <class A>
    static constexpr bool isAlternative =
        std::is_same_v<A, Equals<kUtf16>> || std::is_same_v<A, LessThan<kUtf16>>
        || std::is_same_v<A, GreaterThan<kUtf16>> || std::is_same_v<A, MatchesRegex<kUtf16>>
        || std::is_same_v<A, IsEnabled<kUtf16>> || std::is_same_v<A, AllOf<kUtf16>>
        || std::is_same_v<A, AnyOf<kUtf16>> || std::is_same_v<A, Not<kUtf16>>
        || std::is_same_v<A, Maybe>;

    Condition() noexcept : m_storage(std::in_place_type<Maybe>) {}
    Condition(const Condition& other) = default;
    Condition(Condition&& other) noexcept = default;
    ~Condition() = default;

    // Builds the copy before the old alternative goes, so a condition may be assigned one of
    // its own nested conditions.
    Condition& operator=(const Condition& other)
    {
        if (this != &other) {
            Storage copy(other.m_storage);
            m_storage = std::move(copy);
        }
        return *this;
    }
    // The same for a move: the source is taken whole before the old alternative goes.
    Condition& operator=(Condition&& other) noexcept
    {
        if (this != &other) {
            Storage taken(std::move(other.m_storage));
            m_storage = std::move(taken);
        }
        return *this;
    }

    // From one of the nine alternatives.
    template <class A>
        requires(isAlternative<std::remove_cvref_t<A>>)
    Condition(A&& alternative)
        : m_storage(std::in_place_type<std::remove_cvref_t<A>>, std::forward<A>(alternative))
    {
    }

    // -1 when valueless, otherwise the kind's index (ConditionKind).
    std::int8_t index() const noexcept { return static_cast<std::int8_t>(m_storage.index()) - 1; }
    ConditionKind kind() const noexcept { return static_cast<ConditionKind>(index()); }
    bool valueless() const noexcept { return index() == -1; }

    // Destroys the alternative; the condition becomes valueless.
    void reset() noexcept { m_storage.emplace<detail::Valueless>(); }

    template <class A>
    A* getIf() noexcept
    {
        return std::get_if<A>(&m_storage);
    }
    template <class A>
    const A* getIf() const noexcept
    {
        return std::get_if<A>(&m_storage);
    }

    // Replaces the content by a default-constructed alternative of that kind (-1: valueless).
    // When building the alternative throws, the condition is left unchanged.
    bool emplaceKind(int index);

    // Calls f(index, alternative&) unless valueless.
    template <class F>
    void visitKind(F&& f)
    {
        visitStorage(*this, f);
    }
    template <class F>
    void visitKind(F&& f) const
    {
        visitStorage(*this, f);
    }

    // Defined below, once the combinators' comparisons are declared.
    friend bool operator==(const Condition& a, const Condition& b);

private:
    template <class Self, class F>
    static void visitStorage(Self& self, F& f)
    {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (void)((self.m_storage.index() == I + 1
                    && (f(static_cast<int>(I), *std::get_if<I + 1>(&self.m_storage)), true))
                   || ...);
        }(std::make_index_sequence<kKindCount>{});
    }

    Storage m_storage;
};

static_assert(std::is_nothrow_move_constructible_v<Condition>);
static_assert(std::is_nothrow_move_assignable_v<Condition>);

namespace detail {
template <int E>
struct SubExpressionList
{
    std::vector<Condition> conditions;
};

template <int E>
struct SubExpression
{
    Condition condition;
};

template <int E>
void SubExpressionListDeleter<E>::operator()(SubExpressionList<E>* list) const noexcept
{
    delete list;
}

template <int E>
void SubExpressionDeleter<E>::operator()(SubExpression<E>* term) const noexcept
{
    delete term;
}
} // namespace detail

// ---- Combination ------------------------------------------------------------------------

template <int E, int Tag>
Combination<E, Tag>::Combination() : terms(new detail::SubExpressionList<E>{})
{
}

template <int E, int Tag>
Combination<E, Tag>::Combination(std::vector<Condition> conditions)
    : terms(new detail::SubExpressionList<E>{std::move(conditions)})
{
}

template <int E, int Tag>
Combination<E, Tag>::Combination(const Combination& other)
    : terms(other.terms ? new detail::SubExpressionList<E>(*other.terms) : nullptr)
{
}

template <int E, int Tag>
Combination<E, Tag>& Combination<E, Tag>::operator=(const Combination& other)
{
    if (this != &other) {
        Combination copy(other);
        terms = std::move(copy.terms);
    }
    return *this;
}

template <int E, int Tag>
Combination<E, Tag>& Combination<E, Tag>::operator=(Combination&& other) noexcept
{
    if (this != &other)
        terms = std::move(other.terms);
    return *this;
}

template <int E, int Tag>
std::vector<Condition>* Combination<E, Tag>::conditions() noexcept
{
    return terms ? &terms->conditions : nullptr;
}

template <int E, int Tag>
const std::vector<Condition>* Combination<E, Tag>::conditions() const noexcept
{
    return terms ? &terms->conditions : nullptr;
}

// Both without a list (moved-from) are equal; otherwise the nested conditions, in order.
template <int E, int Tag>
bool operator==(const Combination<E, Tag>& a, const Combination<E, Tag>& b)
{
    if (!a.terms || !b.terms)
        return !a.terms && !b.terms;
    return a.terms->conditions == b.terms->conditions;
}

template <int E>
bool operator==(const AllOf<E>& a, const AllOf<E>& b)
{
    return static_cast<const Combination<E, 0>&>(a) == static_cast<const Combination<E, 0>&>(b);
}

template <int E>
bool operator==(const AnyOf<E>& a, const AnyOf<E>& b)
{
    return static_cast<const Combination<E, 1>&>(a) == static_cast<const Combination<E, 1>&>(b);
}

// ---- Not --------------------------------------------------------------------------------

template <int E>
Not<E>::Not() : term(new detail::SubExpression<E>{})
{
}

template <int E>
Not<E>::Not(Condition condition) : term(new detail::SubExpression<E>{std::move(condition)})
{
}

template <int E>
Not<E>::Not(const Not& other)
    : term(other.term ? new detail::SubExpression<E>(*other.term) : nullptr)
{
}

template <int E>
Not<E>& Not<E>::operator=(const Not& other)
{
    if (this != &other) {
        Not copy(other);
        term = std::move(copy.term);
    }
    return *this;
}

template <int E>
Not<E>& Not<E>::operator=(Not&& other) noexcept
{
    if (this != &other)
        term = std::move(other.term);
    return *this;
}

template <int E>
Condition* Not<E>::condition() noexcept
{
    return term ? &term->condition : nullptr;
}

template <int E>
const Condition* Not<E>::condition() const noexcept
{
    return term ? &term->condition : nullptr;
}

template <int E>
bool operator==(const Not<E>& a, const Not<E>& b)
{
    if (!a.term || !b.term)
        return !a.term && !b.term;
    return a.term->condition == b.term->condition;
}

inline bool operator==(const Condition& a, const Condition& b)
{
    return a.m_storage == b.m_storage;
}

// ---- Condition --------------------------------------------------------------------------

inline bool Condition::emplaceKind(int index)
{
    if (index == -1) {
        reset();
        return true;
    }
    // The combinators allocate when built: build the new alternative aside, so that a failure
    // leaves this condition as it was.
    Storage fresh;
    if (!ui::fields::emplaceKind(fresh, index + 1))
        return false;
    m_storage = std::move(fresh);
    return true;
}

} // namespace ui::condexpr

namespace ui::fields {

template <>
struct KindTraits<ui::condexpr::Condition>
{
    static constexpr std::size_t count = ui::condexpr::Condition::kKindCount;
};

inline int kindIndex(const ui::condexpr::Condition& c) noexcept
{
    return c.index();
}

inline bool emplaceKind(ui::condexpr::Condition& c, int index)
{
    return c.emplaceKind(index);
}

template <class C, class F>
    requires std::is_same_v<std::remove_const_t<C>, ui::condexpr::Condition>
void visitKind(C& c, F&& f)
{
    c.visitKind(f);
}

template <class C>
    requires std::is_same_v<std::remove_const_t<C>, ui::condexpr::Condition>
const char* kindName(const C& c)
{
    const char* name = nullptr;
    c.visitKind([&](int, const auto& alternative) {
        name = std::remove_cvref_t<decltype(alternative)>::typeName;
    });
    return name;
}

} // namespace ui::fields
