#pragma once
#include "ruv/obsoletestring.h"

#include <unordered_map>
#include <utility>
#include <vector>

// A 3x4 matrix of doubles, stored row after row.
struct RUVMatrix34 {
    double m[3][4] = {};
    double& operator()(int row, int column) { return m[row][column]; }
    double operator()(int row, int column) const { return m[row][column]; }
    friend bool operator==(RUVMatrix34 const&, RUVMatrix34 const&) = default;
};

// A 2x3 matrix of doubles, stored row after row.
struct RUVMatrix23 {
    double m[2][3] = {};
    double& operator()(int row, int column) { return m[row][column]; }
    double operator()(int row, int column) const { return m[row][column]; }
    friend bool operator==(RUVMatrix23 const&, RUVMatrix23 const&) = default;
};

// The engine's ordered vector of values.
template <typename T>
class RUVTValOrderedVector {
public:
    void append(T value) { items_.push_back(std::move(value)); }
    unsigned entries() const { return static_cast<unsigned>(items_.size()); }
    T const& operator[](unsigned i) const { return items_[i]; }
    T& operator[](unsigned i) { return items_[i]; }
    void clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};

// The engine's hash dictionary; iteration order is unspecified.
template <typename K, typename V>
class RUVTValHashDictionary {
public:
    // Inserts the pair, or gives an existing key the new value.
    void insertKeyAndValue(K key, V value) { items_[std::move(key)] = std::move(value); }
    bool findValue(K const& key, V& value) const
    {
        auto const it = items_.find(key);
        if (it == items_.end())
            return false;
        value = it->second;
        return true;
    }
    bool contains(K const& key) const { return items_.count(key) != 0; }
    unsigned entries() const { return static_cast<unsigned>(items_.size()); }
    void clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::unordered_map<K, V> items_;
};

using StringDict = RUVTValHashDictionary<ObsoleteString, ObsoleteString>;
