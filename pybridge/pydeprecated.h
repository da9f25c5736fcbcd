#pragma once
// The two CPython calls the bridge needs that CPython 3.11 deprecates.

#include <cwchar>

namespace ruvpy {

// Sets sys.argv to [''] without touching sys.path (no working directory,
// no script directory is put on the search path).
void setEmptyArgv();

// Makes `path` (entries joined with ":") CPython's default module search path,
// from which an interpreter initialised later in the process starts.
void setDefaultSearchPath(wchar_t const* path);
// Sets the path last given to setDefaultSearchPath again, if any: CPython
// takes it for one start of Python only. Called before Python is started.
void reapplyDefaultSearchPath();

} // namespace ruvpy
