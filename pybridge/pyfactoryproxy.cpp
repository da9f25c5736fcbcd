// The Python factory proxy: runs the factory's source, prepares its Python
// object or function, and passes features between the engine and Python.

#include "pyfactoryproxy.h"

#include "bridgelog.h"
#include "dottedname.h"
#include "pyref.h"
#include "pythoninterpimp.h"
#include "pythonobjectimp.h"

#include <ruvobjects/ruvfeatureobject.h>

#include <cctype>

using ruvpy::GilBracket;
using ruvpy::PyRef;
using ruv::v1_1::RUV_ERROR;
using ruv::v1_1::RUV_FATAL;
using ruv::v1_1::RUV_INFORM;
using ruv::v1_1::RUV_WARN;


PyFactoryProxy::PyFactoryProxy(ruv::v1_1::IFactoryBridge* bridge_, PythonInterpreter* interpreter_,
                               PythonFactory* factory_)
    : initialised(false),
      instance(nullptr),
      function(nullptr),
      bridge(bridge_),
      interpreter(interpreter_),
      factory(factory_),
      featureType_(nullptr),
      methodAttribute_(nullptr),
      methodCall_(nullptr)
{
    log.setMode(1);
}

PyFactoryProxy::~PyFactoryProxy()
{
    {
        GilBracket gil(interpreter);
        if (instance) {
            // The bound methods refer to the object: drop them first, so the
            // object can go.
            for (char const* attribute : {"pyoutput", "total_features_passed_along"})
                if (PyObject_SetAttrString(instance, attribute, Py_None) != 0)
                    PyErr_Clear();
            Py_CLEAR(instance);
        }
        Py_CLEAR(function);
        featureClassName_.reset();
        Py_CLEAR(methodAttribute_);
        Py_CLEAR(methodCall_);
        PyGC_Collect();
    }
    bridge = nullptr;
    interpreter = nullptr;
}

void PyFactoryProxy::setSymbolName(char const* name) { symbolName = ObsoleteString(name); }

void PyFactoryProxy::setSourceCode(bexa::ex::UString<bexa::ex::Encoding::DynamicType> const& code)
{
    if (!code.empty())
        sourceCode = code;
}

void PyFactoryProxy::setFactoryName(ObsoleteString const& name) { factoryName = name; }

void PyFactoryProxy::addOutputs(RUVObsoleteStringArrayImp& names)
{
    for (unsigned i = 0; i < names.entries(); ++i) {
        std::string name(names.elementAt(i).data(), names.elementAt(i).length());
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        outputNames.emplace_back(std::move(name));
    }
}

int PyFactoryProxy::notInitialised()
{
    if (initialised)
        return 0;
    ruvpy::logNumbered(log, RUV_FATAL, 910530);
    return 910530;
}

int PyFactoryProxy::getKeywordNames(RUVObsoleteStringArrayImp&) { return notInitialised(); }
int PyFactoryProxy::setKeywordValue(ObsoleteString const&, ObsoleteString const&) { return notInitialised(); }
int PyFactoryProxy::getInputNames(RUVObsoleteStringArrayImp&) { return notInitialised(); }
int PyFactoryProxy::getOutputNames(RUVObsoleteStringArrayImp&) { return notInitialised(); }

void PyFactoryProxy::replaceTarget(PyObject* newInstance, PyObject* newFunction)
{
    Py_XSETREF(instance, newInstance);
    Py_XSETREF(function, newFunction);
}

int PyFactoryProxy::init()
{
    GilBracket gil(interpreter);
    if (initialised)
        return 0;
    if (int const rc = interpreter->executeString(sourceCode))
        return rc;
    PyRef found = PyRef::steal(interpreter->getPyObjectIncRef(symbolName.data()));
    if (interpreter->logExceptions(RUV_ERROR, false))
        return 1;
    if (!found) {
        ruvpy::logNumbered(log, RUV_FATAL, 910525, {symbolName.str()});
        return 910525;
    }
    if (PyFunction_Check(found.get())) {
        // A function gets no attributes.
        replaceTarget(nullptr, found.release());
        initialised = true;
        return 0;
    }
    if (PyType_Check(found.get()) && PyCallable_Check(found.get())) {
        PyRef made = PyRef::steal(PyObject_CallNoArgs(found.get()));
        if (made)
            PyErr_Clear();
        if (interpreter->logExceptions(RUV_ERROR, false) || !made) {
            ruvpy::logNumbered(log, RUV_FATAL, 910526, {symbolName.str()});
            return 910526;
        }
        replaceTarget(made.release(), nullptr);
    } else {
        replaceTarget(found.newRef(), nullptr);
    }

    if (int const rc = setCapsuleAttribute("__ruvbridge__", bridge))
        return rc;
    if (int const rc = setCapsuleAttribute("__python_factory__", factory))
        return rc;
    if (PyObject_SetAttrString(instance, "__support_bulk_shim__", Py_False) != 0)
        PyErr_Clear();
    if (int const rc = addImplMethod("pluginbuilder.RUV_Bridge_FeatureOutput", "pyoutput", nullptr))
        return rc;
    if (int const rc =
            addImplMethod("pluginbuilder.RUV_GroupBy_TotalFeaturesPassedAlong", "total_features_passed_along", nullptr))
        return rc;
    if (!factoryName.isEmpty()) {
        PythonObjectImp name;
        if (!name.setValue(factoryName.str()) || PyObject_SetAttrString(instance, "factory_name", name) != 0) {
            interpreter->logExceptions(RUV_ERROR, false);
            ruvpy::logNumbered(log, RUV_WARN, 910538, {"factory_name", factoryName.str()});
        }
    }
    initialised = true;
    return 0;
}

int PyFactoryProxy::setCapsuleAttribute(char const* attribute, void* pointer)
{
    // A capsule cannot hold a null pointer: then the attribute cannot be set.
    PyRef capsule = PyRef::steal(PyCapsule_New(pointer, "", nullptr));
    if (capsule && PyObject_SetAttrString(instance, attribute, capsule.get()) == 0)
        return 0;
    interpreter->logExceptions(RUV_ERROR, false);
    ruvpy::logNumbered(log, RUV_FATAL, 910529, {attribute, symbolName.str()});
    return 910529;
}

int PyFactoryProxy::addImplMethod(char const* functionPath, char const* attribute, PyObject*)
{
    GilBracket gil(interpreter);
    PyRef f = PyRef::steal(interpreter->getPyObjectIncRef(functionPath));
    bool const raised = interpreter->logExceptions(RUV_ERROR, false);
    if (!f || raised) {
        ruvpy::logNumbered(log, RUV_FATAL, 910528);
        return 910528;
    }
    PyRef method = PyRef::steal(PyMethod_New(f.get(), instance));
    if (interpreter->logExceptions(RUV_ERROR, false) || !method)
        return 1;
    if (PyObject_SetAttrString(instance, attribute, method.get()) != 0) {
        interpreter->logExceptions(RUV_ERROR, false);
        ruvpy::logNumbered(log, RUV_FATAL, 910529, {attribute, symbolName.str()});
        return 910529;
    }
    return 0;
}

void PyFactoryProxy::rememberMethodNames(ObsoleteString const& method)
{
    if (methodNamed_ == method && (methodAttribute_ || methodCall_))
        return;
    Py_CLEAR(methodAttribute_);
    Py_CLEAR(methodCall_);
    methodNamed_ = method;
    methodAttribute_ = PyUnicode_FromString(method.data());
    if (!methodAttribute_)
        PyErr_Clear();
    PythonObjectImp call;
    if (call.setValue(method.str()))
        methodCall_ = call.takeRef();
    else
        PyErr_Clear();
}

PyObject* PyFactoryProxy::methodAttributeName(ObsoleteString const& method)
{
    rememberMethodNames(method);
    return methodAttribute_;
}

PyObject* PyFactoryProxy::methodCallName(ObsoleteString const& method)
{
    rememberMethodNames(method);
    return methodCall_;
}

bool PyFactoryProxy::isMethodPresent(ObsoleteString const& name)
{
    GilBracket gil(interpreter);
    if (!instance)
        return false;
    PyObject* attributeName = methodAttributeName(name);
    PyRef attribute = PyRef::steal(attributeName ? PyObject_GetAttr(instance, attributeName) : nullptr);
    if (!attribute) {
        PyErr_Clear();
        return false;
    }
    return PyCallable_Check(attribute.get());
}

bool PyFactoryProxy::supportsFactoryProtocol(PyObject* object)
{
    GilBracket gil(interpreter);
    if (!object)
        return false;
    PyRef input = PyRef::steal(PyObject_GetAttrString(object, "input"));
    return input && PyCallable_Check(input.get());
}

PyTypeObject* PyFactoryProxy::featureType()
{
    // The type object lives in the extension module, which is never
    // unloaded: it is looked up once.
    if (!featureType_) {
        featureType_ = ruvFeatureType();
        if (!featureType_)
            interpreter->logExceptions(RUV_ERROR, false);
    }
    return featureType_;
}

void PyFactoryProxy::handBack(ruv::v1_1::IFeature*& feature)
{
    if (feature)
        bridge->returnUnprocessedFeature(feature);
    feature = nullptr;
}

namespace {

// Takes the feature out of a wrapper of the ruvobjects C type, leaving the
// wrapper without one; null when it holds none.
ruv::v1_1::IFeature* takeFeature(PyObject* wrapper, PyTypeObject* type)
{
    if (!wrapper || !type || !Py_IS_TYPE(wrapper, type))
        return nullptr;
    auto* object = reinterpret_cast<RUVFeatureObject*>(wrapper);
    ruv::internal::_v0::Feature* holder = object->holder;
    object->holder = nullptr;
    ruv::v1_1::IFeature* feature = holder ? holder->feature : nullptr;
    if (holder)
        holder->feature = nullptr;
    delete holder;
    return feature;
}

} // namespace

PyObject* PyFactoryProxy::wrapFeature(ruv::v1_1::IFeature*& feature)
{
    // An error left by someone else would make the call below fail after the
    // wrapper took the feature over.
    if (PyErr_Occurred())
        interpreter->logExceptions(RUV_ERROR, false);
    if (!featureClassName_)
        featureClassName_ = std::make_unique<ruvpy::DottedName>("ruvobjects.RUVFeature");
    PyRef cls = PyRef::borrow(interpreter->getPyObject(*featureClassName_));
    // Only the module's own C type lays its objects out as the feature is
    // taken back from them; a stand-in under that name gets no feature.
    PyTypeObject* const type = featureType();
    PyRef wrapper;
    if (cls && type && cls.get() == reinterpret_cast<PyObject*>(type)) {
        // One argument: the wrapper takes the feature over.
        PyRef args = PyRef::steal(Py_BuildValue("(N)", PyCapsule_New(feature, "", nullptr)));
        if (args)
            wrapper = PyRef::steal(PyObject_CallObject(cls.get(), args.get()));
    }
    if (interpreter->logExceptions(RUV_ERROR, false) || !wrapper) {
        if (wrapper)
            takeFeature(wrapper.get(), type);
        handBack(feature);
        return nullptr;
    }
    feature = nullptr;
    return wrapper.release();
}

int PyFactoryProxy::process(ruv::v1_1::IFeature*& feature, ObsoleteString const& method)
{
    GilBracket gil(interpreter);
    if (!initialised && init() != 0) {
        ruvpy::logNumbered(log, RUV_FATAL, 910530);
        handBack(feature);
        return 910530;
    }
    // Checked before the feature is wrapped: a feature no Python code will
    // see goes back to the engine instead of dying with its wrapper.
    if (instance && !isMethodPresent(method)) {
        ruvpy::logNumbered(log, RUV_FATAL, 910531, {symbolName.str(), method.str()});
        handBack(feature);
        return 910531;
    }
    if (!instance && !function) {
        ruvpy::logNumbered(log, RUV_FATAL, 910532);
        handBack(feature);
        return 910532;
    }
    PyRef wrapper = PyRef::steal(wrapFeature(feature));
    if (!wrapper)
        return 1;
    return instance ? processWithMethod(wrapper.get(), method) : processWithFunction(wrapper.get());
}

int PyFactoryProxy::processWithMethod(PyObject* wrapper, ObsoleteString const& method)
{
    // The object outputs what it wants itself, through its pyoutput method.
    PyObject* const name = methodCallName(method);
    PyRef result = PyRef::steal(name ? PyObject_CallMethodOneArg(instance, name, wrapper) : nullptr);
    result = PyRef();
    if (interpreter->logExceptions(RUV_ERROR, true) || !name) {
        ruvpy::logNumbered(log, RUV_ERROR, 910533, {method.str()});
        return 910533;
    }
    return 0;
}

int PyFactoryProxy::processWithFunction(PyObject* wrapper)
{
    PyRef result = PyRef::steal(PyObject_CallOneArg(function, wrapper));
    result = PyRef();
    if (interpreter->logExceptions(RUV_ERROR, false)) {
        ruvpy::logNumbered(log, RUV_ERROR, 910534, {symbolName.str()});
        return 910534;
    }
    // The function's feature goes on to the output port.
    ruv::v1_1::IFeature* out = takeFeature(wrapper, featureType());
    if (!out)
        return 0;
    if (ruv::v1_1::IFactoryOutputCompanion* companion = bridge->outputCompanion())
        companion->noteFeature(out, 0);
    if (bridge->outputFeature(kOutput, out) != 0) {
        ruvpy::logNumbered(log, RUV_ERROR, 910537, {kOutput.data()});
        // A refused feature the engine did not take stays the engine's.
        handBack(out);
        return 910537;
    }
    return 0;
}

int PyFactoryProxy::callOptionalMethod(ObsoleteString const& method)
{
    GilBracket gil(interpreter);
    if (!initialised)
        if (int const rc = init())
            return rc;
    if (!isMethodPresent(method)) {
        ruvpy::logNumbered(log, RUV_INFORM, 910535, {method.str()});
        return 0;
    }
    PyObject* const name = methodCallName(method);
    PyRef result = PyRef::steal(name ? PyObject_CallMethodNoArgs(instance, name) : nullptr);
    result = PyRef();
    return interpreter->logExceptions(RUV_ERROR, true) ? 1 : 0;
}

int PyFactoryProxy::close(ObsoleteString const& method) { return callOptionalMethod(method); }

int PyFactoryProxy::processGroup(ObsoleteString const& method) { return callOptionalMethod(method); }

bool PyFactoryProxy::hasSupportFor(ruv::v1_1::SupportType type, ObsoleteString const& method)
{
    GilBracket gil(interpreter);
    if (!initialised && init() != 0)
        return false;
    if (type != ruv::v1_1::RUV_SUPPORT_BULK_FEATURES)
        return false;
    if (!isMethodPresent(method))
        return false;
    PyObject* const name = methodCallName(method);
    PyRef one = PyRef::steal(PyLong_FromLong(1));
    PyRef result = PyRef::steal(!name || !one ? nullptr : PyObject_CallMethodOneArg(instance, name, one.get()));
    bool const raised = interpreter->logExceptions(RUV_ERROR, true);
    if (raised || result.get() != Py_True)
        return false;
    if (PyObject_SetAttrString(instance, "__support_bulk_shim__", Py_True) != 0)
        PyErr_Clear();
    return true;
}
