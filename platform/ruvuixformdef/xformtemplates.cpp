/*
 * Supplies fixed starting values for a transformer: one parameter shared by all callers and an
 * attribute list built anew for each call.
 */
#include "xformtemplates.h"

namespace ui::xform::def {

const ui::param::def::Parameter& transformerNameParameterDef()
{
    using ui::param::def::Parameter;
    // Built on the first call; later calls return a reference to the same object.
    static const Parameter parameter(QStringLiteral("XFORMER_NAME"),
                                     QStringLiteral("Transformer Name"),
                                     Parameter::LiteralType{0}, ui::param::def::TextSettings{});
    return parameter;
}

std::vector<OutputPort::Attribute> createRejectedAttributesAdded()
{
    OutputPort::Attribute rejectionCode;
    rejectionCode.name = ui::param::def::constantValue(QStringLiteral("ruv_rejection_code"));
    rejectionCode.type = OutputPort::AttrType{4}; // varchar
    rejectionCode.width = 200;
    return {rejectionCode};
}

} // namespace ui::xform::def
