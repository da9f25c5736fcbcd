// Name lookups, function calls, value handles and exception logging.

#include "pythoninterpimp.h"

#include "bridgelog.h"
#include "dottedname.h"
#include "pyfactoryproxy.h"
#include "pyref.h"
#include "pythonobjectimp.h"

#include <memory>
#include <string>
#include <string_view>

using ruvpy::GilBracket;
using ruvpy::PyRef;
using ruvpy::isInstance;
using ruv::internal::_v0::LogFile;
using ruv::v1_1::MsgLevel;
namespace encoding = bexa::ex::encoding;

namespace {

// Set while this thread logs an exception; an exception raised meanwhile on
// the same thread is cleared without being written. Per thread: logging can
// run Python code that gives up the GIL, and another thread's exception must
// not be dropped then.
thread_local bool alreadyLogging = false;

// Sets a per-thread flag for the time it lives.
class LoggingGuard {
public:
    explicit LoggingGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~LoggingGuard() { flag_ = false; }
    LoggingGuard(LoggingGuard const&) = delete;
    LoggingGuard& operator=(LoggingGuard const&) = delete;

private:
    bool& flag_;
};

// The attribute, or an empty handle (with no error left) when it is missing.
PythonObjectImp attribute(PyObject* object, char const* name)
{
    PyObject* value = PyObject_GetAttrString(object, name);
    if (!value)
        PyErr_Clear();
    return PythonObjectImp(value);
}

// The length of an attribute's value: 0 when the attribute is missing, -1
// (error cleared) when the value has no length.
Py_ssize_t textLength(PythonObjectImp const& handle)
{
    if (handle.isNull())
        return 0;
    Py_ssize_t const n = PyObject_Size(handle);
    if (n < 0)
        PyErr_Clear();
    return n;
}

// A message number read as an unsigned 64-bit value; 0 unless the read
// succeeded and the number fits 32 bits.
std::uint32_t messageNumber(PythonObjectImp const& handle)
{
    unsigned long long n = 0;
    bool const ok = handle.getValue(n);
    PyErr_Clear();
    return ok && n <= 0xFFFFFFFFULL ? static_cast<std::uint32_t>(n) : 0;
}

// Text of a str or bytes object in the process encoding; false otherwise.
bool readText(PythonObjectImp const& handle, std::string& text)
{
    PyObject* o = handle;
    if (!o || !(PyUnicode_Check(o) || PyBytes_Check(o)))
        return false;
    bool const ok = handle.getValue(text);
    if (!ok)
        PyErr_Clear();
    return ok;
}

// Answers whether the message was written.
bool logNumberedFromPython(LogFile& log, std::uint32_t number, PythonObjectImp const& parameters)
{
    // A list, or any other sequence or iterable of the parameters but a text.
    PyObject* given = parameters;
    if (!given || PyUnicode_Check(given) || PyBytes_Check(given))
        return false;
    PythonObjectImp const listed(PyList_Check(given) ? PyRef::borrow(given).release() : PySequence_List(given));
    PyObject* list = listed;
    if (!list) {
        PyErr_Clear();
        return false;
    }
    if (PyList_GET_SIZE(list) == 0)
        return false;
    // The first item decides how all of them are read.
    PyObject* first = PyList_GET_ITEM(list, 0);
    bexa::ex::Encoding const e = PyUnicode_Check(first) ? encoding::Utf8
                                 : PyBytes_Check(first) ? encoding::Process
                                                        : encoding::Binary;
    if (e.isBinary())
        return false;
    RUVObsoleteStringArrayImp texts;
    if (!listed.getValue(texts, e)) {
        PyErr_Clear();
        return false;
    }
    ruv::internal::_v0::MessageSet set;
    set.identity = ruvpy::messageSetIdentity(number);
    ruv::internal::_v0::Message m;
    m.number = number;
    for (unsigned i = 0; i < texts.entries(); ++i)
        m.parameters.push_back(bexa::ex::toUtf8ForLogging(
            std::string_view(texts.elementAt(i).data(), texts.elementAt(i).length()), e));
    set.messages.push_back(std::move(m));
    log.logMessageSet(ruv::v1_1::RUV_ERROR, set);
    return true;
}

// Answers whether anything was written.
bool logWebServiceException(LogFile& log, PythonObjectImp const& value)
{
    // A web-service exception carries its own texts or a numbered message;
    // they are written at the error level whatever level was asked for.
    PythonObjectImp const message = attribute(value, "message");
    PythonObjectImp const details = attribute(value, "details");
    std::string text;
    bool written = false;
    if (textLength(message) != 0) {
        if (readText(message, text)) {
            ruvpy::logText(log, ruv::v1_1::RUV_ERROR, text);
            written = true;
        }
    } else if (std::uint32_t const number = messageNumber(attribute(value, "message_number"))) {
        written = logNumberedFromPython(log, number, attribute(value, "message_parameters"));
    }
    if (textLength(details) != 0 && readText(details, text)) {
        ruvpy::logText(log, ruv::v1_1::RUV_ERROR, text);
        written = true;
    }
    return written;
}

void logOtherException(PythonInterpreter& interp, MsgLevel level, bool withTraceback, PythonObjectImp const& type,
                       PythonObjectImp const& value, PythonObjectImp const& traceback)
{
    std::string typeName, text;
    readText(attribute(type, "__name__"), typeName);
    PythonObjectImp const str(PyObject_Str(value));
    if (str.isNull())
        PyErr_Clear();
    readText(str, text);
    ruvpy::logNumbered(interp.logFile(), level, 910523, {typeName, text});

    if (!(withTraceback || interp.isDebug()) || traceback.isNull())
        return;
    PyRef format = PyRef::borrow(interp.getPyObject("traceback.format_exception"));
    if (!format) {
        PyErr_Clear();
        return;
    }
    PyRef args = PyRef::steal(PyTuple_Pack(3, static_cast<PyObject*>(type), static_cast<PyObject*>(value),
                                           static_cast<PyObject*>(traceback)));
    PythonObjectImp const lines(args ? PyObject_CallObject(format.get(), args.get()) : nullptr);
    if (!lines.isNull() && PyList_Check(static_cast<PyObject*>(lines))) {
        std::string all;
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(static_cast<PyObject*>(lines)); ++i) {
            PythonObjectImp const line(PyRef::borrow(PyList_GET_ITEM(static_cast<PyObject*>(lines), i)).release());
            std::string piece;
            if (readText(line, piece))
                all += piece;
        }
        ruvpy::logText(interp.logFile(), level, all);
    }
    PyErr_Clear();
}

} // namespace

ruvpy::Lookups& PythonInterpreter::nameLookups()
{
    if (!lookups)
        lookups = std::make_unique<ruvpy::Lookups>();
    return *lookups;
}

PyObject* PythonInterpreter::lookUp(char const* name)
{
    return lookUp(nameLookups().name(name ? name : ""));
}

PyObject* PythonInterpreter::lookUp(ruvpy::DottedName& name)
{
    bool importFailed = false;
    // Borrowed: the item stays alive through the loaded module.
    PyObject* found = name.find(nameLookups(), globals, importFailed);
    if (importFailed)
        logExceptions(ruv::v1_1::RUV_ERROR, false);
    return found;
}

PyObject* PythonInterpreter::getPyObject(char const* name)
{
    GilBracket gil(this);
    return lookUp(name);
}

PyObject* PythonInterpreter::getPyObject(ruvpy::DottedName& name)
{
    return lookUp(name);
}

PyObject* PythonInterpreter::getPyObjectIncRef(char const* name)
{
    GilBracket gil(this);
    return PyRef::borrow(lookUp(name)).release();
}

void PythonInterpreter::logErrorLeftPending()
{
    if (PyErr_Occurred())
        logExceptions(ruv::v1_1::RUV_WARN, false);
}

namespace {

// The module a class belongs to, as Python's own __module__ tells it.
std::string_view moduleOfClass(PyObject* cls)
{
    auto* type = reinterpret_cast<PyTypeObject*>(cls);
    if (!(type->tp_flags & Py_TPFLAGS_HEAPTYPE)) {
        std::string_view const name(type->tp_name);
        size_t const dot = name.rfind('.');
        return dot == std::string_view::npos ? std::string_view("builtins") : name.substr(0, dot);
    }
    PyObject* module = type->tp_dict ? PyDict_GetItemString(type->tp_dict, "__module__") : nullptr;
    Py_ssize_t size = 0;
    char const* text = module && PyUnicode_Check(module) ? PyUnicode_AsUTF8AndSize(module, &size) : nullptr;
    if (!text) {
        PyErr_Clear();
        return {};
    }
    return std::string_view(text, static_cast<size_t>(size));
}

// A class of the package (or of one of its modules) stands in the class
// chain of `type`.
bool classChainHolds(PyObject* type, std::string_view package)
{
    PyObject* mro = PyType_Check(type) ? reinterpret_cast<PyTypeObject*>(type)->tp_mro : nullptr;
    if (!mro || !PyTuple_Check(mro))
        return false;
    for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(mro); ++i) {
        std::string_view const module = moduleOfClass(PyTuple_GET_ITEM(mro, i));
        if (module == package || (module.size() > package.size() && module.substr(0, package.size()) == package
                                  && module[package.size()] == '.'))
            return true;
    }
    return false;
}

} // namespace

PyObject* PythonInterpreter::exceptionClass(char const* name, PyObject* type)
{
    ruvpy::DottedName& split = nameLookups().name(name);
    // A module that is not loaded is imported only when a class of its
    // package stands in the exception's class chain: otherwise no instance
    // of its classes can be at hand, and every logged exception would pay
    // for a failed import (a file check per sys.path entry and a new
    // exception) when the package is not installed.
    if (split.dotted() && !ruvpy::dictItem(PyImport_GetModuleDict(), split.moduleName())
        && !classChainHolds(type, split.package()))
        return nullptr;
    return lookUp(split);
}

void PythonInterpreter::clearExceptions()
{
    GilBracket gil(this);
    PyErr_Clear();
}

bool PythonInterpreter::logExceptions(MsgLevel level, bool withTraceback)
{
    GilBracket gil(this);
    if (!PyErr_Occurred())
        return false;
    PyObject *t = nullptr, *v = nullptr, *tb = nullptr;
    PyErr_Fetch(&t, &v, &tb);
    PyErr_NormalizeException(&t, &v, &tb);
    PythonObjectImp type(t), value(v), traceback(tb);
    if (type.isNull() || value.isNull()) {
        PyErr_Clear();
        return false;
    }
    if (alreadyLogging)
        return true;
    LoggingGuard guard(alreadyLogging);

    // An engine or web-service exception that gives nothing to write is
    // written as any other exception: no failure goes unreported.
    bool written = false;
    if (isInstance(value, PyRef::borrow(exceptionClass("ruvobjects.RUVException", type)))) {
        std::string text;
        if (readText(attribute(value, "message"), text)) {
            ruvpy::logText(log, level, text);
            written = true;
        }
    } else if (isInstance(value, PyRef::borrow(exceptionClass("webserviceconnector.webserviceconnector.WSCException",
                                                              type)))) {
        written = logWebServiceException(log, value);
    }
    if (!written)
        logOtherException(*this, level, withTraceback, type, value, traceback);
    PyErr_Clear();
    return true;
}

namespace {

// Set while this thread writes an unraisable exception: one raised meanwhile
// (by the logging itself) goes to Python's own hook.
thread_local bool loggingUnraisable = false;

// "Exception ignored in: <object>", as Python's own hook words it.
std::string whereIgnored(PythonObjectImp const& message, PythonObjectImp const& object)
{
    std::string text;
    if (!readText(message, text))
        text = "Exception ignored in";
    if (!object.isNull() && static_cast<PyObject*>(object) != Py_None) {
        PythonObjectImp const repr(PyObject_Repr(object));
        std::string shown;
        if (repr.isNull())
            PyErr_Clear();
        else if (readText(repr, shown))
            text += ": " + shown;
    }
    return text;
}

} // namespace

void PythonInterpreter::logUnraisable(PyObject* unraisable)
{
    GilBracket gil(this);
    if (loggingUnraisable) {
        PyRef fallback = PyRef::borrow(PySys_GetObject("__unraisablehook__"));
        if (fallback)
            PyRef::steal(PyObject_CallOneArg(fallback.get(), unraisable));
        PyErr_Clear();
        return;
    }
    LoggingGuard guard(loggingUnraisable);
    PythonObjectImp const type = attribute(unraisable, "exc_type");
    PythonObjectImp const value = attribute(unraisable, "exc_value");
    PythonObjectImp const traceback = attribute(unraisable, "exc_traceback");
    ruvpy::logText(log, ruv::v1_1::RUV_WARN,
                   whereIgnored(attribute(unraisable, "err_msg"), attribute(unraisable, "object")));
    if (!type.isNull() && !type.isNone())
        logOtherException(*this, ruv::v1_1::RUV_WARN, true, type, value,
                          traceback.isNone() ? PythonObjectImp() : traceback);
    PyErr_Clear();
}

int PythonInterpreter::callFunction(ruv::v1_1::IString const& name, void* arguments, void*& result)
{
    GilBracket gil(this);
    logErrorLeftPending();
    PyRef function = PyRef::borrow(lookUp(name.data()));
    if (!function) {
        ruvpy::logNumbered(log, ruv::v1_1::RUV_FATAL, 910522, {name.data()});
        return 910522;
    }
    PyObject* r = PyObject_CallObject(function.get(), static_cast<PyObject*>(arguments));
    if (r) {
        PyErr_Clear();
        result = r;
        return 0;
    }
    if (PyErr_Occurred())
        logExceptions(ruv::v1_1::RUV_ERROR, false);
    return 1;
}

namespace {

// A tuple of `offset` empty slots followed by bytes of each entry; answers
// the message number of a failure (0 on success).
int bytesTuple(ruv::v1_1::IStringArray const& entries, Py_ssize_t offset, PyRef& tuple)
{
    Py_ssize_t const count = static_cast<Py_ssize_t>(entries.entries());
    PyObject* const made = PyTuple_New(count + offset);
    tuple = PyRef::steal(made);
    if (!made) {
        PyErr_Clear();
        return 910518;
    }
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PyBytes_FromString(entries.elementAt(static_cast<unsigned>(i)).data());
        if (!item) {
            PyErr_Clear();
            return 910519;
        }
        // The tuple is new and the slot empty: it takes the item over.
        PyTuple_SET_ITEM(made, i + offset, item);
    }
    return 0;
}

// Sets `result` from a bytes (up to its first zero byte) or None answer.
bool textResult(PyObject* r, ruv::v1_1::IString& result)
{
    if (r && PyBytes_Check(r)) {
        result = PyBytes_AS_STRING(r);
        return true;
    }
    if (r == Py_None) {
        result = "";
        return true;
    }
    return false;
}

} // namespace

int PythonInterpreter::callFunction(ruv::v1_1::IString const& name, ruv::v1_1::IStringArray& arguments,
                                    ruv::v1_1::IString& result)
{
    GilBracket gil(this);
    logErrorLeftPending();
    PyRef tuple;
    if (int const rc = bytesTuple(arguments, 0, tuple)) {
        ruvpy::logNumbered(log, ruv::v1_1::RUV_FATAL, static_cast<std::uint32_t>(rc));
        return rc;
    }
    PyRef function = PyRef::borrow(lookUp(name.data()));
    if (!function) {
        ruvpy::logNumbered(log, ruv::v1_1::RUV_FATAL, 910522, {name.data()});
        return 910522;
    }
    PyRef r = PyRef::steal(PyObject_CallObject(function.get(), tuple.get()));
    if (r) {
        if (PyErr_Occurred())
            PyErr_Clear();
    } else if (PyErr_Occurred() && logExceptions(ruv::v1_1::RUV_ERROR, false))
        return 1;
    if (textResult(r.get(), result))
        return 0;
    ruvpy::logNumbered(log, ruv::v1_1::RUV_FATAL, 910521, {name.data()});
    return 910521;
}

int PythonInterpreter::callFeatureFunction(ruv::v1_1::IString const& name, ruv::v1_1::IFeature& feature,
                                           ruv::v1_1::IStringArray& arguments, ruv::v1_1::IString& result)
{
    GilBracket gil(this);
    logErrorLeftPending();
    // The wrapper borrows the feature for this call: when the handle goes,
    // at the end, a wrapper that Python kept no longer reaches the feature.
    PythonObjectImp wrapper;
    wrapper.setValue(static_cast<ruv::v1_1::IFeature const&>(feature));
    if (PyErr_Occurred() && logExceptions(ruv::v1_1::RUV_ERROR, false))
        return 1;
    PyRef tuple;
    int rc = wrapper.isNull() ? 910518 : bytesTuple(arguments, 1, tuple);
    if (rc == 0)
        PyTuple_SET_ITEM(tuple.get(), 0, wrapper.takeRef());
    if (rc) {
        ruvpy::logNumbered(log, ruv::v1_1::RUV_FATAL, static_cast<std::uint32_t>(rc));
        return rc;
    }
    void* answer = nullptr;
    if ((rc = callFunction(name, tuple.get(), answer)))
        return rc;
    PyRef r = PyRef::steal(static_cast<PyObject*>(answer));
    if (!textResult(r.get(), result)) {
        ruvpy::logNumbered(log, ruv::v1_1::RUV_FATAL, 910521, {name.data()});
        return 910521;
    }
    if (!wrapper.getValue(feature)) {
        PyErr_Clear();
        ruvpy::logNumbered(log, ruv::v1_1::RUV_FATAL, 910536);
        return 910536;
    }
    return 0;
}

bool PythonInterpreter::callFunction(ruv::v1_1::IString const& name, PythonObject*& result, PythonObject* a1,
                                     PythonObject* a2, PythonObject* a3)
{
    GilBracket gil(this);
    logErrorLeftPending();
    PythonObjectImp function(PyRef::borrow(lookUp(name.data())).release());
    if (function.isNull()) {
        ruvpy::logNumbered(log, ruv::v1_1::RUV_FATAL, 910522, {name.data()});
        return true;
    }
    PyObject* o1 = a1 ? static_cast<PyObject*>(*a1) : nullptr;
    PyObject* o2 = a2 ? static_cast<PyObject*>(*a2) : nullptr;
    PyObject* o3 = a3 ? static_cast<PyObject*>(*a3) : nullptr;
    auto* answer = new PythonObjectImp(PyObject_CallFunctionObjArgs(function, o1, o2, o3, nullptr));
    if (answer->isNull()) {
        delete answer;
        result = nullptr;
        return logExceptions(ruv::v1_1::RUV_ERROR, false);
    }
    PyErr_Clear();
    result = answer;
    return false;
}

int PythonInterpreter::createPyFactoryProxy(IPyFactoryProxy*& out, ruv::v1_1::IFactoryBridge* bridge,
                                            PythonFactory* factory)
{
    GilBracket gil(this);
    out = new PyFactoryProxy(bridge, this, factory);
    return 0;
}

void PythonInterpreter::destroyPyFactoryProxy(IPyFactoryProxy*& proxy)
{
    GilBracket gil(this);
    delete proxy;
    proxy = nullptr;
}

PythonObject* PythonInterpreter::createPythonObject()
{
    GilBracket gil(this);
    return new PythonObjectImp();
}

void PythonInterpreter::destroyPythonObject(PythonObject*& handle) const
{
    GilBracket gil(const_cast<PythonInterpreter*>(this));
    delete handle;
    handle = nullptr;
}

PythonObject* PythonInterpreter::getPythonObject(ruv::v1_1::IString const& name)
{
    GilBracket gil(this);
    return new PythonObjectImp(getPyObjectIncRef(name.data()));
}

bool PythonInterpreter::setPythonObject(ruv::v1_1::IString const& name, PythonObject const* handle)
{
    GilBracket gil(this);
    return setVariable(name.data(), handle ? static_cast<PyObject*>(*handle) : nullptr);
}

PythonObject* PythonInterpreter::createMappingFilePythonObject()
{
    GilBracket gil(this);
    PythonObject* result = nullptr;
    if (callFunction(RUVObsoleteStringImp("pluginbuilder.RUVMappingFile"), result, nullptr, nullptr, nullptr))
        return nullptr;
    return result;
}
