#pragma once
// The process's embedded interpreter.

#include "ruvpython.h"

#include <ruv/internal/logfile.h>
#include <ruv/obsoletestring.h>

#include <memory>
#include <string>
#include <vector>

namespace ruvpy {
class DottedName;
class Lookups;
class UnraisableRoute;
}

class RUVPY_EXPORT PythonInterpreter : public IPythonInterpreter {
public:
    explicit PythonInterpreter(ruv::v1_1::IMappingFile* mappingFile);
    ~PythonInterpreter() override;
    PythonInterpreter(PythonInterpreter const&) = delete;
    PythonInterpreter& operator=(PythonInterpreter const&) = delete;

    // Module search path (pythoninterpimp_path.cpp).
    int addModuleDirectory(ruv::v1_1::IString const& directory, bool log, bool append) override;
    int addModuleDirectories(ruv::v1_1::IStringArray const& directories, bool log, bool append) override;
    // Life cycle (pythoninterpimp.cpp).
    int initialize() override;
    int run(int argc, char** argv, int& exitCode) override;
    // Imports, scripts and published variables (pythoninterpimp_scripts.cpp).
    int importModule(ruv::v1_1::IString const& name) override;
    int importModules(ruv::v1_1::IStringArray const& names) override;
    int executeFile(ruv::v1_1::IString const& path) override;
    int executeString(bexa::ex::UString<bexa::ex::Encoding::DynamicType> const& source) override;
    int PyObjectToIRUVFactoryBridge(void* object, bool flag, ruv::v1_1::IFactoryBridge*& bridge) override;
    // Function calls, handles and exception logging (pythoninterpimp_calls.cpp).
    int callFunction(ruv::v1_1::IString const& name, void* arguments, void*& result) override;
    int callFunction(ruv::v1_1::IString const& name, ruv::v1_1::IStringArray& arguments,
                     ruv::v1_1::IString& result) override;
    int callFeatureFunction(ruv::v1_1::IString const& name, ruv::v1_1::IFeature& feature,
                            ruv::v1_1::IStringArray& arguments, ruv::v1_1::IString& result) override;
    bool callFunction(ruv::v1_1::IString const& name, PythonObject*& result, PythonObject* a1, PythonObject* a2,
                      PythonObject* a3) override;
    bool logExceptions(ruv::v1_1::MsgLevel level, bool withTraceback) override;
    void clearExceptions() override;
    std::uint32_t version() override;
    int createPyFactoryProxy(IPyFactoryProxy*& out, ruv::v1_1::IFactoryBridge* bridge,
                             PythonFactory* factory) override;
    void destroyPyFactoryProxy(IPyFactoryProxy*& proxy) override;
    PythonObject* createPythonObject() override;
    void destroyPythonObject(PythonObject*& handle) const override;
    PythonObject* getPythonObject(ruv::v1_1::IString const& name) override;
    bool setPythonObject(ruv::v1_1::IString const& name, PythonObject const* handle) override;
    PythonObject* createMappingFilePythonObject() override;
    void initializeThreads() override;
    std::uint64_t gilState_Ensure() override;
    void gilState_Release(std::uint64_t state) override;

    // Name lookups (GIL bracket of their own). A dotted name a.b.c is the
    // attribute c of the module a.b; an undotted one an item of the globals.
    PyObject* getPyObject(char const* name);
    // The same for a name split once, for lookups made again and again
    // within a bracket the caller holds (the factory proxy's, per feature).
    PyObject* getPyObject(ruvpy::DottedName& name);
    PyObject* getPyObjectIncRef(char const* name);
    // Writes an exception Python could not raise (sys.unraisablehook's
    // argument) to the log: where it was ignored, the exception and its
    // traceback, at the warning level. The caller holds the GIL.
    void logUnraisable(PyObject* unraisable);
    // Logs and clears a Python error someone else left pending (a handle
    // read may leave one for its caller), so that it neither fails the work
    // about to start nor is blamed on it. The caller holds the GIL.
    void logErrorLeftPending();
    // Sets a variable: "module.attribute" in that module (made when missing),
    // an undotted name in the globals. The object is not consumed.
    bool setVariable(char const* name, PyObject* object);
    int importPreferredModules();
    int setSystemEncodingMacro();
    int initMacroDictionary();
    bool moduleAdded(char const* name);

    // Search-path steps; the caller holds the GIL bracket.
    void addStandardRUVPythonPaths();
    int addPythonPathPref();
    int addPackagePythonPaths();
    bool addPathToSysPath(char const* path, bool log, bool atFront);
    PyObject* getSysPathList();
    bool removePathfromSysPath(char const* path);
    bool updateDefaultSearchPath(PyObject* list);
    bool pathAdded(char const* path);

    // Whether the running program is one of the engine's translation programs,
    // which keep the GIL themselves.
    static bool isRUVTranslationProcess();

    // The first interpreter constructed in the process (value handles use it).
    static PythonInterpreter* instance_;
    // The standard search path and the start-up imports are done.
    static bool pythonSystemPathSet_;
    // Directories already put on the search path, as they were asked for.
    static std::vector<std::string> directoriesAdded_;

    ruv::v1_1::IMappingFile* mappingFileInUse() const { return mappingFile; }
    bool isDebug() const { return debug; }
    bool usesGIL() const { return useGIL; }
    PyObject* globalsDict() const { return globals; }
    ruv::internal::_v0::LogFile& logFile() { return log; }

private:
    // The lookups by name, made on first use, and a lookup; the caller holds
    // the GIL bracket.
    ruvpy::Lookups& nameLookups();
    PyObject* lookUp(char const* name);
    PyObject* lookUp(ruvpy::DottedName& name);
    // The exception class of that dotted name, for an isinstance test of an
    // exception of class `type`; null when no instance of it can be at hand.
    PyObject* exceptionClass(char const* name, PyObject* type);
    // Makes the start-up imports of a Python start; the first non-zero code.
    int importStartupModules();

    ruv::internal::_v0::LogFile log;
    ruv::v1_1::IMappingFile* mappingFile;
    bool debug;
    bool initialised;
    std::vector<std::string> importedModules;
    PyObject* globals;
    RUVObsoleteStringImp home;
    bool useGIL;
    std::unique_ptr<ruvpy::Lookups> lookups;
    std::unique_ptr<ruvpy::UnraisableRoute> unraisableRoute;
};

// The Python version the library is built for: 3.11, build 0, revision 1.
inline constexpr unsigned char currentPyVersion[4] = {3, 11, 0, 1};
