// Name lookups, function calls with value handles, and exception logging as
// far as the interpreter's start-up relies on them.

#include "bridgetest.h"

#include <ruv/engine/hostfeature.h>

#include <memory>

using bridgetest::Interpreter;

namespace {

// googletest builds a new fixture for each test, so each one gets and releases its own
// Interpreter. SetUp stops the test when initialisation did not return 0, and empties the log,
// because the tests compare whole lists of entries and start-up messages would spoil them.
struct Calls : ::testing::Test {
    Interpreter interp;
    void SetUp() override
    {
        ASSERT_EQ(interp.initResult(), 0);
        ruv::engine::EngineLog::instance().clear();
    }
};

} // namespace

TEST_F(Calls, LogExceptionsWritesTheTypeAndTextAndClearsTheError)
{
    // The return value tells whether there was an exception to log: false here, with no entry
    // written.
    EXPECT_FALSE(interp->logExceptions(ruv::v1_1::RUV_ERROR, false)) << "nothing pending";
    EXPECT_TRUE(bridgetest::logEntries().empty());

    // raise() leaves the ZeroDivisionError pending on purpose; exec() and eval() would print and
    // clear it, and logExceptions would find nothing.
    interp.raise("1 / 0");
    ASSERT_TRUE(interp.errorPending());
    EXPECT_TRUE(interp->logExceptions(ruv::v1_1::RUV_ERROR, false));
    EXPECT_FALSE(interp.errorPending());
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].number, 910523u);
    EXPECT_EQ(entries[0].level, ruv::v1_1::RUV_ERROR);
    // The type name and the text travel as separate parameters, and format() puts them into the
    // message text with the level and number in front.
    EXPECT_EQ(entries[0].parameters, (std::vector<std::string>{"ZeroDivisionError", "division by zero"}));
    EXPECT_EQ(ruv::engine::EngineLog::format(entries[0].level, entries[0].number, entries[0].parameters),
              "ERROR 910523: Python exception ZeroDivisionError: division by zero");
}

TEST_F(Calls, TracebacksAreWrittenAsOneMessage)
{
    ASSERT_TRUE(interp.exec("def boom():\n    raise ValueError('bad value')"));
    interp.raise("boom()");
    // With true as the second argument the traceback follows the exception's own message, which
    // makes two entries. The traceback carries number 0 and sits in a single parameter, so the
    // frame name and the closing error line are both found in parameters.at(0).
    EXPECT_TRUE(interp->logExceptions(ruv::v1_1::RUV_WARN, true));
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].number, 0u);
    EXPECT_NE(entries[1].parameters.at(0).find("in boom"), std::string::npos);
    EXPECT_NE(entries[1].parameters.at(0).find("ValueError: bad value"), std::string::npos);
}

TEST_F(Calls, EngineExceptionsWriteTheirMessage)
{
    // Python deletes the name e when the except block ends, so the exception is stored under a
    // second name to keep it alive for the code below.
    ASSERT_TRUE(interp.exec("import ruvobjects\ntry:\n    raise ruvobjects.RUVException('engine says no')\n"
                            "except Exception as e:\n    caught = e"));
    {
        ruvpy::GilBracket gil(interp.get());
        // The dictionary lends its reference and PyErr_SetObject takes references of its own, so
        // nothing is released here. The bracket holds the GIL for these raw API calls and ends
        // before logExceptions is called.
        PyObject* caught = PyDict_GetItemString(interp.imp()->globalsDict(), "caught");
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(caught)), caught);
    }
    EXPECT_TRUE(interp->logExceptions(ruv::v1_1::RUV_ERROR, false));
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 1u);
    // An engine exception is logged as its bare text under number 0, without the type name that a
    // ZeroDivisionError gets under 910523.
    EXPECT_EQ(entries[0].number, 0u);
    EXPECT_EQ(entries[0].parameters, std::vector<std::string>{"engine says no"});
}

TEST_F(Calls, CallFunctionWithHandles)
{
    ASSERT_TRUE(interp.exec("def count(*args):\n    return len(args)"));
    PythonObjectImp one, three;
    one.setValue(1);
    three.setValue(3);
    // This call form returns true on failure, unlike the forms that return an int code. On success
    // it hands out a handle that the caller must pass to destroyPythonObject, which also sets the
    // pointer back to null.
    PythonObject* result = nullptr;
    // The argument list ends at the first absent handle.
    ASSERT_FALSE(interp->callFunction(RUVObsoleteStringImp("count"), result, &one, nullptr, &three));
    long long n = 0;
    EXPECT_TRUE(result->getValue(n));
    // The arguments were one, null, three: the list stops at the null, so len(args) is 1 and the
    // handle after the gap is not passed.
    EXPECT_EQ(n, 1);
    interp->destroyPythonObject(result);
    EXPECT_EQ(result, nullptr);

    EXPECT_TRUE(interp->callFunction(RUVObsoleteStringImp("no_such_function"), result, nullptr, nullptr, nullptr));
    // A name that cannot be found gives 910522 alone, with no 910523 entry for a Python exception
    // beside it.
    EXPECT_EQ(bridgetest::loggedNumbers(), std::vector<std::uint32_t>{910522});
}

TEST_F(Calls, NamedObjectsAndVariables)
{
    PythonObject* dumps = interp->getPythonObject(RUVObsoleteStringImp("json.dumps"));
    ASSERT_FALSE(dumps->isNull());
    // The count is taken while dumps holds its own reference. A reference lost in each round of
    // the loop would leave it 1000 higher.
    Py_ssize_t const base = interp.refCount(*dumps);
    for (int i = 0; i < 1000; ++i) {
        PythonObject* again = interp->getPythonObject(RUVObsoleteStringImp("json.dumps"));
        interp->destroyPythonObject(again);
    }
    EXPECT_EQ(interp.refCount(*dumps), base);
    interp->destroyPythonObject(dumps);

    // A failed lookup still returns a handle, one that holds no object. Callers must test isNull()
    // rather than the pointer, and must destroy the handle all the same.
    PythonObject* missing = interp->getPythonObject(RUVObsoleteStringImp("not_defined_here"));
    EXPECT_TRUE(missing->isNull());
    interp->destroyPythonObject(missing);

    PythonObjectImp value;
    value.setValue(5);
    EXPECT_TRUE(interp->setPythonObject(RUVObsoleteStringImp("five"), &value));
    // The name is split at its first dot: a.b.c becomes the entry 'b.c' of module a. The check
    // reads the module's __dict__ because an attribute name with a dot cannot be written in Python
    // source.
    EXPECT_TRUE(interp->setPythonObject(RUVObsoleteStringImp("a.b.c"), &value));
    EXPECT_TRUE(interp.check("five == 5 and __import__('sys').modules['a'].__dict__['b.c'] == 5"));
    PythonObjectImp empty;
    // A handle without an object is refused, so the call returns false.
    EXPECT_FALSE(interp->setPythonObject(RUVObsoleteStringImp("nothing"), &empty));
}

TEST_F(Calls, ImportsAreRecordedBeforeTheyAreTried)
{
    // The first attempt logs the Python error and then 910505, which is also the return value. The
    // failed name stays recorded, so the second call below returns 0 and logs nothing.
    EXPECT_EQ(interp->importModule(RUVObsoleteStringImp("no_such_module_x")), 910505);
    EXPECT_EQ(bridgetest::loggedNumbers(), (std::vector<std::uint32_t>{910523, 910505}));
    ruv::engine::EngineLog::instance().clear();
    EXPECT_EQ(interp->importModule(RUVObsoleteStringImp("no_such_module_x")), 0);
    EXPECT_TRUE(bridgetest::logEntries().empty());
    // One missing module is enough to make the whole call return 910505, yet json, listed before
    // it, is in sys.modules afterwards.
    EXPECT_EQ(interp->importModules(RUVObsoleteStringArrayImp{"json", "missing_y", "csv"}), 910505);
    EXPECT_TRUE(interp.check("'json' in __import__('sys').modules"));
}

namespace {

// An engine feature that cannot be copied into.
class UncopyableFeature final : public ruv::v1_1::IFeature {
public:
    // The nonzero result reports a failed copy. The remaining methods are stubs that store
    // nothing, and a feature call given this object is expected to end in 910536.
    int copyInto(ruv::v1_1::IFeature&) const override { return 1; }
    bool getAttribute(char const*, RUVVariant&) const override { return false; }
    void setAttribute(char const*, ruv::v1_1::IVariant const&) override {}
    bool removeAttribute(char const*) override { return false; }
    void getAllAttributeNames(ruv::v1_1::IStringArray&) const override {}
    void removeAllAttributes() override {}
};

} // namespace

TEST_F(Calls, CallFunctionWithStrings)
{
    // The assertion in the Python code checks that strings arrive as bytes, which is also why the
    // dictionary has bytes keys. A kind that is not among the keys raises KeyError.
    ASSERT_TRUE(interp.exec("def answer(kind, *rest):\n"
                            "    assert all(type(a) is bytes for a in (kind,) + rest)\n"
                            "    return {b'bytes': b'abc\\x00d', b'none': None, b'int': 42}[kind]\n"));
    struct Case {
        char const* kind;
        int rc;
        char const* result;
        std::vector<std::uint32_t> messages;
    };
    // Bytes come back as text, and None replaces the old text with an empty string. The int 42 is
    // neither, so the code is 910521 and the result keeps "untouched"; the KeyError gives 1 and
    // also leaves it. The string comparison ends at the first NUL, so b'abc\x00d' is checked up to
    // "abc".
    for (Case const& c : {Case{"bytes", 0, "abc", {}}, Case{"none", 0, "", {}}, Case{"int", 910521, "untouched", {910521}},
                          Case{"other", 1, "untouched", {910523}}}) {
        ruv::engine::EngineLog::instance().clear();
        RUVObsoleteStringArrayImp args{c.kind, "extra"};
        RUVObsoleteStringImp result("untouched");
        EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("answer"), args, result), c.rc) << c.kind;
        EXPECT_STREQ(result.data(), c.result) << c.kind;
        EXPECT_EQ(bridgetest::loggedNumbers(), c.messages) << c.kind;
        EXPECT_FALSE(interp.errorPending());
    }
    ruv::engine::EngineLog::instance().clear();
    RUVObsoleteStringArrayImp none;
    RUVObsoleteStringImp result;
    // Here the code of the log entry is also the return value. The module json exists and the
    // function does not; the entry is fatal and names the full dotted name.
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("json.no_such_function"), none, result), 910522);
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, ruv::v1_1::RUV_FATAL);
    EXPECT_EQ(entries[0].parameters, std::vector<std::string>{"json.no_such_function"});
}

TEST_F(Calls, RepeatedCallsLeaveTheFunctionsReferenceCountAlone)
{
    PythonObjectImp const encode = interp.eval("__import__('base64').b64encode");
    // No call is made before this count, so whatever the bridge keeps from the first lookup must
    // not add a lasting reference to the function either.
    Py_ssize_t const before = interp.refCount(encode);
    RUVObsoleteStringArrayImp args{"x"};
    RUVObsoleteStringImp result;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(interp->callFunction(RUVObsoleteStringImp("base64.b64encode"), args, result), 0);
    // The byte of "x" is 01111000: the first six bits, 30, give e, the other two filled up with
    // zeros give A, and two padding signs complete the group.
    EXPECT_STREQ(result.data(), "eA==");
    EXPECT_EQ(interp.refCount(encode), before);
}

TEST_F(Calls, EveryCallFormLeavesTheReferenceCountsAlone)
{
    // Fixed objects in and out, so that a reference kept by any call form
    // shows on the function, an argument or the answer.
    ASSERT_TRUE(interp.exec("ANSWER = b'same'\nARG = object()\n"
                            "def echo(*args):\n    return ANSWER\n"
                            "def touch(feature, *args):\n    feature.setAttribute('n', 1)\n    return ANSWER\n"
                            "def fails(*args):\n    raise ValueError('no')\n"));
    PythonObjectImp const echo = interp.eval("echo");
    PythonObjectImp const touch = interp.eval("touch");
    PythonObjectImp const fails = interp.eval("fails");
    PythonObjectImp const answer = interp.eval("ANSWER");
    PythonObjectImp const arg = interp.eval("ARG");
    PythonObjectImp const featureClass = interp.eval("__import__('ruvobjects').RUVFeature");
    PythonObjectImp const tuple = interp.eval("(ARG, ARG)");
    // The handles above hold one reference each throughout, so they add the same amount to both
    // measurements and cancel out.
    auto counts = [&] {
        return std::vector<Py_ssize_t>{interp.refCount(echo),   interp.refCount(touch), interp.refCount(fails),
                                       interp.refCount(answer), interp.refCount(arg),   interp.refCount(featureClass),
                                       interp.refCount(tuple)};
    };
    // One call of each form first: caches filled on first use stay out of
    // the comparison.
    auto callAll = [&] {
        void* raw = nullptr;
        ASSERT_EQ(interp->callFunction(RUVObsoleteStringImp("echo"), static_cast<PyObject*>(tuple), raw), 0);
        // The tuple form hands over a new reference in raw. The handle takes it and releases it
        // when the lambda returns; without it the answer's count would grow with each round.
        PythonObjectImp const owned(static_cast<PyObject*>(raw));
        // A failing call does not write to raw, which still points to the object that owned
        // releases. It must not be wrapped a second time.
        ASSERT_EQ(interp->callFunction(RUVObsoleteStringImp("fails"), static_cast<PyObject*>(tuple), raw), 1);

        RUVObsoleteStringArrayImp texts{"a", "b"};
        RUVObsoleteStringImp text;
        ASSERT_EQ(interp->callFunction(RUVObsoleteStringImp("echo"), texts, text), 0);
        ASSERT_EQ(interp->callFunction(RUVObsoleteStringImp("fails"), texts, text), 1);

        ruv::engine::HostFeature feature;
        ASSERT_EQ(interp->callFeatureFunction(RUVObsoleteStringImp("touch"), feature, texts, text), 0);
        ASSERT_EQ(interp->callFeatureFunction(RUVObsoleteStringImp("fails"), feature, texts, text), 1);

        // This copy of the handle has a reference of its own, given back at the end of the round.
        PythonObjectImp handle(arg);
        PythonObject* result = nullptr;
        ASSERT_FALSE(interp->callFunction(RUVObsoleteStringImp("echo"), result, &handle, &handle, nullptr));
        interp->destroyPythonObject(result);
        ASSERT_TRUE(interp->callFunction(RUVObsoleteStringImp("fails"), result, &handle, nullptr, nullptr));
        // destroyPythonObject has nulled the pointer above and the failing call leaves it null, so
        // there is nothing to destroy.
        EXPECT_EQ(result, nullptr);
    };
    callAll();
    ruv::engine::EngineLog::instance().clear();
    std::vector<Py_ssize_t> const before = counts();
    for (int i = 0; i < 1000; ++i) {
        callAll();
        // A failed ASSERT inside the lambda leaves just the lambda. Without this test the loop
        // would go on and repeat the failure up to 1000 times.
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(counts(), before);
    EXPECT_FALSE(interp.errorPending());
    ruv::engine::EngineLog::instance().clear();
}

TEST_F(Calls, CallFunctionWithATuple)
{
    ASSERT_TRUE(interp.exec("def pair(*args):\n    return list(args)\ndef boom():\n    raise KeyError('k')"));
    void* result = nullptr;
    // A null tuple stands for a call without arguments, so pair returns an empty list.
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("pair"), nullptr, result), 0);
    ASSERT_NE(result, nullptr);
    {
        PythonObjectImp const answer(static_cast<PyObject*>(result));
        interp.bind("answer", answer);
        EXPECT_TRUE(interp.check("answer == []"));
        // The two references are the handle's and the one the globals took in bind().
        EXPECT_EQ(interp.refCount(answer), 2) << "the caller got a reference of its own";
    }
    PythonObjectImp const args = interp.eval("(1, 'two')");
    result = nullptr;
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("pair"), static_cast<PyObject*>(args), result), 0);
    PythonObjectImp const answer(static_cast<PyObject*>(result));
    interp.bind("answer", answer);
    EXPECT_TRUE(interp.check("answer == [1, 'two']"));

    // The address is a marker that is compared but not followed: neither an exception nor an
    // unknown function may overwrite the caller's pointer.
    void* untouched = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("boom"), nullptr, untouched), 1);
    EXPECT_EQ(untouched, reinterpret_cast<void*>(0x1));
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("nothing_here"), nullptr, untouched), 910522);
    EXPECT_EQ(bridgetest::loggedNumbers(), (std::vector<std::uint32_t>{910523, 910522}));
}

TEST_F(Calls, CallFeatureFunctionHandsTheFeatureToPythonAndBack)
{
    // The label reaches Python as bytes, hence the decode() before it is stored as an attribute.
    ASSERT_TRUE(interp.exec("def mark(feature, label):\n"
                            "    feature.setAttribute('label', label.decode())\n"
                            "    return b'marked'\n"
                            "def wrong(feature):\n    return 42\n"
                            "def boom(feature):\n    raise ValueError('no')\n"));
    ruv::engine::HostFeature feature;
    RUVObsoleteStringArrayImp args{"first"};
    RUVObsoleteStringImp result;
    EXPECT_EQ(interp->callFeatureFunction(RUVObsoleteStringImp("mark"), feature, args, result), 0);
    EXPECT_STREQ(result.data(), "marked");
    RUVVariant label;
    // What Python set on its wrapper must be readable from the engine's feature once the call has
    // returned.
    ASSERT_TRUE(feature.getAttribute("label", label));
    RUVObsoleteStringImp text;
    EXPECT_TRUE(label.getValue(text, bexa::ex::encoding::Utf8));
    EXPECT_STREQ(text.data(), "first");

    RUVObsoleteStringArrayImp none;
    // An answer of 42 is neither bytes nor None and gives 910521, as in the form that takes
    // strings alone.
    EXPECT_EQ(interp->callFeatureFunction(RUVObsoleteStringImp("wrong"), feature, none, result), 910521);
    EXPECT_EQ(interp->callFeatureFunction(RUVObsoleteStringImp("boom"), feature, none, result), 1);
    EXPECT_EQ(interp->callFeatureFunction(RUVObsoleteStringImp("missing"), feature, none, result), 910522);
    EXPECT_EQ(bridgetest::loggedNumbers(), (std::vector<std::uint32_t>{910521, 910523, 910522}));

    ruv::engine::EngineLog::instance().clear();
    UncopyableFeature stubborn;
    ASSERT_TRUE(interp.exec("def fine(feature):\n    return None"));
    // The function itself succeeds, so 910536 comes from handling the feature, and no Python
    // exception is logged with it.
    EXPECT_EQ(interp->callFeatureFunction(RUVObsoleteStringImp("fine"), stubborn, none, result), 910536);
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].number, 910536u);
    EXPECT_EQ(entries[0].level, ruv::v1_1::RUV_FATAL);
    EXPECT_TRUE(entries[0].parameters.empty());
}

TEST_F(Calls, AFeatureWrapperKeptByPythonLetsGoOfTheFeatureWhenTheCallReturns)
{
    // The wrapper only borrows the engine's feature, which the engine may free
    // as soon as the call is over: a wrapper kept for later must hold none.
    ASSERT_TRUE(interp.exec("kept = []\n"
                            "def keep(feature):\n    kept.append(feature)\n    return None\n"
                            "def keep_and_fail(feature):\n    kept.append(feature)\n    raise ValueError('no')\n"
                            "def keep_and_answer_badly(feature):\n    kept.append(feature)\n    return 42\n"
                            "def use_kept():\n    return [f.getAllAttributeNames() for f in kept]\n"));
    struct Case {
        char const* function;
        int rc;
    };
    // The three functions cover the ways out of a call: a normal return, an exception, and an
    // answer that cannot be used. The wrapper has to be detached on each of them.
    for (Case const c : {Case{"keep", 0}, Case{"keep_and_fail", 1}, Case{"keep_and_answer_badly", 910521}}) {
        auto feature = std::make_unique<ruv::engine::HostFeature>();
        feature->setAttribute("name", RUVVariant(1));
        RUVObsoleteStringArrayImp none;
        RUVObsoleteStringImp result;
        EXPECT_EQ(interp->callFeatureFunction(RUVObsoleteStringImp(c.function), *feature, none, result), c.rc);
        // The first pass runs while the feature still exists, which shows that the wrapper is
        // detached by the return of the call and not by the feature's destruction. The second
        // repeats the access after the feature was freed.
        for (bool const freed : {false, true}) {
            if (freed)
                feature.reset();
            ruv::engine::EngineLog::instance().clear();
            PythonObject* answer = nullptr;
            EXPECT_TRUE(interp->callFunction(RUVObsoleteStringImp("use_kept"), answer, nullptr, nullptr, nullptr))
                << c.function << (freed ? ": the feature was freed" : ": the feature still exists");
            auto const entries = bridgetest::logEntries();
            ASSERT_EQ(entries.size(), 1u) << c.function;
            EXPECT_EQ(entries[0].number, 0u) << "the engine's exception writes its message";
            EXPECT_EQ(entries[0].parameters, std::vector<std::string>{"the RUVFeature holds no feature"});
        }
        // use_kept stops at the first wrapper that raises, so one left over from this case would
        // hide the wrapper of the next.
        EXPECT_TRUE(interp.exec("kept.clear()"));
    }
    EXPECT_FALSE(interp.errorPending());
}

TEST_F(Calls, CallFeatureFunctionWithoutTheFeatureClassIs910518)
{
    // A None entry in sys.modules makes Python's import of that name raise, so the feature class
    // cannot be fetched although f itself exists.
    ASSERT_TRUE(interp.exec("import sys\nsys.modules['ruvobjects'] = None\ndef f(feature):\n    return None"));
    ruv::engine::HostFeature feature;
    RUVObsoleteStringArrayImp none;
    RUVObsoleteStringImp result;
    EXPECT_EQ(interp->callFeatureFunction(RUVObsoleteStringImp("f"), feature, none, result), 910518);
    EXPECT_EQ(bridgetest::loggedNumbers(), (std::vector<std::uint32_t>{910523, 910518})) << "the import error first";
    EXPECT_FALSE(interp.errorPending());
}

TEST_F(Calls, MappingFileObjectsAreMadeByPluginbuilder)
{
    PythonObject* mapping = interp->createMappingFilePythonObject();
    ASSERT_NE(mapping, nullptr);
    EXPECT_TRUE(mapping->isType("pluginbuilder.RUVMappingFile"));
    interp->destroyPythonObject(mapping);

    // The module still imports and just the class is gone. The result is then a null pointer, not
    // an empty handle as getPythonObject gives for an unknown name.
    ASSERT_TRUE(interp.exec("import pluginbuilder\ndel pluginbuilder.RUVMappingFile"));
    EXPECT_EQ(interp->createMappingFilePythonObject(), nullptr);
    EXPECT_EQ(bridgetest::loggedNumbers(), std::vector<std::uint32_t>{910522});
}

TEST_F(Calls, DottedLookupsHonourAReplacedImportHook)
{
    // A script may replace builtins.__import__ (to log or redirect imports); the bridge's
    // lookups of dotted names then go through it like any other import.
    ASSERT_TRUE(interp.exec("import builtins\n"
                            "seen = []\n"
                            "_original = builtins.__import__\n"
                            "def recording(name, *args, **kw):\n"
                            "    seen.append(name)\n"
                            "    return _original(name, *args, **kw)\n"
                            "builtins.__import__ = recording\n"));
    RUVObsoleteStringArrayImp args{"/data/roads.shp"};
    RUVObsoleteStringImp result;
    // For a call the module is everything before the last dot: the hook is asked for os.path, and
    // basename is looked up in it. The argument goes in as bytes, so basename returns bytes as
    // well, which the string form accepts.
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("os.path.basename"), args, result), 0);
    EXPECT_STREQ(result.data(), "roads.shp");
    // seen is the assertion's message, so a failure prints the names that were imported. The
    // original hook is put back because builtins is shared by all code in the interpreter.
    EXPECT_TRUE(interp.exec("assert 'os.path' in seen, seen\nbuiltins.__import__ = _original\n"));
    EXPECT_FALSE(interp.errorPending());
}

TEST_F(Calls, RepeatedLookupsSeeWhatChangedSinceTheLastOne)
{
    // Lookups keep what they found; a rebound name, a module replaced in
    // sys.modules and a replaced import hook must all be seen by the next one.
    ASSERT_TRUE(interp.exec("import builtins, sys, types\n"
                            "def answer(text):\n    return lambda *args: text\n"
                            "probe = types.ModuleType('lookup_probe')\nprobe.f = answer(b'first')\n"
                            "sys.modules['lookup_probe'] = probe\n"
                            "def local(*args):\n    return b'local one'\n"));
    // Calls a function without arguments, expects success and returns its answer as text, so the
    // steps below differ just in what was changed before them.
    auto call = [this](char const* name) {
        RUVObsoleteStringArrayImp none;
        RUVObsoleteStringImp result;
        EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp(name), none, result), 0) << name;
        return std::string(result.data());
    };
    EXPECT_EQ(call("lookup_probe.f"), "first");
    EXPECT_EQ(call("lookup_probe.f"), "first");
    // The module object stays the same and its attribute changes, so remembering the function by
    // its dotted name would return the old answer.
    ASSERT_TRUE(interp.exec("probe.f = answer(b'rebound')"));
    EXPECT_EQ(call("lookup_probe.f"), "rebound");
    // The old module stays alive through the name probe, so the bridge has to notice that
    // sys.modules now holds another object under that name.
    ASSERT_TRUE(interp.exec("other = types.ModuleType('lookup_probe')\nother.f = answer(b'replaced')\n"
                            "sys.modules['lookup_probe'] = other\n"));
    EXPECT_EQ(call("lookup_probe.f"), "replaced");

    EXPECT_EQ(call("local"), "local one");
    // A name without a dot is found in the interpreter's globals, where a second def rebinds it.
    ASSERT_TRUE(interp.exec("def local(*args):\n    return b'local two'\n"));
    EXPECT_EQ(call("local"), "local two");

    ASSERT_TRUE(interp.exec("seen = []\n_original = builtins.__import__\n"
                            "def recording(name, *args, **kw):\n"
                            "    seen.append(name)\n    return _original(name, *args, **kw)\n"
                            "builtins.__import__ = recording\n"));
    EXPECT_EQ(call("lookup_probe.f"), "replaced");
    EXPECT_EQ(call("lookup_probe.f"), "replaced");
    EXPECT_TRUE(interp.check("seen.count('lookup_probe') == 2")) << "a replaced hook is asked every time";
    // The globals still hold both module objects, so a kept result would remain callable. The
    // lookup must fail because the sys.modules entry is gone.
    ASSERT_TRUE(interp.exec("builtins.__import__ = _original\ndel sys.modules['lookup_probe']"));
    RUVObsoleteStringArrayImp none;
    RUVObsoleteStringImp result;
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("lookup_probe.f"), none, result), 910522)
        << "a module gone from sys.modules is imported again, and fails";
    EXPECT_FALSE(interp.errorPending());
}
