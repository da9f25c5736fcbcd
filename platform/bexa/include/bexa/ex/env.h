#pragma once
#include <optional>
#include <string>

namespace bexa::ex::env {

// The value of an environment variable; nullopt when it is not set.
std::optional<std::string> get(std::string const& name);

} // namespace bexa::ex::env
