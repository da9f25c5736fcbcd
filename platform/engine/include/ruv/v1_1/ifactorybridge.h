#pragma once
#include "ruv/v1_1/ifeature.h"
#include "ruv/v1_1/istring.h"

// The engine's Python factory object; only its address travels.
class PythonFactory;

namespace ruv::v1_1 {

// Watches the features a factory outputs itself.
class IFactoryOutputCompanion {
public:
    virtual ~IFactoryOutputCompanion() = default;
    virtual void noteFeature(IFeature* feature, int flags) = 0;
};

// The engine side of a feature-processing factory.
class IFactoryBridge {
public:
    virtual ~IFactoryBridge() = default;
    // Takes back a feature that was not processed; `feature` becomes null.
    virtual void returnUnprocessedFeature(IFeature*& feature) = 0;
    // Takes the feature over and outputs it on `port`; 0 on success.
    virtual int outputFeature(IString const& port, IFeature*& feature) = 0;
    virtual IFactoryOutputCompanion* outputCompanion() = 0;
    // How many features the factory has passed along so far.
    virtual unsigned long long totalFeaturesPassedAlong() const = 0;
};

} // namespace ruv::v1_1
