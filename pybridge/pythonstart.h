#pragma once
// Starting Python as the bridge runs it inside its host.

#include <string>

namespace ruvpy {

// Starts Python: from the default search path the bridge last set (after an
// earlier end of Python), without signal handlers of Python's own (SIGINT,
// SIGPIPE and SIGXFSZ keep the host's dispositions), and with sys.executable
// naming this installation's Python program whatever PATH holds. Everything
// else is as Py_Initialize starts it.
void startPython();

// The Python program of the installation whose library the bridge runs:
// <root>/bin/python3.11 of the nearest directory above libpython that holds
// it beside the installation's standard library, found at run time. Empty
// when there is none.
std::string installationPython();

} // namespace ruvpy
