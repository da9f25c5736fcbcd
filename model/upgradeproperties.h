// Upgrade properties of a transformer version: what replaces it, and how its ports and
// parameters map onto the replacement's.
//
// A default-constructed UpgradeProperties is the empty value. A version's optional field can
// be unset, engaged with the empty value, or engaged with content; unset and engaged-empty are
// different values for equality.
#pragma once

#include <QHash>
#include <QString>

#include <vector>

#include "dynamicproperty.h"
#include "fields.h"
#include "optional.h"

namespace ui::xform::def {

using ValueTable = QHash<QString, QString>;

#define VELMORA_REPLACED_BY_FIELDS(FIELD, CARRIED) \
    FIELD(QString, transformerName)                \
    FIELD(bexa::dll::optional<int>, version)

// direction: 0 is "In", any other value "Out"; unset when none is given.
#define VELMORA_PORT_MAPPING_FIELDS(FIELD, CARRIED) \
    FIELD(QString, currentPort)                     \
    FIELD(QString, newPort)                         \
    FIELD(bexa::dll::optional<int>, direction)

#define VELMORA_VALUE_MAPPINGS_FIELDS(FIELD, CARRIED) \
    FIELD(ValueTable, values)                         \
    FIELD(bexa::dll::optional<QString>, aux1)         \
    FIELD(bexa::dll::optional<QString>, aux2)         \
    FIELD(bexa::dll::optional<QString>, aux3)

#define VELMORA_PARAMETER_MAPPING_FIELDS(FIELD, CARRIED)         \
    FIELD(QString, name)                                         \
    FIELD(ui::param::def::ParameterOrConstant<QString>, target)  \
    FIELD(bexa::dll::optional<ParameterMapping::ValueMappings>, valueMappings)

#define VELMORA_UPGRADE_PROPERTIES_FIELDS(FIELD, CARRIED)                      \
    FIELD(bexa::dll::optional<UpgradeProperties::ReplacedBy>, replacedBy)      \
    FIELD(std::vector<UpgradeProperties::PortMapping>, portMappings)           \
    FIELD(std::vector<UpgradeProperties::ParameterMapping>, parameterMappings)

struct UpgradeProperties
{
    struct ReplacedBy
    {
        VELMORA_RECORD(ReplacedBy, VELMORA_REPLACED_BY_FIELDS)
    };

    struct PortMapping
    {
        VELMORA_RECORD(PortMapping, VELMORA_PORT_MAPPING_FIELDS)
    };

    // Carried unchanged from the file to the file. target: alternative 0 a parameter name,
    // alternative 1 a constant text.
    struct ParameterMapping
    {
        struct ValueMappings
        {
            VELMORA_RECORD(ValueMappings, VELMORA_VALUE_MAPPINGS_FIELDS)
        };
        VELMORA_RECORD(ParameterMapping, VELMORA_PARAMETER_MAPPING_FIELDS)
    };

    VELMORA_RECORD(UpgradeProperties, VELMORA_UPGRADE_PROPERTIES_FIELDS)

    UpgradeProperties() = default;
    UpgradeProperties(const UpgradeProperties& other) = default;
    UpgradeProperties(UpgradeProperties&& other) noexcept = default;
    UpgradeProperties& operator=(const UpgradeProperties& other) = default;
    // Takes over the source's content; a self-move leaves the value as it is.
    UpgradeProperties& operator=(UpgradeProperties&& other) noexcept
    {
        if (this != &other) {
            VELMORA_MOVE_ASSIGN_FIELDS(VELMORA_UPGRADE_PROPERTIES_FIELDS)
        }
        return *this;
    }
    ~UpgradeProperties() = default;
};

bool operator==(const UpgradeProperties::ReplacedBy& a, const UpgradeProperties::ReplacedBy& b);
bool operator==(const UpgradeProperties::PortMapping& a, const UpgradeProperties::PortMapping& b);
bool operator==(const UpgradeProperties::ParameterMapping::ValueMappings& a,
                const UpgradeProperties::ParameterMapping::ValueMappings& b);
bool operator==(const UpgradeProperties::ParameterMapping& a,
                const UpgradeProperties::ParameterMapping& b);
bool operator==(const UpgradeProperties& a, const UpgradeProperties& b);

} // namespace ui::xform::def
