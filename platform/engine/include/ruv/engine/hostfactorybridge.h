#pragma once
#include "ruv/v1_1/ifactorybridge.h"

#include <memory>
#include <string>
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
    unsigned long long totalFeaturesPassedAlong() const override { return outputs_.size(); }

    std::vector<Output> const& outputs() const { return outputs_; }
    std::vector<std::unique_ptr<ruv::v1_1::IFeature>> const& returned() const { return returned_; }
    unsigned noted() const { return noted_; }
    // Makes outputFeature refuse (answer 1) from now on.
    void refuseOutput(bool refuse) { refuse_ = refuse; }

private:
    void noteFeature(ruv::v1_1::IFeature* feature, int flags) override;

    std::vector<Output> outputs_;
    std::vector<std::unique_ptr<ruv::v1_1::IFeature>> returned_;
    unsigned noted_ = 0;
    bool refuse_ = false;
};

} // namespace ruv::engine
