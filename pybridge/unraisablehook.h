#pragma once
// Python's unraisable exceptions (an error in __del__, in a weak reference's
// callback, in a finalizer the garbage collector runs) routed to the
// bridge's log. Python's own hook writes them to standard error, where an
// engine's user never sees them.

#include "pyref.h"

class PythonInterpreter;

namespace ruvpy {

// Makes a hook that logs through `interpreter` sys.unraisablehook while it
// exists. Made and dropped with the GIL held.
class UnraisableRoute {
public:
    explicit UnraisableRoute(PythonInterpreter& interpreter);
    // Puts the hook found before back, unless Python code has set another
    // one since.
    ~UnraisableRoute();
    UnraisableRoute(UnraisableRoute const&) = delete;
    UnraisableRoute& operator=(UnraisableRoute const&) = delete;

    // Forgets the hooks without touching Python, which has ended.
    void abandon();

private:
    PyRef hook_;
    PyRef previous_;
};

} // namespace ruvpy
