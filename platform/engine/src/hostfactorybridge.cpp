/*
 * Collects the features a factory hands over: once accepted, a feature belongs to the bridge and
 * the caller's pointer becomes null, while a refused one stays with the caller.
 */
#include "ruv/engine/hostfactorybridge.h"

namespace ruv::engine {

void HostFactoryBridge::returnUnprocessedFeature(ruv::v1_1::IFeature*& feature)
{
    if (feature)
        returned_.emplace_back(feature);
    feature = nullptr;
}

int HostFactoryBridge::outputFeature(ruv::v1_1::IString const& port, ruv::v1_1::IFeature*& feature)
{
    if (refuse_ || !feature)
        return 1;
    outputs_.push_back({std::string(port.data(), port.length()), std::unique_ptr<ruv::v1_1::IFeature>(feature)});
    feature = nullptr;
    ++passedAlong_;
    return 0;
}

void HostFactoryBridge::noteFeature(ruv::v1_1::IFeature*, int) { ++noted_; }

} // namespace ruv::engine
