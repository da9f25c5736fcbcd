#include "pydeprecated.h"

#include <Python.h>

#include <string>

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

namespace {

std::wstring& lastDefaultSearchPath()
{
    static std::wstring path;
    return path;
}

} // namespace

void setDefaultSearchPath(wchar_t const* path)
{
    lastDefaultSearchPath() = path;
    Py_SetPath(path);
}

void reapplyDefaultSearchPath()
{
    if (!lastDefaultSearchPath().empty())
        Py_SetPath(lastDefaultSearchPath().c_str());
}

} // namespace ruvpy

#pragma GCC diagnostic pop
