#pragma once
// The Python value handle.

#include "ruvpython.h"

#include <string>

class PythonInterpreter;

class RUVPY_EXPORT PythonObjectImp : public PythonObject {
public:
    // Takes over the caller's reference (which may be null).
    explicit PythonObjectImp(PyObject* object = nullptr);
    PythonObjectImp(PythonObjectImp const& other);
    ~PythonObjectImp() override;

    operator PyObject*() const override { return object; }
    PyObject* takeRef() const override;
    bool call(std::string const& method, PythonObject*& result, PythonObject* a1, PythonObject* a2) override;
    bool isNull() const override { return object == nullptr; }
    bool isNone() const override;
    bool isType(char const* dottedClassName) const override;
    char const* getType() const override;

    bool setValue(unsigned const& value) override;
    bool setValue(unsigned long long const& value) override;
    bool getValue(unsigned long long& value) const override;
    bool setValue(int const& value) override;
    bool setValue(long long const& value) override;
    bool getValue(long long& value) const override;
    bool setValue(double const& value) override;
    bool getValue(double& value) const override;
    bool setValue(bool const& value) override;
    bool getValue(bool& value) const override;
    bool setValue(std::string const& value) override;
    bool getValue(std::string& value) const override;
    bool setValue(ruv::v1_1::IString const& value, bexa::ex::Encoding encoding) override;
    bool getValue(ruv::v1_1::IString& value, bexa::ex::Encoding encoding) const override;
    bool setValue(ObsoleteString const& value, bexa::ex::Encoding encoding) override;
    bool getValue(ObsoleteString& value, bexa::ex::Encoding encoding) const override;
    bool setValue(ruv::v1_1::IStringArray const& value, bexa::ex::Encoding encoding) override;
    bool getValue(ruv::v1_1::IStringArray& value, bexa::ex::Encoding encoding) const override;
    bool setValue(bexa::ex::UString<bexa::ex::Encoding::BinaryType> const& value) override;
    bool getValue(bexa::ex::UString<bexa::ex::Encoding::BinaryType>& value) const override;
    bool setValue(RUVMatrix34 const& value) override;
    bool getValue(RUVMatrix34& value) const override;
    bool setValue(RUVMatrix23 const& value) override;
    bool getValue(RUVMatrix23& value) const override;
    bool setValue(RUVTValOrderedVector<ObsoleteString> const& value) override;
    bool getValue(RUVTValOrderedVector<ObsoleteString>& value) const override;
    bool setValue(StringDict const& value, bexa::ex::Encoding keyEncoding, bexa::ex::Encoding valueEncoding) override;
    bool getValue(StringDict& value, bexa::ex::Encoding keyEncoding, bexa::ex::Encoding valueEncoding) const override;
    bool setValue(RUVTValHashDictionary<ObsoleteString, unsigned> const& value) override;
    bool getValue(RUVTValHashDictionary<ObsoleteString, unsigned>& value) const override;
    bool setValue(ruv::v1_1::IFeature const& feature) override;
    bool getValue(ruv::v1_1::IFeature& feature) const override;
    bool setValue(ruv::internal::_v0::Feature const& feature) override;
    bool getValue(ruv::internal::_v0::Feature& feature) const override;
    bool setValue(ruv::v1_1::IStringArray const& names, ruv::v1_1::IStringArray const& values,
                  bexa::ex::Encoding keyEncoding, bexa::ex::Encoding valueEncoding) override;
    bool getValue(ruv::v1_1::IStringArray& names, ruv::v1_1::IStringArray& values, bexa::ex::Encoding keyEncoding,
                  bexa::ex::Encoding valueEncoding) const override;
    // Attribute values (pythonobjectimp_variant.cpp).
    bool setValue(RUVVariant const& value, ruv::v1_1::AttributeType type, NullPythonDef nullDef) override;
    bool getValue(RUVVariant& value, PyNoneVariantDef noneDef) const override;
    bool setValue(RUVVariantArrayImp const& values, ruv::v1_1::AttributeType type, NullPythonDef nullDef) override;
    bool getValue(RUVVariantArrayImp& values, PyNoneVariantDef noneDef) const override;
    bool setValue(ruv::v1_1::IStringArray const& names, RUVVariantArrayImp const& values,
                  bexa::ex::Encoding keyEncoding, ruv::v1_1::AttributeType type, NullPythonDef nullDef) override;
    bool getValue(ruv::v1_1::IStringArray& names, RUVVariantArrayImp& values, bexa::ex::Encoding keyEncoding,
                  PyNoneVariantDef noneDef) const override;

    // Replaces the object, taking over the given reference.
    virtual PythonObjectImp& operator=(PyObject* other);
    // Shares the other handle's object (with a reference of its own).
    virtual PythonObjectImp& operator=(PythonObjectImp const& other);
    // Where a caller may store a new owned reference (into an empty handle).
    virtual operator PyObject**() { return &object; }

    using PythonObject::getValue;

    PythonInterpreter* recordedInterpreter() const { return interpreter; }

private:
    // Releases the current object and stores `newReference`; the caller holds
    // the GIL.
    void replace(PyObject* newReference);
    // Releases an object the handle no longer holds; a feature wrapper the
    // handle made over a borrowed engine feature lets go of that feature.
    void drop(PyObject* old);
    template <typename Source, typename Convert>
    bool buildList(Source const& source, Convert convert);

    PythonInterpreter* interpreter;
    PyObject* object;
    mutable std::string typeName;
    // The wrapper setValue(IFeature) made, while the handle holds it: it
    // borrows the engine's feature for as long as the handle keeps it. A copy
    // of the handle shares the object but lends nothing.
    PyObject* lentWrapper;
};
