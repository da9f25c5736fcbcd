#pragma once
// Features as JSON lines: one object per line whose members are the
// feature's attributes (strings, numbers, true/false, null).

#include <ruv/engine/hostfeature.h>

#include <string>
#include <string_view>

namespace ruvpyhost {

// Fills `feature` from one JSON object. Strings become UTF-8 text, integers
// 64-bit integers (unsigned above the signed range), other numbers doubles,
// null a null text. Answers false with a readable reason in `error`.
bool parseFeatureLine(std::string_view line, ruv::engine::HostFeature& feature, std::string& error);

// The feature as one JSON object, attributes in name order. Binary values
// are written as strings of \u00NN escapes, non-finite numbers as strings.
std::string featureToJson(ruv::engine::HostFeature const& feature);

} // namespace ruvpyhost
