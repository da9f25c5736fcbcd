#pragma once
// Dotted Python names resolved the way the bridge resolves them: "a.b.c" is
// the attribute c of the module a.b, an undotted name an item of the
// interpreter's globals.

#include "pyref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ruvpy {

class Lookups;

// A name split once at its last point into interned str objects, with the
// module an import of its module part answered. Made, used and dropped with
// the GIL held.
class DottedName : public std::enable_shared_from_this<DottedName> {
public:
    explicit DottedName(std::string_view name);
    DottedName(DottedName const&) = delete;
    DottedName& operator=(DottedName const&) = delete;

    std::string const& text() const { return text_; }
    bool dotted() const { return dotted_; }
    // Null for an undotted name.
    PyObject* moduleName() const { return module_.get(); }
    PyObject* attribute() const { return attribute_.get(); }
    // The first component of the module part: "a" of "a.b.c".
    std::string_view package() const;
    // Both parts could be made.
    bool valid() const { return attribute_ && (module_ || !dotted_); }

    // What the name names: an item of `globals` for an undotted name, else the
    // attribute's item of the module's dictionary. Borrowed; null when absent,
    // and null with `importFailed` set (the import's error pending) when the
    // module cannot be imported. While none of the dictionaries the last
    // lookup read has changed since (builtins, sys.modules and the one the
    // item stands in: Python gives each state of a dictionary a version of
    // its own), the same lookup answers the same, and the item is answered
    // again without reading them.
    PyObject* find(Lookups const& lookups, PyObject* globals, bool& importFailed)
    {
        importFailed = false;
        if (found_
            && (dotted_ ? scope_.unchanged(scope_.dict) && builtins_.unchanged(PyEval_GetBuiltins())
                              && modules_.unchanged(PyImport_GetModuleDict())
                        : scope_.unchanged(globals)))
            return found_;
        return findAgain(lookups, globals, importFailed);
    }

    // The module the module part names. An import answers it the first time;
    // later the same module is taken again without the import machinery, for
    // as long as an import would answer it too: builtins.__import__ is still
    // the interpreter's own and sys.modules still holds that very module.
    // Otherwise the import runs again (through a replaced __import__ too).
    // Borrowed (kept alive by this name); null with the import's error pending.
    PyObject* module(Lookups const& lookups);
    // Forgets the references without releasing them: Python has ended.
    void abandon();

private:
    // A dictionary and the version of its content when it was read.
    struct Read {
        PyObject* dict = nullptr;
        std::uint64_t version = 0;
        bool unchanged(PyObject* now) const
        {
            return dict && now == dict && reinterpret_cast<PyDictObject*>(now)->ma_version_tag == version;
        }
        static Read of(PyObject* dict);
    };
    // The lookup made anew.
    PyObject* findAgain(Lookups const& lookups, PyObject* globals, bool& importFailed);
    void remember(PyObject* item, PyObject* scope, PyObject* builtins, PyObject* modules);

    std::string text_;
    PyRef module_;
    PyRef attribute_;
    PyRef imported_;
    bool dotted_ = false;
    bool moduleDotted_ = false;
    // The last item found (kept alive by `scope`, which holds it while it is
    // unchanged) and the dictionaries read to find it.
    PyObject* found_ = nullptr;
    Read scope_;
    Read builtins_;
    Read modules_;
};

// The interpreter's lookups by name: each name is split once and kept (a
// bounded number of them), so that a name looked up for every feature or
// every call costs dictionary lookups only.
class Lookups {
public:
    Lookups();
    Lookups(Lookups const&) = delete;
    Lookups& operator=(Lookups const&) = delete;

    // The name split, kept for the next lookup. A lookup that runs Python
    // code (an import) keeps its name alive while that code looks up others.
    DottedName& name(std::string_view text)
    {
        // The same name again (a function called over and over) is the
        // common case.
        return last_ && last_->text() == text ? *last_ : keptName(text);
    }
    // builtins.__import__ is the interpreter's own: the import system may be
    // asked directly, and a module it answered before taken from sys.modules.
    bool importHookIsOriginal() const;
    void abandon();

private:
    DottedName& keptName(std::string_view text);

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    PyRef importName_;
    DottedName* last_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<DottedName>, TextHash, std::equal_to<>> names_;
};

// The module of that name, imported first when it is not loaded; null with
// the import's error pending when that fails. While builtins.__import__ is
// the interpreter's own the import system is asked directly: the detour
// PyImport_ImportModule takes through __import__ from C, without a Python
// frame, costs a failed attribute lookup (an exception made and dropped) on
// every call. A replaced __import__ is called like any other import.
PyRef importModule(PyObject* name, bool dotted, bool hookIsOriginal);

} // namespace ruvpy
