// The Python factory proxy: class, object and function factories end to end,
// every message it writes, feature ownership and the destroy path.

#include "bridgetest.h"

#include <pyfactoryproxy.h>

#include <ruv/engine/hostfactorybridge.h>
#include <ruv/engine/hostfeature.h>

#include <cstring>
#include <tuple>

using bridgetest::Interpreter;
using ruv::engine::HostFactoryBridge;
using ruv::engine::HostFeature;
using Entry = std::tuple<std::uint32_t, int, std::vector<std::string>>;

namespace {

// Makes a heap-allocated feature with one UTF-8 text attribute, "name". Nothing here deletes it:
// the pointer is meant to be handed to process, and the tests then account for the object through
// HostFeature::liveCount(). The length passed leaves out the terminating zero, so "abc" is stored
// with length 3.
ruv::v1_1::IFeature* newFeature(char const* name)
{
    auto* f = new HostFeature();
    f->setAttribute("name", RUVVariant(name, static_cast<unsigned>(std::strlen(name)), bexa::ex::encoding::Utf8));
    return f;
}

std::string textAttribute(ruv::v1_1::IFeature const& f, char const* name)
{
    RUVVariant v;
    RUVObsoleteStringImp text;
    if (!f.getAttribute(name, v) || !v.getValue(text, bexa::ex::encoding::Utf8))
        return "<none>";
    return text.data();
}

// Gives each test an initialised interpreter, a bridge that records what reaches the engine side,
// and one proxy joining them. Members are destroyed in reverse order and TearDown runs before
// that, so the proxy goes first, then the bridge it points to, and the interpreter last.
struct Factory : ::testing::Test {
    Interpreter interp;
    HostFactoryBridge bridge;
    IPyFactoryProxy* proxy = nullptr;
    // The count is static, shared by the whole process, so tests compare against this starting
    // value and not against zero.
    long const featuresBefore = HostFeature::liveCount();

    void SetUp() override
    {
        ASSERT_EQ(interp.initResult(), 0);
        interp->createPyFactoryProxy(proxy, &bridge, bridgetest::kFactory);
        ASSERT_NE(proxy, nullptr);
        // Set-up may have written messages, and the log is a single shared instance. Clearing it
        // last lets a test compare log() with an exact list.
        ruv::engine::EngineLog::instance().clear();
    }
    void TearDown() override
    {
        // The pointer is null when SetUp stopped early, because gtest still calls TearDown then,
        // and when a test has already destroyed the proxy itself.
        if (proxy)
            interp->destroyPyFactoryProxy(proxy);
    }
    // Only stores the source and the symbol. The code runs later, on init or on the first call
    // that needs the factory, so a syntax error shows up there and not here.
    void configure(std::string const& source, char const* symbol)
    {
        proxy->setSourceCode(bexa::ex::UString<31>(source, bexa::ex::encoding::Utf8));
        proxy->setSymbolName(symbol);
    }
    // Sends one fresh feature through the proxy and returns the result code for the test to check.
    // process takes the pointer by reference and clears it, so the feature's fate has to be read
    // from bridge.outputs(), bridge.returned() or the live count.
    int process(char const* name, char const* method = "input")
    {
        ruv::v1_1::IFeature* feature = newFeature(name);
        int const rc = proxy->process(feature, ObsoleteString(method));
        EXPECT_EQ(feature, nullptr) << "the pointer is null after process, whatever happened";
        return rc;
    }
    // The log since the last clear, as (number, level, parameters).
    static std::vector<Entry> log()
    {
        std::vector<Entry> out;
        for (auto const& e : bridgetest::logEntries())
            out.emplace_back(e.number, static_cast<int>(e.level), e.parameters);
        return out;
    }
    static void clearLog() { ruv::engine::EngineLog::instance().clear(); }
};

// A class with every optional method the end-to-end test needs. The list made holds weak
// references only, so it does not keep an instance alive, and
// DestroyingTheProxyFreesThePythonObject depends on that. has_support_for answers with a real
// bool, which the proxy insists on.
constexpr char kClassSource[] = R"(
import weakref
made = []
class Tagger:
    def __init__(self):
        self.seen = 0
        made.append(weakref.ref(self))
    def input(self, feature):
        self.seen += 1
        feature.setAttribute("tag", feature.getAttribute("name").upper())
        self.pyoutput(feature)
    def close(self):
        import ruvobjects
        summary = ruvobjects.RUVFeature()
        summary.setAttribute("name", "summary of %d" % self.seen)
        summary.setAttribute("passed", self.total_features_passed_along())
        self.pyoutput(summary)
    def has_support_for(self, kind):
        return kind == 1
)";

} // namespace

// Follows one instance through init, three features, the support question and close, and looks at
// the attributes the proxy puts on the instance before any feature arrives.
TEST_F(Factory, AClassFactoryRunsEndToEnd)
{
    configure(kClassSource, "Tagger");
    proxy->setFactoryName(ObsoleteString("Tagger_1"));
    ASSERT_EQ(proxy->init(), 0);
    EXPECT_EQ(proxy->init(), 0) << "a second init does nothing";
    EXPECT_TRUE(interp.check("len(made) == 1")) << "one instance was made";
    // Calling the weak reference gives a strong one. The name obj is deleted again after these
    // checks so that the globals do not keep the instance alive.
    interp.exec("obj = made[0]()");
    EXPECT_TRUE(interp.check("type(obj.__ruvbridge__).__name__ == 'PyCapsule'"));
    EXPECT_TRUE(interp.check("type(obj.__python_factory__).__name__ == 'PyCapsule'"));
    EXPECT_TRUE(interp.check("obj.__support_bulk_shim__ is False"));
    EXPECT_TRUE(interp.check("obj.pyoutput.__self__ is obj and obj.pyoutput.__func__.__name__ == "
                             "'RUV_Bridge_FeatureOutput'"));
    EXPECT_TRUE(interp.check("obj.total_features_passed_along.__func__.__name__ == "
                             "'RUV_GroupBy_TotalFeaturesPassedAlong'"));
    EXPECT_TRUE(interp.check("obj.factory_name == 'Tagger_1'"));
    interp.exec("del obj");

    for (char const* name : {"a", "b", "c"})
        EXPECT_EQ(process(name), 0);
    // A True answer is also written to the instance: __support_bulk_shim__ was False after init
    // and is True after this call.
    EXPECT_TRUE(proxy->hasSupportFor(ruv::v1_1::RUV_SUPPORT_BULK_FEATURES, ObsoleteString("has_support_for")));
    EXPECT_TRUE(interp.check("made[0]().__support_bulk_shim__ is True"));
    EXPECT_EQ(proxy->close(ObsoleteString("close")), 0);
    // Three features plus the summary that close sends make four outputs, in the order they were
    // sent. Index 1 is therefore "b", tagged "B", and index 3 is the summary, whose text carries
    // the count of 3.
    ASSERT_EQ(bridge.outputs().size(), 4u);
    EXPECT_EQ(textAttribute(*bridge.outputs()[1].feature, "tag"), "B");
    EXPECT_EQ(bridge.outputs()[0].port, "PYOUTPUT");
    EXPECT_EQ(textAttribute(*bridge.outputs()[3].feature, "name"), "summary of 3");
    EXPECT_EQ(bridge.noted(), 4u);
    EXPECT_TRUE(log().empty());
}

// The attribute is absent altogether, not present with an empty value, so Python code can test for
// it with hasattr.
TEST_F(Factory, WithoutAFactoryNameNoneIsSet)
{
    configure(kClassSource, "Tagger");
    ASSERT_EQ(proxy->init(), 0);
    EXPECT_TRUE(interp.check("not hasattr(made[0](), 'factory_name')"));
}

TEST_F(Factory, AnExistingObjectBecomesTheInstanceItself)
{
    configure("class Sink:\n    def input(self, feature):\n        self.last = feature.getAttribute('name')\n"
              "sink = Sink()\n",
              "sink");
    // There is no init call before this one: process initialises the factory itself when that has
    // not happened yet.
    EXPECT_EQ(process("x"), 0);
    EXPECT_TRUE(interp.check("sink.last == 'x' and hasattr(sink, '__ruvbridge__')"));
    EXPECT_TRUE(bridge.outputs().empty()) << "an object outputs what it wants itself";
    // The sink keeps only the name string, not the feature, so nothing holds the wrapper once the
    // call is over and the count returns to its start.
    EXPECT_EQ(HostFeature::liveCount(), featuresBefore) << "the feature went with its wrapper";
}

// The function changes the feature in place and returns nothing. The proxy then outputs that same
// feature itself, unlike a class, which has to call pyoutput.
TEST_F(Factory, AFunctionFactoryOutputsEveryFeature)
{
    configure("def shout(feature):\n    feature.setAttribute('name', feature.getAttribute('name') + '!')\n", "shout");
    ASSERT_EQ(proxy->init(), 0);
    EXPECT_TRUE(interp.check("not hasattr(shout, 'pyoutput') and not hasattr(shout, '__ruvbridge__')"))
        << "a function gets no attributes";
    EXPECT_EQ(process("hey"), 0);
    ASSERT_EQ(bridge.outputs().size(), 1u);
    EXPECT_EQ(bridge.outputs()[0].port, "PYOUTPUT");
    EXPECT_EQ(textAttribute(*bridge.outputs()[0].feature, "name"), "hey!");
    EXPECT_EQ(bridge.noted(), 1u);

    // A function factory has no optional methods.
    EXPECT_EQ(proxy->close(ObsoleteString("close")), 0);
    EXPECT_EQ(proxy->processGroup(ObsoleteString("process_group")), 0);
    EXPECT_FALSE(proxy->hasSupportFor(ruv::v1_1::RUV_SUPPORT_BULK_FEATURES, ObsoleteString("has_support_for")));
    // Each missing optional method leaves an entry of level 0 and still answers 0. The support
    // question is answered false without any entry, so there are two entries for three calls.
    EXPECT_EQ(log(), (std::vector<Entry>{{910535, 0, {"close"}}, {910535, 0, {"process_group"}}}));
}

// The function passes its feature to a second bridge, so the proxy finds nothing left to output.
// That counts as success: the code is 0 and the log stays empty.
TEST_F(Factory, AFunctionThatGaveItsFeatureAwayOutputsNothing)
{
    HostFactoryBridge elsewhere;
    {
        ruvpy::GilBracket gil(interp.get());
        // A capsule carries a bare void pointer, so the cast to IFactoryBridge has to come first
        // for the address to be that of the interface. With no destructor given, the capsule does
        // not own the bridge.
        PyObject* capsule = PyCapsule_New(static_cast<ruv::v1_1::IFactoryBridge*>(&elsewhere), "", nullptr);
        PyDict_SetItemString(interp.imp()->globalsDict(), "elsewhere", capsule);
        // PyDict_SetItemString takes its own reference, so the one from PyCapsule_New is released
        // here.
        Py_DECREF(capsule);
    }
    configure("import ruvobjects\ndef away(feature):\n    ruvobjects.outputFeature(elsewhere, feature)\n", "away");
    EXPECT_EQ(process("gone"), 0);
    EXPECT_TRUE(bridge.outputs().empty());
    EXPECT_EQ(elsewhere.outputs().size(), 1u);
    EXPECT_TRUE(log().empty());
}

TEST_F(Factory, AnUnknownSymbolIsLookedForAgainOnEveryCall)
{
    // The counter reads its old value from the globals, so it survives each run of the source:
    // init makes it 1, process 2, close 3 and hasSupportFor 4.
    configure("runs = globals().get('runs', 0) + 1\n", "NoSuchFactory");
    EXPECT_EQ(proxy->init(), 910525);
    // process answers with its own code, 910530, after the lookup has logged 910525 again. init
    // and close return the lookup's 910525 directly.
    EXPECT_EQ(process("a"), 910530);
    EXPECT_EQ(bridge.returned().size(), 1u) << "the feature went back to the engine";
    EXPECT_TRUE(interp.check("runs == 2")) << "the source ran again";
    EXPECT_EQ(log(), (std::vector<Entry>{{910525, 3, {"NoSuchFactory"}}, {910525, 3, {"NoSuchFactory"}}, {910530, 3, {}}}));
    EXPECT_EQ(proxy->close(ObsoleteString("close")), 910525);
    EXPECT_FALSE(proxy->hasSupportFor(ruv::v1_1::RUV_SUPPORT_BULK_FEATURES, ObsoleteString("has_support_for")));
    EXPECT_TRUE(interp.check("runs == 4"));
}

TEST_F(Factory, FailingSourceCodeIsAnsweredWithItsCode)
{
    configure("def broken(:\n", "broken");
    EXPECT_EQ(proxy->init(), 910510);
    auto const entries = log();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::get<0>(entries[0]), 910523u);
    // Only the exception's type is compared, since Python's wording of a syntax error differs
    // between versions.
    EXPECT_EQ(std::get<2>(entries[0]).at(0), "SyntaxError");
    EXPECT_EQ(std::get<0>(entries[1]), 910510u);
}

TEST_F(Factory, AnEmptySourceTextKeepsTheCodeSetBefore)
{
    configure("def kept(feature):\n    pass\n", "kept");
    // Had the empty text replaced the source, the symbol would not be found and init would answer
    // 910525 as for an unknown symbol.
    proxy->setSourceCode(bexa::ex::UString<31>("", bexa::ex::encoding::Utf8));
    EXPECT_EQ(proxy->init(), 0);
}

// The exception's type and text come first, then the proxy's own message naming the class. No
// traceback entry stands between them, unlike for a raising input method.
TEST_F(Factory, ARaisingConstructorIsLoggedThen910526)
{
    configure("class Grumpy:\n    def __init__(self):\n        raise RuntimeError('not today')\n", "Grumpy");
    EXPECT_EQ(proxy->init(), 910526);
    EXPECT_EQ(log(), (std::vector<Entry>{{910523, 2, {"RuntimeError", "not today"}}, {910526, 3, {"Grumpy"}}}));
}

TEST_F(Factory, AMissingMethodHandsTheFeatureBack)
{
    configure("class Idle:\n    pass\n", "Idle");
    // The method is looked up before the feature is given to Python, so the engine can have it
    // back unchanged. For close and process_group below, a missing method is no error and gives 0.
    EXPECT_EQ(process("kept", "input"), 910531);
    EXPECT_EQ(log(), (std::vector<Entry>{{910531, 3, {"Idle", "input"}}}));
    ASSERT_EQ(bridge.returned().size(), 1u) << "the feature is not lost";
    EXPECT_EQ(textAttribute(*bridge.returned()[0], "name"), "kept");
    EXPECT_EQ(proxy->close(ObsoleteString("close")), 0);
    EXPECT_EQ(proxy->processGroup(ObsoleteString("process_group")), 0);
}

TEST_F(Factory, ARaisingMethodIsLoggedWithItsTraceback)
{
    configure("class Picky:\n    def input(self, feature):\n        raise ValueError('no thanks')\n"
              "    def close(self):\n        raise KeyError('gone')\n",
              "Picky");
    EXPECT_EQ(process("a"), 910533);
    auto entries = log();
    // A raising method leaves three entries in this order: the exception, the traceback under
    // number 0, and the message naming the method.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (Entry{910523, 2, {"ValueError", "no thanks"}}));
    EXPECT_EQ(std::get<0>(entries[1]), 0u) << "the traceback, as one text";
    EXPECT_NE(std::get<2>(entries[1]).at(0).find("in input"), std::string::npos);
    EXPECT_EQ(entries[2], (Entry{910533, 2, {"input"}}));
    EXPECT_EQ(HostFeature::liveCount(), featuresBefore) << "the feature went with its wrapper";
    EXPECT_TRUE(bridge.returned().empty());

    clearLog();
    // A raising close answers 1 and logs only the exception and its traceback, with no closing
    // message of its own.
    EXPECT_EQ(proxy->close(ObsoleteString("close")), 1);
    entries = log();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::get<0>(entries[0]), 910523u);
    EXPECT_EQ(std::get<0>(entries[1]), 0u);
}

TEST_F(Factory, ARaisingFunctionOutputsNothing)
{
    configure("def fails(feature):\n    return 1 / 0\n", "fails");
    EXPECT_EQ(process("a"), 910534);
    // For a function there are two entries, the exception and the message naming the function,
    // with no traceback between them.
    EXPECT_EQ(log(), (std::vector<Entry>{{910523, 2, {"ZeroDivisionError", "division by zero"}}, {910534, 2, {"fails"}}}));
    EXPECT_TRUE(bridge.outputs().empty());
    EXPECT_EQ(HostFeature::liveCount(), featuresBefore);
}

// The function succeeds and the bridge then turns the output down. The feature is handed back to
// the engine, whereas one whose function raised is destroyed.
TEST_F(Factory, ARefusedOutputIsReportedAndTheFeatureGoesBack)
{
    configure("def passes(feature):\n    pass\n", "passes");
    bridge.refuseOutput(true);
    EXPECT_EQ(process("a"), 910537);
    EXPECT_EQ(log(), (std::vector<Entry>{{910537, 2, {"PYOUTPUT"}}}));
    EXPECT_EQ(bridge.returned().size(), 1u);
}

TEST_F(Factory, AMissingBindingFunctionIs910528)
{
    // The deletion has to come before init, because init is the step that looks the function up to
    // bind it to the instance.
    ASSERT_TRUE(interp.exec("import pluginbuilder\ndel pluginbuilder.RUV_Bridge_FeatureOutput"));
    configure("class Plain:\n    def input(self, feature):\n        pass\n", "Plain");
    EXPECT_EQ(proxy->init(), 910528);
    EXPECT_EQ(log(), (std::vector<Entry>{{910528, 3, {}}}));
}

TEST_F(Factory, AttributesThatCannotBeSetAreReported)
{
    // An int takes no attributes: the first one fails.
    configure("number = 5\n", "number");
    EXPECT_EQ(proxy->init(), 910529);
    auto entries = log();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::get<0>(entries[0]), 910523u) << "the AttributeError is logged, not left pending";
    EXPECT_EQ(entries[1], (Entry{910529, 3, {"__ruvbridge__", "number"}}));
    EXPECT_FALSE(interp.errorPending());

    // An object that refuses one bound method.
    clearLog();
    IPyFactoryProxy* other = nullptr;
    interp->createPyFactoryProxy(other, &bridge, bridgetest::kFactory);
    // Every other attribute goes through object.__setattr__, so the set-up gets past the capsules
    // and fails only at the one refused name.
    other->setSourceCode(bexa::ex::UString<31>(
        "class Fussy:\n    def __setattr__(self, name, value):\n        if name == 'total_features_passed_along':\n"
        "            raise AttributeError(name)\n        object.__setattr__(self, name, value)\n",
        bexa::ex::encoding::Utf8));
    other->setSymbolName("Fussy");
    EXPECT_EQ(other->init(), 910529);
    entries = log();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back(), (Entry{910529, 3, {"total_features_passed_along", "Fussy"}}));
    // TearDown knows only the fixture's own proxy, so a second one has to be destroyed by the
    // test.
    interp->destroyPyFactoryProxy(other);
}

// PyCapsule_New refuses a null pointer and raises an error. The proxy reports this as an attribute
// that could not be set, and leaves no Python error pending.
TEST_F(Factory, WithoutAFactoryObjectItsCapsuleCannotBeMade)
{
    IPyFactoryProxy* other = nullptr;
    interp->createPyFactoryProxy(other, &bridge, nullptr);
    other->setSourceCode(bexa::ex::UString<31>("class Plain:\n    pass\n", bexa::ex::encoding::Utf8));
    other->setSymbolName("Plain");
    EXPECT_EQ(other->init(), 910529);
    EXPECT_EQ(std::get<2>(log().back()), (std::vector<std::string>{"__python_factory__", "Plain"}));
    EXPECT_FALSE(interp.errorPending());
    interp->destroyPyFactoryProxy(other);
}

TEST_F(Factory, AFactoryNameThatCannotBeSetIsAWarningOnly)
{
    configure("class NoName:\n    def __setattr__(self, name, value):\n        if name == 'factory_name':\n"
              "            raise AttributeError(name)\n        object.__setattr__(self, name, value)\n",
              "NoName");
    proxy->setFactoryName(ObsoleteString("n1"));
    // Failing to set factory_name is logged at level 1 and init still gives 0, while the
    // attributes tested above stop init with 910529 at level 3.
    EXPECT_EQ(proxy->init(), 0);
    auto const entries = log();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::get<0>(entries[0]), 910523u);
    EXPECT_EQ(entries[1], (Entry{910538, 1, {"factory_name", "n1"}}));
}

// The answer has to be the object True itself: 1 equals True in Python but does not count. Of the
// three questions only the first reaches has_support_for, so calls ends at 1.
TEST_F(Factory, SupportIsOnlyATrueAnswerForKindOne)
{
    configure("class Asks:\n    calls = 0\n    def has_support_for(self, kind):\n        Asks.calls += 1\n"
              "        return 1\n",
              "Asks");
    EXPECT_FALSE(proxy->hasSupportFor(ruv::v1_1::RUV_SUPPORT_BULK_FEATURES, ObsoleteString("has_support_for")))
        << "1 is not True";
    EXPECT_FALSE(proxy->hasSupportFor(static_cast<ruv::v1_1::SupportType>(2), ObsoleteString("has_support_for")));
    EXPECT_FALSE(proxy->hasSupportFor(ruv::v1_1::RUV_SUPPORT_BULK_FEATURES, ObsoleteString("missing")));
    EXPECT_TRUE(interp.check("Asks.calls == 1")) << "kind 2 does not ask Python";
    EXPECT_TRUE(log().empty());
}

TEST_F(Factory, KeywordAndPortOperationsNeedAnInitialisedFactory)
{
    configure("def f(feature):\n    pass\n", "f");
    RUVObsoleteStringArrayImp names{"untouched"};
    // These four operations do not initialise the factory on demand as process does. Each answers
    // 910530 and logs one entry, which gives the four entries below.
    EXPECT_EQ(proxy->getKeywordNames(names), 910530);
    EXPECT_EQ(proxy->setKeywordValue(ObsoleteString("K"), ObsoleteString("v")), 910530);
    EXPECT_EQ(proxy->getInputNames(names), 910530);
    EXPECT_EQ(proxy->getOutputNames(names), 910530);
    EXPECT_EQ(log().size(), 4u);
    ASSERT_EQ(proxy->init(), 0);
    EXPECT_EQ(proxy->getKeywordNames(names), 0);
    EXPECT_EQ(proxy->getOutputNames(names), 0);
    // A function has no methods to supply names, so the calls succeed and leave the caller's array
    // with its one original entry.
    EXPECT_EQ(names.entries(), 1u);

    RUVObsoleteStringArrayImp outputs{"PyOutput", "Other"};
    proxy->addOutputs(outputs);
    // Port names are stored in lower case, so "PyOutput" becomes "pyoutput".
    EXPECT_EQ(static_cast<PyFactoryProxy*>(proxy)->outputs(),
              (std::vector<ObsoleteString>{ObsoleteString("pyoutput"), ObsoleteString("other")}));
}

TEST_F(Factory, AStandInForTheWrapperClassGetsNoFeature)
{
    // A class under the wrapper's name whose objects are something else
    // entirely must not have its fields read as a wrapper's.
    configure("import ruvobjects\nclass Other:\n    def __new__(cls, *args):\n        return object()\n"
              "real = ruvobjects.RUVFeature\nruvobjects.RUVFeature = Other\n"
              "def f(feature):\n    pass\n",
              "f");
    // Python accepts any object from __new__, so the call itself succeeds with a plain object. The
    // proxy has to check the type of what it got, and it sends the feature back with code 1.
    EXPECT_EQ(process("a"), 1);
    EXPECT_EQ(bridge.returned().size(), 1u);
    EXPECT_TRUE(bridge.outputs().empty());
    interp.exec("ruvobjects.RUVFeature = real");
}

// Whatever stands under the wrapper's name instead of the wrapper type, the
// feature goes back to the engine and the log says why.
TEST_F(Factory, AMissingOrReplacedWrapperClassIsLogged)
{
    // Three different cases: a class that can be called but makes the wrong type, a value that
    // cannot be called, and a name that is gone.
    char const* const replacements[] = {
        "class Other:\n    pass\nruvobjects.RUVFeature = Other\n",
        "ruvobjects.RUVFeature = 42\n",
        "del ruvobjects.RUVFeature\n",
    };
    interp.exec("import ruvobjects\nreal = ruvobjects.RUVFeature");
    configure("def f(feature):\n    pass\n", "f");
    // Init succeeds while the real class is in place, so each failure below shows that process
    // looks the class up at the time of the call.
    ASSERT_EQ(proxy->init(), 0);
    for (char const* replacement : replacements) {
        ASSERT_TRUE(interp.exec(replacement));
        clearLog();
        EXPECT_EQ(process("a"), 1) << replacement;
        auto const entries = log();
        ASSERT_EQ(entries.size(), 1u) << replacement;
        EXPECT_EQ(std::get<0>(entries[0]), 910523u) << replacement;
        // The type is TypeError even for the deleted name, where a plain attribute lookup would
        // raise AttributeError.
        EXPECT_EQ(std::get<2>(entries[0]).at(0), "TypeError") << replacement;
        EXPECT_NE(std::get<2>(entries[0]).at(1).find("ruvobjects.RUVFeature"), std::string::npos)
            << std::get<2>(entries[0]).at(1);
        // Each round must start from the real class, or the last replacement would find nothing of
        // the kind it is meant to replace.
        ASSERT_TRUE(interp.exec("ruvobjects.RUVFeature = real"));
    }
    EXPECT_EQ(bridge.returned().size(), std::size(replacements));
    EXPECT_TRUE(bridge.outputs().empty());
}

TEST_F(Factory, DestroyingTheProxyFreesThePythonObject)
{
    configure(kClassSource, "Tagger");
    ASSERT_EQ(proxy->init(), 0);
    EXPECT_EQ(process("a"), 0);
    ASSERT_TRUE(interp.check("made[0]() is not None"));
    interp->destroyPyFactoryProxy(proxy);
    EXPECT_EQ(proxy, nullptr);
    // The instance holds pyoutput, and that bound method holds the instance, so reference counts
    // alone would never free it. The weak reference is already dead here without a run of Python's
    // garbage collector.
    EXPECT_TRUE(interp.check("made[0]() is None")) << "the bound methods' cycle was broken";
}

TEST_F(Factory, DestroyingTheProxyDropsTheBoundMethodsOfAKeptObject)
{
    configure("class Kept:\n    def input(self, feature):\n        pass\nkept = Kept()\n", "kept");
    ASSERT_EQ(proxy->init(), 0);
    interp->destroyPyFactoryProxy(proxy);
    // This object lives on in the globals, so the effect can be seen: the bound methods are
    // replaced with None, not deleted.
    EXPECT_TRUE(interp.check("kept.pyoutput is None and kept.total_features_passed_along is None"));
}

TEST_F(Factory, RepeatedProcessingLeaksNothing)
{
    configure(kClassSource + std::string("def passes(feature):\n    pass\n"), "Tagger");
    ASSERT_EQ(proxy->init(), 0);
    IPyFactoryProxy* functionProxy = nullptr;
    interp->createPyFactoryProxy(functionProxy, &bridge, bridgetest::kFactory);
    // This proxy gets no source of its own. It finds passes in the interpreter's globals, which
    // the first proxy's init has already filled, so that init has to come first.
    functionProxy->setSymbolName("passes");
    ASSERT_EQ(functionProxy->init(), 0);

    // The handles are taken before the counts, so their own references are part of both the first
    // and the last reading.
    PythonObjectImp const instance = interp.eval("made[0]()");
    PythonObjectImp const function = interp.eval("passes");
    Py_ssize_t const instanceRefs = interp.refCount(instance);
    Py_ssize_t const functionRefs = interp.refCount(function);
    PythonObjectImp const wrapperClass = interp.eval("__import__('ruvobjects').RUVFeature");
    Py_ssize_t const wrapperClassRefs = interp.refCount(wrapperClass);
    for (int i = 0; i < 1000; ++i) {
        ruv::v1_1::IFeature* a = newFeature("a");
        ruv::v1_1::IFeature* b = newFeature("b");
        ASSERT_EQ(proxy->process(a, ObsoleteString("input")), 0);
        ASSERT_EQ(functionProxy->process(b, ObsoleteString("input")), 0);
    }
    EXPECT_EQ(interp.refCount(instance), instanceRefs);
    EXPECT_EQ(interp.refCount(function), functionRefs);
    EXPECT_EQ(interp.refCount(wrapperClass), wrapperClassRefs);
    EXPECT_EQ(bridge.outputs().size(), 2000u);
    // The bridge keeps each output feature, 1,000 from each proxy, so exactly 2,000 more are
    // alive. A higher number would mean that features are left behind elsewhere.
    EXPECT_EQ(HostFeature::liveCount(), featuresBefore + 2000);
    interp->destroyPyFactoryProxy(functionProxy);
}

TEST_F(Factory, RepeatedFailingProcessingLeaksNothing)
{
    // The raising method, the missing method and the raising function, each
    // 1,000 times: no reference and no feature may be left behind.
    configure("class Picky:\n    def input(self, feature):\n        raise ValueError('no')\n"
              "picky = Picky()\n"
              "def fails(feature):\n    raise KeyError('k')\n",
              "picky");
    ASSERT_EQ(proxy->init(), 0);
    IPyFactoryProxy* functionProxy = nullptr;
    interp->createPyFactoryProxy(functionProxy, &bridge, bridgetest::kFactory);
    functionProxy->setSymbolName("fails");
    ASSERT_EQ(functionProxy->init(), 0);

    PythonObjectImp const instance = interp.eval("picky");
    PythonObjectImp const function = interp.eval("fails");
    Py_ssize_t const instanceRefs = interp.refCount(instance);
    Py_ssize_t const functionRefs = interp.refCount(function);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(process("a"), 910533);
        ASSERT_EQ(process("b", "missing"), 910531);
        ruv::v1_1::IFeature* c = newFeature("c");
        ASSERT_EQ(functionProxy->process(c, ObsoleteString("input")), 910534);
        // A round logs six entries: three for the raising method, one for the missing method and
        // two for the function. Clearing every 100 rounds keeps the log at about 600 entries at
        // most.
        if (i % 100 == 0)
            clearLog();
    }
    EXPECT_EQ(interp.refCount(instance), instanceRefs);
    EXPECT_EQ(interp.refCount(function), functionRefs);
    EXPECT_TRUE(bridge.outputs().empty());
    EXPECT_EQ(bridge.returned().size(), 1000u) << "only the missing-method features come back";
    // Features whose Python code raised are destroyed with their wrappers. Of the 3,000 sent, only
    // the 1,000 handed back to the bridge are still alive.
    EXPECT_EQ(HostFeature::liveCount(), featuresBefore + 1000);
    EXPECT_FALSE(interp.errorPending());
    interp->destroyPyFactoryProxy(functionProxy);
}
