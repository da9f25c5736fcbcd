#pragma once
#include "ruv/v1_1/istring.h"
#include "ruv/v1_1/ivariant.h"

class RUVVariant;

namespace ruv::v1_1 {

// A feature of the engine: named attribute values.
class IFeature {
public:
    virtual ~IFeature() = default;
    // Copies this feature into `target` (replacing its attributes); 0 on success.
    virtual int copyInto(IFeature& target) const = 0;
    // Answers false when there is no attribute of that name.
    virtual bool getAttribute(char const* name, RUVVariant& value) const = 0;
    virtual void setAttribute(char const* name, IVariant const& value) = 0;
    virtual bool removeAttribute(char const* name) = 0;
    virtual void getAllAttributeNames(IStringArray& names) const = 0;
    virtual void removeAllAttributes() = 0;
};

} // namespace ruv::v1_1

namespace ruv::internal::_v0 {
// The holder through which the engine (and its Python wrapper) keeps a feature.
struct Feature {
    ruv::v1_1::IFeature* feature = nullptr;
};
} // namespace ruv::internal::_v0
