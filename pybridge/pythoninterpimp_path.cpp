// The module search path: the installation's Python directories and the
// directories the engine adds.

#include "pythoninterpimp.h"

#include "bridgelog.h"
#include "pydeprecated.h"
#include "pyref.h"
#include "pythonobjectimp.h"

#include <bexa/ex/env.h>
#include <bexa/ex/exception.h>
#include <bexa/ex/stringutil.h>
#include <ruv/files.h>

#include <fmt/format.h>

#include <algorithm>

using bexa::ex::Encoding;
using ruvpy::GilBracket;
using ruvpy::PyRef;
namespace encoding = bexa::ex::encoding;

namespace {

// "/python311": the directory suffix of the Python version built for.
std::string versionSuffix()
{
    // The casts print both version elements as numbers, so 3 and 11 give "311".
    return std::string(kZEMOSeparator) + "python"
           + fmt::format("{}{}", static_cast<unsigned>(currentPyVersion[0]), static_cast<unsigned>(currentPyVersion[1]));
}

std::string utf8ToProcess(std::string const& utf8)
{
    return bexa::ex::transcode(utf8, encoding::Utf8, encoding::Process, true);
}

} // namespace

// Answers 0 when the directory is on the path or there was nothing to do, because addPathToSysPath
// also answers true for an empty path and for one already recorded. Its third parameter is "at
// front", hence the negated append. A directory that does not exist is logged twice when logIt is
// set: 910524 there and 910502 here.
int PythonInterpreter::addModuleDirectory(ruv::v1_1::IString const& directory, bool logIt, bool append)
{
    GilBracket gil(this);
    std::string const path(directory.data());
    bool const ok = addPathToSysPath(path.c_str(), logIt, !append);
    if (logIt) {
        if (ok)
            ruvpy::logNumbered(log, ruv::v1_1::RUV_INFORM, 910501, {path});
        else
            ruvpy::logNumbered(log, ruv::v1_1::RUV_WARN, 910502, {path});
    }
    return ok ? 0 : 910502;
}

// Answers 0 whatever becomes of the single directories; one that cannot be added does not stop the
// rest, and only the log tells of it.
int PythonInterpreter::addModuleDirectories(ruv::v1_1::IStringArray const& directories, bool logIt, bool append)
{
    GilBracket gil(this);
    if (append) {
        for (unsigned i = 0; i < directories.entries(); ++i)
            addModuleDirectory(directories.elementAt(i), logIt, true);
    } else {
        // Each goes to the front, so the last first keeps the array's order.
        for (unsigned i = directories.entries(); i-- > 0;)
            addModuleDirectory(directories.elementAt(i), logIt, false);
    }
    return 0;
}

// The home directories go ahead of what sys.path already holds, the rest behind it. home is joined
// without a separator, so it has to end with one: "/opt/z/" gives "/opt/z/python" and, for 3.11,
// "/opt/z/python/python311".
void PythonInterpreter::addStandardRUVPythonPaths()
{
    std::string const suffix = versionSuffix();
    std::string const base(home.data());
    RUVObsoleteStringArrayImp front, end;
    front.append(base + "python");
    front.append(base + "python" + suffix);
    end.append(base + "ruvobjects" + suffix);
    bexa::ex::UStringArray<0> resources;
    RUV_resourceDirectories(ruv::v1_1::RUV_RESOURCE_PYTHON, resources);
    for (auto const& d : resources) {
        // Resource directories come as UTF-8, while the record of added directories and the
        // conversion for sys.path work on process-encoded bytes.
        std::string const dir = utf8ToProcess(d.bytes());
        end.append(dir);
        end.append(dir + suffix);
    }
    // Neither call logs, so directories that an installation lacks are passed over silently.
    addModuleDirectories(front, false, false);
    addModuleDirectories(end, false, true);
}

// Mapping file directories are collected before those of the environment and all are appended, so
// a module found in both places is imported from the mapping file's directory.
int PythonInterpreter::addPythonPathPref()
{
    RUVObsoleteStringArrayImp directories;
    if (mappingFile) {
        RUVObsoleteStringArrayImp values;
        if (mappingFile->fetchKeywordValues("RUV_PYTHON_PATH", values))
            for (unsigned i = 0; i < values.entries(); ++i)
                directories.append(ZEMO_prettyUpFileName(values.elementAt(i).data(), true, false, 2, false));
    }
    if (auto const fromEnvironment = bexa::ex::env::get("RUV_PYTHON_PATH")) {
        for (std::string const& piece : bexa::ex::split(*fromEnvironment, ':', bexa::ex::SplitMode::KeepEmpty))
            directories.append(utf8ToProcess(ZEMO_prettyUpFileName(piece, true, false, 2)));
    }
    return addModuleDirectories(directories, true, true);
}

// The packages of each root are put in front as one group, each directory followed by its
// version-specific subdirectory. The first package of the first root therefore ends up foremost
// among the directories newly added here.
int PythonInterpreter::addPackagePythonPaths()
{
    std::string const suffix = versionSuffix();
    RUVObsoleteStringArrayImp group;
    bexa::ex::UStringArray<0> roots;
    RUV_resourceDirectories(ruv::v1_1::RUV_RESOURCE_PACKAGES, roots);
    for (auto const& root : roots) {
        std::string const r = utf8ToProcess(root.bytes());
        std::vector<std::string> names = RUVDirectory(r).filenames("*");
        // Search order must not depend on how the file system lists names: "b", "A", "c" become
        // "A", "b", "c". Names that differ only in case keep their listing order.
        std::stable_sort(names.begin(), names.end(), [](std::string const& a, std::string const& b) {
            return bexa::ex::toUpperAscii(a) < bexa::ex::toUpperAscii(b);
        });
        for (std::string const& name : names) {
            RUVFile const entry(r, name);
            if (entry.fileType() != RUVFile::Directory)
                continue;
            std::string const p = utf8ToProcess(entry.canonicalPath());
            group.append(p);
            group.append(p + suffix);
        }
    }
    return addModuleDirectories(group, false, false);
}

// Needs the interpreter lock held by the caller. True means the path was added or needed no
// adding.
bool PythonInterpreter::addPathToSysPath(char const* pathBytes, bool logIt, bool atFront)
{
    std::string const path = pathBytes ? pathBytes : "";
    if (path.empty())
        return true;
    // Plain files pass too, since Python can import from a zip archive named on sys.path.
    if (!ZEMO_directoryExists(path) && !ZEMO_fileExists(path)) {
        if (logIt)
            ruvpy::logNumbered(log, ruv::v1_1::RUV_WARN, 910524, {path});
        return false;
    }
    if (std::find(directoriesAdded_.begin(), directoriesAdded_.end(), path) != directoriesAdded_.end())
        return true;
    directoriesAdded_.push_back(path);

    PyObject* list = getSysPathList(); // borrowed
    if (!list)
        return false;
    std::string utf8;
    try {
        utf8 = ZEMO_encodeToUtf8(path, encoding::Process);
    } catch (bexa::ex::Exception const& e) {
        // A path that does not convert is entered in its substituted form instead of being
        // refused.
        utf8 = e.value("substituted_conversion").value_or(std::string());
    }
    // One trailing separator is dropped, so "/opt/lib/" is entered as "/opt/lib"; the record above
    // keeps the path as it was given.
    if (!utf8.empty() && (utf8.back() == '/' || utf8.back() == '\\'))
        utf8.pop_back();
    PyRef entry = PyRef::steal(PyUnicode_FromString(utf8.c_str()));
    // Both list calls take a reference of their own, so entry may release its own at the end.
    int const rc = !entry ? -1 : atFront ? PyList_Insert(list, 0, entry.get()) : PyList_Append(list, entry.get());
    if (rc != 0) {
        PyErr_Clear();
        return false;
    }
    return updateDefaultSearchPath(list);
}

// The result is borrowed and must not be released; the caller holds the interpreter lock. Null
// means sys could not be imported or has no path, and a failed import leaves no error pending.
PyObject* PythonInterpreter::getSysPathList()
{
    PyRef sys = PyRef::steal(PyImport_ImportModule("sys"));
    if (!sys) {
        PyErr_Clear();
        return nullptr;
    }
    PyObject* dict = PyModule_GetDict(sys.get());
    PyObject* path = dict ? PyDict_GetItemString(dict, "path") : nullptr;
    // sys.path lives on in the loaded module.
    return path;
}

// Rebuilds the default search path from the whole list, so it has to run after every change to
// sys.path made here. Entries are joined with colons: "/a" and "/b" give "/a:/b". One entry that
// cannot be read as text makes it answer false and leaves the default as it was.
bool PythonInterpreter::updateDefaultSearchPath(PyObject* list)
{
    PythonObjectImp handle(PyRef::borrow(list).release());
    RUVObsoleteStringArrayImp entries;
    if (!handle.getValue(entries, encoding::Utf8)) {
        PyErr_Clear();
        return false;
    }
    std::string joined;
    for (unsigned i = 0; i < entries.entries(); ++i) {
        if (i)
            joined += ':';
        joined.append(entries.elementAt(i).data(), entries.elementAt(i).length());
    }
    PyRef text = PyRef::steal(PyUnicode_DecodeUTF8(joined.data(), static_cast<Py_ssize_t>(joined.size()), "replace"));
    wchar_t* wide = text ? PyUnicode_AsWideCharString(text.get(), nullptr) : nullptr;
    if (!wide) {
        PyErr_Clear();
        return false;
    }
    ruvpy::setDefaultSearchPath(wide);
    // The buffer belongs to this method, so setDefaultSearchPath must not keep the pointer.
    PyMem_Free(wide);
    return true;
}

// Removes the first entry that matches after both sides are tidied and lowercased, so "/Opt/Lib"
// also removes "/opt/lib". Finding no match is no failure.
bool PythonInterpreter::removePathfromSysPath(char const* pathBytes)
{
    std::string const path = pathBytes ? pathBytes : "";
    if (path.empty())
        return true;
    PyObject* list = getSysPathList();
    if (!list)
        return false;
    auto tidy = [](std::string const& p) {
        std::string t = ZEMO_prettyUpFileName(p, true, false, 2, false);
        for (char& c : t)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    std::string const wanted = tidy(path);
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(list); ++i) {
        PythonObjectImp item(PyRef::borrow(PyList_GET_ITEM(list, i)).release());
        std::string text;
        if (!item.getValue(text)) {
            PyErr_Clear();
            // Entries that are not text cannot match and stay on the list.
            continue;
        }
        if (tidy(text) == wanted) {
            PyRef empty = PyRef::steal(PyList_New(0));
            // Assigning an empty list to the slice from i to i + 1 deletes that one entry.
            if (!empty || PyList_SetSlice(list, i, i + 1, empty.get()) != 0)
                PyErr_Clear();
            break;
        }
    }
    return updateDefaultSearchPath(list);
}

// Tests and marks in one step: the first call for a path answers false and records it, later ones
// answer true. The record is the one addPathToSysPath consults, so a path marked here is not
// inserted by it afterwards.
bool PythonInterpreter::pathAdded(char const* pathBytes)
{
    std::string const path = pathBytes ? pathBytes : "";
    if (std::find(directoriesAdded_.begin(), directoriesAdded_.end(), path) != directoriesAdded_.end())
        return true;
    directoriesAdded_.push_back(path);
    return false;
}
