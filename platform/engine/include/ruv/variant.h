#pragma once
#include "ruv/v1_1/ivariant.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The engine's attribute value.
class RUVVariant final : public ruv::v1_1::IVariant {
public:
    RUVVariant() = default; // missing
    explicit RUVVariant(bool value);
    explicit RUVVariant(int value);
    explicit RUVVariant(unsigned value);
    explicit RUVVariant(long long value);
    explicit RUVVariant(unsigned long long value);
    explicit RUVVariant(float value);
    explicit RUVVariant(double value);
    // Text in `encoding` (an encoded string).
    RUVVariant(char const* bytes, unsigned length, bexa::ex::Encoding encoding);
    // Any variant, read through its interface.
    explicit RUVVariant(ruv::v1_1::IVariant const& other);

    // A value of a given attribute type, for the engine's own features.
    static RUVVariant integer(ruv::v1_1::AttributeType type, long long value);
    static RUVVariant text(ruv::v1_1::AttributeType type, std::string const& bytes,
                           bexa::ex::Encoding encoding = bexa::ex::encoding::Process);
    static RUVVariant null(ruv::v1_1::AttributeType type);

    RUVVariant(RUVVariant const&) = default;
    RUVVariant(RUVVariant&&) = default;
    RUVVariant& operator=(RUVVariant const&) = default;
    RUVVariant& operator=(RUVVariant&&) = default;

    bool isMissing() const override { return missing_; }
    bool getIsNull() const override { return null_; }
    void setIsNull() override;
    ruv::v1_1::AttributeType getAttributeType() const override { return type_; }
    bool getValue(bool& value) const override;
    bool getValue(int& value) const override;
    bool getValue(unsigned& value) const override;
    bool getValue(float& value) const override;
    bool getValue(double& value) const override;
    bool getValue(long long& value) const override;
    bool getValue(unsigned long long& value) const override;
    bool getValue(ruv::v1_1::IString& value, bexa::ex::Encoding encoding) const override;
    bool getValueAndEncoding(ruv::v1_1::IString& value, ruv::v1_1::IString& encodingName) const override;

    // The encoding of a text value.
    bexa::ex::Encoding encoding() const { return encoding_; }
    // A readable form for logs and tests.
    std::string describe() const;

    friend bool operator==(RUVVariant const& a, RUVVariant const& b);

private:
    using Value = std::variant<std::monostate, bool, long long, unsigned long long, double, std::string>;
    template <typename T>
    bool integral(T& out) const;

    ruv::v1_1::AttributeType type_ = ruv::v1_1::RUV_ATTR_UNDEFINED;
    bool missing_ = true;
    bool null_ = false;
    Value value_;
    bexa::ex::Encoding encoding_ = bexa::ex::encoding::Utf8;
};

// An array of attribute values.
class RUVVariantArrayImp {
public:
    unsigned entries() const { return static_cast<unsigned>(items_.size()); }
    RUVVariant const& operator[](unsigned i) const { return items_.at(i); }
    RUVVariant& operator[](unsigned i) { return items_.at(i); }
    void clear() { items_.clear(); }
    void append(ruv::v1_1::IVariant const& value) { items_.emplace_back(value); }

private:
    std::vector<RUVVariant> items_;
};

// How a null attribute value is given to Python.
enum NullPythonDef : int {
    RUV_NULL_AS_EMPTY_STRING = 0,
    RUV_NULL_AS_NONE = 1,
};

// What Python None becomes as an attribute value.
enum PyNoneVariantDef : int {
    RUV_NONE_AS_EMPTY_STRING = 0,
    RUV_NONE_AS_MISSING = 1,
    RUV_NONE_AS_NULL = 2,
};
