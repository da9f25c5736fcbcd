#pragma once
#include "ruv/v1_1/ifactorybridge.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ruv::engine {

// The engine side of one factory: keeps what the factory outputs and hands back.
class HostFactoryBridge final : public ruv::v1_1::IFactoryBridge, private ruv::v1_1::IFactoryOutputCompanion {
public:
    struct Output {
        std::string port;
        std::unique_ptr<ruv::v1_1::IFeature> feature;
    };

    void returnUnprocessedFeature(ruv::v1_1::IFeature*& feature) override;
    int outputFeature(ruv::v1_1::IString const& port, ruv::v1_1::IFeature*& feature) override;
    ruv::v1_1::IFactoryOutputCompanion* outputCompanion() override { return this; }
    unsigned long long totalFeaturesPassedAlong() const override { return passedAlong_; }

    std::vector<Output> const& outputs() const { return outputs_; }
    std::vector<std::unique_ptr<ruv::v1_1::IFeature>> const& returned() const { return returned_; }
    // Hand over what was output or handed back so far; the bridge keeps none
    // of it (the count of features passed along stays).
    std::vector<Output> takeOutputs() { return std::exchange(outputs_, {}); }
    std::vector<std::unique_ptr<ruv::v1_1::IFeature>> takeReturned() { return std::exchange(returned_, {}); }
    unsigned noted() const { return noted_; }
    // Makes outputFeature refuse (answer 1) from now on.
    void refuseOutput(bool refuse) { refuse_ = refuse; }

private:
    void noteFeature(ruv::v1_1::IFeature* feature, int flags) override;

    std::vector<Output> outputs_;
    std::vector<std::unique_ptr<ruv::v1_1::IFeature>> returned_;
    unsigned long long passedAlong_ = 0;
    unsigned noted_ = 0;
    bool refuse_ = false;
};

} // namespace ruv::engine
