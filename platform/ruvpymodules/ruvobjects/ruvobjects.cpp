// ruvobjects: engine features for Python code (RUVFeature), the engine's
// exception class (RUVException) and the engine services the helper module
// pluginbuilder relies on.

#include <Python.h>

#include <ruvobjects/ruvfeatureobject.h>

#include <bexa/ex/exception.h>
#include <ruv/engine/hostfeature.h>
#include <ruv/engine/installation.h>
#include <ruv/obsoletestring.h>
#include <ruv/v1_1/ifactorybridge.h>
#include <ruv/variant.h>

#include <limits>
#include <string>

using namespace ruv::v1_1;
namespace encoding = bexa::ex::encoding;

namespace {

// Set by PyInit_ruvobjects from the class that kExceptionSource defines, with a reference of its
// own. It is null until then, so the functions that raise it rely on the module's init having run.
PyObject* gRUVException = nullptr;

// ---- Values ----------------------------------------------------------------

PyObject* textToStr(std::string const& bytes, bexa::ex::Encoding from)
{
    // The text goes through UTF-8 on its way to a str. A failed transcoding becomes a ValueError
    // here, since a C++ exception must not travel through the interpreter's C frames; malformed
    // UTF-8 in the result becomes U+FFFD instead of raising.
    try {
        std::string const utf8 = bexa::ex::transcode(bytes, from, encoding::Utf8, true);
        return PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
    } catch (bexa::ex::Exception const& e) {
        PyErr_SetString(PyExc_ValueError, e.what());
        return nullptr;
    }
}

// The attribute type picks the Python type. A number that getValue does not deliver breaks out of
// the switch and is tried as text, like the types without a case, so a failed number read is not
// in itself an error.
PyObject* variantToPython(RUVVariant const& v)
{
    if (v.isMissing() || v.getIsNull())
        Py_RETURN_NONE;
    switch (v.getAttributeType()) {
    case RUV_BOOLEAN: {
        bool b = false;
        if (v.getValue(b))
            return PyBool_FromLong(b);
        break;
    }
    case RUV_Int8: case RUV_UInt8: case RUV_Int16: case RUV_UInt16: case RUV_Int32: case RUV_Int64: {
        long long i = 0;
        if (v.getValue(i))
            return PyLong_FromLongLong(i);
        break;
    }
    // Unsigned types are read apart from the signed ones because the upper half of the 64-bit
    // range, such as 18446744073709551615, does not fit a long long.
    case RUV_UInt32: case RUV_UInt64: {
        unsigned long long u = 0;
        if (v.getValue(u))
            return PyLong_FromUnsignedLongLong(u);
        break;
    }
    case RUV_Real32: case RUV_Real64: case RUV_ATTR_NUMBER: {
        double d = 0;
        if (v.getValue(d))
            return PyFloat_FromDouble(d);
        break;
    }
    default:
        break;
    }
    RUVObsoleteStringImp text, name;
    if (!v.getValueAndEncoding(text, name))
        Py_RETURN_NONE;
    // Binary is the fallback: when Encoding rejects the name, the exception is swallowed, e keeps
    // this value and Python gets the raw bytes rather than text decoded by a guess.
    bexa::ex::Encoding e = encoding::Binary;
    try {
        e = bexa::ex::Encoding(std::string_view(name.data(), name.length()));
    } catch (bexa::ex::Exception const&) {
    }
    if (e.isBinary())
        return PyBytes_FromStringAndSize(text.data(), text.length());
    return textToStr(std::string(text.data(), text.length()), e);
}

// False with a Python error when the object has no attribute value form.
bool pythonToVariant(PyObject* o, RUVVariant& v)
{
    // None says nothing about a type, so the null is stored as a string null.
    if (o == Py_None) {
        v = RUVVariant::null(RUV_STRING);
        return true;
    }
    // bool is a subclass of int in Python, so this test has to come before PyLong_Check; otherwise
    // True would be stored as an integer.
    if (PyBool_Check(o)) {
        v = RUVVariant(o == Py_True);
        return true;
    }
    if (PyLong_Check(o)) {
        // The signed read comes first, then the unsigned one: -5 fits a long long, while
        // 9223372036854775808 (2^63) overflows it and is stored as unsigned. A value below -2^63
        // or from 2^64 up fails both, and the OverflowError of the second read is what the caller
        // sees.
        int overflow = 0;
        long long const i = PyLong_AsLongLongAndOverflow(o, &overflow);
        if (overflow == 0 && !PyErr_Occurred()) {
            v = RUVVariant(i);
            return true;
        }
        PyErr_Clear();
        unsigned long long const u = PyLong_AsUnsignedLongLong(o);
        if (PyErr_Occurred())
            return false;
        v = RUVVariant(u);
        return true;
    }
    if (PyFloat_Check(o)) {
        v = RUVVariant(PyFloat_AsDouble(o));
        return !PyErr_Occurred();
    }
    if (PyUnicode_Check(o)) {
        Py_ssize_t size = 0;
        char const* utf8 = PyUnicode_AsUTF8AndSize(o, &size);
        if (!utf8)
            return false;
        v = RUVVariant(utf8, static_cast<unsigned>(size), encoding::Utf8);
        return true;
    }
    if (PyBytes_Check(o)) {
        v = RUVVariant(PyBytes_AS_STRING(o), static_cast<unsigned>(PyBytes_GET_SIZE(o)), encoding::Binary);
        return true;
    }
    if (PyByteArray_Check(o)) {
        v = RUVVariant(PyByteArray_AS_STRING(o), static_cast<unsigned>(PyByteArray_GET_SIZE(o)), encoding::Binary);
        return true;
    }
    PyErr_Format(PyExc_TypeError, "an attribute value cannot be made of a '%s'", Py_TYPE(o)->tp_name);
    return false;
}

// An attribute name (str) as process-encoded bytes.
bool attributeName(PyObject* name, std::string& out)
{
    if (!PyUnicode_Check(name)) {
        PyErr_SetString(PyExc_TypeError, "attribute names are str");
        return false;
    }
    // With "strict", a name holding a character the process encoding lacks raises an error instead
    // of being altered into the name of some other attribute.
    PyObject* bytes = PyUnicode_AsEncodedString(name, encoding::Process.getName().c_str(), "strict");
    if (!bytes)
        return false;
    out.assign(PyBytes_AS_STRING(bytes), static_cast<size_t>(PyBytes_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    return true;
}

// The capsule is read under whatever name it carries, and the callers cast the result straight
// from void*. It must therefore hold exactly the pointer type the caller casts to: an IFeature*
// for RUVFeature, an IFactoryBridge* for the engine services. Null comes with a Python error set.
void* capsulePointer(PyObject* capsule)
{
    if (!PyCapsule_CheckExact(capsule)) {
        PyErr_SetString(PyExc_TypeError, "a capsule is expected");
        return nullptr;
    }
    return PyCapsule_GetPointer(capsule, PyCapsule_GetName(capsule));
}

// ---- RUVFeature ------------------------------------------------------------

IFeature* featureOf(RUVFeatureObject* self)
{
    // The pointer inside the holder is null once outputFeature has handed the feature to the
    // engine. The result is borrowed, and null means a RUVException is already set, so callers
    // just return.
    if (!self->holder || !self->holder->feature) {
        PyErr_SetString(gRUVException, "the RUVFeature holds no feature");
        return nullptr;
    }
    return self->holder->feature;
}

PyObject* RUVFeature_new(PyTypeObject* type, PyObject* args, PyObject* kwargs)
{
    static char const* keywords[] = {"feature", "owns", nullptr};
    PyObject* capsule = nullptr;
    int owns = 1;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|Op", const_cast<char**>(keywords), &capsule, &owns))
        return nullptr;
    IFeature* feature = nullptr;
    // None counts as no capsule. The capsule is resolved before the object is allocated, so a bad
    // one leaves nothing to undo.
    if (capsule && capsule != Py_None) {
        feature = static_cast<IFeature*>(capsulePointer(capsule));
        if (!feature)
            return nullptr;
    }
    // tp_alloc zeroes the fields, so holder starts out null, a state that RUVFeature_dealloc
    // accepts.
    auto* self = reinterpret_cast<RUVFeatureObject*>(type->tp_alloc(type, 0));
    if (!self)
        return nullptr;
    if (feature) {
        self->holder = new ruv::internal::_v0::Feature{feature};
        self->ownsFeature = owns != 0;
    } else {
        // Without a feature the wrapper makes a new, empty one of its own.
        self->holder = new ruv::internal::_v0::Feature{new ruv::engine::HostFeature()};
        self->ownsFeature = true;
    }
    return reinterpret_cast<PyObject*>(self);
}

// The holder belongs to the wrapper in either case, the feature only when ownsFeature is set.
// After a successful outputFeature the feature pointer is null and deleting it does nothing, so
// the engine's feature survives its wrapper.
void RUVFeature_dealloc(RUVFeatureObject* self)
{
    if (self->holder) {
        if (self->ownsFeature)
            delete self->holder->feature;
        delete self->holder;
        self->holder = nullptr;
    }
    Py_TYPE(self)->tp_free(reinterpret_cast<PyObject*>(self));
}

PyObject* RUVFeature_getAttribute(RUVFeatureObject* self, PyObject* name)
{
    IFeature* feature = featureOf(self);
    std::string n;
    if (!feature || !attributeName(name, n))
        return nullptr;
    RUVVariant value;
    if (!feature->getAttribute(n.c_str(), value))
        Py_RETURN_NONE;
    return variantToPython(value);
}

PyObject* RUVFeature_setAttribute(RUVFeatureObject* self, PyObject* args)
{
    PyObject *name = nullptr, *value = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &name, &value))
        return nullptr;
    IFeature* feature = featureOf(self);
    std::string n;
    RUVVariant v;
    // Name and value are both converted before the feature is touched, so a failed conversion
    // leaves it unchanged. The checks run left to right and stop at the first failure, which keeps
    // its own Python error.
    if (!feature || !attributeName(name, n) || !pythonToVariant(value, v))
        return nullptr;
    feature->setAttribute(n.c_str(), v);
    Py_RETURN_NONE;
}

PyObject* RUVFeature_removeAttribute(RUVFeatureObject* self, PyObject* name)
{
    IFeature* feature = featureOf(self);
    std::string n;
    if (!feature || !attributeName(name, n))
        return nullptr;
    return PyBool_FromLong(feature->removeAttribute(n.c_str()));
}

PyObject* RUVFeature_getAllAttributeNames(RUVFeatureObject* self, PyObject*)
{
    IFeature* feature = featureOf(self);
    if (!feature)
        return nullptr;
    RUVObsoleteStringArrayImp names;
    feature->getAllAttributeNames(names);
    PyObject* list = PyList_New(names.entries());
    if (!list)
        return nullptr;
    for (unsigned i = 0; i < names.entries(); ++i) {
        // The length is passed explicitly, so the name does not end at an embedded NUL.
        PyObject* s = textToStr(std::string(names.elementAt(i).data(), names.elementAt(i).length()),
                                encoding::Process);
        if (!s) {
            // PyList_New leaves the slots null and the list owns the items set so far, so
            // releasing the list frees a half-filled one completely.
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, i, s);
    }
    return list;
}

// The casts hide the signatures from the compiler, so each flag must match its function: METH_O
// passes the argument itself, METH_VARARGS a tuple of arguments.
PyMethodDef kRUVFeatureMethods[] = {
    {"getAttribute", reinterpret_cast<PyCFunction>(RUVFeature_getAttribute), METH_O,
     "getAttribute(name) -> the attribute's value, or None when it is absent or null"},
    {"setAttribute", reinterpret_cast<PyCFunction>(RUVFeature_setAttribute), METH_VARARGS,
     "setAttribute(name, value): bool, int, float, str, bytes or None (null)"},
    {"removeAttribute", reinterpret_cast<PyCFunction>(RUVFeature_removeAttribute), METH_O,
     "removeAttribute(name) -> whether there was such an attribute"},
    {"getAllAttributeNames", reinterpret_cast<PyCFunction>(RUVFeature_getAllAttributeNames), METH_NOARGS,
     "getAllAttributeNames() -> list of the attribute names"},
    {nullptr, nullptr, 0, nullptr},
};

// Fields are assigned by name and the rest stay zero, including the base and the type's own type,
// which PyType_Ready fills in. It must run before the first object is made.
PyTypeObject gRUVFeatureType = [] {
    PyTypeObject t{};
    Py_SET_REFCNT(reinterpret_cast<PyObject*>(&t), 1);
    t.tp_name = "ruvobjects.RUVFeature";
    t.tp_basicsize = sizeof(RUVFeatureObject);
    t.tp_dealloc = reinterpret_cast<destructor>(RUVFeature_dealloc);
    // Without the base-type flag Python code cannot subclass RUVFeature, and without the GC flag
    // the deallocator has no tracking to undo.
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    t.tp_doc = "RUVFeature([capsule[, owns]]): an engine feature. Built over a capsule of a feature pointer, it "
               "takes the feature over unless owns is False; without one it makes a new empty feature.";
    t.tp_methods = kRUVFeatureMethods;
    t.tp_new = RUVFeature_new;
    return t;
}();

// ---- Engine services -------------------------------------------------------

IFactoryBridge* bridgeOf(PyObject* capsule)
{
    return static_cast<IFactoryBridge*>(capsulePointer(capsule));
}

// An owning wrapper can output its feature once: success leaves it empty, and a second call raises
// RUVException from featureOf. A wrapper that does not own its feature sends a copy each time and
// can be used again.
PyObject* outputFeature(PyObject*, PyObject* args)
{
    PyObject *capsule = nullptr, *wrapper = nullptr;
    char const* port = "PYOUTPUT";
    // "O!" accepts only RUVFeature objects, which is what makes the cast to RUVFeatureObject below
    // valid.
    if (!PyArg_ParseTuple(args, "OO!|s", &capsule, &gRUVFeatureType, &wrapper, &port))
        return nullptr;
    IFactoryBridge* bridge = bridgeOf(capsule);
    if (!bridge)
        return nullptr;
    auto* self = reinterpret_cast<RUVFeatureObject*>(wrapper);
    IFeature* source = featureOf(self);
    if (!source)
        return nullptr;
    IFeature* out = nullptr;
    if (self->ownsFeature) {
        // The engine takes the feature over; the wrapper is left empty.
        out = source;
        // Emptied before the engine is called, so the wrapper cannot delete a feature that the
        // engine has accepted.
        self->holder->feature = nullptr;
    } else {
        out = new ruv::engine::HostFeature();
        source->copyInto(*out);
    }
    // The companion is told first, while the feature is still in this function's hands; once the
    // bridge accepts it, out must not be touched here.
    if (IFactoryOutputCompanion* companion = bridge->outputCompanion())
        companion->noteFeature(out, 0);
    RUVObsoleteStringImp const portName(port);
    // Zero means the engine took the feature.
    if (bridge->outputFeature(portName, out) != 0) {
        // A feature the engine did not take stays where it was: the wrapper
        // gets its own back, a copy goes.
        if (out && self->ownsFeature && self->holder)
            self->holder->feature = out;
        else
            delete out;
        PyErr_Format(gRUVException, "the feature could not be output on port '%s'", port);
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* totalFeaturesPassedAlong(PyObject*, PyObject* capsule)
{
    IFactoryBridge* bridge = bridgeOf(capsule);
    if (!bridge)
        return nullptr;
    return PyLong_FromUnsignedLongLong(bridge->totalFeaturesPassedAlong());
}

// None stands for two cases, no current mapping file and a keyword that yields no values. The
// keyword is looked up in the process encoding, unlike macro names, which go in as UTF-8.
PyObject* mappingFileKeywordValues(PyObject*, PyObject* keyword)
{
    std::string k;
    if (!attributeName(keyword, k))
        return nullptr;
    IMappingFile const* mapping = ruv::engine::currentMappingFile();
    RUVObsoleteStringArrayImp values;
    if (!mapping || !mapping->fetchKeywordValues(k.c_str(), values))
        Py_RETURN_NONE;
    PyObject* list = PyList_New(values.entries());
    if (!list)
        return nullptr;
    for (unsigned i = 0; i < values.entries(); ++i) {
        // Only data() is passed here, so each value ends at its first NUL.
        PyObject* s = textToStr(values.elementAt(i).data(), encoding::Process);
        if (!s) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, i, s);
    }
    return list;
}

PyObject* mappingFileMacroValue(PyObject*, PyObject* name)
{
    if (!PyUnicode_Check(name)) {
        PyErr_SetString(PyExc_TypeError, "macro names are str");
        return nullptr;
    }
    char const* utf8 = PyUnicode_AsUTF8(name);
    if (!utf8)
        return nullptr;
    IMappingFile const* mapping = ruv::engine::currentMappingFile();
    if (!mapping)
        Py_RETURN_NONE;
    // The result is preset to a marker, and a value still equal to it after the fetch counts as
    // absent. That keeps a macro defined as empty text apart from a missing one: the first gives
    // "", the second None.
    bexa::ex::UString<0> value;
    bool const absent = [&] {
        bexa::ex::UString<0> marker("\x01unset");
        value = marker;
        mapping->fetchMacroValue(bexa::ex::UString<0>(utf8), value);
        return value == marker;
    }();
    if (absent)
        Py_RETURN_NONE;
    return PyUnicode_DecodeUTF8(value.data(), value.length(), "replace");
}

PyMethodDef kModuleMethods[] = {
    {"outputFeature", outputFeature, METH_VARARGS,
     "outputFeature(bridge, feature[, port]): outputs the feature through a factory's engine bridge"},
    {"totalFeaturesPassedAlong", totalFeaturesPassedAlong, METH_O,
     "totalFeaturesPassedAlong(bridge) -> how many features the factory has passed along"},
    {"mappingFileKeywordValues", mappingFileKeywordValues, METH_O,
     "mappingFileKeywordValues(keyword) -> list of str, or None"},
    {"mappingFileMacroValue", mappingFileMacroValue, METH_O, "mappingFileMacroValue(name) -> str, or None"},
    {nullptr, nullptr, 0, nullptr},
};

// The size of -1 declares that the module keeps its state in globals, here the exception class and
// the type object, and so does not support sub-interpreters.
PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "ruvobjects", "Engine features and services for Python code run by the RUV engine.",
    -1, kModuleMethods, nullptr, nullptr, nullptr, nullptr,
};

// Passing the message to super() makes str(e) return the text, and the attribute offers the same
// text by name. The default lets the class be raised without arguments.
constexpr char kExceptionSource[] = R"(
class RUVException(Exception):
    """An engine failure raised in or for Python code; 'message' is its text."""
    def __init__(self, message=""):
        super().__init__(message)
        self.message = message
)";

} // namespace

// Each step that fails releases the module and returns null with the Python error still set, which
// makes the import fail.
PyMODINIT_FUNC PyInit_ruvobjects()
{
    if (PyType_Ready(&gRUVFeatureType) < 0)
        return nullptr;
    PyObject* module = PyModule_Create(&kModule);
    if (!module)
        return nullptr;
    PyObject* dict = PyModule_GetDict(module);
    // The source run next finds Exception and super through the builtins of this dictionary, so
    // they have to be in place first.
    if (PyDict_SetItemString(dict, "__builtins__", PyEval_GetBuiltins()) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    // Running in the module's own dictionary makes RUVException a module attribute directly, with
    // no separate call to add it.
    PyObject* ran = PyRun_String(kExceptionSource, Py_file_input, dict, dict);
    if (!ran) {
        Py_DECREF(module);
        return nullptr;
    }
    Py_DECREF(ran);
    gRUVException = PyDict_GetItemString(dict, "RUVException");
    // The lookup gives a borrowed reference. The extra one keeps the class alive for the C++ code
    // even if Python code deletes the attribute.
    Py_XINCREF(gRUVException);
    // PyModule_AddObject takes over a reference only when it succeeds, so one is added beforehand
    // and given back on failure. The capsule below follows the same rule.
    Py_INCREF(&gRUVFeatureType);
    if (PyModule_AddObject(module, "RUVFeature", reinterpret_cast<PyObject*>(&gRUVFeatureType)) < 0) {
        Py_DECREF(&gRUVFeatureType);
        Py_DECREF(module);
        return nullptr;
    }
    // ruvFeatureType imports by this same string, module name and attribute together, so the
    // attribute added here must match the capsule's name. There is no destructor because the type
    // object is static.
    PyObject* typeCapsule = PyCapsule_New(&gRUVFeatureType, kRUVFeatureTypeCapsule, nullptr);
    if (!typeCapsule || PyModule_AddObject(module, "_RUVFeature_type", typeCapsule) < 0) {
        Py_XDECREF(typeCapsule);
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
