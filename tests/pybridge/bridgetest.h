#pragma once
// Shared helpers of the bridge tests: the interpreter of the test process,
// Python snippets run in its globals, and the engine log.

#include <pythoninterpimp.h>
#include <pythonobjectimp.h>
#include <pyref.h>

#include <ruv/engine/enginelog.h>
#include <ruv/engine/hostmappingfile.h>

#include <Python.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace bridgetest {

// Tests never inherit a Python set-up from the shell that runs them.
inline int const kCleanEnvironment = [] {
    unsetenv("PYTHONPATH");
    unsetenv("PYTHONHOME");
    unsetenv("PYTHONSTARTUP");
    ruv::engine::EngineLog::instance().setEcho(std::getenv("BRIDGE_TEST_ECHO") != nullptr);
    return 0;
}();

// Stands for the engine's Python factory object; only its address travels.
inline int factoryObject = 0;
inline PythonFactory* const kFactory = reinterpret_cast<PythonFactory*>(&factoryObject);

inline std::vector<ruv::engine::EngineLog::Entry> logEntries()
{
    return ruv::engine::EngineLog::instance().entries();
}

inline bool logged(std::uint32_t number)
{
    auto const all = logEntries();
    return std::any_of(all.begin(), all.end(), [number](auto const& e) { return e.number == number; });
}

inline std::vector<std::uint32_t> loggedNumbers()
{
    std::vector<std::uint32_t> numbers;
    for (auto const& e : logEntries())
        numbers.push_back(e.number);
    return numbers;
}

// The process's interpreter, got and initialised; released at the end.
class Interpreter {
public:
    explicit Interpreter(ruv::v1_1::IMappingFile* mapping = nullptr)
    {
        RUV_GetPythonInterface(&interp_, mapping);
        initResult_ = interp_->initialize();
    }
    ~Interpreter()
    {
        if (interp_)
            RUV_DestroyPythonInterface(&interp_);
    }
    Interpreter(Interpreter const&) = delete;
    Interpreter& operator=(Interpreter const&) = delete;

    IPythonInterpreter* operator->() const { return interp_; }
    IPythonInterpreter* get() const { return interp_; }
    PythonInterpreter* imp() const { return static_cast<PythonInterpreter*>(interp_); }
    int initResult() const { return initResult_; }

    // Runs statements in the interpreter's globals; false (error cleared)
    // when they raised.
    bool exec(std::string const& code) const
    {
        ruvpy::GilBracket gil(interp_);
        ruvpy::PyRef r = ruvpy::PyRef::steal(
            PyRun_String(code.c_str(), Py_file_input, imp()->globalsDict(), imp()->globalsDict()));
        if (!r) {
            PyErr_Print();
            return false;
        }
        return true;
    }
    // A new handle holding the value of an expression (empty when it raised).
    PythonObjectImp eval(std::string const& expression) const
    {
        ruvpy::GilBracket gil(interp_);
        PyObject* r = PyRun_String(expression.c_str(), Py_eval_input, imp()->globalsDict(), imp()->globalsDict());
        if (!r)
            PyErr_Print();
        return PythonObjectImp(r);
    }
    // Evaluates an expression that raises, leaving its error pending.
    void raise(std::string const& expression) const
    {
        ruvpy::GilBracket gil(interp_);
        ruvpy::PyRef r = ruvpy::PyRef::steal(
            PyRun_String(expression.c_str(), Py_eval_input, imp()->globalsDict(), imp()->globalsDict()));
    }
    // The expression's truth (false when it raised).
    bool check(std::string const& expression) const
    {
        ruvpy::GilBracket gil(interp_);
        PythonObjectImp const v = eval(expression);
        return !v.isNull() && PyObject_IsTrue(v) == 1;
    }
    // Stores a handle's object under a name of the globals.
    void bind(std::string const& name, PythonObject const& handle) const
    {
        ruvpy::GilBracket gil(interp_);
        PyDict_SetItemString(imp()->globalsDict(), name.c_str(), handle);
    }
    bool errorPending() const
    {
        ruvpy::GilBracket gil(interp_);
        return PyErr_Occurred() != nullptr;
    }
    bool errorPendingIs(PyObject* type) const
    {
        ruvpy::GilBracket gil(interp_);
        return PyErr_Occurred() && PyErr_ExceptionMatches(type);
    }
    std::string pendingMessage() const
    {
        ruvpy::GilBracket gil(interp_);
        PyObject *t = nullptr, *v = nullptr, *tb = nullptr;
        PyErr_Fetch(&t, &v, &tb);
        PyErr_NormalizeException(&t, &v, &tb);
        std::string text;
        if (v) {
            PyObject* s = PyObject_Str(v);
            if (s)
                text = PyUnicode_AsUTF8(s);
            Py_XDECREF(s);
        }
        PyErr_Restore(t, v, tb);
        return text;
    }
    void clearError() const
    {
        ruvpy::GilBracket gil(interp_);
        PyErr_Clear();
    }
    Py_ssize_t refCount(PyObject* o) const
    {
        ruvpy::GilBracket gil(interp_);
        return Py_REFCNT(o);
    }

private:
    IPythonInterpreter* interp_ = nullptr;
    int initResult_ = -1;
};

} // namespace bridgetest
