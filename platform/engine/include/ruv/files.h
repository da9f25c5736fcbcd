#pragma once
#include "ruv/v1_1/istring.h"
#include "ruv/v1_1/types.h"

#include <bexa/ex/encoding.h>
#include <bexa/ex/ustring.h>

#include <string>
#include <vector>

// The engine's file functions and its installation queries.

inline constexpr char kZEMOSeparator[] = "/";

// The running program's file name (with its directory when `withDirectory`).
std::string ZEMO_executableName(bool withDirectory);
// A file name without its directory and its last extension.
std::string ZEMO_fileRootName(std::string const& path);
bool ZEMO_directoryExists(std::string const& path);
// True for any existing entry that is not a directory.
bool ZEMO_fileExists(std::string const& path);
// Converts bytes to UTF-8; throws bexa::ex::Exception on invalid input.
std::string ZEMO_encodeToUtf8(std::string const& text, bexa::ex::Encoding from);
// Tidies a path: with `unifySeparators` backslashes become "/", runs of "/"
// collapse and "." segments go; with `makeAbsolute` a relative path is put
// under the working directory; `trailingSeparator` 2 removes a trailing "/"
// (1 adds one, 0 leaves it); with `lowerCase` the ASCII letters are lowered.
std::string ZEMO_prettyUpFileName(std::string const& path, bool unifySeparators, bool makeAbsolute,
                                  int trailingSeparator, bool lowerCase = false);

// A directory listing.
class RUVDirectory {
public:
    explicit RUVDirectory(std::string path) : path_(std::move(path)) {}
    // Names of the entries matching the shell pattern (without "." and "..");
    // hidden entries only when `includeHidden`.
    std::vector<std::string> filenames(std::string const& pattern = "*", bool includeHidden = false) const;
    std::string const& path() const { return path_; }

private:
    std::string path_;
};

// One file system entry.
class RUVFile {
public:
    enum Type { Missing = 0, Regular = 1, Directory = 2, Other = 3 };
    explicit RUVFile(std::string path) : path_(std::move(path)) {}
    explicit RUVFile(std::string const& directory, std::string const& name);
    bool exists() const;
    int fileType() const;
    // The absolute path with links resolved; the plain path when that fails.
    std::string canonicalPath() const;
    // The absolute path: a relative one is put under the working directory.
    std::string fullPath() const;
    std::string const& path() const { return path_; }

private:
    std::string path_;
};

// The installation directory, ending in "/" so names can be appended.
void RUV_ruvHome(ruv::v1_1::IString& home);
// Appends the resource directories of a type (UTF-8), in order.
void RUV_resourceDirectories(ruv::v1_1::ResourceType type, bexa::ex::UStringArray<0>& directories);
