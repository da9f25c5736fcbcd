#include "bexa/ex/ustring.h"

// The string templates are header-only; instantiate the common ones here so
// that mistakes in them show up when the toolkit itself is built.
namespace bexa::ex {
template class UString<Encoding::Utf8>;
template class UString<Encoding::ProcessType>;
template class UString<Encoding::BinaryType>;
template class UString<Encoding::DynamicType>;
template class UStringArray<Encoding::Utf8>;
} // namespace bexa::ex
