/*
 * Reads a mapping file of keyword and macro lines into memory and answers lookups from it. read
 * loads the whole file and passes it to parse, which sends each line to setMacro or addKeyword;
 * the fetch methods then only search what was stored. Parsing adds to what is already there, and
 * lines before a faulty one stay stored.
 */
#include "ruv/engine/hostmappingfile.h"

#include <fstream>
#include <sstream>

namespace ruv::engine {
namespace {

// Shows a std::string as an IString without copying it. It holds a reference, so the string must
// outlive it, and the setters do nothing.
struct BytesView final : ruv::v1_1::IString {
    std::string const& s;
    explicit BytesView(std::string const& text) : s(text) {}
    IString& operator=(char const*) override { return *this; }
    void set(char const*, unsigned) override {}
    char const* data() const override { return s.c_str(); }
    unsigned length() const override { return static_cast<unsigned>(s.size()); }
};

// Splits a line into blank-separated words; double quotes keep blanks.
bool words(std::string const& line, std::vector<std::string>& out, std::string& error)
{
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        std::string word;
        if (line[i] == '"') {
            // There is no escape character: the next double quote ends the word, whatever comes
            // before it.
            size_t const close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unterminated quote";
                return false;
            }
            // Quotes can make an empty word. Since the word ends at the quote, "a b"c gives the
            // two words a b and c.
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            // A double quote inside an unquoted word is an ordinary character.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        out.push_back(word);
    }
    return true;
}

} // namespace

bool HostMappingFile::read(std::string const& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open mapping file '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), error);
}

bool HostMappingFile::parse(std::string const& text, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Lines are split at the newline alone, so a file with Windows line ends leaves a carriage
        // return to remove.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t const first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // The blank after MACRO is part of the test, so a line starting with MACROS is an ordinary
        // keyword line.
        if (line.compare(first, 6, "MACRO ") == 0 || line.compare(first, 6, "MACRO\t") == 0) {
            size_t const nameStart = line.find_first_not_of(" \t", first + 6);
            if (nameStart == std::string::npos) {
                error = "line " + std::to_string(number) + ": MACRO without a name";
                return false;
            }
            size_t const nameEnd = line.find_first_of(" \t", nameStart);
            // Without a blank after the name, npos as the length takes the rest of the line, and
            // the value stays empty.
            std::string const name = line.substr(nameStart, nameEnd == std::string::npos ? nameEnd : nameEnd - nameStart);
            std::string value;
            if (nameEnd != std::string::npos) {
                // The value is the rest of the line as it stands, with inner blanks, quotes and
                // trailing blanks: "MACRO Dir /a b" sets Dir to "/a b".
                size_t const valueStart = line.find_first_not_of(" \t", nameEnd);
                if (valueStart != std::string::npos)
                    value = line.substr(valueStart);
            }
            setMacro(name, value);
            continue;
        }
        std::vector<std::string> w;
        std::string why;
        if (!words(line.substr(first), w, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        // There is at least one word here, because blank lines were skipped above.
        std::string const keyword = w.front();
        w.erase(w.begin());
        addKeyword(keyword, std::move(w));
    }
    return true;
}

void HostMappingFile::addKeyword(std::string const& keyword, std::vector<std::string> values)
{
    // A keyword on several lines collects all its values in file order: "K a" and then "K b c"
    // give a, b, c.
    auto& all = keywords_[keyword];
    all.insert(all.end(), values.begin(), values.end());
}

void HostMappingFile::setMacro(std::string const& name, std::string const& utf8Value)
{
    for (auto& macro : macros_)
        if (macro.first == name) {
            // A later definition replaces the value but keeps the macro's first position, so
            // fetchMacroNames lists each name once.
            macro.second = utf8Value;
            return;
        }
    macros_.emplace_back(name, utf8Value);
}

bool HostMappingFile::fetchKeywordValues(char const* keyword, ruv::v1_1::IStringArray& values) const
{
    auto const it = keywords_.find(keyword ? keyword : "");
    // False means an unknown keyword; a known one without values gives true and appends nothing.
    if (it == keywords_.end())
        return false;
    for (std::string const& v : it->second)
        values.append(BytesView(v));
    return true;
}

void HostMappingFile::fetchMacroNames(ruv::v1_1::IStringArray& names) const
{
    for (auto const& macro : macros_)
        names.append(BytesView(macro.first));
}

// An unknown name leaves value untouched, so a caller can put a default there first.
void HostMappingFile::fetchMacroValue(bexa::ex::UString<0> const& name, bexa::ex::UString<0>& value) const
{
    for (auto const& macro : macros_)
        if (macro.first == name.bytes()) {
            value.assignBytes(macro.second);
            return;
        }
}

} // namespace ruv::engine
