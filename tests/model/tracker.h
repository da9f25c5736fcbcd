// A test element that counts live objects, records the order of destruction and can be made
// to throw on its next copies.
#pragma once

#include <stdexcept>
#include <vector>

struct Tracker
{
    static inline int live = 0;
    static inline int copiesBeforeThrow = -1; // -1: never throw
    static inline std::vector<int> destroyed;

    int id = 0;

    explicit Tracker(int i = 0) : id(i) { ++live; }
    Tracker(const Tracker& other) : id(other.id)
    {
        if (copiesBeforeThrow == 0)
            throw std::runtime_error("copy failed");
        if (copiesBeforeThrow > 0)
            --copiesBeforeThrow;
        ++live;
    }
    Tracker(Tracker&& other) noexcept : id(other.id) { ++live; }
    Tracker& operator=(const Tracker& other)
    {
        if (copiesBeforeThrow == 0)
            throw std::runtime_error("copy failed");
        id = other.id;
        return *this;
    }
    ~Tracker()
    {
        --live;
        destroyed.push_back(id);
    }

    friend bool operator==(const Tracker& a, const Tracker& b) { return a.id == b.id; }

    static void reset()
    {
        live = 0;
        copiesBeforeThrow = -1;
        destroyed.clear();
    }
};
