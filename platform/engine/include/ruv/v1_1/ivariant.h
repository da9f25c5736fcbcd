#pragma once
#include "ruv/v1_1/istring.h"
#include "ruv/v1_1/types.h"

#include <bexa/ex/encoding.h>

namespace ruv::v1_1 {

// One attribute value: missing, null, or a value of an attribute type. Each
// getValue answers whether the value can be given in the asked form.
class IVariant {
public:
    virtual ~IVariant() = default;
    virtual bool isMissing() const = 0;
    virtual bool getIsNull() const = 0;
    virtual void setIsNull() = 0;
    virtual AttributeType getAttributeType() const = 0;
    virtual bool getValue(bool& value) const = 0;
    virtual bool getValue(int& value) const = 0;
    virtual bool getValue(unsigned& value) const = 0;
    virtual bool getValue(float& value) const = 0;
    virtual bool getValue(double& value) const = 0;
    virtual bool getValue(long long& value) const = 0;
    virtual bool getValue(unsigned long long& value) const = 0;
    // Text in `encoding`.
    virtual bool getValue(IString& value, bexa::ex::Encoding encoding) const = 0;
    // Text in its own encoding, with the encoding's name.
    virtual bool getValueAndEncoding(IString& value, IString& encodingName) const = 0;
};

} // namespace ruv::v1_1
