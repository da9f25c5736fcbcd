#pragma once
// A Python class, object or function run as a feature-processing factory.

#include "ruvpython.h"

#include <ruv/internal/logfile.h>
#include <ruv/obsoletestring.h>

#include <memory>
#include <vector>

class PythonInterpreter;
namespace ruvpy {
class DottedName;
}

class RUVPY_EXPORT PyFactoryProxy : public IPyFactoryProxy {
public:
    // The three pointers are not owned; the proxy must be destroyed while
    // its interpreter exists.
    PyFactoryProxy(ruv::v1_1::IFactoryBridge* bridge, PythonInterpreter* interpreter, PythonFactory* factory);
    // Breaks the cycles the bound methods make, releases the Python objects
    // and runs Python's cyclic garbage collector.
    ~PyFactoryProxy() override;
    PyFactoryProxy(PyFactoryProxy const&) = delete;
    PyFactoryProxy& operator=(PyFactoryProxy const&) = delete;

    // Runs the source code, resolves the symbol and prepares the object.
    int init() override;
    void setSymbolName(char const* name) override;
    // An empty text keeps the code set before.
    void setSourceCode(bexa::ex::UString<bexa::ex::Encoding::DynamicType> const& code) override;
    // The keyword and port-name operations answer 0 once initialised and keep
    // nothing; before, they log and answer 910530.
    int getKeywordNames(RUVObsoleteStringArrayImp& names) override;
    int setKeywordValue(ObsoleteString const& name, ObsoleteString const& value) override;
    int getInputNames(RUVObsoleteStringArrayImp& names) override;
    int getOutputNames(RUVObsoleteStringArrayImp& names) override;
    void setFactoryName(ObsoleteString const& name) override;
    void addOutputs(RUVObsoleteStringArrayImp& names) override;
    // Hands the feature to Python; `feature` is null afterwards. A feature
    // that no Python code gets to see goes back to the engine.
    int process(ruv::v1_1::IFeature*& feature, ObsoleteString const& method) override;
    // A missing method counts as success (message 910535 at level 0).
    int close(ObsoleteString const& method) override;
    bool hasSupportFor(ruv::v1_1::SupportType type, ObsoleteString const& method) override;
    int processGroup(ObsoleteString const& method) override;

    // Binds the function at `functionPath` to the object as the method
    // `attribute`; the third argument is not used.
    int addImplMethod(char const* functionPath, char const* attribute, PyObject* unused);
    // The object has a callable attribute of that name (the name's bytes);
    // a failed lookup is cleared.
    bool isMethodPresent(ObsoleteString const& name);
    // The object has a callable attribute "input". A failed lookup answers
    // false and leaves its Python error for the caller.
    bool supportsFactoryProtocol(PyObject* object);

    std::vector<ObsoleteString> const& outputs() const { return outputNames; }

private:
    // A method of the object, looked up once for the check and the call.
    struct Method;
    // The callable attribute of that name (the name's bytes); empty, with no
    // error left, when there is none.
    Method lookUpMethod(ObsoleteString const& name);
    // Calls a method found by lookUpMethod with no argument or one; null when
    // it raised (or its name could not be made for the call).
    PyObject* callMethod(Method const& method, PyObject* argument);
    // A Python error is pending: it is logged (and cleared).
    bool raised(bool withTraceback);

    int notInitialised();
    int callOptionalMethod(ObsoleteString const& method);
    // Sets an attribute of the object to a capsule over `pointer`.
    int setCapsuleAttribute(char const* attribute, void* pointer);
    void replaceTarget(PyObject* newInstance, PyObject* newFunction);
    // A new wrapper that owns the feature; on failure the feature has gone
    // back to the engine and the answer is null.
    PyObject* wrapFeature(ruv::v1_1::IFeature*& feature);
    int processWithMethod(Method const& found, PyObject* wrapper, ObsoleteString const& method);
    int processWithFunction(PyObject* wrapper);
    void handBack(ruv::v1_1::IFeature*& feature);
    // The str objects for a method name: as an attribute name (the bytes
    // read as UTF-8) and as the name called (decoded from the process
    // encoding). Made once per name; null when they cannot be made.
    void rememberMethodNames(ObsoleteString const& method);

    bool initialised;
    PyObject* instance;
    PyObject* function;
    ObsoleteString symbolName;
    ObsoleteString factoryName;
    bexa::ex::UString<bexa::ex::Encoding::DynamicType> sourceCode;
    std::vector<ObsoleteString> outputNames;
    ruv::internal::_v0::LogFile log;
    ruv::v1_1::IFactoryBridge* bridge;
    PythonInterpreter* interpreter;
    PythonFactory* factory;
    // Caches for the lookups made for every feature; they hold references,
    // dropped with the proxy.
    std::unique_ptr<ruvpy::DottedName> featureClassName_;
    ObsoleteString methodNamed_;
    PyObject* methodAttribute_;
    PyObject* methodCall_;
    // The two names differ (a process encoding other than UTF-8): the method
    // called is looked up by its own name.
    bool methodCallNameDiffers_;
};
