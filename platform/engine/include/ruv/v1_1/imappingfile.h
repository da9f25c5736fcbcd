#pragma once
#include "ruv/v1_1/istring.h"

#include <bexa/ex/ustring.h>

namespace ruv::v1_1 {

// The engine's mapping file: keywords with values, and macros.
class IMappingFile {
public:
    virtual ~IMappingFile() = default;
    // Answers whether the keyword exists; appends its values in order.
    virtual bool fetchKeywordValues(char const* keyword, IStringArray& values) const = 0;
    // Appends every macro name (process encoding).
    virtual void fetchMacroNames(IStringArray& names) const = 0;
    // Fills the macro's UTF-8 value; leaves `value` untouched when there is none.
    virtual void fetchMacroValue(bexa::ex::UString<0> const& name, bexa::ex::UString<0>& value) const = 0;
};

} // namespace ruv::v1_1
