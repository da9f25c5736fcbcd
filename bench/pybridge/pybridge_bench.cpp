// The per-feature cost of the Python bridge: factory proxies against a bare
// C-API loop doing the same Python work, string calls, a 20-attribute round
// trip, and exception logging with and without the web-service module.
//
// A benchmark with a floor measures it in the same run, in turns with what it
// measures, and prints the counters "floor_ns" and "ratio".

#include <pyfactoryproxy.h>
#include <pyref.h>
#include <pythoninterpimp.h>
#include <pythonobjectimp.h>

#include <ruvobjects/ruvfeatureobject.h>

#include <ruv/engine/enginelog.h>
#include <ruv/engine/hostfeature.h>

#include <Python.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using ruvpy::GilBracket;
using ruvpy::PyRef;
namespace encoding = bexa::ex::encoding;

namespace {

constexpr size_t kFeatures = 100000;
constexpr int kAttributes = 10;

PythonInterpreter* gInterp = nullptr;

// Features cycle: taken in turn from `ready`, they come back through the
// bridge into `used`, which becomes the next round's `ready`.
class FeaturePool {
public:
    FeaturePool()
    {
        for (size_t i = 0; i < kFeatures; ++i) {
            auto* f = new ruv::engine::HostFeature();
            for (int a = 0; a < kAttributes; ++a) {
                std::string const name = "attribute_" + std::to_string(a);
                if (a % 3 == 0)
                    f->setAttribute(name.c_str(), RUVVariant(static_cast<long long>(i * a)));
                else if (a % 3 == 1)
                    f->setAttribute(name.c_str(), RUVVariant(0.5 * static_cast<double>(i + a)));
                else
                    f->setAttribute(name.c_str(), RUVVariant("some text", 9, encoding::Utf8));
            }
            ready_.push_back(f);
        }
        used_.reserve(kFeatures);
    }
    ~FeaturePool()
    {
        for (auto* f : ready_)
            delete f;
        for (auto* f : used_)
            delete f;
    }
    ruv::v1_1::IFeature* take()
    {
        if (next_ == ready_.size()) {
            ready_.swap(used_);
            used_.clear();
            next_ = 0;
        }
        ruv::v1_1::IFeature* f = ready_[next_];
        ready_[next_++] = nullptr;
        return f;
    }
    void giveBack(ruv::v1_1::IFeature* f) { used_.push_back(f); }

private:
    std::vector<ruv::v1_1::IFeature*> ready_;
    std::vector<ruv::v1_1::IFeature*> used_;
    size_t next_ = 0;
};

FeaturePool& pool()
{
    static FeaturePool p;
    return p;
}

// The engine side: every feature output or handed back returns to the pool.
class PoolBridge final : public ruv::v1_1::IFactoryBridge, private ruv::v1_1::IFactoryOutputCompanion {
public:
    void returnUnprocessedFeature(ruv::v1_1::IFeature*& feature) override
    {
        ++returned;
        pool().giveBack(feature);
        feature = nullptr;
    }
    int outputFeature(ruv::v1_1::IString const&, ruv::v1_1::IFeature*& feature) override
    {
        ++passed;
        pool().giveBack(feature);
        feature = nullptr;
        return 0;
    }
    ruv::v1_1::IFactoryOutputCompanion* outputCompanion() override { return this; }
    unsigned long long totalFeaturesPassedAlong() const override { return passed; }
    unsigned long long passed = 0;
    unsigned long long returned = 0;

private:
    void noteFeature(ruv::v1_1::IFeature*, int) override {}
};

int gFactoryObject = 0;
PythonFactory* const kFactory = reinterpret_cast<PythonFactory*>(&gFactoryObject);

constexpr char kSource[] = R"(
class Passer:
    def input(self, feature):
        self.pyoutput(feature)

def passes(feature):
    pass

def joined(a, b, c):
    return a + b + c

import types, pluginbuilder
def prepared(bridge):
    """A Passer set up by hand as the proxy sets up its own."""
    p = Passer()
    p.__ruvbridge__ = bridge
    p.pyoutput = types.MethodType(pluginbuilder.RUV_Bridge_FeatureOutput, p)
    return p
)";

IPyFactoryProxy* makeProxy(PoolBridge& bridge, char const* symbol)
{
    IPyFactoryProxy* proxy = nullptr;
    gInterp->createPyFactoryProxy(proxy, &bridge, kFactory);
    proxy->setSymbolName(symbol);
    if (proxy->init() != 0)
        std::fprintf(stderr, "the %s factory cannot be set up\n", symbol);
    return proxy;
}

void checkEverythingCameBack(benchmark::State& state, PoolBridge const& bridge)
{
    if (bridge.passed != static_cast<unsigned long long>(state.iterations()) || bridge.returned != 0)
        state.SkipWithError("features were lost or handed back");
}

// ---- Measuring against a floor ------------------------------------------------

// Runs `measured` once per benchmark iteration and, after every block of
// kBlock iterations and outside the timing, the bare C-API `floor` as often,
// with the GIL held for the block as a bare loop would hold it, then as many
// bare GIL brackets. Measured and floor so take turns every few hundred
// microseconds, and a change of the machine's load touches both alike.
// Counters: "floor_ns" (the floor per run), "ratio" (measured time per run
// over the floor's), "gil_ns" (taking and giving back the GIL, which every
// call through the interface pays and a bare loop does not) and "ratio_gil"
// (measured over floor plus one GIL bracket). `setUp` and `tearDown` run
// around each block of the floor, outside its timing.
struct NoStep {
    void operator()() const {}
};
template <typename Measured, typename Floor, typename SetUp = NoStep, typename TearDown = NoStep>
void againstFloor(benchmark::State& state, Measured measured, Floor floor, SetUp setUp = {}, TearDown tearDown = {})
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBlock = 256;
    Clock::duration measuredTime{}, floorTime{}, gilTime{};
    long blocks = 0;
    int inBlock = 0;
    Clock::time_point blockStart = Clock::now();
    for (auto _ : state) {
        measured();
        if (++inBlock < kBlock)
            continue;
        Clock::time_point const blockEnd = Clock::now();
        measuredTime += blockEnd - blockStart;
        state.PauseTiming();
        setUp();
        {
            GilBracket gil(gInterp);
            Clock::time_point const floorStart = Clock::now();
            for (int i = 0; i < kBlock; ++i)
                floor();
            floorTime += Clock::now() - floorStart;
        }
        tearDown();
        Clock::time_point const gilStart = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            GilBracket gil(gInterp);
            benchmark::ClobberMemory();
        }
        gilTime += Clock::now() - gilStart;
        ++blocks;
        inBlock = 0;
        state.ResumeTiming();
        blockStart = Clock::now();
    }
    if (blocks == 0)
        return;
    auto perRun = [runs = static_cast<double>(blocks) * kBlock](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() / runs;
    };
    state.counters["floor_ns"] = perRun(floorTime);
    state.counters["gil_ns"] = perRun(gilTime);
    state.counters["ratio"] = perRun(measuredTime) / perRun(floorTime);
    state.counters["ratio_gil"] = perRun(measuredTime) / (perRun(floorTime) + perRun(gilTime));
}

// ---- Factory proxies ---------------------------------------------------------

// Features through IPyFactoryProxy::process of a proxy over the named class
// or function, against `floor`, which does the same Python work by hand.
template <typename Floor>
void processAgainstFloor(benchmark::State& state, char const* symbol, PoolBridge& floorBridge, Floor floor)
{
    PoolBridge bridge;
    IPyFactoryProxy* proxy = makeProxy(bridge, symbol);
    ObsoleteString const method("input");
    againstFloor(
        state,
        [&] {
            ruv::v1_1::IFeature* f = pool().take();
            proxy->process(f, method);
        },
        floor);
    gInterp->destroyPyFactoryProxy(proxy);
    checkEverythingCameBack(state, bridge);
    {
        GilBracket gil(gInterp);
        if (PyErr_Occurred())
            state.SkipWithError("the floor raised");
    }
    if (floorBridge.returned != 0)
        state.SkipWithError("the floor handed features back");
    state.SetItemsProcessed(state.iterations());
}

// The floor of a class factory: the wrapper made and the object's input
// method called, which outputs the feature itself.
void BM_ClassFactoryProcess(benchmark::State& state)
{
    PoolBridge floorBridge;
    PyRef instance, cls, name;
    {
        GilBracket gil(gInterp);
        PyRef prepare = PyRef::borrow(PyDict_GetItemString(gInterp->globalsDict(), "prepared"));
        PyRef capsule =
            PyRef::steal(PyCapsule_New(static_cast<ruv::v1_1::IFactoryBridge*>(&floorBridge), "", nullptr));
        instance = PyRef::steal(PyObject_CallOneArg(prepare.get(), capsule.get()));
        cls = PyRef::borrow(reinterpret_cast<PyObject*>(ruvFeatureType()));
        name = PyRef::steal(PyUnicode_InternFromString("input"));
    }
    processAgainstFloor(state, "Passer", floorBridge, [&] {
        PyObject* args = Py_BuildValue("(N)", PyCapsule_New(pool().take(), "", nullptr));
        PyObject* wrapper = PyObject_CallObject(cls.get(), args);
        Py_DECREF(args);
        PyObject* result = PyObject_CallMethodOneArg(instance.get(), name.get(), wrapper);
        Py_XDECREF(result);
        Py_DECREF(wrapper);
    });
    GilBracket gil(gInterp);
    instance = PyRef();
    cls = PyRef();
    name = PyRef();
}

// The floor of a function factory: the wrapper made, the function called and
// the feature taken out of the wrapper and output.
void BM_FunctionFactoryProcess(benchmark::State& state)
{
    PoolBridge floorBridge;
    PyRef function, cls;
    {
        GilBracket gil(gInterp);
        function = PyRef::borrow(PyDict_GetItemString(gInterp->globalsDict(), "passes"));
        cls = PyRef::borrow(reinterpret_cast<PyObject*>(ruvFeatureType()));
    }
    RUVObsoleteStringImp const port("PYOUTPUT");
    processAgainstFloor(state, "passes", floorBridge, [&] {
        PyObject* args = Py_BuildValue("(N)", PyCapsule_New(pool().take(), "", nullptr));
        PyObject* wrapper = PyObject_CallObject(cls.get(), args);
        Py_DECREF(args);
        PyObject* result = PyObject_CallOneArg(function.get(), wrapper);
        Py_XDECREF(result);
        auto* object = reinterpret_cast<RUVFeatureObject*>(wrapper);
        ruv::v1_1::IFeature* f = object->holder->feature;
        delete object->holder;
        object->holder = nullptr;
        floorBridge.outputFeature(port, f);
        Py_DECREF(wrapper);
    });
    GilBracket gil(gInterp);
    function = PyRef();
    cls = PyRef();
}

// ---- Calls and values ----------------------------------------------------------

// The floor: the same tuple of bytes made and the same function called.
// With `gilHeld`, the caller holds the GIL throughout, as the floor does, and
// the call takes no GIL of its own: what is left is the bridge's own work.
void callFunctionWithStrings(benchmark::State& state, bool gilHeld)
{
    RUVObsoleteStringImp const name("joined");
    RUVObsoleteStringArrayImp args{"alpha", "beta", "gamma"};
    RUVObsoleteStringImp result;
    PyRef function;
    {
        GilBracket gil(gInterp);
        function = PyRef::borrow(PyDict_GetItemString(gInterp->globalsDict(), "joined"));
    }
    std::string floorResult;
    std::optional<GilBracket> held;
    if (gilHeld)
        held.emplace(gInterp);
    againstFloor(
        state, [&] { benchmark::DoNotOptimize(gInterp->callFunction(name, args, result)); },
        [&] {
            PyObject* tuple = PyTuple_New(3);
            PyTuple_SET_ITEM(tuple, 0, PyBytes_FromString("alpha"));
            PyTuple_SET_ITEM(tuple, 1, PyBytes_FromString("beta"));
            PyTuple_SET_ITEM(tuple, 2, PyBytes_FromString("gamma"));
            PyObject* r = PyObject_CallObject(function.get(), tuple);
            floorResult = PyBytes_AS_STRING(r);
            Py_DECREF(r);
            Py_DECREF(tuple);
        });
    held.reset();
    if (std::string(result.data()) != "alphabetagamma" || (state.iterations() >= 256 && floorResult != result.data()))
        state.SkipWithError("wrong answer");
    GilBracket gil(gInterp);
    function = PyRef();
}

void BM_CallFunctionWithStrings(benchmark::State& state) { callFunctionWithStrings(state, false); }
void BM_CallFunctionWithStringsGilHeld(benchmark::State& state) { callFunctionWithStrings(state, true); }

void BM_AttributeRoundTrip20(benchmark::State& state)
{
    RUVObsoleteStringArrayImp names;
    RUVVariantArrayImp values;
    for (int a = 0; a < 20; ++a) {
        names.append("attribute_" + std::to_string(a));
        if (a % 4 == 0)
            values.append(RUVVariant(a));
        else if (a % 4 == 1)
            values.append(RUVVariant(a * 0.25));
        else if (a % 4 == 2)
            values.append(RUVVariant("text value", 10, encoding::Utf8));
        else
            values.append(RUVVariant(a % 2 == 0));
    }
    PythonObject* handle = gInterp->createPythonObject();
    for (auto _ : state) {
        RUVObsoleteStringArrayImp namesBack;
        RUVVariantArrayImp valuesBack;
        handle->setValue(names, values, encoding::Utf8, ruv::v1_1::RUV_ATTR_UNDEFINED, RUV_NULL_AS_NONE);
        handle->getValue(namesBack, valuesBack, encoding::Utf8, RUV_NONE_AS_NULL);
        benchmark::DoNotOptimize(valuesBack.entries());
    }
    gInterp->destroyPythonObject(handle);
    state.SetItemsProcessed(state.iterations() * 20);
}

// ---- Exception logging -----------------------------------------------------

void runPython(std::string const& code)
{
    GilBracket gil(gInterp);
    PyRef r = PyRef::steal(PyRun_String(code.c_str(), Py_file_input, gInterp->globalsDict(), gInterp->globalsDict()));
    if (!r)
        PyErr_Print();
}

// Raises a plain exception and logs it through the interpreter.
void logOne()
{
    {
        GilBracket gil(gInterp);
        PyErr_SetString(PyExc_ValueError, "a value the factory did not expect");
    }
    gInterp->logExceptions(ruv::v1_1::RUV_ERROR, false);
}

// A plain exception raised and logged through the interpreter, against a
// floor that does the same Python work by hand (the exception raised,
// fetched and normalised, its type's name and its text read) and builds the
// same message (910523 with the two texts) for the same log.
void BM_LogException(benchmark::State& state)
{
    auto& log = ruv::engine::EngineLog::instance();
    log.clear();
    // The identity the bridge gives the message set of 910523.
    logOne();
    std::uint64_t const identity = log.entries().at(0).setIdentity;
    log.clear();
    ruv::internal::_v0::LogFile floorLog;
    long n = 0;
    auto clearNow = [&] {
        if (++n % 8192 == 0)
            log.clear();
    };
    againstFloor(
        state,
        [&] {
            {
                GilBracket gil(gInterp);
                PyErr_SetString(PyExc_ValueError, "a value the factory did not expect");
                gInterp->logExceptions(ruv::v1_1::RUV_ERROR, false);
            }
            clearNow();
        },
        [&] {
            PyErr_SetString(PyExc_ValueError, "a value the factory did not expect");
            PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
            PyErr_Fetch(&type, &value, &traceback);
            PyErr_NormalizeException(&type, &value, &traceback);
            PyObject* name = PyObject_GetAttrString(type, "__name__");
            PyObject* text = PyObject_Str(value);
            ruv::internal::_v0::MessageSet set;
            set.identity = identity;
            ruv::internal::_v0::Message m;
            m.number = 910523;
            m.parameters = {PyUnicode_AsUTF8(name), PyUnicode_AsUTF8(text)};
            set.messages.push_back(std::move(m));
            floorLog.logMessageSet(ruv::v1_1::RUV_ERROR, set);
            Py_DECREF(text);
            Py_DECREF(name);
            Py_XDECREF(traceback);
            Py_DECREF(value);
            Py_DECREF(type);
            clearNow();
        });
    log.clear();
}

// Logging with the installation's web-service module present, which the
// bridge looks for in every logged exception.
void BM_LogExceptionWithWebServiceModule(benchmark::State& state)
{
    auto& log = ruv::engine::EngineLog::instance();
    log.clear();
    long n = 0;
    for (auto _ : state) {
        logOne();
        if (++n % 10000 == 0) {
            state.PauseTiming();
            log.clear();
            state.ResumeTiming();
        }
    }
    log.clear();
}

// The installation without the web-service module (its directory on the
// search path replaced by an empty one), against logging with the module
// present as the floor: the module is put back for each block of the floor.
void BM_LogExceptionWithoutWebServiceModule(benchmark::State& state)
{
    std::filesystem::path const empty = std::filesystem::temp_directory_path() / "ruvbridge-bench-no-wsc";
    std::filesystem::create_directories(empty);
    runPython("import sys, importlib\n"
              "with_wsc_path, with_wsc_modules = list(sys.path), {}\n"
              "for name in list(sys.modules):\n"
              "    if name.startswith('webserviceconnector'):\n"
              "        with_wsc_modules[name] = sys.modules[name]\n"
              "home_python = [p for p in sys.path if p.endswith('/python') and "
              "__import__('os').path.isdir(p + '/webserviceconnector')]\n"
              "without_wsc_path = [('" + empty.string() + "' if p in home_python else p) for p in sys.path]\n"
              "def wsc_installed(installed):\n"
              "    sys.path[:] = with_wsc_path if installed else without_wsc_path\n"
              "    for name, module in with_wsc_modules.items():\n"
              "        if installed:\n"
              "            sys.modules[name] = module\n"
              "        else:\n"
              "            sys.modules.pop(name, None)\n"
              "    importlib.invalidate_caches()\n");
    if (!gInterp->getPyObject("webserviceconnector.webserviceconnector.WSCException")) {
        state.SkipWithError("webserviceconnector is not installed");
        return;
    }
    auto& log = ruv::engine::EngineLog::instance();
    log.clear();
    runPython("wsc_installed(False)");
    againstFloor(
        state, logOne, logOne, [] { runPython("wsc_installed(True)"); },
        [&log] {
            runPython("wsc_installed(False)");
            log.clear();
        });
    runPython("wsc_installed(True)");
    log.clear();
    std::filesystem::remove_all(empty);
}

BENCHMARK(BM_ClassFactoryProcess);
BENCHMARK(BM_FunctionFactoryProcess);
BENCHMARK(BM_CallFunctionWithStrings);
BENCHMARK(BM_CallFunctionWithStringsGilHeld);
BENCHMARK(BM_AttributeRoundTrip20);
BENCHMARK(BM_LogException);
BENCHMARK(BM_LogExceptionWithWebServiceModule);
BENCHMARK(BM_LogExceptionWithoutWebServiceModule);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    ruv::engine::EngineLog::instance().setEcho(false);
    IPythonInterpreter* interp = nullptr;
    RUV_GetPythonInterface(&interp, nullptr);
    if (interp->initialize() != 0
        || interp->executeString(bexa::ex::UString<31>(kSource, encoding::Utf8)) != 0) {
        std::fprintf(stderr, "the interpreter could not be prepared\n");
        return 1;
    }
    gInterp = static_cast<PythonInterpreter*>(interp);
    pool();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RUV_DestroyPythonInterface(&interp);
    return 0;
}
