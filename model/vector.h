// The toolkit's vector: size, capacity and a storage block taken with the global operator new.
//
// Capacity rules that callers may observe:
//  - a copy allocates exactly as many slots as the source has elements (a block of no slots
//    for an empty source);
//  - reserve(n) grows to max(2 x capacity, n) and never shrinks;
//  - assign() reuses the block when it is large enough;
//  - elements are destroyed from the first to the last.
// Growth that would exceed max_size() throws std::length_error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace bexa::ex {

class DefaultAllocator
{
};

template <class T, class D>
class TypedAllocator : private D
{
};

} // namespace bexa::ex

namespace bexa::dll {

template <class T, class A = bexa::ex::TypedAllocator<T, bexa::ex::DefaultAllocator>>
class vector : private A
{
public:
    using value_type = T;
    using size_type = std::uint64_t;
    using iterator = T*;
    using const_iterator = const T*;

    vector() noexcept = default;

    vector(const vector& other)
    {
        m_data = allocate(other.m_size);
        m_capacity = other.m_size;
        size_type copied = 0;
        try {
            for (; copied < other.m_size; ++copied)
                ::new (static_cast<void*>(m_data + copied)) T(other.m_data[copied]);
        } catch (...) {
            destroyRange(m_data, copied);
            deallocate(m_data);
            throw;
        }
        m_size = other.m_size;
    }

    vector(vector&& other) noexcept
        : m_size(std::exchange(other.m_size, 0))
        , m_capacity(std::exchange(other.m_capacity, 0))
        , m_data(std::exchange(other.m_data, nullptr))
    {
    }

    virtual ~vector()
    {
        destroyRange(m_data, m_size);
        m_size = 0;
        deallocate(m_data);
    }

    vector& operator=(const vector& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    vector& operator=(vector&& other) noexcept
    {
        if (this != &other) {
            destroyRange(m_data, m_size);
            deallocate(m_data);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
            m_data = std::exchange(other.m_data, nullptr);
        }
        return *this;
    }

    // Replaces the contents with copies of [first, last). On a failing copy the copies made
    // so far are destroyed and the vector is left empty with its block.
    template <class It>
    void assign(It first, It last)
    {
        destroyRange(m_data, m_size);
        m_size = 0;
        const auto count = static_cast<size_type>(std::distance(first, last));
        reserve(count);
        size_type copied = 0;
        try {
            for (; first != last; ++first, ++copied)
                ::new (static_cast<void*>(m_data + copied)) T(*first);
        } catch (...) {
            destroyRange(m_data, copied);
            throw;
        }
        m_size = count;
    }

    void reserve(size_type n)
    {
        if (m_capacity >= n)
            return;
        const size_type newCapacity = grownCapacity(m_capacity, n);
        T* block = allocate(newCapacity);
        relocate(m_data, m_size, block);
        deallocate(m_data);
        m_data = block;
        m_capacity = newCapacity;
    }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_size < m_capacity) {
            ::new (static_cast<void*>(m_data + m_size)) T(std::forward<Args>(args)...);
        } else {
            // The arguments may refer to an element of this vector: build the new element in
            // the new block before the old elements move out of the old one.
            const size_type newCapacity = grownCapacity(m_capacity, m_size + 1);
            T* block = allocate(newCapacity);
            try {
                ::new (static_cast<void*>(block + m_size)) T(std::forward<Args>(args)...);
            } catch (...) {
                deallocate(block);
                throw;
            }
            relocate(m_data, m_size, block);
            deallocate(m_data);
            m_data = block;
            m_capacity = newCapacity;
        }
        return m_data[m_size++];
    }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }

    size_type size() const noexcept { return m_size; }
    size_type capacity() const noexcept { return m_capacity; }
    bool empty() const noexcept { return m_size == 0; }
    T* data() noexcept { return m_data; }
    const T* data() const noexcept { return m_data; }

    T& operator[](size_type i) noexcept { return m_data[i]; }
    const T& operator[](size_type i) const noexcept { return m_data[i]; }

    iterator begin() noexcept { return m_data; }
    iterator end() noexcept { return m_data + m_size; }
    const_iterator begin() const noexcept { return m_data; }
    const_iterator end() const noexcept { return m_data + m_size; }

    static constexpr size_type max_size() noexcept
    {
        return static_cast<size_type>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(T);
    }

    // The capacity that growing from `capacity` to hold at least `requested` elements gives:
    // twice the capacity, or `requested` when that is not larger. Throws std::length_error when
    // `requested` exceeds max_size(); doubling saturates at max_size() instead of wrapping.
    static constexpr size_type grownCapacity(size_type capacity, size_type requested)
    {
        if (requested > max_size())
            throw std::length_error("bexa::dll::vector: requested capacity is too large");
        const size_type doubled = capacity > max_size() / 2 ? max_size() : 2 * capacity;
        return doubled > requested ? doubled : requested;
    }

private:
    static T* allocate(size_type count)
    {
        return static_cast<T*>(::operator new(static_cast<std::size_t>(count) * sizeof(T)));
    }

    static void deallocate(T* block) noexcept { ::operator delete(static_cast<void*>(block)); }

    static void destroyRange(T* first, size_type count) noexcept
    {
        for (size_type i = 0; i < count; ++i)
            first[i].~T();
    }

    // Moving must not fail; a throwing move ends the program (noexcept).
    static void relocate(T* from, size_type count, T* to) noexcept
    {
        for (size_type i = 0; i < count; ++i) {
            ::new (static_cast<void*>(to + i)) T(std::move(from[i]));
            from[i].~T();
        }
    }

    size_type m_size = 0;
    size_type m_capacity = 0;
    T* m_data = nullptr;
};

template <class T, class A>
bool operator==(const vector<T, A>& a, const vector<T, A>& b)
{
    if (a.size() != b.size())
        return false;
    for (typename vector<T, A>::size_type i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i]))
            return false;
    }
    return true;
}

} // namespace bexa::dll
