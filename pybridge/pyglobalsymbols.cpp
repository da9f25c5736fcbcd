// An engine that loads the bridge with RTLD_LOCAL keeps libpython's symbols
// private to the bridge, and every C extension module imported later (which
// expects them in the global scope) fails with "undefined symbol". When the
// bridge is loaded, it promotes the libpython it was linked with to the global
// scope, whichever way its host loaded it.

#include <Python.h>

#include <dlfcn.h>

namespace {

__attribute__((constructor)) void promotePythonSymbols()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&Py_IsInitialized), &info) == 0 || !info.dli_fname)
        return;
    // RTLD_NOLOAD: only change the scope of the copy already loaded. The
    // handle is kept for the life of the process on purpose.
    [[maybe_unused]] void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_GLOBAL);
}

} // namespace
