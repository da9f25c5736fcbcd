"""Start-up module of the RUV Python installation.

Provides builtins.execfile, which Python 3 lacks, so that script files can be
run by name: execfile(path[, globals[, locals]]) runs the file in the caller's
namespace unless one is given.
"""

import builtins
import sys


def execfile(path, globals=None, locals=None):
    if globals is None:
        caller = sys._getframe(1)
        globals = caller.f_globals
        if locals is None:
            locals = caller.f_locals
    elif locals is None:
        locals = globals
    with open(path, "rb") as source:
        code = compile(source.read(), path, "exec")
    exec(code, globals, locals)


builtins.execfile = execfile
