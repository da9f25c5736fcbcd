// An engine-like host: loads the bridge with RTLD_LOCAL (so libpython's
// symbols stay out of the global scope unless the bridge puts them there) and
// drives it through its two entry points and ruvpython.h alone, as an engine
// does. It never touches Python or the GIL itself.
//
//   pybridge_local_host LIBRARY SCENARIO
//
// Each scenario of the table below runs in a process of its own (a Python
// interpreter cannot be reset within one). Answers 0 when everything worked;
// a scenario that hangs is ended by a watchdog with status 3.

#include <ruvpython.h>

#include <ruv/engine/hostfeature.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

RUV_GetPythonInterfaceFunc getInterface = nullptr;
RUV_DestroyPythonInterfaceFunc destroyInterface = nullptr;
std::string scriptPath;
int checks = 0;
int failures = 0;

void check(bool ok, char const* what)
{
    ++checks;
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "FAILED: %s\n", what);
    }
}

void onWorker(std::function<void()> const& work)
{
    std::thread worker(work);
    worker.join();
}

// Gets the interpreter and checks that it works: start-up, a script file run
// through execfile, a call with strings and a feature made by the extension
// module.
IPythonInterpreter* open()
{
    IPythonInterpreter* interp = nullptr;
    getInterface(&interp, nullptr);
    check(interp != nullptr, "an interpreter is handed out");
    if (!interp)
        return nullptr;
    check(interp->initialize() == 0, "initialize answers 0");
    check(interp->executeFile(RUVObsoleteStringImp(scriptPath.c_str())) == 0, "executeFile runs the script");
    RUVObsoleteStringArrayImp args{"engine"};
    RUVObsoleteStringImp result;
    check(interp->callFunction(RUVObsoleteStringImp("greet"), args, result) == 0
              && std::strcmp(result.data(), "hello engine") == 0,
          "a function of the script answers");
    PythonObject* handle = interp->createPythonObject();
    ruv::engine::HostFeature feature;
    feature.setAttribute("name", RUVVariant(7));
    check(handle->setValue(static_cast<ruv::v1_1::IFeature const&>(feature)) && handle->isType("ruvobjects.RUVFeature"),
          "a feature wrapper can be made");
    interp->destroyPythonObject(handle);
    return interp;
}

void close(IPythonInterpreter* interp)
{
    destroyInterface(&interp);
    check(interp == nullptr, "the release sets the pointer to null");
}

void session()
{
    close(open());
}

void extensionModules()
{
    IPythonInterpreter* interp = open();
    if (!interp)
        return;
    for (char const* module : {"_json", "_ctypes", "ruvobjects", "pluginbuilder"})
        check(interp->importModule(RUVObsoleteStringImp(module)) == 0, module);
    close(interp);
}

void destroyOnAnotherThread()
{
    IPythonInterpreter* interp = open();
    onWorker([interp] { close(interp); });
    onWorker(session);
    session();
}

void reloading(std::function<void()> const& scenario)
{
    setenv("RUV_ENGINE_PYTHON_RELOAD", "1", 1);
    scenario();
}

struct Scenario {
    char const* name;
    std::function<void()> run;
};

Scenario const kScenarios[] = {
    {"extension-modules", extensionModules},
    // Destroyed on the main thread, then built again on a worker.
    {"rebuild-on-worker", [] { session(); onWorker(session); }},
    // Built and destroyed on one worker, then on another, then on the main thread.
    {"rebuild-across-workers", [] { onWorker(session); onWorker(session); session(); }},
    {"destroy-on-another-thread", destroyOnAnotherThread},
    // RUV_ENGINE_PYTHON_RELOAD: every destruction finalises Python, every
    // rebuild starts it again.
    {"reload", [] { reloading([] { session(); session(); onWorker(session); onWorker(session); session(); }); }},
    {"reload-destroy-on-another-thread", [] { reloading(destroyOnAnotherThread); }},
};

bool writeScript()
{
    char dir[] = "/tmp/ruvbridge-host-XXXXXX";
    if (!mkdtemp(dir))
        return false;
    // A quote in the name: the path reaches Python as an escaped literal.
    scriptPath = std::string(dir) + "/greet'ing.py";
    std::ofstream(scriptPath) << "def greet(name):\n    return b'hello ' + name\n";
    return std::ifstream(scriptPath).good();
}

void removeScript()
{
    std::remove(scriptPath.c_str());
    rmdir(scriptPath.substr(0, scriptPath.rfind('/')).c_str());
}

} // namespace

int main(int argc, char** argv)
{
    Scenario const* scenario = nullptr;
    for (Scenario const& s : kScenarios)
        if (argc == 3 && std::strcmp(argv[2], s.name) == 0)
            scenario = &s;
    if (!scenario) {
        std::fprintf(stderr, "usage: %s <path of libruvpython311.so> <scenario>\nscenarios:", argv[0]);
        for (Scenario const& s : kScenarios)
            std::fprintf(stderr, " %s", s.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "cannot load the bridge: %s\n", dlerror());
        return 1;
    }
    getInterface = reinterpret_cast<RUV_GetPythonInterfaceFunc>(dlsym(library, "RUV_GetPythonInterface"));
    destroyInterface = reinterpret_cast<RUV_DestroyPythonInterfaceFunc>(dlsym(library, "RUV_DestroyPythonInterface"));
    if (!getInterface || !destroyInterface || !writeScript()) {
        std::fprintf(stderr, "the bridge lacks its entry points, or no script could be written\n");
        return 1;
    }
    std::thread([name = scenario->name] {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        std::fprintf(stderr, "scenario %s did not finish within 30 s: a thread waits for the GIL\n", name);
        removeScript();
        std::_Exit(3);
    }).detach();

    scenario->run();
    removeScript();
    std::printf("%d passed, %d failed\n", checks - failures, failures);
    return failures == 0 ? 0 : 1;
}
