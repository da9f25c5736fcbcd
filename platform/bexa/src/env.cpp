/*
 * Copies the value out of getenv's storage; a variable set to nothing gives an empty string.
 */
#include "bexa/ex/env.h"

#include <cstdlib>

namespace bexa::ex::env {

std::optional<std::string> get(std::string const& name)
{
    char const* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

} // namespace bexa::ex::env
