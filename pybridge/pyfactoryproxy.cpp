// The Python factory proxy: runs the factory's source, prepares its Python
// object or function, and passes features between the engine and Python.

#include "pyfactoryproxy.h"

#include "bridgelog.h"
#include "dottedname.h"
#include "featurewrapper.h"
#include "pyref.h"
#include "pythoninterpimp.h"
#include "pythonobjectimp.h"

#include <cctype>

using ruvpy::GilBracket;
using ruvpy::PyRef;
using ruv::v1_1::RUV_ERROR;
using ruv::v1_1::RUV_FATAL;
using ruv::v1_1::RUV_INFORM;
using ruv::v1_1::RUV_WARN;

// What lookUpMethod answers and callMethod takes. It holds its own reference to the callable, so a
// method checked before a feature is wrapped is still there when the call is made. Empty means
// absent or not callable.
struct PyFactoryProxy::Method {
    PyRef callable;
    // `callable` is the plain function: the object goes first.
    bool unbound = false;
    explicit operator bool() const { return static_cast<bool>(callable); }
};

// Keeps the pointers and runs no Python. Both targets stay null until init() has run the source,
// which the first process, close, processGroup or hasSupportFor does when nobody called init()
// before.
PyFactoryProxy::PyFactoryProxy(ruv::v1_1::IFactoryBridge* bridge_, PythonInterpreter* interpreter_,
                               PythonFactory* factory_)
    : initialised(false),
      instance(nullptr),
      function(nullptr),
      bridge(bridge_),
      interpreter(interpreter_),
      factory(factory_),
      methodAttribute_(nullptr),
      methodCall_(nullptr),
      methodCallNameDiffers_(false)
{
    log.setMode(1);
}

// The inner block ends the GIL bracket before `interpreter` is set to null, since the bracket was
// made from that pointer. Every Python reference the proxy holds has to go inside it.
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
        // The kept class name holds Python references of its own, so it is dropped here under the
        // GIL and not with the other members after the destructor's body.
        featureClassName_.reset();
        Py_CLEAR(methodAttribute_);
        Py_CLEAR(methodCall_);
        // Objects that refer to each other in a cycle survive the releases above; a collection now
        // lets them go while the GIL is still held.
        PyGC_Collect();
    }
    bridge = nullptr;
    interpreter = nullptr;
}

void PyFactoryProxy::setSymbolName(char const* name) { symbolName = ObsoleteString(name); }

// Empty code is ignored, so a source set earlier stays in force.
void PyFactoryProxy::setSourceCode(bexa::ex::UString<bexa::ex::Encoding::DynamicType> const& code)
{
    if (!code.empty())
        sourceCode = code;
}

void PyFactoryProxy::setFactoryName(ObsoleteString const& name) { factoryName = name; }

// Appends to the names already there, in lower case: "Roads" is kept as "roads". The cast to
// unsigned char matters because tolower is undefined for negative values, which bytes above 127
// have where char is signed.
void PyFactoryProxy::addOutputs(RUVObsoleteStringArrayImp& names)
{
    for (unsigned i = 0; i < names.entries(); ++i) {
        std::string name(names.elementAt(i).data(), names.elementAt(i).length());
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        outputNames.emplace_back(std::move(name));
    }
}

// Answers 0 once init() has succeeded, else logs and returns 910530. The four keyword and port
// calls below consist of this check alone and leave their arguments untouched.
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

// Takes over one reference to each argument; null is allowed and empties that slot. Py_XSETREF
// stores the new pointer before releasing the old object, so a finaliser that runs then already
// meets the new target.
void PyFactoryProxy::replaceTarget(PyObject* newInstance, PyObject* newFunction)
{
    Py_XSETREF(instance, newInstance);
    Py_XSETREF(function, newFunction);
}

// Without a pending exception nothing is logged and the answer is false. A call can also fail with
// no exception set, so callers that need a result test it for null as well.
bool PyFactoryProxy::raised(bool withTraceback)
{
    return PyErr_Occurred() && interpreter->logExceptions(RUV_ERROR, withTraceback);
}

// Runs the source, then looks up the symbol in it. A Python function becomes `function`; a class
// is called without arguments and the object made becomes `instance`; anything else found becomes
// `instance` as it is. `initialised` is set only at the successful ends, so after a failure the
// next call starts again from the source.
int PyFactoryProxy::init()
{
    GilBracket gil(interpreter);
    if (initialised)
        return 0;
    // An exception left by earlier code would otherwise be taken by the checks below for a failure
    // of this factory.
    interpreter->logErrorLeftPending();
    if (int const rc = interpreter->executeString(sourceCode))
        return rc;
    PyRef found = PyRef::steal(interpreter->getPyObjectIncRef(symbolName.data()));
    if (raised(false))
        return 1;
    if (!found) {
        ruvpy::logNumbered(log, RUV_FATAL, 910525, {symbolName.str()});
        return 910525;
    }
    // PyFunction_Check holds for functions written in Python. A built-in function fails it and is
    // treated as an object further down, attributes included.
    if (PyFunction_Check(found.get())) {
        // A function gets no attributes.
        replaceTarget(nullptr, found.release());
        initialised = true;
        return 0;
    }
    if (PyType_Check(found.get()) && PyCallable_Check(found.get())) {
        PyRef made = PyRef::steal(PyObject_CallNoArgs(found.get()));
        // An object was made, so an exception still pending does not count as a failure of the
        // constructor.
        if (made)
            PyErr_Clear();
        if (raised(false) || !made) {
            ruvpy::logNumbered(log, RUV_FATAL, 910526, {symbolName.str()});
            return 910526;
        }
        replaceTarget(made.release(), nullptr);
    } else {
        replaceTarget(found.newRef(), nullptr);
    }

    // From here on the steps write to `instance`, so replaceTarget has to come first.
    if (int const rc = setCapsuleAttribute("__ruvbridge__", bridge))
        return rc;
    if (int const rc = setCapsuleAttribute("__python_factory__", factory))
        return rc;
    // Starts as False; hasSupportFor sets it to True once the object has agreed to bulk features.
    // Failing to set it does not stop the start.
    if (PyObject_SetAttrString(instance, "__support_bulk_shim__", Py_False) != 0)
        PyErr_Clear();
    if (int const rc = addImplMethod("pluginbuilder.RUV_Bridge_FeatureOutput", "pyoutput", nullptr))
        return rc;
    if (int const rc =
            addImplMethod("pluginbuilder.RUV_GroupBy_TotalFeaturesPassedAlong", "total_features_passed_along", nullptr))
        return rc;
    // A name that cannot be set costs a warning only; the factory still starts.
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

// The capsule gets no destructor, so the Python object does not own the pointer: dropping the
// attribute frees neither the bridge nor the factory.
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

// Binds a function of a Python module to the object, so that self.pyoutput(f) reaches the function
// as (self, f). The bound method refers to the object that stores it, a cycle the destructor
// breaks by setting the attribute to None.
int PyFactoryProxy::addImplMethod(char const* functionPath, char const* attribute, PyObject*)
{
    GilBracket gil(interpreter);
    PyRef f = PyRef::steal(interpreter->getPyObjectIncRef(functionPath));
    // Asked before the null test: inside `!f || raised(false)` a null `f` would skip the call and
    // leave the exception pending and unlogged.
    bool const lookupRaised = raised(false);
    if (!f || lookupRaised) {
        ruvpy::logNumbered(log, RUV_FATAL, 910528);
        return 910528;
    }
    PyRef method = PyRef::steal(PyMethod_New(f.get(), instance));
    if (raised(false) || !method)
        return 1;
    if (PyObject_SetAttrString(instance, attribute, method.get()) != 0) {
        interpreter->logExceptions(RUV_ERROR, false);
        ruvpy::logNumbered(log, RUV_FATAL, 910529, {attribute, symbolName.str()});
        return 910529;
    }
    return 0;
}

// Keeps two str objects for the method last named: one decoded as UTF-8 for the lookup, one
// converted by PythonObjectImp for the call. They are reused while the same name comes again, as
// it does feature after feature; if neither could be made, the next call tries again.
void PyFactoryProxy::rememberMethodNames(ObsoleteString const& method)
{
    if (methodNamed_ == method && (methodAttribute_ || methodCall_))
        return;
    Py_CLEAR(methodAttribute_);
    Py_CLEAR(methodCall_);
    methodNamed_ = method;
    // Fails for bytes that are not UTF-8; lookUpMethod then reports the method as absent.
    methodAttribute_ = PyUnicode_FromString(method.data());
    if (!methodAttribute_)
        PyErr_Clear();
    PythonObjectImp call;
    if (call.setValue(method.str()))
        methodCall_ = call.takeRef();
    else
        PyErr_Clear();
    // Also true when either str is missing, which keeps PyUnicode_Compare from getting a null.
    methodCallNameDiffers_ = !methodAttribute_ || !methodCall_ || PyUnicode_Compare(methodAttribute_, methodCall_) != 0;
    PyErr_Clear();
}

// Answers an empty Method for a function target, which has no object to look in. A missing
// attribute and one that is not callable end the same way, with the exception cleared.
PyFactoryProxy::Method PyFactoryProxy::lookUpMethod(ObsoleteString const& name)
{
    Method found;
    if (!instance)
        return found;
    rememberMethodNames(name);
    if (!methodAttribute_)
        return found;
    // As a method call looks it up: a function of the class comes back
    // unbound, without a bound method made for it.
    PyObject* callable = nullptr;
    // 1 means a plain function of the class that still needs the object as first argument; 0
    // covers the rest, such as a callable stored on the object itself, and failure, which leaves
    // `callable` null.
    found.unbound = _PyObject_GetMethod(instance, methodAttribute_, &callable) == 1;
    found.callable = PyRef::steal(callable);
    if (!found.callable || !PyCallable_Check(found.callable.get())) {
        PyErr_Clear();
        found.callable = PyRef();
    }
    return found;
}

// Returns a new reference, or null on failure. With an argument, an unbound method gets (instance,
// argument), count 2, and a bound one starts at the second slot with count 1. Without an argument
// the counts are 1 and 0.
PyObject* PyFactoryProxy::callMethod(Method const& method, PyObject* argument)
{
    PyObject* arguments[] = {instance, argument};
    size_t const count = argument ? 2 : 1;
    // The lookup went by a different str than the call has to use, so the callable found is set
    // aside and Python looks the method up again by the call's name.
    if (methodCallNameDiffers_)
        return methodCall_ ? PyObject_VectorcallMethod(methodCall_, arguments, count, nullptr) : nullptr;
    if (method.unbound)
        return PyObject_Vectorcall(method.callable.get(), arguments, count, nullptr);
    return PyObject_Vectorcall(method.callable.get(), arguments + 1, count - 1, nullptr);
}

// Does not start the factory: before init() there is no object, and the answer is false.
bool PyFactoryProxy::isMethodPresent(ObsoleteString const& name)
{
    GilBracket gil(interpreter);
    return static_cast<bool>(lookUpMethod(name));
}

bool PyFactoryProxy::supportsFactoryProtocol(PyObject* object)
{
    GilBracket gil(interpreter);
    if (!object)
        return false;
    PyRef input = PyRef::steal(PyObject_GetAttrString(object, "input"));
    return input && PyCallable_Check(input.get());
}

// Gives the feature back to the engine and clears the caller's pointer, so that it cannot be
// returned twice. Null is accepted.
void PyFactoryProxy::handBack(ruv::v1_1::IFeature*& feature)
{
    if (feature)
        bridge->returnUnprocessedFeature(feature);
    feature = nullptr;
}

namespace {

// Says as an exception, logged like any other, that the wrapper class is
// missing (null) or something else.
[[gnu::cold, gnu::noinline]] void raiseNoWrapperClass(PyObject* found)
{
    if (found)
        PyErr_Format(PyExc_TypeError, "ruvobjects.RUVFeature is %R, not the feature wrapper type of ruvobjects", found);
    else
        PyErr_SetString(PyExc_TypeError, "ruvobjects.RUVFeature, the feature wrapper type, cannot be found");
}

} // namespace

// Leaves `feature` null either way: on success the wrapper returned, a new reference, has it; on
// failure it has gone back to the engine and the answer is null. Callers must not hand it back
// again.
PyObject* PyFactoryProxy::wrapFeature(ruv::v1_1::IFeature*& feature)
{
    if (!featureClassName_)
        featureClassName_ = std::make_unique<ruvpy::DottedName>("ruvobjects.RUVFeature");
    PyRef cls = PyRef::borrow(interpreter->getPyObject(*featureClassName_));
    // Only the module's own C type lays its objects out as the feature is
    // taken back from them; a stand-in under that name gets no feature.
    PyObject* const type = cls ? reinterpret_cast<PyObject*>(ruvpy::featureWrapperType()) : nullptr;
    PyRef wrapper;
    if (cls && cls.get() == type) {
        // One argument: the wrapper takes the feature over.
        PyRef args = PyRef::steal(Py_BuildValue("(N)", PyCapsule_New(feature, "", nullptr)));
        // "N" gives the capsule's reference to the tuple. If the capsule could not be made, the
        // tuple is null too, and its exception is logged below.
        if (args)
            wrapper = PyRef::steal(PyObject_CallObject(cls.get(), args.get()));
    } else if (!PyErr_Occurred()) {
        // Raised only when nothing is pending, so an import error that explains the missing class
        // is not overwritten.
        raiseNoWrapperClass(cls.get());
    }
    if (raised(false) || !wrapper) {
        // A wrapper made in spite of an exception already holds the feature. It is taken out
        // first, so the wrapper dies empty and the engine alone gets the feature back.
        if (wrapper)
            ruvpy::takeFeature(wrapper.get());
        handBack(feature);
        return nullptr;
    }
    feature = nullptr;
    return wrapper.release();
}

// Starts the factory if needed, finds the method, wraps the feature and calls the object or the
// function. On each failure before the call the feature goes back to the engine. Whatever code
// init() failed with, the caller gets 910530.
int PyFactoryProxy::process(ruv::v1_1::IFeature*& feature, ObsoleteString const& method)
{
    GilBracket gil(interpreter);
    interpreter->logErrorLeftPending();
    if (!initialised && init() != 0) {
        ruvpy::logNumbered(log, RUV_FATAL, 910530);
        handBack(feature);
        return 910530;
    }
    // Checked before the feature is wrapped: a feature no Python code will
    // see goes back to the engine instead of dying with its wrapper.
    Method const found = lookUpMethod(method);
    // For a function target `found` is always empty, which is no error; only an object needs the
    // method.
    if (instance && !found) {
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
    return instance ? processWithMethod(found, wrapper.get(), method) : processWithFunction(wrapper.get());
}

int PyFactoryProxy::processWithMethod(Method const& found, PyObject* wrapper, ObsoleteString const& method)
{
    // The object outputs what it wants itself, through its pyoutput method.
    PyRef result = PyRef::steal(callMethod(found, wrapper));
    // Noted before the result is dropped, because callMethod can answer null without an exception,
    // and raised() would miss that.
    bool const failed = !result;
    result = PyRef();
    if (raised(true) || failed) {
        ruvpy::logNumbered(log, RUV_ERROR, 910533, {method.str()});
        return 910533;
    }
    return 0;
}

// The function's return value is ignored. It works on the wrapped feature in place, and what the
// wrapper still holds afterwards is output.
int PyFactoryProxy::processWithFunction(PyObject* wrapper)
{
    PyRef result = PyRef::steal(PyObject_CallOneArg(function, wrapper));
    result = PyRef();
    if (raised(false)) {
        ruvpy::logNumbered(log, RUV_ERROR, 910534, {symbolName.str()});
        return 910534;
    }
    // The function's feature goes on to the output port.
    ruv::v1_1::IFeature* out = ruvpy::takeFeature(wrapper);
    // The wrapper no longer holds a feature, so there is nothing to output, and that counts as
    // success.
    if (!out)
        return 0;
    // The companion is optional and is told before the output, while the feature is still in the
    // proxy's hands.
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

// Runs a method without arguments for close and processGroup. A missing method is logged as
// information and counts as success, so a function target passes here too. Unlike process, it
// returns init()'s own code when the start fails.
int PyFactoryProxy::callOptionalMethod(ObsoleteString const& method)
{
    GilBracket gil(interpreter);
    interpreter->logErrorLeftPending();
    if (!initialised)
        if (int const rc = init())
            return rc;
    Method const found = lookUpMethod(method);
    if (!found) {
        ruvpy::logNumbered(log, RUV_INFORM, 910535, {method.str()});
        return 0;
    }
    PyRef result = PyRef::steal(callMethod(found, nullptr));
    result = PyRef();
    return raised(true) ? 1 : 0;
}

int PyFactoryProxy::close(ObsoleteString const& method) { return callOptionalMethod(method); }

int PyFactoryProxy::processGroup(ObsoleteString const& method) { return callOptionalMethod(method); }

bool PyFactoryProxy::hasSupportFor(ruv::v1_1::SupportType type, ObsoleteString const& method)
{
    GilBracket gil(interpreter);
    interpreter->logErrorLeftPending();
    if (!initialised && init() != 0)
        return false;
    // Bulk features are the one kind of support asked of the object; for any other type the answer
    // is no, though the factory has been started by then.
    if (type != ruv::v1_1::RUV_SUPPORT_BULK_FEATURES)
        return false;
    Method const found = lookUpMethod(method);
    if (!found)
        return false;
    PyRef one = PyRef::steal(PyLong_FromLong(1));
    PyRef result = PyRef::steal(one ? callMethod(found, one.get()) : nullptr);
    // Only the True object itself counts: a method that returns 1 or a non-empty list is taken as
    // a no, as is one that raises.
    if (raised(true) || result.get() != Py_True)
        return false;
    // `instance` needs no null test here, since lookUpMethod finds a method only when there is an
    // object.
    if (PyObject_SetAttrString(instance, "__support_bulk_shim__", Py_True) != 0)
        PyErr_Clear();
    return true;
}
