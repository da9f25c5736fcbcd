#pragma once
// The engine-facing interface of libruvpython311: the embedded interpreter,
// Python value handles and Python factory proxies.

#include <bexa/ex/encoding.h>
#include <bexa/ex/ustring.h>
#include <ruv/containers.h>
#include <ruv/obsoletestring.h>
#include <ruv/v1_1/ifactorybridge.h>
#include <ruv/v1_1/ifeature.h>
#include <ruv/v1_1/imappingfile.h>
#include <ruv/v1_1/istring.h>
#include <ruv/v1_1/types.h>
#include <ruv/variant.h>

#include <cstdint>
#include <string>

#define RUVPY_EXPORT __attribute__((visibility("default")))

// Python's object type, as Python.h declares it.
struct _object;
typedef _object PyObject;

// A handle owning one reference to one Python object, with conversions to and
// from the engine's value types. Answers are true for success.
class RUVPY_EXPORT PythonObject {
public:
    virtual operator PyObject*() const = 0;
    // The object with one new reference for the caller.
    virtual PyObject* takeRef() const = 0;
    virtual ~PythonObject() = default;
    // Calls a method of the object; answers true on FAILURE. A null a1 passes
    // no argument, a null a2 one argument. `result` is owned by the caller.
    virtual bool call(std::string const& method, PythonObject*& result, PythonObject* a1, PythonObject* a2) = 0;
    virtual bool isNull() const = 0;
    virtual bool isNone() const = 0;
    virtual bool isType(char const* dottedClassName) const = 0;
    virtual char const* getType() const = 0;

    virtual bool setValue(unsigned const& value) = 0;
    virtual bool setValue(unsigned long long const& value) = 0;
    virtual bool getValue(unsigned long long& value) const = 0;
    virtual bool setValue(int const& value) = 0;
    virtual bool setValue(long long const& value) = 0;
    virtual bool getValue(long long& value) const = 0;
    virtual bool setValue(double const& value) = 0;
    virtual bool getValue(double& value) const = 0;
    virtual bool setValue(bool const& value) = 0;
    virtual bool getValue(bool& value) const = 0;
    virtual bool setValue(std::string const& value) = 0;
    virtual bool getValue(std::string& value) const = 0;
    virtual bool setValue(ruv::v1_1::IString const& value, bexa::ex::Encoding encoding) = 0;
    virtual bool getValue(ruv::v1_1::IString& value, bexa::ex::Encoding encoding) const = 0;
    virtual bool setValue(ObsoleteString const& value, bexa::ex::Encoding encoding) = 0;
    virtual bool getValue(ObsoleteString& value, bexa::ex::Encoding encoding) const = 0;
    virtual bool setValue(ruv::v1_1::IStringArray const& value, bexa::ex::Encoding encoding) = 0;
    virtual bool getValue(ruv::v1_1::IStringArray& value, bexa::ex::Encoding encoding) const = 0;
    virtual bool setValue(bexa::ex::UString<bexa::ex::Encoding::BinaryType> const& value) = 0;
    virtual bool getValue(bexa::ex::UString<bexa::ex::Encoding::BinaryType>& value) const = 0;
    virtual bool setValue(RUVMatrix34 const& value) = 0;
    virtual bool getValue(RUVMatrix34& value) const = 0;
    virtual bool setValue(RUVMatrix23 const& value) = 0;
    virtual bool getValue(RUVMatrix23& value) const = 0;
    virtual bool setValue(RUVTValOrderedVector<ObsoleteString> const& value) = 0;
    virtual bool getValue(RUVTValOrderedVector<ObsoleteString>& value) const = 0;
    virtual bool setValue(StringDict const& value, bexa::ex::Encoding keyEncoding,
                          bexa::ex::Encoding valueEncoding) = 0;
    virtual bool getValue(StringDict& value, bexa::ex::Encoding keyEncoding,
                          bexa::ex::Encoding valueEncoding) const = 0;
    virtual bool setValue(RUVTValHashDictionary<ObsoleteString, unsigned> const& value) = 0;
    virtual bool getValue(RUVTValHashDictionary<ObsoleteString, unsigned>& value) const = 0;
    virtual bool setValue(ruv::v1_1::IFeature const& feature) = 0;
    virtual bool getValue(ruv::v1_1::IFeature& feature) const = 0;
    virtual bool setValue(ruv::internal::_v0::Feature const& feature) = 0;
    virtual bool getValue(ruv::internal::_v0::Feature& feature) const = 0;
    virtual bool setValue(ruv::v1_1::IStringArray const& names, ruv::v1_1::IStringArray const& values,
                          bexa::ex::Encoding keyEncoding, bexa::ex::Encoding valueEncoding) = 0;
    virtual bool getValue(ruv::v1_1::IStringArray& names, ruv::v1_1::IStringArray& values,
                          bexa::ex::Encoding keyEncoding, bexa::ex::Encoding valueEncoding) const = 0;
    virtual bool setValue(RUVVariant const& value, ruv::v1_1::AttributeType type, NullPythonDef nullDef) = 0;
    virtual bool getValue(RUVVariant& value, PyNoneVariantDef noneDef) const = 0;
    virtual bool setValue(RUVVariantArrayImp const& values, ruv::v1_1::AttributeType type,
                          NullPythonDef nullDef) = 0;
    virtual bool getValue(RUVVariantArrayImp& values, PyNoneVariantDef noneDef) const = 0;
    virtual bool setValue(ruv::v1_1::IStringArray const& names, RUVVariantArrayImp const& values,
                          bexa::ex::Encoding keyEncoding, ruv::v1_1::AttributeType type, NullPythonDef nullDef) = 0;
    virtual bool getValue(ruv::v1_1::IStringArray& names, RUVVariantArrayImp& values,
                          bexa::ex::Encoding keyEncoding, PyNoneVariantDef noneDef) const = 0;

    // Reads the object into a toolkit string of encoding type E.
    template <int E>
    bool getValue(bexa::ex::UString<E>& value) const
    {
        auto adaptor = value.getIRUVAdaptor();
        return getValue(static_cast<ruv::v1_1::IString&>(adaptor), bexa::ex::Encoding(E));
    }
};

// Keyword names, port names and default method names of Python factories.
inline RUVObsoleteStringImp const kPythonSymbolName("SYMBOL_NAME");
inline RUVObsoleteStringImp const kPythonArguments("ARGUMENTS");
inline RUVObsoleteStringImp const kPythonDebug("DEBUG");
inline RUVObsoleteStringImp const kPythonSourceCode("SOURCE_CODE");
inline RUVObsoleteStringImp const kPythonNamespace("PYTHON_NAMESPACE");
inline RUVObsoleteStringImp const kInput("PYINPUT");
inline RUVObsoleteStringImp const kOutput("PYOUTPUT");
inline RUVObsoleteStringImp const kInputMethodDefaultName("input");
inline RUVObsoleteStringImp const kCloseMethodDefaultName("close");
inline RUVObsoleteStringImp const kHasSupportForMethodDefaultName("has_support_for");
inline RUVObsoleteStringImp const kProcessGroupMethodDefaultName("process_group");

// A Python class, object or function driven by the engine as a
// feature-processing factory. Codes are 0 for success, 1 when a Python
// exception was logged, else the number of the message logged.
class RUVPY_EXPORT IPyFactoryProxy {
public:
    virtual ~IPyFactoryProxy() = default;
    virtual int init() = 0;
    virtual void setSymbolName(char const* name) = 0;
    virtual void setSourceCode(bexa::ex::UString<bexa::ex::Encoding::DynamicType> const& code) = 0;
    virtual int getKeywordNames(RUVObsoleteStringArrayImp& names) = 0;
    virtual int setKeywordValue(ObsoleteString const& name, ObsoleteString const& value) = 0;
    virtual int getInputNames(RUVObsoleteStringArrayImp& names) = 0;
    virtual int getOutputNames(RUVObsoleteStringArrayImp& names) = 0;
    virtual void setFactoryName(ObsoleteString const& name) = 0;
    virtual void addOutputs(RUVObsoleteStringArrayImp& names) = 0;
    virtual int process(ruv::v1_1::IFeature*& feature, ObsoleteString const& method) = 0;
    virtual int close(ObsoleteString const& method) = 0;
    virtual bool hasSupportFor(ruv::v1_1::SupportType type, ObsoleteString const& method) = 0;
    virtual int processGroup(ObsoleteString const& method) = 0;
};

// The embedded interpreter as the engine sees it. Codes are 0 for success, 1
// when a Python exception was raised and logged, otherwise the number of the
// message logged (910501 to 910545).
class RUVPY_EXPORT IPythonInterpreter {
public:
    virtual ~IPythonInterpreter() = default;
    virtual int addModuleDirectory(ruv::v1_1::IString const& directory, bool log, bool append) = 0;
    virtual int addModuleDirectories(ruv::v1_1::IStringArray const& directories, bool log, bool append) = 0;
    virtual int initialize() = 0;
    virtual int run(int argc, char** argv, int& exitCode) = 0;
    virtual int importModule(ruv::v1_1::IString const& name) = 0;
    virtual int importModules(ruv::v1_1::IStringArray const& names) = 0;
    virtual int executeFile(ruv::v1_1::IString const& path) = 0;
    virtual int executeString(bexa::ex::UString<bexa::ex::Encoding::DynamicType> const& source) = 0;
    virtual int PyObjectToIRUVFactoryBridge(void* object, bool flag, ruv::v1_1::IFactoryBridge*& bridge) = 0;
    virtual int callFunction(ruv::v1_1::IString const& name, void* arguments, void*& result) = 0;
    virtual int callFunction(ruv::v1_1::IString const& name, ruv::v1_1::IStringArray& arguments,
                             ruv::v1_1::IString& result) = 0;
    virtual int callFeatureFunction(ruv::v1_1::IString const& name, ruv::v1_1::IFeature& feature,
                                    ruv::v1_1::IStringArray& arguments, ruv::v1_1::IString& result) = 0;
    // Answers true on FAILURE.
    virtual bool callFunction(ruv::v1_1::IString const& name, PythonObject*& result, PythonObject* a1,
                              PythonObject* a2, PythonObject* a3) = 0;
    virtual bool logExceptions(ruv::v1_1::MsgLevel level, bool withTraceback) = 0;
    virtual void clearExceptions() = 0;
    virtual std::uint32_t version() = 0;
    virtual int createPyFactoryProxy(IPyFactoryProxy*& out, ruv::v1_1::IFactoryBridge* bridge,
                                     PythonFactory* factory) = 0;
    virtual void destroyPyFactoryProxy(IPyFactoryProxy*& proxy) = 0;
    virtual PythonObject* createPythonObject() = 0;
    virtual void destroyPythonObject(PythonObject*& handle) const = 0;
    virtual PythonObject* getPythonObject(ruv::v1_1::IString const& name) = 0;
    virtual bool setPythonObject(ruv::v1_1::IString const& name, PythonObject const* handle) = 0;
    virtual PythonObject* createMappingFilePythonObject() = 0;
    virtual void initializeThreads() = 0;
    virtual std::uint64_t gilState_Ensure() = 0;
    virtual void gilState_Release(std::uint64_t state) = 0;
};

extern "C" {
// Hands out the process's one interpreter (made on the first call) and counts
// the reference; `mappingFile` is used only when the interpreter is made.
RUVPY_EXPORT void RUV_GetPythonInterface(IPythonInterpreter** out, ruv::v1_1::IMappingFile* mappingFile);
// Releases one reference; the last one deletes the interpreter. `*p` becomes null.
RUVPY_EXPORT void RUV_DestroyPythonInterface(IPythonInterpreter** p);
}

using RUV_GetPythonInterfaceFunc = void (*)(IPythonInterpreter**, ruv::v1_1::IMappingFile*);
using RUV_DestroyPythonInterfaceFunc = void (*)(IPythonInterpreter**);
