// The per-feature cost of the Python bridge: factory proxies against a bare
// C-API loop doing the same Python work, string calls, a 20-attribute round
// trip, and exception logging with and without the web-service module.
//
// Each proxy benchmark is paired with a floor measured in the same run; the
// ratios are printed after the table.

#include <pyfactoryproxy.h>
#include <pyref.h>
#include <pythoninterpimp.h>
#include <pythonobjectimp.h>

#include <ruvobjects/ruvfeatureobject.h>

#include <ruv/engine/enginelog.h>
#include <ruv/engine/hostfeature.h>

#include <Python.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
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

// ---- Factory proxies and their floors ----------------------------------------

// Features through IPyFactoryProxy::process of a proxy over the named class or function.
void processThroughProxy(benchmark::State& state, char const* symbol)
{
    PoolBridge bridge;
    IPyFactoryProxy* proxy = makeProxy(bridge, symbol);
    ObsoleteString const method("input");
    for (auto _ : state) {
        ruv::v1_1::IFeature* f = pool().take();
        proxy->process(f, method);
    }
    gInterp->destroyPyFactoryProxy(proxy);
    checkEverythingCameBack(state, bridge);
    state.SetItemsProcessed(state.iterations());
}

void BM_ClassFactoryProcess(benchmark::State& state)
{
    processThroughProxy(state, "Passer");
}

void BM_ClassFactoryFloor(benchmark::State& state)
{
    PoolBridge bridge;
    GilBracket gil(gInterp);
    PyRef prepare = PyRef::borrow(PyDict_GetItemString(gInterp->globalsDict(), "prepared"));
    PyRef capsule = PyRef::steal(PyCapsule_New(static_cast<ruv::v1_1::IFactoryBridge*>(&bridge), "", nullptr));
    PyRef instance = PyRef::steal(PyObject_CallOneArg(prepare.get(), capsule.get()));
    PyRef cls = PyRef::borrow(reinterpret_cast<PyObject*>(ruvFeatureType()));
    PyRef name = PyRef::steal(PyUnicode_InternFromString("input"));
    for (auto _ : state) {
        PyObject* args = Py_BuildValue("(N)", PyCapsule_New(pool().take(), "", nullptr));
        PyObject* wrapper = PyObject_CallObject(cls.get(), args);
        Py_DECREF(args);
        PyObject* result = PyObject_CallMethodOneArg(instance.get(), name.get(), wrapper);
        Py_XDECREF(result);
        Py_DECREF(wrapper);
    }
    if (PyErr_Occurred())
        state.SkipWithError("the floor raised");
    checkEverythingCameBack(state, bridge);
    state.SetItemsProcessed(state.iterations());
}

void BM_FunctionFactoryProcess(benchmark::State& state)
{
    processThroughProxy(state, "passes");
}

void BM_FunctionFactoryFloor(benchmark::State& state)
{
    PoolBridge bridge;
    GilBracket gil(gInterp);
    PyRef function = PyRef::borrow(PyDict_GetItemString(gInterp->globalsDict(), "passes"));
    PyRef cls = PyRef::borrow(reinterpret_cast<PyObject*>(ruvFeatureType()));
    RUVObsoleteStringImp const port("PYOUTPUT");
    for (auto _ : state) {
        PyObject* args = Py_BuildValue("(N)", PyCapsule_New(pool().take(), "", nullptr));
        PyObject* wrapper = PyObject_CallObject(cls.get(), args);
        Py_DECREF(args);
        PyObject* result = PyObject_CallOneArg(function.get(), wrapper);
        Py_XDECREF(result);
        // The feature goes back to the engine, as it must to be reused.
        auto* object = reinterpret_cast<RUVFeatureObject*>(wrapper);
        ruv::v1_1::IFeature* f = object->holder->feature;
        delete object->holder;
        object->holder = nullptr;
        bridge.outputFeature(port, f);
        Py_DECREF(wrapper);
    }
    if (PyErr_Occurred())
        state.SkipWithError("the floor raised");
    checkEverythingCameBack(state, bridge);
    state.SetItemsProcessed(state.iterations());
}

// ---- Calls and values ----------------------------------------------------------

void BM_CallFunctionWithStrings(benchmark::State& state)
{
    RUVObsoleteStringImp const name("joined");
    RUVObsoleteStringArrayImp args{"alpha", "beta", "gamma"};
    RUVObsoleteStringImp result;
    for (auto _ : state)
        benchmark::DoNotOptimize(gInterp->callFunction(name, args, result));
    if (std::string(result.data()) != "alphabetagamma")
        state.SkipWithError("wrong answer");
}

void BM_CallFunctionWithStringsFloor(benchmark::State& state)
{
    GilBracket gil(gInterp);
    PyRef function = PyRef::borrow(PyDict_GetItemString(gInterp->globalsDict(), "joined"));
    std::string result;
    for (auto _ : state) {
        PyObject* tuple = PyTuple_New(3);
        PyTuple_SET_ITEM(tuple, 0, PyBytes_FromString("alpha"));
        PyTuple_SET_ITEM(tuple, 1, PyBytes_FromString("beta"));
        PyTuple_SET_ITEM(tuple, 2, PyBytes_FromString("gamma"));
        PyObject* r = PyObject_CallObject(function.get(), tuple);
        result = PyBytes_AS_STRING(r);
        Py_DECREF(r);
        Py_DECREF(tuple);
    }
}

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

// Raises a plain exception and logs it, clearing the recorded log now and
// then outside the timing.
void logRepeatedly(benchmark::State& state)
{
    auto& log = ruv::engine::EngineLog::instance();
    log.clear();
    long n = 0;
    for (auto _ : state) {
        {
            GilBracket gil(gInterp);
            PyErr_SetString(PyExc_ValueError, "a value the factory did not expect");
        }
        gInterp->logExceptions(ruv::v1_1::RUV_ERROR, false);
        if (++n % 10000 == 0) {
            state.PauseTiming();
            log.clear();
            state.ResumeTiming();
        }
    }
    if (log.entries().empty() && n % 10000 != 0)
        state.SkipWithError("nothing was logged");
    log.clear();
}

void BM_LogExceptionWithWebServiceModule(benchmark::State& state)
{
    {
        GilBracket gil(gInterp);
        PyRef m = PyRef::steal(PyImport_ImportModule("webserviceconnector.webserviceconnector"));
        if (!m) {
            PyErr_Clear();
            state.SkipWithError("webserviceconnector is not installed");
            return;
        }
    }
    logRepeatedly(state);
}

// The installation without the web-service module: its directory on the
// search path is replaced by an empty one, so every lookup searches in vain.
void BM_LogExceptionWithoutWebServiceModule(benchmark::State& state)
{
    std::filesystem::path const empty = std::filesystem::temp_directory_path() / "ruvbridge-bench-no-wsc";
    std::filesystem::create_directories(empty);
    auto run = [](std::string const& code) {
        GilBracket gil(gInterp);
        PyRef r = PyRef::steal(PyRun_String(code.c_str(), Py_file_input, gInterp->globalsDict(), gInterp->globalsDict()));
        if (!r)
            PyErr_Print();
    };
    run("import sys, importlib\n"
        "saved_path, saved_modules = list(sys.path), {}\n"
        "for name in list(sys.modules):\n"
        "    if name.startswith('webserviceconnector'):\n"
        "        saved_modules[name] = sys.modules.pop(name)\n"
        "home_python = [p for p in sys.path if p.endswith('/python') and "
        "__import__('os').path.isdir(p + '/webserviceconnector')]\n"
        "sys.path[:] = [('" + empty.string() + "' if p in home_python else p) for p in sys.path]\n"
        "importlib.invalidate_caches()\n");
    logRepeatedly(state);
    run("sys.path[:] = saved_path\nsys.modules.update(saved_modules)\n");
    std::filesystem::remove_all(empty);
}

BENCHMARK(BM_ClassFactoryFloor);
BENCHMARK(BM_ClassFactoryProcess);
BENCHMARK(BM_FunctionFactoryFloor);
BENCHMARK(BM_FunctionFactoryProcess);
BENCHMARK(BM_CallFunctionWithStringsFloor);
BENCHMARK(BM_CallFunctionWithStrings);
BENCHMARK(BM_AttributeRoundTrip20);
BENCHMARK(BM_LogExceptionWithWebServiceModule);
BENCHMARK(BM_LogExceptionWithoutWebServiceModule);

// Remembers every benchmark's real time per iteration (per feature) for the
// ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark.
        for (Run const& r : runs)
            if (!r.error_occurred && (r.run_type == Run::RT_Iteration || r.aggregate_name == "median"))
                nanoseconds[r.run_name.str()] = r.GetAdjustedRealTime();
    }
    void printRatio(char const* what, std::string const& measured, std::string const& floor) const
    {
        auto const m = nanoseconds.find(measured);
        auto const f = nanoseconds.find(floor);
        if (m == nanoseconds.end() || f == nanoseconds.end() || f->second <= 0)
            return;
        std::printf("%-34s %8.0f ns/feature, floor %8.0f ns: ratio %.2f\n", what, m->second, f->second,
                    m->second / f->second);
    }
    std::map<std::string, double> nanoseconds;
};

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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("class factory process", "BM_ClassFactoryProcess", "BM_ClassFactoryFloor");
    reporter.printRatio("function factory process", "BM_FunctionFactoryProcess", "BM_FunctionFactoryFloor");
    reporter.printRatio("callFunction with strings", "BM_CallFunctionWithStrings", "BM_CallFunctionWithStringsFloor");
    benchmark::Shutdown();
    RUV_DestroyPythonInterface(&interp);
    return 0;
}
