#pragma once
#include "ruv/v1_1/imappingfile.h"

#include <map>
#include <string>
#include <vector>

namespace ruv::engine {

// A mapping file read from text. Each line is one of
//   KEYWORD value value ...      a keyword with its values
//   MACRO name value...          a macro; the value is the rest of the line
//   # comment
// Values are separated by blanks; "double quotes" keep blanks in a value and
// "" is an empty value. A keyword on several lines collects all their values.
class HostMappingFile final : public ruv::v1_1::IMappingFile {
public:
    // Reads the file; answers false with a message in `error`.
    bool read(std::string const& path, std::string& error);
    bool parse(std::string const& text, std::string& error);

    void addKeyword(std::string const& keyword, std::vector<std::string> values);
    void setMacro(std::string const& name, std::string const& utf8Value);

    bool fetchKeywordValues(char const* keyword, ruv::v1_1::IStringArray& values) const override;
    void fetchMacroNames(ruv::v1_1::IStringArray& names) const override;
    void fetchMacroValue(bexa::ex::UString<0> const& name, bexa::ex::UString<0>& value) const override;

private:
    std::map<std::string, std::vector<std::string>> keywords_;
    std::vector<std::pair<std::string, std::string>> macros_;
};

} // namespace ruv::engine
