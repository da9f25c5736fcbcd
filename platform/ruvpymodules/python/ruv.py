"""The RUV engine's module for Python code it runs.

The bridge publishes here, when it initialises:
  macroValues     -- the mapping file's macros (dict of str to str)
  systemEncoding  -- the name of the process encoding (a Python codec name)
"""

macroValues = {}
systemEncoding = None
