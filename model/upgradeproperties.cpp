/*
 * Compares upgrade properties by value, from the outer record down to the value tables of a
 * parameter mapping, with the header's field lists naming what counts.
 */
#include "upgradeproperties.h"

namespace ui::xform::def {

bool operator==(const UpgradeProperties::ReplacedBy& a, const UpgradeProperties::ReplacedBy& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_REPLACED_BY_FIELDS)
}

bool operator==(const UpgradeProperties::PortMapping& a, const UpgradeProperties::PortMapping& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_PORT_MAPPING_FIELDS)
}

bool operator==(const UpgradeProperties::ParameterMapping::ValueMappings& a,
                const UpgradeProperties::ParameterMapping::ValueMappings& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_VALUE_MAPPINGS_FIELDS)
}

bool operator==(const UpgradeProperties::ParameterMapping& a,
                const UpgradeProperties::ParameterMapping& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_PARAMETER_MAPPING_FIELDS)
}

bool operator==(const UpgradeProperties& a, const UpgradeProperties& b)
{
    // The mappings sit in vectors, so the same entries in another order make two values unequal.
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_UPGRADE_PROPERTIES_FIELDS)
}

} // namespace ui::xform::def
