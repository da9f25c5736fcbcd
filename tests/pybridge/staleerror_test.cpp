// A Python error left pending by someone else (here a handle read that leaves
// its OverflowError for the caller) is logged and cleared by the next entry
// point that starts Python work, instead of failing that work.

#include "bridgetest.h"

#include <pyfactoryproxy.h>

#include <ruv/engine/hostfactorybridge.h>
#include <ruv/engine/hostfeature.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <unistd.h>

using bridgetest::Interpreter;
namespace encoding = bexa::ex::encoding;

namespace {

// Checks that a Python error left pending by earlier code does not spoil the next call into the
// bridge. Each table entry first does its preparation, then leaves an OverflowError pending, and
// then makes the one call under test. The order matters: preparation that runs Python after the
// error was left could consume it, and leaving the error also empties the log. The test body then
// expects the call to have worked, exactly one log entry, for the stale error, and no error still
// pending.
constexpr char kSource[] = R"(
class Passer:
    def input(self, feature):
        self.pyoutput(feature)
    def close(self):
        pass
    def process_group(self):
        pass
    def has_support_for(self, kind):
        return True

def passes(feature):
    pass

def echo(*args):
    return b'ok'

class Greeter:
    def greet(self):
        return 'hello'
greeter = Greeter()
)";

// Declared ahead because the two types need each other: EntryPoint takes a reference to the
// fixture, and the fixture derives from a template over EntryPoint.
struct StaleError;

struct EntryPoint {
    char const* name;
    // Leaves the stale error (f.leaveStaleError()) right before it calls the
    // entry point; answers whether the entry point did its work.
    std::function<bool(StaleError&)> run;
};

// Makes GoogleTest print the name of the entry point where it shows the parameter.
void PrintTo(EntryPoint const& entry, std::ostream* out) { *out << entry.name; }

struct StaleError : ::testing::TestWithParam<EntryPoint> {
    Interpreter interp;
    ruv::engine::HostFactoryBridge bridge;
    // Filled by factory() and held until TearDown, which gives it back to the interpreter that
    // created it. Null in the cases that need no factory.
    IPyFactoryProxy* proxy = nullptr;
    std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("ruvbridge-stale-" + std::to_string(getpid()) + ".py");

    void SetUp() override
    {
        ASSERT_EQ(interp.initResult(), 0);
        ASSERT_TRUE(interp.exec(kSource));
        std::ofstream(script) << "ran_from_file = True\n";
    }
    // Runs before the members are destroyed, so the interpreter is still there to take the proxy
    // back.
    void TearDown() override
    {
        if (proxy)
            interp->destroyPyFactoryProxy(proxy);
        std::filesystem::remove(script);
    }
    // Overwrites the stored proxy without destroying an earlier one, so it is to be called once
    // per test; process() checks for an existing proxy first. init is left to the caller.
    IPyFactoryProxy* factory(char const* symbol)
    {
        interp->createPyFactoryProxy(proxy, &bridge, bridgetest::kFactory);
        proxy->setSymbolName(symbol);
        return proxy;
    }
    // A read of -1 as an unsigned 64-bit number answers false and leaves its
    // OverflowError for the caller, who may forget it.
    void leaveStaleError()
    {
        PythonObjectImp minusOne;
        minusOne.setValue(-1LL);
        unsigned long long n = 0;
        EXPECT_FALSE(minusOne.getValue(n));
        // Confirms that the error really is pending; otherwise the test would pass the call
        // without having tested anything.
        EXPECT_TRUE(interp.errorPendingIs(PyExc_OverflowError));
        // Drops whatever the preparation logged, so the single entry expected later can only come
        // from the call under test.
        ruv::engine::EngineLog::instance().clear();
    }
    // The proxy is created before the error is left, and init is not called on it, so the pending
    // error meets a factory that has not been initialized yet.
    int process(char const* symbol)
    {
        ruv::v1_1::IFeature* feature = new ruv::engine::HostFeature();
        IPyFactoryProxy* p = proxy ? proxy : factory(symbol);
        leaveStaleError();
        return p->process(feature, kInputMethodDefaultName.value());
    }
};

EntryPoint const kEntryPoints[] = {
    {"FactoryInit", [](StaleError& f) {
         IPyFactoryProxy* p = f.factory("Passer");
         f.leaveStaleError();
         return p->init() == 0;
     }},
    {"ClassFactoryProcess", [](StaleError& f) { return f.process("Passer") == 0 && f.bridge.outputs().size() == 1; }},
    {"FunctionFactoryProcess",
     [](StaleError& f) { return f.process("passes") == 0 && f.bridge.outputs().size() == 1; }},
    {"FactoryClose", [](StaleError& f) {
         // Initialized while no error is pending, so that the stale one is met by close alone. The
         // next two cases follow the same order.
         EXPECT_EQ(f.factory("Passer")->init(), 0);
         f.leaveStaleError();
         return f.proxy->close(kCloseMethodDefaultName.value()) == 0;
     }},
    {"FactoryProcessGroup", [](StaleError& f) {
         EXPECT_EQ(f.factory("Passer")->init(), 0);
         f.leaveStaleError();
         return f.proxy->processGroup(kProcessGroupMethodDefaultName.value()) == 0;
     }},
    {"FactoryHasSupportFor", [](StaleError& f) {
         EXPECT_EQ(f.factory("Passer")->init(), 0);
         f.leaveStaleError();
         return f.proxy->hasSupportFor(ruv::v1_1::RUV_SUPPORT_BULK_FEATURES,
                                       kHasSupportForMethodDefaultName.value());
     }},
    {"CallFunctionWithATuple", [](StaleError& f) {
         f.leaveStaleError();
         void* result = nullptr;
         bool const ok = f.interp->callFunction(RUVObsoleteStringImp("echo"), nullptr, result) == 0;
         // Takes over the reference that came back as a plain pointer and drops it at the end of
         // the lambda.
         PythonObjectImp const owned(static_cast<PyObject*>(result));
         return ok;
     }},
    {"CallFunctionWithStrings", [](StaleError& f) {
         f.leaveStaleError();
         RUVObsoleteStringArrayImp args{"a"};
         RUVObsoleteStringImp result;
         return f.interp->callFunction(RUVObsoleteStringImp("echo"), args, result) == 0
                && std::string(result.data()) == "ok";
     }},
    {"CallFeatureFunction", [](StaleError& f) {
         // Built before the error is left, to keep its construction out of what is tested.
         ruv::engine::HostFeature feature;
         f.leaveStaleError();
         RUVObsoleteStringArrayImp args;
         RUVObsoleteStringImp result;
         return f.interp->callFeatureFunction(RUVObsoleteStringImp("echo"), feature, args, result) == 0;
     }},
    {"CallFunctionWithHandles", [](StaleError& f) {
         f.leaveStaleError();
         PythonObject* result = nullptr;
         // This overload answers true on failure, the reverse of a success flag, and the overloads
         // above answer 0 on success; hence the negated return.
         bool const failed = f.interp->callFunction(RUVObsoleteStringImp("echo"), result, nullptr, nullptr, nullptr);
         f.interp->destroyPythonObject(result);
         return !failed;
     }},
    {"HandleCall", [](StaleError& f) {
         // Evaluating the name runs Python, so it has to happen before the error is left.
         PythonObjectImp greeter = f.interp.eval("greeter");
         f.leaveStaleError();
         PythonObject* result = nullptr;
         // Calling through a handle likewise answers true on failure.
         bool const failed = greeter.call("greet", result, nullptr, nullptr);
         delete result;
         return !failed;
     }},
    {"ExecuteString", [](StaleError& f) {
         f.leaveStaleError();
         // The check that the text ran comes second, so executeString is the first to meet the
         // stale error.
         return f.interp->executeString(bexa::ex::UString<31>("ran = True", encoding::Utf8)) == 0
                && f.interp.check("ran");
     }},
    {"ExecuteFile", [](StaleError& f) {
         f.leaveStaleError();
         return f.interp->executeFile(RUVObsoleteStringImp(f.script.c_str())) == 0 && f.interp.check("ran_from_file");
     }},
    {"ImportModule", [](StaleError& f) {
         f.leaveStaleError();
         // A standard library module is used, so the import has real work to do and can succeed in
         // any normal Python installation.
         return f.interp->importModule(RUVObsoleteStringImp("colorsys")) == 0;
     }},
};

} // namespace

TEST_P(StaleError, IsLoggedAndClearedBeforeTheWorkStarts)
{
    EXPECT_TRUE(GetParam().run(*this));
    auto const entries = bridgetest::logEntries();
    ASSERT_FALSE(entries.empty()) << "the stale error is logged";
    // The stale error is logged as an ordinary exception entry, with its type as the first
    // parameter.
    EXPECT_EQ(entries[0].number, 910523u);
    EXPECT_EQ(entries[0].parameters.at(0), "OverflowError");
    EXPECT_EQ(entries.size(), 1u) << "and nothing else";
    EXPECT_FALSE(interp.errorPending());
}

// Names the cases after their entry points instead of numbering them. GoogleTest accepts only
// letters, digits and underscores here, which limits what the table may use as names.
INSTANTIATE_TEST_SUITE_P(EveryEntryPoint, StaleError, ::testing::ValuesIn(kEntryPoints),
                         [](auto const& info) { return std::string(info.param.name); });
