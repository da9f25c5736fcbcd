// The toolkit's optional value: a payload slot followed by a one-byte engaged flag.
//
// Rules that differ from std::optional and that callers rely on:
//  - moving out of an engaged optional leaves it engaged, holding a moved-from payload
//    (strings, lists and hashes become empty, plain values keep their value);
//  - copy assignment onto an empty optional sets the flag only after the payload's copy
//    succeeded, so a throwing copy leaves it empty;
//  - for trivially copyable payloads (bool, int, enumerations, QFlags) the optional itself is
//    trivially copyable and a default-constructed one is all zero bytes.
#pragma once

#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

// GCC's flow analysis loses track of the engaged flag once these members are inlined into
// std::variant's dispatch tables or sanitizer builds, and reports the payload or the flag as
// "maybe uninitialized"; every path reads the payload only when the flag says it is alive.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace bexa::dll {

class bad_optional_access : public std::logic_error
{
public:
    bad_optional_access() : std::logic_error("optional does not contain a value.") {}
};

namespace detail {

template <class T, bool = std::is_trivially_copyable_v<T>>
class optional_base;

// Trivially copyable payload: every special member is the implicit, trivial one.
template <class T>
class optional_base<T, true>
{
public:
    constexpr optional_base() noexcept : m_bytes{} {}

    template <class... Args>
    void construct(Args&&... args)
    {
        std::construct_at(std::addressof(m_value), std::forward<Args>(args)...);
        m_engaged = true;
    }

    void copyAssign(const optional_base& other)
    {
        if (!other.m_engaged) {
            m_engaged = false;
        } else if (!m_engaged) {
            construct(other.m_value);
        } else {
            m_value = other.m_value;
        }
    }

protected:
    void destroyPayload() noexcept { m_engaged = false; }

    union {
        unsigned char m_bytes[sizeof(T)];
        T m_value;
    };
    bool m_engaged = false;
};

template <class T>
class optional_base<T, false>
{
public:
    optional_base() noexcept : m_unused{} {}

    optional_base(const optional_base& other)
    {
        if (other.m_engaged)
            construct(other.m_value);
    }

    optional_base(optional_base&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
    {
        if (other.m_engaged)
            construct(std::move(other.m_value));
    }

    ~optional_base() { destroyPayload(); }

    optional_base& operator=(const optional_base& other)
    {
        copyAssign(other);
        return *this;
    }

    optional_base& operator=(optional_base&& other) noexcept(
        std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>)
    {
        if (!other.m_engaged) {
            destroyPayload();
        } else if (!m_engaged) {
            construct(std::move(other.m_value));
        } else {
            m_value = std::move(other.m_value);
        }
        return *this;
    }

    // Constructs the payload in place; only for an empty optional. The flag is set after
    // the construction succeeded.
    template <class... Args>
    void construct(Args&&... args)
    {
        ::new (static_cast<void*>(std::addressof(m_value))) T(std::forward<Args>(args)...);
        m_engaged = true;
    }

    void copyAssign(const optional_base& other)
    {
        if (!other.m_engaged) {
            destroyPayload();
        } else if (!m_engaged) {
            construct(other.m_value);
        } else {
            m_value = other.m_value;
        }
    }

protected:
    void destroyPayload() noexcept
    {
        if (m_engaged)
            m_value.~T();
        m_engaged = false;
    }

    union {
        unsigned char m_unused;
        T m_value;
    };
    bool m_engaged = false;
};

} // namespace detail

template <class T>
class optional : public detail::optional_base<T>
{
    using Base = detail::optional_base<T>;

public:
    using value_type = T;

    optional() noexcept = default;
    optional(const optional&) = default;
    optional(optional&&) = default;
    optional& operator=(const optional&) = default;
    optional& operator=(optional&&) = default;
    ~optional() = default;

    // Engaged, the payload constructed from the value.
    template <class U = T>
        requires(!std::is_same_v<std::remove_cvref_t<U>, optional>
                 && std::is_constructible_v<T, U&&>)
    optional(U&& value)
    {
        this->construct(std::forward<U>(value));
    }

    // An empty optional constructs its payload from the value; an engaged one assigns it.
    // Not for a scalar of the payload type itself, so that `value = {}` empties the optional.
    template <class U = T>
        requires(!std::is_same_v<std::remove_cvref_t<U>, optional>
                 && !(std::is_scalar_v<T> && std::is_same_v<T, std::decay_t<U>>)
                 && std::is_constructible_v<T, U&&> && std::is_assignable_v<T&, U &&>)
    optional& operator=(U&& value)
    {
        if (this->m_engaged)
            this->m_value = std::forward<U>(value);
        else
            this->construct(std::forward<U>(value));
        return *this;
    }

    bool has_value() const noexcept { return this->m_engaged; }
    explicit operator bool() const noexcept { return this->m_engaged; }

    T& value() &
    {
        check();
        return this->m_value;
    }
    const T& value() const&
    {
        check();
        return this->m_value;
    }
    T&& value() &&
    {
        check();
        return std::move(this->m_value);
    }

    // Unchecked access; the caller has tested has_value().
    T& operator*() & noexcept { return this->m_value; }
    const T& operator*() const& noexcept { return this->m_value; }
    T* operator->() noexcept { return std::addressof(this->m_value); }
    const T* operator->() const noexcept { return std::addressof(this->m_value); }

    template <class U>
    T value_or(U&& fallback) const&
    {
        return this->m_engaged ? this->m_value : static_cast<T>(std::forward<U>(fallback));
    }

private:
    void check() const
    {
        if (!this->m_engaged)
            throw bad_optional_access();
    }
};

// Both empty: equal; exactly one empty: unequal; both engaged: the payloads' own equality.
template <class T>
bool operator==(const optional<T>& a, const optional<T>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || *a == *b;
}

} // namespace bexa::dll

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace ui::param::def {

// The payload, or one shared default-constructed T when the optional is empty; never throws.
template <class T>
const T& valueOrEmptyStatic(const bexa::dll::optional<T>& value)
{
    static const T kEmptyType{};
    return value.has_value() ? *value : kEmptyType;
}

} // namespace ui::param::def
