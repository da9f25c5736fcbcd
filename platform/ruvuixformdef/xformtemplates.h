// Values the new-transformer template takes from the definition library.
#pragma once

#include <vector>

#include "parameter.h"
#include "ports.h"

namespace ui::xform::def {

// The standard transformer-name parameter: "XFORMER_NAME", labelled "Transformer Name", a
// text parameter whose value names the transformer instance ($(XFORMER_NAME) in the
// execution instructions). Built once; lives until the program ends.
const ui::param::def::Parameter& transformerNameParameterDef();

// The attributes a "<REJECTED>" port adds: "ruv_rejection_code", the reason a feature was
// rejected, a varchar(200); its name is the constant alternative.
std::vector<OutputPort::Attribute> createRejectedAttributesAdded();

} // namespace ui::xform::def
