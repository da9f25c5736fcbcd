// Ready-made parameter groups of the parameter library, used by the new-transformer template.
#pragma once

#include "parameter.h"

namespace ui::param::def {

// Names of the ready-made groups and of their members.
inline constexpr const char* kGroupProcessingGroupName = "GROUP_PROCESSING_GROUP";
inline constexpr const char* kGroupByParameterName = "GROUP_BY";
inline constexpr const char* kGroupByModeParameterName = "GROUP_BY_MODE";
inline constexpr const char* kOutputAttributeNameGroupName = "OUTPUT_ATTRIBUTES_GROUP";
inline constexpr const char* kOutputAttributeNameParameterName = "OUTPUT_ATTRIBUTE_NAME";

// The "Group Processing" group: "GROUP_BY", a text parameter whose choices are the
// attributes of the incoming features (several may be chosen), and "GROUP_BY_MODE", a
// drop-down that says when a group is complete ("Process At End", the default, or
// "Process When Group Changes").
Parameter createGroupProcessingGroup();

// The "Output Attributes" group: "OUTPUT_ATTRIBUTE_NAME", a text parameter that names the
// attribute the transformer writes, "_greeting" by default.
Parameter createOutputAttributeNameGroup();

} // namespace ui::param::def
