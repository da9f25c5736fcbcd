/*
 * Gives the transformer records their value equality and a version its copying and moving. Copy
 * assignment is built on the copy constructor and the move assignment, so those two decide what an
 * assigned version holds. Transformer equality reaches the versions through its versions list.
 */
#include "transformer.h"

#include <utility>

namespace ui::xform::def {

TransformerVersion::TransformerVersion() = default;
TransformerVersion::TransformerVersion(const TransformerVersion&) = default;
TransformerVersion::TransformerVersion(TransformerVersion&&) noexcept = default;
TransformerVersion::~TransformerVersion() = default;

TransformerVersion& TransformerVersion::operator=(const TransformerVersion& other)
{
    if (this != &other) {
        // If copying a field throws, the target is still untouched, because only the noexcept move
        // writes to it.
        TransformerVersion copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TransformerVersion& TransformerVersion::operator=(TransformerVersion&& other) noexcept
{
    if (this != &other) {
        VELMORA_MOVE_ASSIGN_FIELDS(VELMORA_TRANSFORMER_VERSION_FIELDS)
    }
    return *this;
}

UnmigratedItem::~UnmigratedItem() = default;

bool operator==(const TransformerInfo& a, const TransformerInfo& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_TRANSFORMER_INFO_FIELDS)
}

bool operator==(const Deprecated& a, const Deprecated& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_DEPRECATED_FIELDS)
}

bool operator==(const TransformerVersion& a, const TransformerVersion& b)
{
    // A new version field takes part in equality only once it is named here;
    // VELMORA_TRANSFORMER_VERSION_FIELDS does not drive this comparison.
    return a.version == b.version && a.executionTemplate == b.executionTemplate
        && a.auxIndex == b.auxIndex && a.auxText == b.auxText && a.form == b.form
        && a.changeLog == b.changeLog && a.featureHolding == b.featureHolding
        && a.inputPorts == b.inputPorts && a.outputPorts == b.outputPorts
        && a.upgradeProperties == b.upgradeProperties && a.deprecated == b.deprecated
        && a.comments == b.comments;
}

bool operator==(const Transformer& a, const Transformer& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_TRANSFORMER_FIELDS)
}

} // namespace ui::xform::def
