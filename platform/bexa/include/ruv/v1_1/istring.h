#pragma once
// The engine's string interfaces: byte strings handed across library
// boundaries without sharing a string implementation.

namespace ruv::v1_1 {

class IString {
public:
    virtual ~IString() = default;
    // Copies a NUL-terminated byte string.
    virtual IString& operator=(char const* text) = 0;
    // Copies `length` bytes (which may contain NUL bytes).
    virtual void set(char const* bytes, unsigned length) = 0;
    // The bytes, always NUL-terminated.
    virtual char const* data() const = 0;
    virtual unsigned length() const = 0;
};

class IStringArray {
public:
    virtual ~IStringArray() = default;
    virtual void append(IString const& text) = 0;
    virtual unsigned entries() const = 0;
    virtual void clear() = 0;
    virtual IString const& elementAt(unsigned index) const = 0;
};

} // namespace ruv::v1_1
