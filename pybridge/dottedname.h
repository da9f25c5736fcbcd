#pragma once
// Dotted Python names resolved the way the bridge resolves them: "a.b.c" is
// the attribute c of the module a.b.

#include "pyref.h"

#include <string>
#include <string_view>

namespace ruvpy {

// A dotted name split at its last point into interned str objects, made
// once for names that are looked up again and again. Made and dropped with
// the GIL held.
class DottedName {
public:
    explicit DottedName(std::string_view name);
    DottedName(DottedName const&) = delete;
    DottedName& operator=(DottedName const&) = delete;

    std::string const& text() const { return text_; }
    // Null for an undotted name.
    PyObject* module() const { return module_.get(); }
    PyObject* attribute() const { return attribute_.get(); }
    // Both parts could be made.
    bool valid() const { return attribute_ && (module_ || !dotted_); }
    bool moduleIsDotted() const { return moduleDotted_; }

private:
    std::string text_;
    PyRef module_;
    PyRef attribute_;
    bool dotted_ = false;
    bool moduleDotted_ = false;
};

// The module of that name, imported first when it is not loaded; null with
// the import's error pending when that fails. The import system is asked
// directly, as PyImport_ImportModule does through builtins.__import__: that
// detour, taken from C without a Python frame, costs a failed attribute
// lookup (an exception made and dropped) on every call.
PyRef importModule(PyObject* name, bool dotted);
PyRef importModule(std::string const& name);

} // namespace ruvpy
