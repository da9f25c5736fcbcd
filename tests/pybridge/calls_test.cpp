// Name lookups, function calls with value handles, and exception logging as
// far as the interpreter's start-up relies on them.

#include "bridgetest.h"

using bridgetest::Interpreter;

namespace {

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
    EXPECT_FALSE(interp->logExceptions(ruv::v1_1::RUV_ERROR, false)) << "nothing pending";
    EXPECT_TRUE(bridgetest::logEntries().empty());

    interp.raise("1 / 0");
    ASSERT_TRUE(interp.errorPending());
    EXPECT_TRUE(interp->logExceptions(ruv::v1_1::RUV_ERROR, false));
    EXPECT_FALSE(interp.errorPending());
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].number, 910523u);
    EXPECT_EQ(entries[0].level, ruv::v1_1::RUV_ERROR);
    EXPECT_EQ(entries[0].parameters, (std::vector<std::string>{"ZeroDivisionError", "division by zero"}));
    EXPECT_EQ(ruv::engine::EngineLog::format(entries[0].level, entries[0].number, entries[0].parameters),
              "ERROR 910523: Python exception ZeroDivisionError: division by zero");
}

TEST_F(Calls, TracebacksAreWrittenAsOneMessage)
{
    ASSERT_TRUE(interp.exec("def boom():\n    raise ValueError('bad value')"));
    interp.raise("boom()");
    EXPECT_TRUE(interp->logExceptions(ruv::v1_1::RUV_WARN, true));
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].number, 0u);
    EXPECT_NE(entries[1].parameters.at(0).find("in boom"), std::string::npos);
    EXPECT_NE(entries[1].parameters.at(0).find("ValueError: bad value"), std::string::npos);
}

TEST_F(Calls, EngineExceptionsWriteTheirMessage)
{
    ASSERT_TRUE(interp.exec("import ruvobjects\ntry:\n    raise ruvobjects.RUVException('engine says no')\n"
                            "except Exception as e:\n    caught = e"));
    {
        ruvpy::GilBracket gil(interp.get());
        PyObject* caught = PyDict_GetItemString(interp.imp()->globalsDict(), "caught");
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(caught)), caught);
    }
    EXPECT_TRUE(interp->logExceptions(ruv::v1_1::RUV_ERROR, false));
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].number, 0u);
    EXPECT_EQ(entries[0].parameters, std::vector<std::string>{"engine says no"});
}

TEST_F(Calls, CallFunctionWithHandles)
{
    ASSERT_TRUE(interp.exec("def count(*args):\n    return len(args)"));
    PythonObjectImp one, three;
    one.setValue(1);
    three.setValue(3);
    PythonObject* result = nullptr;
    // The argument list ends at the first absent handle.
    ASSERT_FALSE(interp->callFunction(RUVObsoleteStringImp("count"), result, &one, nullptr, &three));
    long long n = 0;
    EXPECT_TRUE(result->getValue(n));
    EXPECT_EQ(n, 1);
    interp->destroyPythonObject(result);
    EXPECT_EQ(result, nullptr);

    EXPECT_TRUE(interp->callFunction(RUVObsoleteStringImp("no_such_function"), result, nullptr, nullptr, nullptr));
    EXPECT_EQ(bridgetest::loggedNumbers(), std::vector<std::uint32_t>{910522});
}

TEST_F(Calls, NamedObjectsAndVariables)
{
    PythonObject* dumps = interp->getPythonObject(RUVObsoleteStringImp("json.dumps"));
    ASSERT_FALSE(dumps->isNull());
    Py_ssize_t const base = interp.refCount(*dumps);
    for (int i = 0; i < 1000; ++i) {
        PythonObject* again = interp->getPythonObject(RUVObsoleteStringImp("json.dumps"));
        interp->destroyPythonObject(again);
    }
    EXPECT_EQ(interp.refCount(*dumps), base);
    interp->destroyPythonObject(dumps);

    PythonObject* missing = interp->getPythonObject(RUVObsoleteStringImp("not_defined_here"));
    EXPECT_TRUE(missing->isNull());
    interp->destroyPythonObject(missing);

    PythonObjectImp value;
    value.setValue(5);
    EXPECT_TRUE(interp->setPythonObject(RUVObsoleteStringImp("five"), &value));
    EXPECT_TRUE(interp->setPythonObject(RUVObsoleteStringImp("a.b.c"), &value));
    EXPECT_TRUE(interp.check("five == 5 and __import__('sys').modules['a'].__dict__['b.c'] == 5"));
    PythonObjectImp empty;
    EXPECT_FALSE(interp->setPythonObject(RUVObsoleteStringImp("nothing"), &empty));
}

TEST_F(Calls, ImportsAreRecordedBeforeTheyAreTried)
{
    EXPECT_EQ(interp->importModule(RUVObsoleteStringImp("no_such_module_x")), 910505);
    EXPECT_EQ(bridgetest::loggedNumbers(), (std::vector<std::uint32_t>{910523, 910505}));
    ruv::engine::EngineLog::instance().clear();
    EXPECT_EQ(interp->importModule(RUVObsoleteStringImp("no_such_module_x")), 0);
    EXPECT_TRUE(bridgetest::logEntries().empty());
    EXPECT_EQ(interp->importModules(RUVObsoleteStringArrayImp{"json", "missing_y", "csv"}), 910505);
    EXPECT_TRUE(interp.check("'json' in __import__('sys').modules"));
}
