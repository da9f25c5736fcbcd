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

// Names kept at most; past that the kept ones are dropped and made again.
constexpr std::size_t kMaxNames = 256;

// The method table entry of builtins.__import__, once it was recognised. It
// lives in the interpreter's own code, so it stays the same for the life of
// the process, also when Python is started anew.
PyMethodDef* originalImportEntry = nullptr;

bool isBuiltinsImport(PyObject* function)
{
    PyObject* self = PyCFunction_GET_SELF(function);
    PyMethodDef const* entry = reinterpret_cast<PyCFunctionObject*>(function)->m_ml;
    char const* module = self && PyModule_Check(self) ? PyModule_GetName(self) : nullptr;
    if (!module)
        PyErr_Clear();
    return module && entry && entry->ml_name && std::string_view(entry->ml_name) == "__import__"
        && std::string_view(module) == "builtins";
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

std::string_view DottedName::package() const
{
    std::string_view const all(text_);
    return dotted_ ? all.substr(0, all.find('.')) : std::string_view();
}

DottedName::Read DottedName::Read::of(PyObject* dict)
{
    Read r;
    if (dict && PyDict_Check(dict)) {
        r.dict = dict;
        r.version = reinterpret_cast<PyDictObject*>(dict)->ma_version_tag;
    }
    return r;
}

void DottedName::remember(PyObject* item, PyObject* scope, PyObject* builtins, PyObject* modules)
{
    found_ = item;
    scope_ = Read::of(scope);
    builtins_ = Read::of(builtins);
    modules_ = Read::of(modules);
}

PyObject* DottedName::findAgain(Lookups const& lookups, PyObject* globals, bool& importFailed)
{
    found_ = nullptr;
    if (!valid())
        return nullptr;
    if (!dotted_) {
        PyObject* item = globals ? dictItem(globals, attribute_.get()) : nullptr;
        if (item)
            remember(item, globals, nullptr, nullptr);
        return item;
    }
    PyObject* builtins = PyEval_GetBuiltins();
    PyObject* modules = PyImport_GetModuleDict();
    // The import may run Python code that looks up other names, for which
    // the kept names may be dropped: this one stays while it is in use.
    std::shared_ptr<DottedName> const inUse = weak_from_this().lock();
    // Whether the import hook is the interpreter's own is asked before the
    // import, which may run code that replaces it.
    bool const hookIsOriginal = lookups.importHookIsOriginal();
    PyObject* m = module(lookups);
    if (!m) {
        importFailed = true;
        return nullptr;
    }
    PyObject* scope = PyModule_Check(m) ? PyModule_GetDict(m) : nullptr;
    PyObject* item = scope ? dictItem(scope, attribute_.get()) : nullptr;
    // Through a replaced hook the import runs every time.
    if (item && hookIsOriginal)
        remember(item, scope, builtins, modules);
    return item;
}

PyObject* DottedName::module(Lookups const& lookups)
{
    bool const hookIsOriginal = lookups.importHookIsOriginal();
    if (hookIsOriginal && imported_ && dictItem(PyImport_GetModuleDict(), module_.get()) == imported_.get())
        return imported_.get();
    imported_ = importModule(module_.get(), moduleDotted_, hookIsOriginal);
    return imported_.get();
}

void DottedName::abandon()
{
    module_.release();
    attribute_.release();
    imported_.release();
    found_ = nullptr;
}

Lookups::Lookups() : importName_(internedText("__import__")) {}

DottedName& Lookups::keptName(std::string_view text)
{
    auto found = names_.find(text);
    if (found == names_.end()) {
        if (names_.size() >= kMaxNames)
            names_.clear();
        found = names_.emplace(std::string(text), std::make_shared<DottedName>(text)).first;
    }
    last_ = found->second.get();
    return *last_;
}

bool Lookups::importHookIsOriginal() const
{
    PyObject* builtins = PyEval_GetBuiltins(); // borrowed
    PyObject* current = builtins && importName_ ? dictItem(builtins, importName_.get()) : nullptr;
    if (!current || !PyCFunction_Check(current))
        return false;
    PyMethodDef* entry = reinterpret_cast<PyCFunctionObject*>(current)->m_ml;
    if (originalImportEntry)
        return entry == originalImportEntry;
    if (!isBuiltinsImport(current))
        return false;
    originalImportEntry = entry;
    return true;
}

void Lookups::abandon()
{
    importName_.release();
    for (auto& [text, name] : names_)
        name->abandon();
    names_.clear();
    last_ = nullptr;
}

PyRef importModule(PyObject* name, bool dotted, bool hookIsOriginal)
{
    if (!hookIsOriginal)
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

} // namespace ruvpy
