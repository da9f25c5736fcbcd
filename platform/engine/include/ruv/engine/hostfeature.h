#pragma once
#include "ruv/v1_1/ifeature.h"
#include "ruv/variant.h"

#include <map>
#include <string>

namespace ruv::engine {

// The engine's feature: attribute values by name, in name order.
class HostFeature final : public ruv::v1_1::IFeature {
public:
    HostFeature();
    ~HostFeature() override;

    int copyInto(ruv::v1_1::IFeature& target) const override;
    bool getAttribute(char const* name, RUVVariant& value) const override;
    void setAttribute(char const* name, ruv::v1_1::IVariant const& value) override;
    bool removeAttribute(char const* name) override;
    void getAllAttributeNames(ruv::v1_1::IStringArray& names) const override;
    void removeAllAttributes() override;

    std::map<std::string, RUVVariant> const& attributes() const { return attributes_; }
    // Features alive in the process, to find leaks.
    static long liveCount();

private:
    std::map<std::string, RUVVariant> attributes_;
};

} // namespace ruv::engine
