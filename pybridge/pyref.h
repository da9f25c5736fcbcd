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
// while the lock is still held. Inside a bracket of the same interpreter on
// the same thread, a bracket takes nothing again as long as the thread still
// holds the GIL (C code called in between may have given it up for a while).
class GilBracket {
public:
    explicit GilBracket(IPythonInterpreter* interpreter)
    {
        if (!interpreter || (openOnThisThread() == interpreter && PyGILState_Check()))
            return;
        interpreter_ = interpreter;
        enclosing_ = openOnThisThread();
        state_ = interpreter->gilState_Ensure();
        openOnThisThread() = interpreter;
    }
    ~GilBracket()
    {
        if (!interpreter_)
            return;
        openOnThisThread() = enclosing_;
        interpreter_->gilState_Release(state_);
    }
    GilBracket(GilBracket const&) = delete;
    GilBracket& operator=(GilBracket const&) = delete;

private:
    // The interpreter whose bracket this thread holds, innermost first.
    static IPythonInterpreter*& openOnThisThread()
    {
        thread_local IPythonInterpreter* open = nullptr;
        return open;
    }

    IPythonInterpreter* interpreter_ = nullptr;
    IPythonInterpreter* enclosing_ = nullptr;
    std::uint64_t state_ = 0;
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

} // namespace ruvpy
