// Python value handles: numbers, strings, lists, dictionaries, matrices,
// features, calls and type questions.

#include "pythonobjectimp.h"

#include "bridgelog.h"
#include "featurewrapper.h"
#include "pythoninterpimp.h"
#include "pyref.h"
#include "pythonobjectimp_lists.h"

#include <cmath>
#include <utility>

using bexa::ex::Encoding;
using ruvpy::GilBracket;
using ruvpy::PyRef;
namespace encoding = bexa::ex::encoding;

namespace {

// Compares evaluated types, so an encoding given under another type still counts when it evaluates
// to the process's own.
bool isProcessEncoding(Encoding e) { return e.evaluatedType() == encoding::Process.evaluatedType(); }

// Makes a str of a non-str item by decoding it from the process encoding
// (the list readers' preparation step); null with an error on failure.
PyRef decodedFromProcess(PyObject* item)
{
    // Python refuses to decode something that is already a str, so callers test for that first.
    // Bytes-like objects are decoded with substitution; an int, for example, ends in a TypeError.
    return PyRef::steal(PyUnicode_FromEncodedObject(item, encoding::Process.getName().c_str(), "replace"));
}

} // namespace

// Takes over the caller's reference without adding one. A borrowed pointer must therefore be given
// its own reference first, which is what the PyRef::borrow(x).release() calls are for.
PythonObjectImp::PythonObjectImp(PyObject* object_)
    : interpreter(PythonInterpreter::instance_), object(object_), lentWrapper(nullptr)
{
}

// The copy shares the Python object under a reference of its own, but not the duty to detach a
// lent feature wrapper; that stays with the handle that made the wrapper.
PythonObjectImp::PythonObjectImp(PythonObjectImp const& other)
    : PythonObject(), interpreter(PythonInterpreter::instance_), object(other.takeRef()), lentWrapper(nullptr)
{
}

PythonObjectImp::~PythonObjectImp()
{
    // An empty handle has nothing to release and needs no lock.
    if (object) {
        GilBracket gil(interpreter);
        drop(std::exchange(object, nullptr));
    }
}

// Takes over newReference, which may be null; the lock must be held. The new object is in place
// before the old one is released, because releasing it can run Python code, and that code must not
// meet a handle pointing at a dying object.
void PythonObjectImp::replace(PyObject* newReference)
{
    drop(std::exchange(object, newReference));
}

void PythonObjectImp::drop(PyObject* old)
{
    if (old && old == lentWrapper) {
        // Python code may have kept the wrapper; the engine's feature must not
        // be reached through it once the handle is done with it.
        ruvpy::letGoOfFeature(old);
        // Cleared before the release, since a later object could be given the same address and be
        // mistaken for the wrapper.
        lentWrapper = nullptr;
    }
    Py_XDECREF(old);
}

// The caller owns the returned reference and has to release it or pass it on; an empty handle
// gives null.
PyObject* PythonObjectImp::takeRef() const
{
    GilBracket gil(interpreter);
    Py_XINCREF(object);
    return object;
}

// Only compares pointers, so it takes no lock. An empty handle is not None.
bool PythonObjectImp::isNone() const { return object == Py_None; }

// Takes over the reference passed in, unlike the assignment from another handle, which adds one.
PythonObjectImp& PythonObjectImp::operator=(PyObject* other)
{
    GilBracket gil(interpreter);
    if (other == object) {
        // The caller handed over a reference to the object already held: the
        // handle keeps one, so the extra one goes.
        Py_XDECREF(other);
        return *this;
    }
    replace(other);
    return *this;
}

PythonObjectImp& PythonObjectImp::operator=(PythonObjectImp const& other)
{
    if (other.object != object) {
        GilBracket gil(interpreter);
        // Taken before the old object goes: other's object might be an item kept alive only by the
        // container this handle is about to release.
        Py_XINCREF(other.object);
        replace(other.object);
    }
    return *this;
}

// ---- Numbers ---------------------------------------------------------------

bool PythonObjectImp::setValue(unsigned const& value)
{
    // The number setters share one pattern: the old object is released even if the new one cannot
    // be made, in which case the handle is empty and Python's error stays pending.
    GilBracket gil(interpreter);
    replace(PyLong_FromUnsignedLong(value));
    return object != nullptr;
}

bool PythonObjectImp::setValue(unsigned long long const& value)
{
    GilBracket gil(interpreter);
    replace(PyLong_FromUnsignedLongLong(value));
    return object != nullptr;
}

bool PythonObjectImp::setValue(int const& value)
{
    GilBracket gil(interpreter);
    replace(PyLong_FromLong(value));
    return object != nullptr;
}

bool PythonObjectImp::setValue(long long const& value)
{
    GilBracket gil(interpreter);
    replace(PyLong_FromLongLong(value));
    return object != nullptr;
}

bool PythonObjectImp::setValue(double const& value)
{
    GilBracket gil(interpreter);
    replace(PyFloat_FromDouble(value));
    return object != nullptr;
}

bool PythonObjectImp::setValue(bool const& value)
{
    GilBracket gil(interpreter);
    replace(PyBool_FromLong(value ? 1 : 0));
    return object != nullptr;
}

bool PythonObjectImp::getValue(unsigned long long& value) const
{
    GilBracket gil(interpreter);
    // A float such as 1.0 is refused, while True passes as 1 because Python's bool is a kind of
    // int. The same holds for the signed reader.
    if (!object || !PyLong_Check(object))
        return false;
    // Out of range leaves Python's OverflowError pending for the caller.
    value = PyLong_AsUnsignedLongLong(object);
    return !PyErr_Occurred();
}

bool PythonObjectImp::getValue(long long& value) const
{
    GilBracket gil(interpreter);
    if (!object || !PyLong_Check(object))
        return false;
    value = PyLong_AsLongLong(object);
    // -1 is both a valid number and Python's error mark, so only the pending error tells them
    // apart. An out-of-range number answers false with the error cleared, unlike in the unsigned
    // reader.
    if (value == -1 && PyErr_Occurred()) {
        PyErr_Clear();
        return false;
    }
    return true;
}

// Accepts ints as well as floats. Infinity is refused although value has been written by then; NaN
// passes. An int too large for a double answers false with the OverflowError pending.
bool PythonObjectImp::getValue(double& value) const
{
    GilBracket gil(interpreter);
    if (!object || !(PyFloat_Check(object) || PyLong_Check(object)))
        return false;
    value = PyFloat_AsDouble(object);
    if (std::isinf(value))
        return false;
    return !PyErr_Occurred();
}

bool PythonObjectImp::getValue(bool& value) const
{
    GilBracket gil(interpreter);
    // Only True and False pass; the ints 0 and 1 do not.
    if (!object || !PyBool_Check(object))
        return false;
    value = object == Py_True;
    return !PyErr_Occurred();
}

// ---- Strings ---------------------------------------------------------------

bool PythonObjectImp::setValue(std::string const& value)
{
    return setValue(ObsoleteString(value), encoding::Process);
}

bool PythonObjectImp::getValue(std::string& value) const
{
    ObsoleteString text;
    if (!getValue(text, encoding::Process))
        return false;
    value = text.str();
    return true;
}

// Undecodable bytes become replacement characters instead of an error. A binary encoding is
// refused before the handle is touched, so the old value stays; after any other failure the handle
// is empty.
bool PythonObjectImp::setValue(ruv::v1_1::IString const& value, Encoding e)
{
    GilBracket gil(interpreter);
    if (e.isBinary())
        return false;
    replace(nullptr);
    // The length is passed along, so zero bytes inside the text are kept.
    PyRef text = PyRef::steal(PyUnicode_Decode(value.data(), static_cast<Py_ssize_t>(value.length()),
                                               e.getName().c_str(), "replace"));
    // An unknown codec leaves the handle empty and its error pending.
    if (!text || PyErr_Occurred())
        return false;
    replace(text.release());
    return true;
}

// A str is encoded directly. Bytes are taken to be in the process encoding: they are handed over
// unchanged if that is what the caller wants, otherwise decoded and encoded again. Characters the
// target encoding lacks are substituted.
bool PythonObjectImp::getValue(ruv::v1_1::IString& value, Encoding e) const
{
    GilBracket gil(interpreter);
    if (!object || e.isBinary() || !(PyUnicode_Check(object) || PyBytes_Check(object)))
        return false;
    PyRef text = PyRef::borrow(object);
    if (PyBytes_Check(object)) {
        std::string const p = encoding::Process.getName();
        {
            ruv::internal::_v0::LogFile log;
            ruvpy::logText(log, ruv::v1_1::RUV_WARN,
                           ruvpy::LogParam("Python input bytes will be decoded with an assumed encoding of '" + p
                                           + "'. Please use 'str' instead as 'bytes' support may be dropped in the "
                                             "future. Convert to 'str' using 'bytes.decode("
                                           + p + ", \"replace\")'"));
        }
        // No round trip through str here, so bytes that are invalid in the process encoding arrive
        // unaltered.
        if (isProcessEncoding(e)) {
            char* bytes = nullptr;
            Py_ssize_t size = 0;
            if (PyBytes_AsStringAndSize(object, &bytes, &size) != 0 || PyErr_Occurred())
                return false;
            value.set(bytes, static_cast<unsigned>(size));
            return true;
        }
        text = PyRef::steal(PyUnicode_Decode(PyBytes_AS_STRING(object), PyBytes_GET_SIZE(object), p.c_str(),
                                             "replace"));
        if (!text || PyErr_Occurred())
            return false;
    }
    PyRef encoded = PyRef::steal(PyUnicode_AsEncodedString(text.get(), e.getName().c_str(), "replace"));
    if (!encoded || PyErr_Occurred() || !PyBytes_Check(encoded.get()))
        return false;
    Py_ssize_t const size = PyBytes_GET_SIZE(encoded.get());
    char const* bytes = PyBytes_AS_STRING(encoded.get());
    if (PyErr_Occurred())
        return false;
    value.set(bytes, static_cast<unsigned>(size));
    return true;
}

bool PythonObjectImp::setValue(ObsoleteString const& value, Encoding e)
{
    RUVObsoleteStringImp const view(value);
    // The cast selects the overload for the string interface, which does the actual work.
    return setValue(static_cast<ruv::v1_1::IString const&>(view), e);
}

bool PythonObjectImp::getValue(ObsoleteString& value, Encoding e) const
{
    RUVObsoleteStringImp text;
    if (!getValue(static_cast<ruv::v1_1::IString&>(text), e))
        return false;
    value = text.value();
    return true;
}

bool PythonObjectImp::setValue(bexa::ex::UString<Encoding::BinaryType> const& value)
{
    GilBracket gil(interpreter);
    replace(PyBytes_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.length())));
    return object != nullptr;
}

// Reads bytes and bytearray only; a str is refused because it has no bytes until an encoding is
// chosen.
bool PythonObjectImp::getValue(bexa::ex::UString<Encoding::BinaryType>& value) const
{
    GilBracket gil(interpreter);
    if (!object)
        return false;
    char const* bytes = nullptr;
    Py_ssize_t size = 0;
    if (PyByteArray_Check(object)) {
        size = PyByteArray_Size(object);
        bytes = PyByteArray_AsString(object);
    } else if (PyBytes_Check(object)) {
        size = PyBytes_Size(object);
        bytes = PyBytes_AsString(object);
    } else {
        return false;
    }
    if (PyErr_Occurred() || !bytes)
        return false;
    // The explicit size keeps zero bytes that a C string would end at.
    value.assignBytes(std::string_view(bytes, static_cast<size_t>(size)));
    return true;
}

// ---- Lists -----------------------------------------------------------------

bool PythonObjectImp::setValue(ruv::v1_1::IStringArray const& value, Encoding e)
{
    return buildList(value, [e](PythonObjectImp& item, ruv::v1_1::IStringArray const& a, unsigned i) {
        return item.setValue(a.elementAt(i), e);
    });
}

bool PythonObjectImp::setValue(RUVTValOrderedVector<ObsoleteString> const& value)
{
    return buildList(value, [](PythonObjectImp& item, RUVTValOrderedVector<ObsoleteString> const& v, unsigned i) {
        return item.setValue(v[i], encoding::Process);
    });
}

// A list replaces the contents of value, whereas a dictionary is appended to them as alternating
// keys and values: {"a": "1", "b": "2"} adds a, 1, b, 2. On failure, the entries read before the
// bad one remain in value.
bool PythonObjectImp::getValue(ruv::v1_1::IStringArray& value, Encoding e) const
{
    GilBracket gil(interpreter);
    if (!object)
        return false;
    // A list item or dict key/value is made a str first when it is not one
    // and the encoding is not the process's own, then read as text.
    auto readItem = [this, e](PyObject* borrowed, RUVObsoleteStringImp& text) {
        PyRef item = PyRef::borrow(borrowed);
        // For other encodings, bytes items become str here and so skip the warning that reading
        // bytes directly would log for each item.
        if (e.type() != Encoding::ProcessType && !PyUnicode_Check(item.get())) {
            item = decodedFromProcess(item.get());
            if (!item)
                return false;
        }
        // release() hands the item's reference to the handle, which gives it up when the lambda
        // returns.
        PythonObjectImp handle(item.release());
        return handle.getValue(static_cast<ruv::v1_1::IString&>(text), e);
    };
    if (PyList_Check(object)) {
        value.clear();
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(object); ++i) {
            RUVObsoleteStringImp text;
            if (!readItem(PyList_GET_ITEM(object, i), text))
                return false;
            value.append(text);
        }
        return true;
    }
    if (PyDict_Check(object)) {
        PyRef keys = PyRef::steal(PyDict_Keys(object));
        if (!keys) {
            PyErr_Clear();
            return false;
        }
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(keys.get()); ++i) {
            PyObject* key = PyList_GET_ITEM(keys.get(), i);
            // Borrowed from the dictionary; readItem takes its own reference before it converts
            // anything.
            PyObject* item = PyDict_GetItemWithError(object, key);
            RUVObsoleteStringImp keyText, itemText;
            if (!item || !readItem(key, keyText) || !readItem(item, itemText))
                return false;
            value.append(keyText);
            value.append(itemText);
        }
        return true;
    }
    PyErr_Clear();
    return false;
}

// Appends to value without clearing it, and leaves the items read so far there when a later one
// fails.
bool PythonObjectImp::getValue(RUVTValOrderedVector<ObsoleteString>& value) const
{
    GilBracket gil(interpreter);
    if (!object || !PyList_Check(object))
        return false;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(object); ++i) {
        PythonObjectImp item(PyRef::borrow(PyList_GET_ITEM(object, i)).release());
        ObsoleteString text;
        if (!item.getValue(text, encoding::Process))
            return false;
        value.append(text);
    }
    return true;
}

// ---- Dictionaries ----------------------------------------------------------

namespace {

// Puts key and value of two handles into a dict (which takes references of
// its own); false when an error is pending afterwards.
bool insertPair(PyObject* dict, PythonObjectImp const& key, PythonObjectImp const& value)
{
    PyDict_SetItem(dict, key, value);
    // Success is judged by the error state alone, so an error already pending on entry also counts
    // as failure.
    return !PyErr_Occurred();
}

// Calls `each(key, value)` for the dict's items in its order; false when the
// keys cannot be listed or `each` answers false.
template <typename Each>
bool forEachItem(PyObject* dict, Each each)
{
    // The keys are a separate list, so the walk does not depend on the dictionary's internal state
    // while conversions run.
    PyRef keys = PyRef::steal(PyDict_Keys(dict));
    if (!keys)
        return false;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(keys.get()); ++i) {
        PyObject* key = PyList_GET_ITEM(keys.get(), i);
        PyObject* item = PyDict_GetItemWithError(dict, key);
        if (!item)
            return false;
        // Both pointers are borrowed; the handles hold references so that key and item outlive
        // whatever each does.
        PythonObjectImp keyHandle(PyRef::borrow(key).release());
        PythonObjectImp itemHandle(PyRef::borrow(item).release());
        if (!each(keyHandle, itemHandle))
            return false;
    }
    return true;
}

} // namespace

// A failure part way leaves the handle holding a dictionary with the pairs inserted so far, so
// callers must go by the return value and not by whether the handle is empty.
bool PythonObjectImp::setValue(StringDict const& value, Encoding k, Encoding v)
{
    GilBracket gil(interpreter);
    replace(PyDict_New());
    if (!object)
        return false;
    for (auto const& [key, item] : value) {
        PythonObjectImp keyHandle, itemHandle;
        if (!keyHandle.setValue(key, k) || !itemHandle.setValue(item, v) || !insertPair(object, keyHandle, itemHandle))
            return false;
    }
    return true;
}

bool PythonObjectImp::setValue(RUVTValHashDictionary<ObsoleteString, unsigned> const& value)
{
    GilBracket gil(interpreter);
    replace(PyDict_New());
    if (!object)
        return false;
    for (auto const& [key, item] : value) {
        PythonObjectImp keyHandle, itemHandle;
        if (!keyHandle.setValue(key, encoding::Process) || !itemHandle.setValue(item)
            || !insertPair(object, keyHandle, itemHandle))
            return false;
    }
    return true;
}

// Pairs by position. With three names and two values, two pairs are inserted and the answer is
// false; surplus values are ignored. A name that occurs twice keeps its last value.
bool PythonObjectImp::setValue(ruv::v1_1::IStringArray const& names, ruv::v1_1::IStringArray const& values,
                               Encoding k, Encoding v)
{
    GilBracket gil(interpreter);
    replace(PyDict_New());
    if (!object)
        return false;
    for (unsigned i = 0; i < names.entries(); ++i) {
        // Fewer values than names: there is nothing to pair the name with.
        if (i >= values.entries())
            return false;
        PythonObjectImp keyHandle, itemHandle;
        if (!keyHandle.setValue(names.elementAt(i), k) || !itemHandle.setValue(values.elementAt(i), v)
            || !insertPair(object, keyHandle, itemHandle))
            return false;
    }
    return true;
}

// Adds to value without clearing it. The first key or item that is not text ends the reading, with
// the earlier pairs already inserted.
bool PythonObjectImp::getValue(StringDict& value, Encoding k, Encoding v) const
{
    GilBracket gil(interpreter);
    if (!object || !PyDict_Check(object))
        return false;
    return forEachItem(object, [&](PythonObjectImp const& key, PythonObjectImp const& item) {
        ObsoleteString keyText, itemText;
        if (!key.getValue(keyText, k) || !item.getValue(itemText, v))
            return false;
        value.insertKeyAndValue(keyText, itemText);
        return true;
    });
}

bool PythonObjectImp::getValue(RUVTValHashDictionary<ObsoleteString, unsigned>& value) const
{
    GilBracket gil(interpreter);
    if (!object || !PyDict_Check(object))
        return false;
    return forEachItem(object, [&](PythonObjectImp const& key, PythonObjectImp const& item) {
        ObsoleteString keyText;
        unsigned long long number = 0;
        // The number is read in 64 bits, then limited to what 32 bits hold: 4294967295 is
        // accepted, while 4294967296 answers false instead of wrapping to 0 in the cast.
        if (!key.getValue(keyText, encoding::Process) || !item.getValue(number) || number > 4294967295ULL)
            return false;
        value.insertKeyAndValue(keyText, static_cast<unsigned>(number));
        return true;
    });
}

// The two arrays grow together, and only once both texts have been read, so the entries added here
// stay paired even when a later one fails.
bool PythonObjectImp::getValue(ruv::v1_1::IStringArray& names, ruv::v1_1::IStringArray& values, Encoding k,
                               Encoding v) const
{
    GilBracket gil(interpreter);
    if (!object || !PyDict_Check(object))
        return false;
    return forEachItem(object, [&](PythonObjectImp const& key, PythonObjectImp const& item) {
        RUVObsoleteStringImp keyText, itemText;
        if (!key.getValue(static_cast<ruv::v1_1::IString&>(keyText), k)
            || !item.getValue(static_cast<ruv::v1_1::IString&>(itemText), v))
            return false;
        names.append(keyText);
        values.append(itemText);
        return true;
    });
}

// ---- Matrices --------------------------------------------------------------

namespace {

// Reads `rows` x `columns` numbers from a list of lists, storing each as soon
// as it is read. An entry that is no number, or one Python cannot make a
// double of, answers false (with no error left pending).
template <int Rows, int Columns>
bool readMatrix(PyObject* object, double (&m)[Rows][Columns])
{
    // Only too few rows or columns are refused; surplus ones are ignored, so a 4 x 4 list can fill
    // a 3 x 4 matrix from its first three rows.
    if (!object || !PyList_Check(object) || PyList_GET_SIZE(object) < Rows)
        return false;
    for (int r = 0; r < Rows; ++r) {
        PyObject* row = PyList_GET_ITEM(object, r);
        if (!PyList_Check(row) || PyList_GET_SIZE(row) < Columns)
            return false;
        for (int c = 0; c < Columns; ++c) {
            PyObject* entry = PyList_GET_ITEM(row, c);
            if (!PyFloat_Check(entry) && !PyLong_Check(entry))
                return false;
            double const d = PyFloat_AsDouble(entry);
            // An int too large for a double gets here: it passes the type test but raises
            // OverflowError.
            if (PyErr_Occurred()) {
                PyErr_Clear();
                return false;
            }
            m[r][c] = d;
        }
    }
    return true;
}

} // namespace

bool PythonObjectImp::setValue(RUVMatrix34 const& value)
{
    GilBracket gil(interpreter);
    auto const& m = value.m;
    // Builds a list of three rows of four floats, the same layout readMatrix takes back.
    replace(Py_BuildValue("[[dddd][dddd][dddd]]", m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2],
                          m[1][3], m[2][0], m[2][1], m[2][2], m[2][3]));
    return object && !PyErr_Occurred();
}

bool PythonObjectImp::getValue(RUVMatrix34& value) const
{
    GilBracket gil(interpreter);
    // Rows and Columns are deduced from the array, so the size checks follow the matrix type.
    return readMatrix(object, value.m);
}

bool PythonObjectImp::setValue(RUVMatrix23 const& value)
{
    GilBracket gil(interpreter);
    auto const& m = value.m;
    replace(Py_BuildValue("[[ddd][ddd]]", m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2]));
    return object && !PyErr_Occurred();
}

bool PythonObjectImp::getValue(RUVMatrix23& value) const
{
    GilBracket gil(interpreter);
    return readMatrix(object, value.m);
}

// ---- Features --------------------------------------------------------------

bool PythonObjectImp::setValue(ruv::v1_1::IFeature const& feature)
{
    GilBracket gil(interpreter);
    // Detaches and releases a wrapper lent earlier before a new one is made, and leaves the handle
    // empty on the early returns below.
    replace(nullptr);
    if (!interpreter)
        return false;
    PyRef cls = PyRef::borrow(interpreter->getPyObject("ruvobjects.RUVFeature"));
    if (!cls)
        return false;
    // False: the feature stays with its owner.
    PyRef args = PyRef::steal(Py_BuildValue(
        "(NO)", PyCapsule_New(const_cast<ruv::v1_1::IFeature*>(&feature), "", nullptr), Py_False));
    if (!args)
        return false;
    replace(PyObject_CallObject(cls.get(), args.get()));
    // A failed call leaves the handle empty and the error pending.
    if (!object)
        return false;
    // Set only after replace, which compares the outgoing object with lentWrapper. An object that
    // is not the module's own wrapper is not remembered, as there is no feature to detach from it.
    if (ruvpy::isFeatureWrapper(object))
        lentWrapper = object;
    return true;
}

// Copies the wrapped feature into the caller's, so the result does not depend on the Python object
// afterwards. copyInto reports success as 0.
bool PythonObjectImp::getValue(ruv::v1_1::IFeature& feature) const
{
    GilBracket gil(interpreter);
    if (!isType("ruvobjects.RUVFeature"))
        return false;
    // Only an object of the module's own C type has the holder field; a
    // Python class standing in under the same name does not.
    ruv::v1_1::IFeature* const wrapped = ruvpy::wrappedFeature(object);
    return wrapped && wrapped->copyInto(feature) == 0;
}

bool PythonObjectImp::setValue(ruv::internal::_v0::Feature const& feature)
{
    // With no feature to wrap, the handle is emptied, so it does not keep showing an earlier
    // value.
    if (!feature.feature) {
        GilBracket gil(interpreter);
        replace(nullptr);
        return false;
    }
    return setValue(*feature.feature);
}

bool PythonObjectImp::getValue(ruv::internal::_v0::Feature& feature) const
{
    // The target must already hold a feature to copy into; none is created here.
    if (!feature.feature)
        return false;
    return getValue(*feature.feature);
}

// ---- Calls and type questions ----------------------------------------------

bool PythonObjectImp::call(std::string const& method, PythonObject*& result, PythonObject* a1, PythonObject* a2)
{
    GilBracket gil(interpreter);
    result = nullptr;
    // Logged first, so that an error pending after the call stems from this call.
    if (interpreter)
        interpreter->logErrorLeftPending();
    PythonObjectImp name;
    if (!object || !name.setValue(method))
        return true;
    PyObject* o1 = a1 ? static_cast<PyObject*>(*a1) : nullptr;
    // The argument list ends at the first null, so a second argument counts only when there is a
    // first.
    PyObject* o2 = o1 && a2 ? static_cast<PyObject*>(*a2) : nullptr;
    auto* answer = new PythonObjectImp(PyObject_CallMethodObjArgs(object, static_cast<PyObject*>(name), o1, o2, nullptr));
    if (answer->isNull()) {
        // The error stays pending for the caller to log.
        delete answer;
        return true;
    }
    PyErr_Clear();
    result = answer;
    return false;
}

// An empty handle, a missing interpreter or a null name is answered with false, not with an error.
bool PythonObjectImp::isType(char const* dottedClassName) const
{
    GilBracket gil(interpreter);
    if (!object || !interpreter || !dottedClassName)
        return false;
    return ruvpy::isInstance(object, PyRef::borrow(interpreter->getPyObject(dottedClassName)));
}

// Gives the text Python prints for the class, such as "<class 'int'>" for 5, and an empty text for
// an empty handle. The pointer refers to the typeName field and holds only until the next call on
// this handle or the handle's end.
char const* PythonObjectImp::getType() const
{
    GilBracket gil(interpreter);
    typeName.clear();
    if (!object)
        return typeName.c_str();
    PyRef cls = PyRef::steal(PyObject_GetAttrString(object, "__class__"));
    PyRef text = cls ? PyRef::steal(PyObject_Str(cls.get())) : PyRef();
    if (text) {
        PythonObjectImp handle(text.release());
        std::string name;
        if (handle.getValue(name))
            typeName = name;
    }
    // The answer is text; a failure to make it leaves no error behind.
    PyErr_Clear();
    return typeName.c_str();
}
