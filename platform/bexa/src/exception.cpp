/*
 * Stores a failure's named values in a map: withValue replaces an existing key and returns the
 * same object for chaining, and value hands out a copy.
 */
#include "bexa/ex/exception.h"

#include <utility>

namespace bexa::ex {

Exception::Exception(std::string name, std::string message)
    : name_(std::move(name)), message_(std::move(message))
{
}

Exception& Exception::withValue(std::string const& key, std::string value)
{
    values_[key] = std::move(value);
    return *this;
}

std::optional<std::string> Exception::value(std::string const& key) const
{
    auto const it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

} // namespace bexa::ex
