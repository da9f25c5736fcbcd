// An engine-like host: loads the bridge with RTLD_LOCAL (so libpython's
// symbols stay out of the global scope unless the bridge puts them there),
// gets the interpreter, imports C extension modules and releases it.
// Answers 0 when everything worked.

#include <ruvpython.h>

#include <ruv/engine/enginelog.h>
#include <ruv/engine/hostfeature.h>

#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path of libruvpython311.so>\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "cannot load the bridge: %s\n", dlerror());
        return 1;
    }
    auto get = reinterpret_cast<RUV_GetPythonInterfaceFunc>(dlsym(library, "RUV_GetPythonInterface"));
    auto destroy = reinterpret_cast<RUV_DestroyPythonInterfaceFunc>(dlsym(library, "RUV_DestroyPythonInterface"));
    if (!get || !destroy) {
        std::fprintf(stderr, "the bridge lacks its entry points\n");
        return 1;
    }
    IPythonInterpreter* interp = nullptr;
    get(&interp, nullptr);
    if (!interp) {
        std::fprintf(stderr, "no interpreter\n");
        return 1;
    }
    int failures = 0;
    if (int const rc = interp->initialize()) {
        std::fprintf(stderr, "initialize answered %d\n", rc);
        ++failures;
    }
    for (char const* module : {"_json", "_ctypes", "ruvobjects", "pluginbuilder"}) {
        RUVObsoleteStringImp const name(module);
        if (int const rc = interp->importModule(name)) {
            std::fprintf(stderr, "import of %s answered %d\n", module, rc);
            ++failures;
        }
    }
    // The extension module works, not just loads: make a feature through it.
    PythonObject* handle = interp->createPythonObject();
    ruv::engine::HostFeature feature;
    feature.setAttribute("name", RUVVariant(7));
    if (!handle->setValue(static_cast<ruv::v1_1::IFeature const&>(feature))
        || !handle->isType("ruvobjects.RUVFeature")) {
        std::fprintf(stderr, "no RUVFeature could be made\n");
        ++failures;
    }
    interp->destroyPythonObject(handle);
    destroy(&interp);
    if (interp) {
        std::fprintf(stderr, "the release left the pointer set\n");
        ++failures;
    }
    std::printf("%d passed, %d failed\n", 6 - failures, failures);
    return failures == 0 ? 0 : 1;
}
