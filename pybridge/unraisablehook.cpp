/*
 * Puts a C function in the place of sys.unraisablehook, so that exceptions Python cannot propagate
 * reach an interpreter's log. The function finds its interpreter through a plain pointer in a
 * capsule, which owns nothing, so the interpreter must outlive the hook. The previous hook is kept
 * for the destructor to restore.
 */
#include "unraisablehook.h"

#include "pythoninterpimp.h"

namespace ruvpy {
namespace {

// sys.unraisablehook(unraisable): `self` is a capsule of the interpreter.
PyObject* logUnraisable(PyObject* self, PyObject* unraisable)
{
    if (auto* interpreter = static_cast<PythonInterpreter*>(PyCapsule_GetPointer(self, nullptr)))
        interpreter->logUnraisable(unraisable);
    // Python raises SystemError when a C function returns a result with an exception still set.
    PyErr_Clear();
    Py_RETURN_NONE;
}

PyMethodDef logUnraisableDef = {"unraisablehook", logUnraisable, METH_O,
                                "Writes an unraisable exception to the engine log."};

} // namespace

UnraisableRoute::UnraisableRoute(PythonInterpreter& interpreter)
{
    PyRef capsule = PyRef::steal(PyCapsule_New(&interpreter, nullptr, nullptr));
    hook_ = capsule ? PyRef::steal(PyCFunction_New(&logUnraisableDef, capsule.get())) : PyRef();
    previous_ = PyRef::borrow(PySys_GetObject("unraisablehook"));
    // After a failure hook_ is null, which tells the destructor that there is nothing to put back.
    if (!hook_ || PySys_SetObject("unraisablehook", hook_.get()) != 0) {
        hook_ = PyRef();
        PyErr_Clear();
    }
}

UnraisableRoute::~UnraisableRoute()
{
    if (hook_ && PySys_GetObject("unraisablehook") == hook_.get()
        && PySys_SetObject("unraisablehook", previous_.get()) != 0)
        PyErr_Clear();
}

void UnraisableRoute::abandon()
{
    hook_.release();
    previous_.release();
}

} // namespace ruvpy
