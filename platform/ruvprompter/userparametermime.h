// The clipboard form of user parameters: copied parameters travel as JSON under the
// published-parameter MIME type.
//
//   { "parameters": [ <parameter>, ... ] }
//
// each parameter in the JSON form of the definition model (the generic codec of the
// definition library), nested group members included. The older "_v2" type is recognised
// and read the same way.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "parameter.h"

class QMimeData;

namespace ui::param::model::userparametermime {

inline constexpr const char* kFWPublishedParameterMimeData =
    "application/x-ruv-published-parameter_v3";
inline constexpr const char* kFWPublishedParameterDeprecatedMimeData =
    "application/x-ruv-published-parameter_v2";

// True when `data` carries parameters under either type; false for null.
bool mimeDataContainsParameters(const QMimeData* data);

// New clipboard data holding `parameters` in order under the current type.
std::unique_ptr<QMimeData> toMimeData(const std::vector<ui::param::def::Parameter>& parameters);

// The parameters `data` carries (the current type first, else the older one). Null data,
// data of another kind and malformed data give none; for malformed data `error` (when given)
// receives the reason.
std::vector<ui::param::def::Parameter> fromMimeData(const QMimeData* data,
                                                    QString* error = nullptr);

} // namespace ui::param::model::userparametermime
