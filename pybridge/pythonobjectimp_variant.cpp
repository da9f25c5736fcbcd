// Python value handles: attribute values, their arrays and name/value
// dictionaries.

#include "pythonobjectimp.h"

#include "pyref.h"
#include "pythonobjectimp_lists.h"

#include <bexa/ex/exception.h>

#include <limits>

using bexa::ex::Encoding;
using ruvpy::GilBracket;
using ruvpy::PyRef;
using namespace ruv::v1_1;
namespace encoding = bexa::ex::encoding;

namespace {

// Leaves a Python RuntimeError pending and answers false, so a failing conversion can report and
// return in one statement. The GIL must already be held, which the calling setValue sees to with
// its GilBracket.
bool raiseRuntimeError(char const* message)
{
    PyErr_SetString(PyExc_RuntimeError, message);
    return false;
}

} // namespace

// Settles missing and null values first, then reads the variant as the C++ type that fits the
// attribute type and passes it to the matching setValue overload. A variant that can't be read
// that way leaves a RuntimeError pending and the handle's previous object in place.
bool PythonObjectImp::setValue(RUVVariant const& v, AttributeType type, NullPythonDef nullDef)
{
    GilBracket gil(interpreter);
    // A missing value becomes None whatever nullDef says; only a null value consults nullDef.
    if (v.isMissing()) {
        replace(Py_NewRef(Py_None));
        return true;
    }
    // The variant's own type stands in for an undefined one. This has to come before the null
    // check, which also chooses by type.
    if (type == RUV_ATTR_UNDEFINED)
        type = v.getAttributeType();
    if (v.getIsNull()) {
        if (nullDef == RUV_NULL_AS_NONE) {
            replace(Py_NewRef(Py_None));
            return true;
        }
        // A null not wanted as None becomes an empty string even for numeric types; the type only
        // decides which encoding is used.
        if (type == RUV_ATTR_ENCODED_STRING) {
            bexa::ex::UString<0> empty;
            auto view = empty.getIRUVAdaptor();
            return setValue(static_cast<IString const&>(view), encoding::Utf8);
        }
        return setValue(ObsoleteString(), encoding::Process);
    }
    switch (type) {
    case RUV_BOOLEAN: {
        bool b = false;
        if (!v.getValue(b))
            return raiseRuntimeError("Could not convert an attribute to RUV_BOOLEAN");
        return setValue(b);
    }
    // All five types fit a 32-bit int, the widest unsigned one ending at 65535. RUV_UInt32 has its
    // own case because 4294967295 would not fit.
    case RUV_Int8: case RUV_UInt8: case RUV_Int16: case RUV_UInt16: case RUV_Int32: {
        int i = 0;
        if (!v.getValue(i))
            return raiseRuntimeError("Could not convert an attribute to an integer");
        return setValue(i);
    }
    case RUV_UInt32: {
        unsigned u = 0;
        if (!v.getValue(u))
            return raiseRuntimeError("Could not convert an attribute to RUV_UInt32");
        return setValue(u);
    }
    // Widening to double is exact and keeps the float's rounding, so a float 0.1 reaches Python as
    // 0.10000000149011612.
    case RUV_Real32: {
        float f = 0;
        if (!v.getValue(f))
            return raiseRuntimeError("Could not convert an attribute to RUV_Real32");
        return setValue(static_cast<double>(f));
    }
    case RUV_Real64: case RUV_ATTR_NUMBER: {
        double d = 0;
        if (!v.getValue(d))
            return raiseRuntimeError("Could not convert an attribute to RUV_Real64");
        return setValue(d);
    }
    case RUV_STRING: {
        RUVObsoleteStringImp text;
        if (!v.getValue(text, encoding::Process))
            return raiseRuntimeError("Could not convert an attribute to RUV_STRING");
        return setValue(static_cast<IString const&>(text), encoding::Process);
    }
    // The variant yields the raw text together with the name of its encoding. An exception from
    // reading them or from building the Encoding is turned into a Python error here, so none of
    // these leaves as a C++ exception.
    case RUV_ATTR_ENCODED_STRING: {
        RUVObsoleteStringImp text, name;
        Encoding e;
        try {
            if (!v.getValueAndEncoding(text, name))
                return raiseRuntimeError("Could not convert an attribute to RUV_ATTR_ENCODED_STRING");
            e = Encoding(std::string_view(name.data(), name.length()));
        } catch (bexa::ex::Exception const&) {
            return raiseRuntimeError("Could not convert an attribute to RUV_ATTR_ENCODED_STRING");
        }
        // Binary content has no characters to decode, so it takes the binary overload instead of
        // the text one.
        if (e.isBinary())
            return setValue(bexa::ex::UString<Encoding::BinaryType>::fromIRUVString(text, e));
        return setValue(static_cast<IString const&>(text), e);
    }
    case RUV_Int64: {
        long long i = 0;
        if (!v.getValue(i))
            return raiseRuntimeError("Could not convert an attribute to RUV_Int64");
        return setValue(i);
    }
    case RUV_UInt64: {
        unsigned long long u = 0;
        if (!v.getValue(u))
            return raiseRuntimeError("Could not convert an attribute to RUV_UInt64");
        return setValue(u);
    }
    // Other types are refused without raising a Python exception, so false doesn't imply that one
    // is pending.
    default:
        return false;
    }
}

// Picks the variant's type from the Python object's type. An empty handle, or an object of a kind
// not tested below such as a list, answers false and leaves the variant unchanged.
bool PythonObjectImp::getValue(RUVVariant& v, PyNoneVariantDef noneDef) const
{
    GilBracket gil(interpreter);
    if (!object)
        return false;
    // Python's bool is a subclass of int, so this test must precede PyLong_Check; otherwise True
    // would be stored as the integer 1.
    if (PyBool_Check(object)) {
        bool b = false;
        if (!getValue(b))
            return false;
        v = RUVVariant(b);
        return true;
    }
    // Chooses the first type that holds the number: 5 becomes an int, 3000000000 a long long, and
    // 9223372036854775808, one past the signed range, can only be an unsigned long long. What
    // neither read accepts raises a TypeError.
    if (PyLong_Check(object)) {
        long long i = 0;
        unsigned long long u = 0;
        if (getValue(i)) {
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                v = RUVVariant(static_cast<int>(i));
            else
                v = RUVVariant(i);
            return true;
        }
        if (getValue(u)) {
            v = RUVVariant(u);
            return true;
        }
        PyErr_SetString(PyExc_TypeError, "Overflow error for integer input.");
        return false;
    }
    if (PyFloat_Check(object)) {
        double d = 0;
        if (getValue(d)) {
            v = RUVVariant(d);
            return true;
        }
        PyErr_SetString(PyExc_TypeError, "Overflow error for float input.");
        return false;
    }
    if (PyUnicode_Check(object)) {
        bexa::ex::UString<0> text;
        auto view = text.getIRUVAdaptor();
        if (!getValue(static_cast<IString&>(view), encoding::Utf8))
            return false;
        v = RUVVariant(text.data(), text.length(), encoding::Utf8);
        return true;
    }
    // Both bytes and bytearray end up as a binary string, so the variant no longer tells which one
    // it came from.
    if (PyByteArray_Check(object) || PyBytes_Check(object)) {
        bexa::ex::UString<Encoding::BinaryType> bytes;
        if (!getValue(bytes))
            return false;
        v = RUVVariant(bytes.data(), bytes.length(), encoding::Binary);
        return true;
    }
    if (object == Py_None) {
        if (noneDef == RUV_NONE_AS_EMPTY_STRING) {
            v = RUVVariant("", 0, encoding::Utf8);
        } else if (noneDef == RUV_NONE_AS_NULL) {
            RUVVariant null;
            null.setIsNull();
            v = std::move(null);
        } else {
            v = RUVVariant();
        }
        return true;
    }
    return false;
}

// Each element is converted by the single-value setValue. With an undefined type every element
// uses its own, so one list can mix numbers and strings.
bool PythonObjectImp::setValue(RUVVariantArrayImp const& values, AttributeType type, NullPythonDef nullDef)
{
    return buildList(values, [type, nullDef](PythonObjectImp& item, RUVVariantArrayImp const& a, unsigned i) {
        return item.setValue(a[i], type, nullDef);
    });
}

// Accepts lists only, not tuples. The array is cleared once that check has passed; if an element
// then fails, the ones before it stay in the array.
bool PythonObjectImp::getValue(RUVVariantArrayImp& values, PyNoneVariantDef noneDef) const
{
    GilBracket gil(interpreter);
    if (!object || !PyList_Check(object))
        return false;
    values.clear();
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(object); ++i) {
        // The list lends its item, but the handle releases a reference when it goes, so it must be
        // given one of its own.
        PythonObjectImp item(PyRef::borrow(PyList_GET_ITEM(object, i)).release());
        RUVVariant value;
        if (!item.getValue(value, noneDef))
            return false;
        values.append(value);
    }
    return true;
}

bool PythonObjectImp::setValue(IStringArray const& names, RUVVariantArrayImp const& values, Encoding k,
                               AttributeType type, NullPythonDef nullDef)
{
    GilBracket gil(interpreter);
    // The dictionary goes into the handle before it is filled, so a failure below leaves the pairs
    // set so far, unlike buildList. Surplus values are ignored, and a repeated name keeps its last
    // value.
    replace(PyDict_New());
    if (!object)
        return false;
    for (unsigned i = 0; i < names.entries(); ++i) {
        // Fewer values than names: there is nothing to pair the name with.
        if (i >= values.entries())
            return false;
        PythonObjectImp key, value;
        if (!key.setValue(names.elementAt(i), k) || !value.setValue(values[i], type, nullDef))
            return false;
        // The dictionary takes its own references, so both handles can release theirs at the end
        // of the pass.
        PyDict_SetItem(object, key, value);
        if (PyErr_Occurred())
            return false;
    }
    return true;
}

// Appends to both arrays without clearing them, so earlier contents stay in front.
bool PythonObjectImp::getValue(IStringArray& names, RUVVariantArrayImp& values, Encoding k,
                               PyNoneVariantDef noneDef) const
{
    GilBracket gil(interpreter);
    if (!object || !PyDict_Check(object))
        return false;
    // PyDict_Keys returns a new list, which PyRef must release; the keys and values fetched below
    // are only borrowed.
    PyRef keys = PyRef::steal(PyDict_Keys(object));
    if (!keys)
        return false;
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(keys.get()); ++i) {
        PyObject* keyObject = PyList_GET_ITEM(keys.get(), i);
        PyObject* itemObject = PyDict_GetItemWithError(object, keyObject);
        if (!itemObject)
            return false;
        PythonObjectImp key(PyRef::borrow(keyObject).release());
        PythonObjectImp item(PyRef::borrow(itemObject).release());
        RUVObsoleteStringImp name;
        RUVVariant value;
        if (!key.getValue(static_cast<IString&>(name), k) || !item.getValue(value, noneDef))
            return false;
        // Both conversions have succeeded by now, so a failing entry never adds a name without its
        // value.
        names.append(name);
        values.append(value);
    }
    return true;
}
