// Attribute type texts: any text that names a type gives an attribute whose text reads back
// to the same type, width and decimals.
#include <cstdint>
#include <cstdlib>

#include "attributetype.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ui::xform::def;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    OutputPort::Attribute attribute;
    if (!stringToOutputPortAttributeType(text, attribute, {}))
        return 0;
    OutputPort::Attribute back;
    if (!stringToOutputPortAttributeType(outputPortAttributeTypeAsString(attribute), back, {})
        || back.type != attribute.type || back.width != attribute.width
        || back.decimals != attribute.decimals)
        std::abort();
    return 0;
}
