#pragma once
#include "bexa/ex/encoding.h"
#include "ruv/v1_1/istring.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace bexa::ex {

template <int E>
class UString;

// An IString view of a toolkit string: reads its bytes and writes into it.
template <int E>
class UStringIRUVAdaptor final : public ruv::v1_1::IString {
public:
    explicit UStringIRUVAdaptor(UString<E>& target) : target_(target) {}
    IString& operator=(char const* text) override
    {
        target_.assignBytes(text ? std::string_view(text) : std::string_view());
        return *this;
    }
    void set(char const* bytes, unsigned length) override { target_.assignBytes(std::string_view(bytes, length)); }
    char const* data() const override { return target_.bytes().c_str(); }
    unsigned length() const override { return static_cast<unsigned>(target_.bytes().size()); }

private:
    UString<E>& target_;
};

// A byte string in the encoding of type E. Type 31 strings carry their own
// encoding (see lookupEncoding); every other E fixes it.
template <int E>
class UString {
public:
    UString() = default;
    explicit UString(std::string_view bytes) : bytes_(bytes) {}
    UString(char const* bytes) : bytes_(bytes ? bytes : "") {}
    // Only for type 31: bytes together with the encoding they are in.
    UString(std::string_view bytes, Encoding encoding) requires(E == Encoding::DynamicType)
        : bytes_(bytes), encoding_(encoding)
    {
    }

    // Re-encodes text of another encoding (throws Exception on loss).
    template <int F>
    static UString convertFrom(UString<F> const& other)
    {
        return fromBytes(other.bytes(), other.lookupEncoding());
    }
    static UString fromBytes(std::string_view bytes, Encoding from)
    {
        if constexpr (E == Encoding::DynamicType)
            return UString(bytes, from);
        else
            return UString(transcode(bytes, from, Encoding(E)));
    }
    // A string of this type from an IString whose bytes are in `from`.
    static UString fromIRUVString(ruv::v1_1::IString const& s, Encoding from)
    {
        return fromBytes(std::string_view(s.data(), s.length()), from);
    }

    std::string const& bytes() const { return bytes_; }
    char const* data() const { return bytes_.c_str(); }
    unsigned length() const { return static_cast<unsigned>(bytes_.size()); }
    bool empty() const { return bytes_.empty(); }
    void assignBytes(std::string_view bytes) { bytes_.assign(bytes); }

    // The encoding the bytes are in.
    Encoding lookupEncoding() const
    {
        if constexpr (E == Encoding::DynamicType)
            return encoding_;
        else
            return Encoding(E);
    }
    // The bytes re-encoded into `to` (throws Exception on loss unless
    // `substitute`).
    std::string bytesIn(Encoding to, bool substitute = false) const
    {
        return transcode(bytes_, lookupEncoding(), to, substitute);
    }

    UStringIRUVAdaptor<E> getIRUVAdaptor() { return UStringIRUVAdaptor<E>(*this); }

    friend bool operator==(UString const& a, UString const& b) { return a.bytes_ == b.bytes_; }
    friend auto operator<=>(UString const& a, UString const& b) { return a.bytes_ <=> b.bytes_; }

private:
    std::string bytes_;
    [[no_unique_address]] std::conditional_t<E == Encoding::DynamicType, Encoding, std::monostate> encoding_{};
};

// An ordered list of toolkit strings of one encoding type.
template <int E>
class UStringArray {
public:
    void append(UString<E> s) { items_.push_back(std::move(s)); }
    unsigned entries() const { return static_cast<unsigned>(items_.size()); }
    UString<E> const& operator[](unsigned i) const { return items_[i]; }
    void clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<UString<E>> items_;
};

} // namespace bexa::ex
