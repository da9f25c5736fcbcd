#include "scriptglobals.h"

#include "pyref.h"

namespace ruvpy {
namespace {

// The globals being let go of, while the collection that may find them runs.
struct Release {
    PyObject* globals; // borrowed: alive for as long as its anchor is
    bool collecting = false;
};

// The callback of the weak reference to the anchor, an object only the
// globals hold. The collector calls it when it has found the anchor, and so
// the globals, unreachable, before it runs any finalizer of what it found.
// (A callback while the globals are being deallocated, refcount 0, or
// outside the collection, has nothing to do.)
PyObject* clearWhenUnreachable(PyObject* self, PyObject*)
{
    auto* release = static_cast<Release*>(PyCapsule_GetPointer(self, nullptr));
    if (release && release->collecting && Py_REFCNT(release->globals) > 0) {
        Py_INCREF(release->globals);
        _PyModule_ClearDict(release->globals);
        Py_DECREF(release->globals);
    }
    PyErr_Clear();
    Py_RETURN_NONE;
}

PyMethodDef clearWhenUnreachableDef = {"clear_script_globals", clearWhenUnreachable, METH_O, nullptr};

constexpr char kAnchorKey[] = "__ruvbridge_release__";

} // namespace

void releaseScriptGlobals(PyObject* globals)
{
    if (!globals)
        return;
    if (Py_REFCNT(globals) == 1) {
        // Nothing else holds them: letting go drops each value in turn.
        Py_DECREF(globals);
        PyGC_Collect();
        return;
    }
    Release release{globals};
    PyRef capsule = PyRef::steal(PyCapsule_New(&release, nullptr, nullptr));
    PyRef callback = capsule ? PyRef::steal(PyCFunction_New(&clearWhenUnreachableDef, capsule.get())) : PyRef();
    PyRef anchor = PyRef::steal(PySet_New(nullptr));
    PyRef watch = callback && anchor ? PyRef::steal(PyWeakref_NewRef(anchor.get(), callback.get())) : PyRef();
    if (!watch || PyDict_SetItemString(globals, kAnchorKey, anchor.get()) != 0) {
        watch = PyRef();
        PyErr_Clear();
    }
    anchor = PyRef();
    Py_DECREF(globals);
    release.collecting = true;
    PyGC_Collect();
    release.collecting = false;
    // A live anchor means live globals, still in use elsewhere: the anchor
    // comes out of them again, and the watch goes without calling back.
    PyObject* const stillAnchored = watch ? PyWeakref_GetObject(watch.get()) : Py_None;
    if (stillAnchored && stillAnchored != Py_None && PyDict_DelItemString(release.globals, kAnchorKey) != 0)
        PyErr_Clear();
    watch = PyRef();
}

} // namespace ruvpy
