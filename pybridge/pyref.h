#pragma once
// Ownership helpers for the bridge's Python references and GIL brackets.

#include "ruvpython.h"

#include <Python.h>

#include <cstdint>
#include <utility>

namespace ruvpy {

// Owns one counted reference (or none). Built only through steal() (takes
// over a new reference a C-API call returned) or borrow() (adds a reference
// of its own to a borrowed one). Must be dropped while the GIL is held.
class PyRef {
public:
    PyRef() = default;
    static PyRef steal(PyObject* object) { return PyRef(object); }
    static PyRef borrow(PyObject* object)
    {
        Py_XINCREF(object);
        return PyRef(object);
    }
    ~PyRef() { Py_XDECREF(object_); }

    PyRef(PyRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    PyRef& operator=(PyRef&& other) noexcept
    {
        if (this != &other) {
            Py_XDECREF(object_);
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    PyRef(PyRef const&) = delete;
    PyRef& operator=(PyRef const&) = delete;

    PyObject* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // Gives up ownership: for C-API calls that steal a reference.
    PyObject* release() { return std::exchange(object_, nullptr); }
    // A new reference for a caller that keeps it.
    PyObject* newRef() const
    {
        Py_XINCREF(object_);
        return object_;
    }

private:
    explicit PyRef(PyObject* object) : object_(object) {}
    PyObject* object_ = nullptr;
};

// Holds the interpreter's GIL bracket for a scope (nothing without an
// interpreter). Declare it before the PyRefs of the scope, so they are dropped
// while the lock is still held. A thread that already holds the GIL (inside
// another bracket, or given it by the engine) takes nothing again: it holds
// the GIL for the whole scope anyway, since Python code that gives it up in
// between takes it back before it returns.
class GilBracket {
public:
    explicit GilBracket(IPythonInterpreter* interpreter)
        : interpreter_(interpreter && !thisThreadHoldsGil() ? interpreter : nullptr),
          state_(interpreter_ ? interpreter_->gilState_Ensure() : 0)
    {
    }
    ~GilBracket()
    {
        if (interpreter_)
            interpreter_->gilState_Release(state_);
    }
    GilBracket(GilBracket const&) = delete;
    GilBracket& operator=(GilBracket const&) = delete;

private:
    // The thread state running Python now (the GIL holder's) is this
    // thread's own. Only the pointers are compared: another thread's state
    // may go away at any moment while this thread does not hold the GIL.
    // When no thread runs Python, the common case of a call from the engine,
    // this thread's own state need not be looked up.
    static bool thisThreadHoldsGil()
    {
        PyThreadState const* const running = _PyThreadState_UncheckedGet();
        return running && running == PyGILState_GetThisThreadState();
    }

    IPythonInterpreter* interpreter_;
    std::uint64_t state_;
};

// A positive isinstance answer. An error of the test counts as no and is cleared, so that it
// cannot surface later in an unrelated call.
inline bool isInstance(PyObject* object, PyRef const& cls)
{
    if (!cls)
        return false;
    int const r = PyObject_IsInstance(object, cls.get());
    if (r < 0)
        PyErr_Clear();
    return r == 1;
}

// A dictionary's item for a key, borrowed; null when absent. The error state
// is left as it was, as PyDict_GetItem leaves it, without the fetch and
// restore of the error state that PyDict_GetItem pays for on every call.
inline PyObject* dictItem(PyObject* dict, PyObject* key)
{
    if (PyErr_Occurred())
        return PyDict_GetItem(dict, key);
    PyObject* item = PyDict_GetItemWithError(dict, key);
    if (!item && PyErr_Occurred())
        PyErr_Clear();
    return item;
}

} // namespace ruvpy
