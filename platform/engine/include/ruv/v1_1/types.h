#pragma once
#include <cstdint>

namespace ruv::v1_1 {

// Message levels of the engine log.
enum MsgLevel : int {
    RUV_INFORM = 0,
    RUV_WARN = 1,
    RUV_ERROR = 2,
    RUV_FATAL = 3,
};

// Attribute types of feature attributes; 0 asks for the value's own type.
enum AttributeType : int {
    RUV_ATTR_UNDEFINED = 0,
    RUV_BOOLEAN = 1,
    RUV_Int8 = 2,
    RUV_UInt8 = 3,
    RUV_Int16 = 4,
    RUV_UInt16 = 5,
    RUV_Int32 = 6,
    RUV_UInt32 = 7,
    RUV_Real32 = 8,
    RUV_Real64 = 9,
    RUV_ATTR_NUMBER = 10,
    RUV_STRING = 11,
    RUV_ATTR_ENCODED_STRING = 12,
    RUV_Int64 = 13,
    RUV_UInt64 = 14,
    RUV_ATTR_BLOB = 15,
};

// Kinds of resource directories the engine knows.
enum ResourceType : int {
    RUV_RESOURCE_PYTHON = 10,
    RUV_RESOURCE_PACKAGES = 21,
};

// Optional capabilities a factory may declare.
enum SupportType : int {
    RUV_SUPPORT_NONE = 0,
    RUV_SUPPORT_BULK_FEATURES = 1,
};

} // namespace ruv::v1_1
