#pragma once
// Starting Python as the bridge runs it inside its host.

namespace ruvpy {

// Starts Python: from the default search path the bridge last set (after an
// earlier end of Python), without signal handlers of Python's own (SIGINT,
// SIGPIPE and SIGXFSZ keep the host's dispositions), and with sys.executable
// naming this installation's Python program whatever PATH holds. Everything
// else is as Py_Initialize starts it.
void startPython();

} // namespace ruvpy
