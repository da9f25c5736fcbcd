/*
 * Wraps ObsoleteString values behind the IString and IStringArray interfaces, so that code working
 * with those interfaces can read text from them or write text into them. The array stores its
 * elements already wrapped, which lets it hand one out as an IString without building a new
 * object. Text given with a length is passed on with that length, not measured up to a terminator.
 */
#pragma once
#include "bexa/obsoletestring.h"
#include "ruv/v1_1/istring.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// An IString holding an ObsoleteString.
class RUVObsoleteStringImp final : public ruv::v1_1::IString {
public:
    RUVObsoleteStringImp() = default;
    RUVObsoleteStringImp(ObsoleteString s) : value_(std::move(s)) {}
    RUVObsoleteStringImp(char const* text) : value_(text) {}
    RUVObsoleteStringImp(RUVObsoleteStringImp const&) = default;
    RUVObsoleteStringImp& operator=(RUVObsoleteStringImp const&) = default;

    IString& operator=(char const* text) override
    {
        value_ = ObsoleteString(text);
        return *this;
    }
    void set(char const* bytes, unsigned length) override { value_ = ObsoleteString(bytes, length); }
    char const* data() const override { return value_.data(); }
    unsigned length() const override { return value_.length(); }

    ObsoleteString const& value() const { return value_; }

private:
    ObsoleteString value_;
};

// An IStringArray of byte strings.
class RUVObsoleteStringArrayImp final : public ruv::v1_1::IStringArray {
public:
    RUVObsoleteStringArrayImp() = default;
    RUVObsoleteStringArrayImp(std::initializer_list<char const*> items)
    {
        for (char const* s : items)
            items_.emplace_back(s);
    }
    void append(ruv::v1_1::IString const& text) override { items_.emplace_back(ObsoleteString(text.data(), text.length())); }
    void append(std::string_view text) { items_.emplace_back(ObsoleteString(std::string(text))); }
    unsigned entries() const override { return static_cast<unsigned>(items_.size()); }
    void clear() override { items_.clear(); }
    // Refers into the vector, so a clear, or an append that reallocates, leaves the reference
    // dangling. An index at or past entries() throws std::out_of_range.
    ruv::v1_1::IString const& elementAt(unsigned index) const override { return items_.at(index); }

private:
    std::vector<RUVObsoleteStringImp> items_;
};
