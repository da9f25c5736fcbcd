// Entry points and the interpreter's life cycle.

#include "pythoninterpimp.h"

#include "bridgelog.h"
#include "dottedname.h"
#include "pydeprecated.h"
#include "pyref.h"
#include "pythonstart.h"
#include "reloadsetting.h"
#include "scriptglobals.h"
#include "unraisablehook.h"

#include <bexa/ex/env.h>
#include <ruv/files.h>

#include <cctype>
#include <cstdint>
#include <utility>

using ruvpy::GilBracket;

namespace {

PythonInterpreter* theOneTrueInterp = nullptr;
std::int32_t referenceCount = 0;
bool pythonInitializedByRUV = false;
PyThreadState* pyMainThread_ = nullptr;
// How often this library started Python, and in which of these starts the
// start-up imports were made: a new start has none of the modules of the
// last one.
unsigned pythonStarts = 0;
unsigned startupImportsMadeIn = 0;

// Makes this thread hold the GIL for good, as ending Python needs: with the
// saved main thread state when that is this thread's own, else with a thread
// state of its own. Another thread's state is never resumed here.
void holdGilForGood()
{
    if (!PyGILState_Check()) {
        if (pyMainThread_ && PyGILState_GetThisThreadState() == pyMainThread_)
            PyEval_RestoreThread(pyMainThread_);
        else
            PyGILState_Ensure();
    }
    // Ending Python deletes every thread state, the saved one included.
    pyMainThread_ = nullptr;
}

} // namespace

PythonInterpreter* PythonInterpreter::instance_ = nullptr;
bool PythonInterpreter::pythonSystemPathSet_ = false;
std::vector<std::string> PythonInterpreter::directoriesAdded_;

extern "C" RUVPY_EXPORT void RUV_GetPythonInterface(IPythonInterpreter** out, ruv::v1_1::IMappingFile* mappingFile)
{
    if (referenceCount == 0)
        theOneTrueInterp = new PythonInterpreter(mappingFile);
    ++referenceCount;
    if (out)
        *out = theOneTrueInterp;
}

extern "C" RUVPY_EXPORT void RUV_DestroyPythonInterface(IPythonInterpreter** p)
{
    // A release without a matching request is ignored: the count never goes
    // below zero, so the next request still makes a fresh interpreter.
    if (referenceCount > 0) {
        --referenceCount;
        if (referenceCount == 0 && theOneTrueInterp) {
            delete theOneTrueInterp;
            theOneTrueInterp = nullptr;
        }
    }
    if (p)
        *p = nullptr;
}

bool PythonInterpreter::isRUVTranslationProcess()
{
    std::string name = ZEMO_fileRootName(ZEMO_executableName(false));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "ruvengine" || name == "ruvworker" || name == "ruv";
}

PythonInterpreter::PythonInterpreter(ruv::v1_1::IMappingFile* mappingFile_)
    : mappingFile(mappingFile_), debug(false), initialised(false), globals(nullptr), useGIL(false)
{
    log.setMode(1);
    if (!Py_IsInitialized()) {
        ruvpy::startPython();
        pythonInitializedByRUV = true;
        ++pythonStarts;
    }
    if (!isRUVTranslationProcess()) {
        // The thread that started Python gives up the GIL once; the main
        // thread state then stays saved until Python is ended, also across
        // interpreter objects. A thread that does not hold the GIL has
        // nothing to give up.
        if (pythonInitializedByRUV && !pyMainThread_ && PyGILState_Check())
            pyMainThread_ = PyEval_SaveThread();
        useGIL = true;
    }
    if (!instance_)
        instance_ = this;
    RUV_ruvHome(home);
}

PythonInterpreter::~PythonInterpreter()
{
    if (globals || lookups || unraisableRoute) {
        GilBracket gil(this);
        // What scripts left open is flushed and closed now; errors of their
        // finalizers still reach the log (whose lookups go last).
        ruvpy::releaseScriptGlobals(std::exchange(globals, nullptr));
        unraisableRoute.reset();
        lookups.reset();
    }
    // Python that keeps running keeps the GIL free: the main thread state
    // stays saved, so that any thread can take the GIL, also for an
    // interpreter object built anew on another thread.
    auto const reload = bexa::ex::env::get("RUV_ENGINE_PYTHON_RELOAD");
    if (reload && ruvpy::readReloadSetting(*reload) == true && Py_IsInitialized()) {
        holdGilForGood();
        Py_Finalize();
    }
    useGIL = false;
    if (instance_ == this)
        instance_ = nullptr;
}

std::uint64_t PythonInterpreter::gilState_Ensure()
{
    if (!useGIL)
        return 0;
    return static_cast<std::uint64_t>(PyGILState_Ensure());
}

void PythonInterpreter::gilState_Release(std::uint64_t state)
{
    if (useGIL)
        PyGILState_Release(static_cast<PyGILState_STATE>(state));
}

void PythonInterpreter::initializeThreads() {}

std::uint32_t PythonInterpreter::version()
{
    GilBracket gil(this);
    return static_cast<std::uint32_t>(currentPyVersion[0]) | static_cast<std::uint32_t>(currentPyVersion[1]) << 8
           | static_cast<std::uint32_t>(currentPyVersion[2]) << 16
           | static_cast<std::uint32_t>(currentPyVersion[3]) << 24;
}

int PythonInterpreter::PyObjectToIRUVFactoryBridge(void*, bool, ruv::v1_1::IFactoryBridge*&)
{
    return 1;
}

int PythonInterpreter::initialize()
{
    GilBracket gil(this);
    if (initialised)
        return 0;
    logErrorLeftPending();
    PyObject* mainModule = PyImport_AddModule("__main__"); // borrowed
    globals = mainModule ? PyDict_Copy(PyModule_GetDict(mainModule)) : nullptr;
    if (!globals)
        logExceptions(ruv::v1_1::RUV_ERROR, false);
    // Set before the remaining steps: a failing initialize is not repeated.
    initialised = true;
    unraisableRoute = std::make_unique<ruvpy::UnraisableRoute>(*this);

    if (mappingFile) {
        RUVObsoleteStringArrayImp values;
        debug = mappingFile->fetchKeywordValues("RUV_DEBUG", values);
    }
    ruvpy::setEmptyArgv();

    if (!pythonSystemPathSet_) {
        addStandardRUVPythonPaths();
        addPythonPathPref();
        if (int const rc = importStartupModules())
            return rc;
        pythonSystemPathSet_ = true;
    } else if (startupImportsMadeIn != pythonStarts) {
        // Python was started anew since: the search path came back with it,
        // its modules (and execfile with ruvsite) did not.
        if (int const rc = importStartupModules())
            return rc;
    }
    addPackagePythonPaths();
    if (int const rc = setSystemEncodingMacro())
        return rc;
    return initMacroDictionary();
}

int PythonInterpreter::run(int argc, char** argv, int& exitCode)
{
    if (int const rc = initialize())
        return rc;

    // Decode the arguments before Python is handed the thread, so that a bad
    // argument leaves everything as it was.
    std::vector<wchar_t*> wide;
    auto freeWide = [&wide] {
        for (wchar_t* w : wide)
            PyMem_RawFree(w);
        wide.clear();
    };
    for (int i = 0; i < argc; ++i) {
        wchar_t* w = Py_DecodeLocale(argv[i] ? argv[i] : "", nullptr);
        if (!w) {
            freeWide();
            ruvpy::logText(log, ruv::v1_1::RUV_ERROR,
                           ruvpy::LogParam("Python command-line argument " + std::to_string(i)
                                           + " cannot be decoded in the locale's encoding; Python was not run"));
            return 1;
        }
        wide.push_back(w);
    }
    wide.push_back(nullptr);

    if (useGIL) {
        // This thread keeps the GIL: Py_Main runs Python, then ends it.
        holdGilForGood();
        useGIL = false;
    }
    exitCode = Py_Main(argc, wide.data());
    wide.pop_back();
    freeWide();
    // Py_Main has ended the interpreter, and the globals and lookups with it.
    globals = nullptr;
    if (lookups)
        lookups->abandon();
    lookups.reset();
    if (unraisableRoute)
        unraisableRoute->abandon();
    unraisableRoute.reset();
    return 0;
}

int PythonInterpreter::importStartupModules()
{
    importModule(RUVObsoleteStringImp("ruvsite"));
    if (int const rc = importModule(RUVObsoleteStringImp("ruv")))
        return rc;
    if (int const rc = importPreferredModules())
        return rc;
    startupImportsMadeIn = pythonStarts;
    return 0;
}
