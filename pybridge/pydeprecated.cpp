#include "pydeprecated.h"

#include <Python.h>

// These are the only deprecated calls of the bridge; silence the warning here
// and nowhere else.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace ruvpy {

void setEmptyArgv()
{
    wchar_t* argv[] = {nullptr};
    PySys_SetArgvEx(0, argv, 0);
}

void setDefaultSearchPath(wchar_t const* path)
{
    Py_SetPath(path);
}

} // namespace ruvpy

#pragma GCC diagnostic pop
