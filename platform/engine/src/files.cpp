/*
 * Answers questions about files and paths through POSIX calls, and keeps the installation settings
 * that the whole process shares. The path functions hold no state and mostly report failure as
 * false, an empty result or the unchanged path. The home directory, resource directories and
 * current mapping file live in one Installation object, and the setters and getters reach it only
 * under its mutex.
 */
#include "ruv/files.h"

#include "ruv/engine/installation.h"

#include <bexa/ex/stringutil.h>

#include <dirent.h>
#include <dlfcn.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

// With withDirectory the result is the full path including the file name, otherwise the name
// alone. It is empty when the link cannot be read.
std::string ZEMO_executableName(bool withDirectory)
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the length it returns.
    ssize_t const n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    if (withDirectory)
        return path;
    size_t const slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Drops the directory and the last extension: "/a/b.tar.gz" gives "b.tar". A name whose only dot
// comes first, such as ".profile", stays whole.
std::string ZEMO_fileRootName(std::string const& path)
{
    size_t const slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t const dot = name.rfind('.');
    if (dot != std::string::npos && dot != 0)
        name.erase(dot);
    return name;
}

bool ZEMO_directoryExists(std::string const& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whatever exists and is not a directory counts, devices and pipes included. stat follows symbolic
// links, so a dangling link does not exist here.
bool ZEMO_fileExists(std::string const& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ZEMO_encodeToUtf8(std::string const& text, bexa::ex::Encoding from)
{
    return bexa::ex::transcode(text, from, bexa::ex::encoding::Utf8);
}

// Works on the text alone, apart from asking for the working directory. The steps run in a fixed
// order, so unifying also tidies the directory put in front. With unifySeparators "a\.\b//c"
// becomes "a/b/c"; ".." pieces are kept, since removing them could change the target when links
// are involved.
std::string ZEMO_prettyUpFileName(std::string const& path, bool unifySeparators, bool makeAbsolute,
                                  int trailingSeparator, bool lowerCase)
{
    std::string p = path;
    // A leading backslash counts as absolute only when it is about to become a slash; otherwise it
    // is part of a relative name.
    if (makeAbsolute && !p.empty() && p.front() != '/' && !(unifySeparators && p.front() == '\\')) {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd))
            p = std::string(cwd) + "/" + p;
    }
    if (unifySeparators) {
        for (char& c : p)
            if (c == '\\')
                c = '/';
        std::string tidy;
        bool const absolute = !p.empty() && p.front() == '/';
        for (std::string const& piece : bexa::ex::split(p, '/', bexa::ex::SplitMode::SkipEmpty)) {
            if (piece == ".")
                continue;
            // No slash goes before the first piece of a relative path, which would make it
            // absolute.
            if (!tidy.empty() || absolute)
                tidy += '/';
            tidy += piece;
        }
        if (absolute && tidy.empty())
            tidy.assign(1, '/');
        if (!p.empty() && p.back() == '/' && tidy != "/")
            tidy += '/';
        if (tidy.empty() && !p.empty())
            tidy.assign(1, '.');
        p = tidy;
    }
    // 2 strips trailing separators, 1 makes sure there is one, and other values leave the end
    // alone. Stripping stops at one character so that the root "/" survives.
    if (trailingSeparator == 2) {
        while (p.size() > 1 && (p.back() == '/' || p.back() == '\\'))
            p.pop_back();
    } else if (trailingSeparator == 1 && !p.empty() && p.back() != '/') {
        p += '/';
    }
    // Only ASCII letters change, so the bytes of multi-byte UTF-8 characters stay intact.
    if (lowerCase)
        for (char& c : p)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    return p;
}

// Returns bare names, subdirectories among them, in the order the system lists them, which is not
// sorted. A directory that cannot be opened gives an empty list.
std::vector<std::string> RUVDirectory::filenames(std::string const& pattern, bool includeHidden) const
{
    std::vector<std::string> names;
    DIR* dir = opendir(path_.c_str());
    if (!dir)
        return names;
    while (dirent const* entry = readdir(dir)) {
        std::string const name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // fnmatch without flags lets "*" match a leading dot, so hidden names need this check of
        // their own.
        if (!includeHidden && name.front() == '.')
            continue;
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

// Adds a slash only where one is needed: "/a" and "/a/" with "b" both give "/a/b", and an empty
// directory leaves the name as it is.
RUVFile::RUVFile(std::string const& directory, std::string const& name)
    : path_(directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name)
{
}

bool RUVFile::exists() const
{
    struct stat st {};
    return !path_.empty() && stat(path_.c_str(), &st) == 0;
}

int RUVFile::fileType() const
{
    struct stat st {};
    if (path_.empty() || stat(path_.c_str(), &st) != 0)
        return Missing;
    if (S_ISDIR(st.st_mode))
        return Directory;
    if (S_ISREG(st.st_mode))
        return Regular;
    return Other;
}

// realpath needs an existing path; when it fails, the path comes back as it was given.
std::string RUVFile::canonicalPath() const
{
    char buffer[PATH_MAX];
    if (realpath(path_.c_str(), buffer))
        return buffer;
    return path_;
}

std::string RUVFile::fullPath() const
{
    // A backslash is an ordinary character of a file name here: it names the
    // same entry that exists() looked at.
    return ZEMO_prettyUpFileName(path_, false, true, 0);
}

namespace {

// mappingFile is a plain pointer that is not owned here, so whoever sets it must keep the object
// alive for as long as it can be fetched.
struct Installation {
    std::mutex mutex;
    std::string home;
    std::map<int, std::vector<std::string>> resources;
    ruv::v1_1::IMappingFile const* mappingFile = nullptr;
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

// dladdr finds the loaded binary that contains this very function. Links are resolved, and the
// result ends in a slash: "/opt/x/lib/e.so" gives "/opt/x/lib/".
std::string libraryDirectory()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&libraryDirectory), &info) == 0 || !info.dli_fname)
        return {};
    char buffer[PATH_MAX];
    std::string path = realpath(info.dli_fname, buffer) ? buffer : info.dli_fname;
    size_t const slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

} // namespace

namespace ruv::engine {

void setInstallationHome(std::string const& directory)
{
    std::lock_guard lock(installation().mutex);
    // A home that is set always ends in a slash. Setting an empty one makes installationHome work
    // it out again.
    installation().home = directory.empty() || directory.back() == '/' ? directory : directory + "/";
}

std::string installationHome()
{
    std::lock_guard lock(installation().mutex);
    // Worked out on first need and then kept, so a home set earlier takes precedence.
    if (installation().home.empty())
        installation().home = libraryDirectory();
    return installation().home;
}

void setResourceDirectories(ruv::v1_1::ResourceType type, std::vector<std::string> utf8Directories)
{
    std::lock_guard lock(installation().mutex);
    installation().resources[type] = std::move(utf8Directories);
}

void setCurrentMappingFile(ruv::v1_1::IMappingFile const* mappingFile)
{
    std::lock_guard lock(installation().mutex);
    installation().mappingFile = mappingFile;
}

ruv::v1_1::IMappingFile const* currentMappingFile()
{
    std::lock_guard lock(installation().mutex);
    return installation().mappingFile;
}

} // namespace ruv::engine

void RUV_ruvHome(ruv::v1_1::IString& home)
{
    std::string const h = ruv::engine::installationHome();
    home.set(h.data(), static_cast<unsigned>(h.size()));
}

// Appends to what the caller already has; a type that was never set adds nothing.
void RUV_resourceDirectories(ruv::v1_1::ResourceType type, bexa::ex::UStringArray<0>& directories)
{
    std::lock_guard lock(installation().mutex);
    auto const it = installation().resources.find(type);
    if (it == installation().resources.end())
        return;
    for (std::string const& d : it->second)
        directories.append(bexa::ex::UString<0>(d));
}
