#include "dottedname.h"

namespace ruvpy {
namespace {

PyRef internedText(std::string_view text)
{
    PyRef s = PyRef::steal(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
    if (s) {
        PyObject* raw = s.release();
        PyUnicode_InternInPlace(&raw);
        s = PyRef::steal(raw);
    }
    return s;
}

} // namespace

DottedName::DottedName(std::string_view name) : text_(name)
{
    size_t const dot = name.rfind('.');
    dotted_ = dot != std::string_view::npos;
    if (!dotted_) {
        attribute_ = internedText(name);
        return;
    }
    moduleDotted_ = name.substr(0, dot).find('.') != std::string_view::npos;
    module_ = internedText(name.substr(0, dot));
    attribute_ = internedText(name.substr(dot + 1));
}

// True while builtins.__import__ is still the interpreter's own. The import system is then
// called directly (the same import, without the detour through __import__ that creates and
// drops an exception on every lookup); a script that replaced __import__ is still honoured.
bool builtinImportIsOriginal()
{
    PyObject* builtins = PyEval_GetBuiltins(); // borrowed
    PyObject* current = builtins ? PyDict_GetItemString(builtins, "__import__") : nullptr;
    if (!current || !PyCFunction_Check(current))
        return false;
    PyObject* self = PyCFunction_GET_SELF(current);
    PyMethodDef* def = reinterpret_cast<PyCFunctionObject*>(current)->m_ml;
    return self && PyModule_Check(self) && def && def->ml_name
        && std::string_view(def->ml_name) == "__import__"
        && std::string_view(PyModule_GetName(self) ? PyModule_GetName(self) : "") == "builtins";
}

PyRef importModule(PyObject* name, bool dotted)
{
    if (!builtinImportIsOriginal())
        return PyRef::steal(PyImport_Import(name));
    PyRef top = PyRef::steal(PyImport_ImportModuleLevelObject(name, nullptr, nullptr, nullptr, 0));
    if (!top || !dotted)
        return top;
    // For a dotted name the import answers the top-level package; the module
    // itself is the one now recorded under its full name.
    PyRef module = PyRef::steal(PyImport_GetModule(name));
    if (!module && !PyErr_Occurred())
        PyErr_SetObject(PyExc_KeyError, name);
    return module;
}

PyRef importModule(std::string const& name)
{
    PyRef text = PyRef::steal(PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size())));
    if (!text)
        return PyRef();
    return importModule(text.get(), name.find('.') != std::string::npos);
}

} // namespace ruvpy
