#pragma once
// Letting go of the globals the interpreter's scripts ran in.

#include <Python.h>

namespace ruvpy {

// Drops the reference to `globals` and collects reference cycles. When
// nothing else keeps the globals (a function a script defined refers to
// them, so they usually stand in a cycle), they are cleared the way Python
// clears a module's namespace when it ends: value by value, so that what a
// script left open (a file it wrote to) is flushed and closed by its own
// finalizer, text layer before buffer. A collection alone would finalise
// the cycle's objects in no particular order and lose a text file's
// pending output. Globals still in use elsewhere (by a thread a script
// started) are left as they are. The caller holds the GIL.
void releaseScriptGlobals(PyObject* globals);

} // namespace ruvpy
