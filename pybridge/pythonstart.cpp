#include "pythonstart.h"

#include "pydeprecated.h"
#include "pyref.h"

#include <Python.h>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// CPython's own set-up of the configuration Py_Initialize starts with (the
// "compat" one: legacy global flags honoured, no C locale coercion, no UTF-8
// mode unless asked for). Exported by libpython, declared in its internal
// headers only.
extern "C" void _PyConfig_InitCompatConfig(PyConfig* config);

namespace ruvpy {
namespace {

// The Python program of the installation whose library the bridge runs:
// <root>/bin/python3.11 of the nearest directory above libpython that holds
// it beside the installation's standard library, found at run time. Empty
// when there is none.
std::string installationPython()
{
    namespace fs = std::filesystem;
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&Py_IsInitialized), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code error;
    fs::path const library = fs::canonical(info.dli_fname, error);
    if (error)
        return {};
    std::string const name = "python" + std::to_string(PY_MAJOR_VERSION) + "." + std::to_string(PY_MINOR_VERSION);
    // The library lies in <root>/lib, a directory below it, or (a framework)
    // in <root> itself.
    fs::path dir = library.parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        fs::path const program = dir / "bin" / name;
        if (fs::is_regular_file(program, error) && access(program.c_str(), X_OK) == 0
            && fs::is_regular_file(dir / "lib" / name / "os.py", error))
            return program.string();
        if (dir == dir.root_path())
            break;
    }
    return {};
}

// Python's signal module, when it is first imported, takes SIGINT over for
// itself (to raise KeyboardInterrupt) if the host left it at its default.
// It is imported here, once, and SIGINT is given back to the default, in
// Python's books as well: scripts that import signal, subprocess or
// multiprocessing then leave the host's Ctrl+C as it is. Runs on the thread
// that started Python, which is Python's main thread.
void keepDefaultInterrupt()
{
    PyRef module = PyRef::steal(PyImport_ImportModule("_signal"));
    PyRef byDefault = module ? PyRef::steal(PyObject_GetAttrString(module.get(), "SIG_DFL")) : PyRef();
    struct sigaction now = {};
    if (byDefault && sigaction(SIGINT, nullptr, &now) == 0 && now.sa_handler != SIG_DFL)
        PyRef::steal(PyObject_CallMethod(module.get(), "signal", "iO", SIGINT, byDefault.get()));
    PyErr_Clear();
}

} // namespace

void startPython()
{
    struct sigaction host = {};
    bool const defaultInterrupt = sigaction(SIGINT, nullptr, &host) == 0 && host.sa_handler == SIG_DFL;
    // CPython reads the default search path at one start only; a start after
    // Python was ended begins from the path the bridge last set.
    reapplyDefaultSearchPath();
    PyConfig config;
    _PyConfig_InitCompatConfig(&config);
    // The host owns its signals.
    config.install_signal_handlers = 0;
    PyStatus status = PyStatus_Ok();
    std::string const program = installationPython();
    if (!program.empty())
        status = PyConfig_SetBytesString(&config, &config.executable, program.c_str());
    if (!PyStatus_Exception(status))
        status = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    // As Py_Initialize does when Python cannot start.
    if (PyStatus_Exception(status))
        Py_ExitStatusException(status);
    if (defaultInterrupt)
        keepDefaultInterrupt();
}

} // namespace ruvpy
