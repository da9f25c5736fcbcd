/*
 * Stores a feature's attributes in a map from name to RUVVariant and counts the HostFeature
 * objects alive in the process. Copies go through the target's own interface, so the target can be
 * another kind of IFeature.
 */
#include "ruv/engine/hostfeature.h"

#include <atomic>

namespace ruv::engine {
namespace {
std::atomic<long> gLiveFeatures{0};
}

HostFeature::HostFeature() { ++gLiveFeatures; }
HostFeature::~HostFeature() { --gLiveFeatures; }

long HostFeature::liveCount() { return gLiveFeatures.load(); }

int HostFeature::copyInto(ruv::v1_1::IFeature& target) const
{
    // Without this check the next line would empty the source before it is copied.
    if (&target == this)
        return 0;
    target.removeAllAttributes();
    for (auto const& [name, value] : attributes_)
        target.setAttribute(name.c_str(), value);
    return 0;
}

bool HostFeature::getAttribute(char const* name, RUVVariant& value) const
{
    // A null name is treated as the empty name, here as in setAttribute and removeAttribute.
    auto const it = attributes_.find(name ? name : "");
    if (it == attributes_.end())
        return false;
    value = it->second;
    return true;
}

void HostFeature::setAttribute(char const* name, ruv::v1_1::IVariant const& value)
{
    attributes_[name ? name : ""] = RUVVariant(value);
}

bool HostFeature::removeAttribute(char const* name)
{
    return attributes_.erase(name ? name : "") != 0;
}

void HostFeature::getAllAttributeNames(ruv::v1_1::IStringArray& names) const
{
    for (auto const& entry : attributes_) {
        // Lends the map's key to append without a copy. It lives for one loop pass, and its
        // setters do nothing.
        struct View final : ruv::v1_1::IString {
            std::string const& s;
            explicit View(std::string const& text) : s(text) {}
            IString& operator=(char const*) override { return *this; }
            void set(char const*, unsigned) override {}
            char const* data() const override { return s.c_str(); }
            unsigned length() const override { return static_cast<unsigned>(s.size()); }
        } view(entry.first);
        names.append(view);
    }
}

void HostFeature::removeAllAttributes() { attributes_.clear(); }

} // namespace ruv::engine
