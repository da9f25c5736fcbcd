#pragma once
#include <exception>
#include <map>
#include <optional>
#include <string>

namespace bexa::ex {

// A toolkit failure: a short name ("invalid_conversion", "unknown_encoding"),
// a readable message and named values that callers may use to recover (for a
// failed conversion, "substituted_conversion" holds the lossy result).
class Exception : public std::exception {
public:
    Exception(std::string name, std::string message);

    char const* what() const noexcept override { return message_.c_str(); }
    std::string const& name() const { return name_; }
    std::string const& message() const { return message_; }

    Exception& withValue(std::string const& key, std::string value);
    std::optional<std::string> value(std::string const& key) const;

private:
    friend bool detailTestAndSetLogged(Exception const&);
    std::string name_;
    std::string message_;
    std::map<std::string, std::string> values_;
    mutable bool logged_ = false;
};

inline bool detailTestAndSetLogged(Exception const& e)
{
    bool const was = e.logged_;
    e.logged_ = true;
    return was;
}

namespace detail {
// Answers whether the exception was logged before and marks it as logged.
inline bool testAndSetAlreadyLogged(Exception const& e) { return detailTestAndSetLogged(e); }
} // namespace detail

} // namespace bexa::ex
