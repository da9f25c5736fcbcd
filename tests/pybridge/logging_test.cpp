// Exception logging: engine exceptions, web-service exceptions, every other
// exception with its traceback, the re-entry guard and reference counts.

#include "bridgetest.h"

#include <bexa/ex/logtext.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <tuple>

using bridgetest::Interpreter;
using Entry = std::tuple<std::uint32_t, int, std::vector<std::string>>;

namespace {

// Fixture that gives each test an interpreter of its own, started before SetUp runs. The Python
// helper throw exists because raise is a statement, while logged() builds an expression to
// evaluate. withParameters assigns message_parameters after construction, so a generator or a
// tuple reaches the logger just as the test made it.
struct Logging : ::testing::Test {
    Interpreter interp;
    void SetUp() override
    {
        ASSERT_EQ(interp.initResult(), 0);
        ASSERT_TRUE(interp.exec("import ruvobjects\n"
                                "from webserviceconnector.webserviceconnector import WSCException\n"
                                "def throw(e):\n    raise e\n"
                                "def withParameters(parameters):\n"
                                "    e = WSCException('', '', 910545)\n"
                                "    e.message_parameters = parameters\n"
                                "    return e\n"));
        // Tests that read log() directly count entries from zero, so whatever start-up and the
        // imports wrote has to go first.
        ruv::engine::EngineLog::instance().clear();
    }
    // Flattens the log into tuples that compare by value. One EXPECT_EQ on the vector then checks
    // number, level, parameters and the order of the entries together; the level becomes an int so
    // that the expectations can use plain literals.
    static std::vector<Entry> log()
    {
        std::vector<Entry> out;
        for (auto const& e : bridgetest::logEntries())
            out.emplace_back(e.number, static_cast<int>(e.level), e.parameters);
        return out;
    }
    // Raises the exception the expression makes and logs it at level 1.
    std::vector<Entry> logged(std::string const& exception, bool withTraceback = false)
    {
        // Clearing here makes the answer hold the messages of this one exception, so logged() can
        // be called repeatedly within a test.
        ruv::engine::EngineLog::instance().clear();
        interp.raise("throw(" + exception + ")");
        // Shows that the expression really raised; otherwise an empty log could not be told from
        // an exception the logger passed over.
        EXPECT_TRUE(interp.errorPending());
        EXPECT_TRUE(interp->logExceptions(ruv::v1_1::RUV_WARN, withTraceback)) << exception;
        // Logging consumes the error. One left pending would surface in the next Python call on
        // this thread.
        EXPECT_FALSE(interp.errorPending()) << exception;
        return log();
    }
};

// Compared word for word. One such entry, with number 0 and level 1, is expected for each bytes
// value that is decoded, ahead of the message that uses the value.
std::string const kBytesWarning =
    "Python input bytes will be decoded with an assumed encoding of 'utf-8'. Please use 'str' instead as 'bytes' "
    "support may be dropped in the future. Convert to 'str' using 'bytes.decode(utf-8, \"replace\")'";

} // namespace

TEST_F(Logging, EachKindOfExceptionWritesItsMessages)
{
    // One row: a Python expression and the complete log it must produce. Number 0 marks free text
    // held in the only parameter; 910523 is the general form, with the type name and the
    // exception's text, at the level passed in (1 here). For example, the parameters [b'latin-1',
    // b'y'] give two warnings at level 1 and then 910545 at level 2. The number 2**32 is one more
    // than 32 unsigned bits hold, so that row falls back to 910523, as do -1, an empty list and
    // parameters that are not strings.
    struct Case {
        char const* exception;
        std::vector<Entry> expected;
    };
    // An engine or web-service exception that gives nothing to write is
    // written as any other exception: no failure goes unreported.
    std::vector<Case> const cases = {
        {"ruvobjects.RUVException('engine says no')", {{0, 1, {"engine says no"}}}},
        {"ruvobjects.RUVException(b'in bytes')", {{0, 1, {kBytesWarning}}, {0, 1, {"in bytes"}}}},
        {"ruvobjects.RUVException(42)", {{910523, 1, {"RUVException", "42"}}}},
        // Web-service exceptions are written at the error level.
        {"WSCException('service down', 'try later')", {{0, 2, {"service down"}}, {0, 2, {"try later"}}}},
        {"WSCException(b'service down')", {{0, 1, {kBytesWarning}}, {0, 2, {"service down"}}}},
        {"WSCException('', 'the details', 910545, ['utf-8', 'x'])",
         {{910545, 2, {"utf-8", "x"}}, {0, 2, {"the details"}}}},
        {"WSCException('', '', 910545, [b'latin-1', b'y'])",
         {{0, 1, {kBytesWarning}}, {0, 1, {kBytesWarning}}, {910545, 2, {"latin-1", "y"}}}},
        {"WSCException('', '', 910545, [1, 2])", {{910523, 1, {"WSCException", ""}}}},
        {"WSCException('', '', 910545, [])", {{910523, 1, {"WSCException", ""}}}},
        {"WSCException('', '', 2**32, ['too big'])", {{910523, 1, {"WSCException", ""}}}},
        {"WSCException('', '', -1, ['negative'])", {{910523, 1, {"WSCException", ""}}}},
        {"WSCException('', 'only details', 0, ['x'])", {{0, 2, {"only details"}}}},
        {"WSCException(7, 8)", {{910523, 1, {"WSCException", "7"}}}},
        {"WSCException.__new__(WSCException)", {{910523, 1, {"WSCException", ""}}}},
        // The parameters of a numbered message may come in any sequence.
        {"withParameters((p for p in ['utf-8', 'x']))", {{910545, 2, {"utf-8", "x"}}}},
        {"withParameters(('utf-8', 'y'))", {{910545, 2, {"utf-8", "y"}}}},
        {"withParameters(iter([]))", {{910523, 1, {"WSCException", ""}}}},
        {"ValueError('plain')", {{910523, 1, {"ValueError", "plain"}}}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(logged(c.exception), c.expected) << c.exception;
}

TEST_F(Logging, AWebServiceExceptionWithoutItsParametersListIsWrittenAsAnyOther)
{
    // A Python string can itself be iterated, so this pins that 'not a list' is not taken apart
    // into one-letter parameters; the whole exception falls back to the general message.
    ASSERT_TRUE(interp.exec("odd = WSCException('', '', 910545)\nodd.message_parameters = 'not a list'"));
    EXPECT_EQ(logged("odd"), (std::vector<Entry>{{910523, 1, {"WSCException", ""}}}));
    // With the attributes deleted, looking them up on the instance fails. Those failures must
    // neither escape nor be logged: one general entry with an empty text is expected.
    ASSERT_TRUE(interp.exec("bare = WSCException()\ndel bare.message, bare.details, bare.message_number"));
    EXPECT_EQ(logged("bare"), (std::vector<Entry>{{910523, 1, {"WSCException", ""}}}));
}

TEST_F(Logging, WithoutTheWebServiceModuleOtherExceptionsAreStillWritten)
{
    // list() copies the names first, because deleting from sys.modules while iterating over it
    // raises RuntimeError. The None entry makes a later import of the package fail at once instead
    // of loading it from disk again. In the expected entry the key keeps its quotes, since str()
    // of a KeyError gives the repr of its argument.
    ASSERT_TRUE(interp.exec("import sys\nfor name in list(sys.modules):\n"
                            "    if name.startswith('webserviceconnector'):\n        del sys.modules[name]\n"
                            "sys.modules['webserviceconnector'] = None"));
    // The failed import inside the lookup is cleared, not written.
    EXPECT_EQ(logged("KeyError('k')"), (std::vector<Entry>{{910523, 1, {"KeyError", "'k'"}}}));
}

TEST_F(Logging, TracebacksFollowWhenAskedFor)
{
    ASSERT_TRUE(interp.exec("def divide():\n    return 1 / 0"));
    interp.raise("divide()");
    EXPECT_TRUE(interp->logExceptions(ruv::v1_1::RUV_ERROR, true));
    auto const entries = log();
    // Fatal on a mismatch, because the lines below index both entries: first the summary, then the
    // traceback as a free text of its own.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (Entry{910523, 2, {"ZeroDivisionError", "division by zero"}}));
    std::string const& traceback = std::get<2>(entries[1]).at(0);
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the text.
    EXPECT_EQ(traceback.rfind("Traceback (most recent call last):\n", 0), 0u) << traceback;
    EXPECT_NE(traceback.find("in divide\n"), std::string::npos);
    EXPECT_NE(traceback.find("ZeroDivisionError: division by zero\n"), std::string::npos);

    // Engine exceptions carry no traceback.
    EXPECT_EQ(logged("ruvobjects.RUVException('x')", true), (std::vector<Entry>{{0, 1, {"x"}}}));
}

// Raises and logs one shared exception object many times: a reference lost or kept in a round adds
// up on the same object and shows in the final count.
TEST_F(Logging, RepeatedLoggingWithTracebacksKeepsTheReferenceCounts)
{
    ASSERT_TRUE(interp.exec("error = ValueError('again')\ndef fail():\n    raise error"));
    // Both handles live until the end of the test, so the references they hold are part of the
    // count before and after and cancel out.
    PythonObjectImp const error = interp.eval("error");
    PythonObjectImp const type = interp.eval("ValueError");
    Py_ssize_t const errorRefs = interp.refCount(error);
    Py_ssize_t const typeRefs = interp.refCount(type);
    for (int i = 0; i < 200; ++i) {
        interp.raise("fail()");
        ASSERT_TRUE(interp->logExceptions(ruv::v1_1::RUV_ERROR, true));
        // Raising attaches a traceback to the exception object, and raising the same object again
        // extends the one already there. Dropping it each round keeps the chain, and the frames it
        // holds, from growing and brings the object back to its starting state.
        interp.exec("error.__traceback__ = None");
    }
    EXPECT_EQ(interp.refCount(error), errorRefs);
    EXPECT_EQ(interp.refCount(type), typeRefs);
    // 200 rounds with two entries each, the summary and the traceback.
    EXPECT_EQ(log().size(), 400u);
}

TEST_F(Logging, ClearExceptionsDropsThePendingError)
{
    interp.raise("1 / 0");
    interp->clearExceptions();
    EXPECT_FALSE(interp.errorPending());
    // With nothing pending logExceptions answers false and writes nothing, even when a traceback
    // is asked for.
    EXPECT_FALSE(interp->logExceptions(ruv::v1_1::RUV_ERROR, true));
    EXPECT_TRUE(log().empty());
}

// While one thread logs an exception whose text takes a while (giving up the
// GIL), another thread's exception is still written.
TEST_F(Logging, TheReentryGuardBelongsToOneThread)
{
    // The two events force the overlap: inside is set once the first thread is in __str__, and
    // done is set after the second has logged. Event.wait gives up the GIL, which lets the second
    // thread run. The 10 second limits keep a failure from turning into a hang.
    ASSERT_TRUE(interp.exec("import threading\n"
                            "inside, done = threading.Event(), threading.Event()\n"
                            "class Slow(Exception):\n"
                            "    def __str__(self):\n"
                            "        inside.set()\n"
                            "        done.wait(10)\n"
                            "        return 'slow'\n"));
    // Each thread raises and logs inside one bracket of its own: a thread
    // state made for a bracket goes, with its pending error, when it ends.
    std::thread first([this] {
        ruvpy::GilBracket gil(interp.get());
        interp.raise("throw(Slow())");
        interp->logExceptions(ruv::v1_1::RUV_ERROR, false);
    });
    std::thread second([this] {
        ruvpy::GilBracket gil(interp.get());
        // Holds this thread back until the first one is in the middle of logging; without it the
        // two could simply run one after the other and prove nothing about the guard.
        interp.exec("inside.wait(10)");
        interp.raise("throw(KeyError('second'))");
        interp->logExceptions(ruv::v1_1::RUV_ERROR, false);
        // Must stay after the logging above: it lets Slow.__str__ return, so the KeyError is
        // written first and the order of the entries is fixed.
        interp.exec("done.set()");
    });
    // The main thread must not hold the GIL while it joins, or neither worker could enter its
    // bracket.
    first.join();
    second.join();
    auto const entries = log();
    // A guard shared between threads would have dropped the KeyError and left a single entry.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (Entry{910523, 2, {"KeyError", "'second'"}}));
    EXPECT_EQ(entries[1], (Entry{910523, 2, {"Slow", "slow"}}));
}

// An exception raised while an exception is being logged on the same thread
// is cleared and counted, not written.
TEST_F(Logging, AnExceptionWhileLoggingIsNotWritten)
{
    // __str__ runs while the logger turns the exception into text, so the failing import happens
    // in the middle of logging. The except clause lets __str__ carry on and return 'outer', which
    // is why exactly one entry is expected.
    ASSERT_TRUE(interp.exec("class Nested(Exception):\n"
                            "    def __str__(self):\n"
                            "        try:\n"
                            "            import no_such_module_for_logging\n"
                            "        except ImportError:\n"
                            "            pass\n"
                            "        return 'outer'\n"));
    EXPECT_EQ(logged("Nested()"), (std::vector<Entry>{{910523, 1, {"Nested", "outer"}}}));
}

// Does without the fixture because the mapping has to be there when the interpreter is
// constructed. It is declared first and therefore outlives the interpreter that gets its address.
TEST(LoggingDebug, InDebugModeTracebacksAlwaysFollow)
{
    ruv::engine::HostMappingFile mapping;
    mapping.addKeyword("RUV_DEBUG", {"yes"});
    Interpreter interp(&mapping);
    ASSERT_EQ(interp.initResult(), 0);
    // *args lets the function take whatever argument list callFunction passes; a mismatch would
    // raise a TypeError in place of the division error.
    ASSERT_TRUE(interp.exec("def divide(*args):\n    return 1 / 0"));
    ruv::engine::EngineLog::instance().clear();
    RUVObsoleteStringArrayImp args;
    RUVObsoleteStringImp result;
    // callFunction logs the failure itself and answers 1. No traceback is asked for anywhere in
    // this test, so the second entry can only come from RUV_DEBUG.
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("divide"), args, result), 1);
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].number, 910523u);
    EXPECT_EQ(entries[0].level, ruv::v1_1::RUV_ERROR);
    EXPECT_EQ(entries[0].parameters, (std::vector<std::string>{"ZeroDivisionError", "division by zero"}));
    EXPECT_EQ(entries[1].number, 0u);
    EXPECT_NE(entries[1].parameters.at(0).find("in divide"), std::string::npos);
}

// One bad input cannot flood the engine log: a huge exception text, a huge
// failing source and the traceback of a huge message are each cut, between
// two characters, to the log's limit and end in the number of bytes left out.
TEST_F(Logging, HugeTextsAreLoggedCutVisibly)
{
    // shout makes 100 << 20 = 104857600 one-byte characters; accents makes 40000 characters of two
    // bytes, 80000 bytes in UTF-8.
    ASSERT_TRUE(interp.exec("def shout(*args):\n    raise ValueError('x' * (100 << 20))\n"
                            "def accents(*args):\n    raise ValueError('\\u00e9' * 40000)\n"));
    std::size_t const limit = bexa::ex::kLogTextLimit;
    // One way of producing a huge text. number and parameter say where in the log it lands; kept
    // and leftOut together give the exact text expected there.
    struct Case {
        char const* what;
        std::function<void()> run;
        std::uint32_t number;
        std::size_t parameter;
        std::string kept;  // the first bytes of the parameter, up to the limit
        std::size_t leftOut;
    };
    RUVObsoleteStringArrayImp args;
    RUVObsoleteStringImp result;
    // The long first line is a valid comment, so the syntax error comes from the short second line
    // while the logged source is still far over the limit.
    std::string const source = "# " + std::string(200 * 1024, 'y') + "\nthis is no python\n";
    std::string const name(100 * 1024, 'k');
    // A coding declaration with a name of 102400 letters. The message puts 18 characters before
    // the name and a quote after it, hence the 19 in the expected count: 102400 + 19 - 65536 =
    // 36883 bytes left out.
    std::string const cookie = "# coding: " + name;
    std::vector<Case> const cases = {
        {"exception text", [&] { EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("shout"), args, result), 1); },
         910523, 1, std::string(limit, 'x'), (100u << 20) - limit},
        // 65536 bytes hold 32768 two-byte characters exactly.
        {"two-byte characters", [&] { interp->callFunction(RUVObsoleteStringImp("accents"), args, result); }, 910523,
         1, [&] {
             // Half as many characters as the limit has bytes, since each takes two; 80000 - 65536
             // = 14464 bytes are left out.
             std::string e;
             for (std::size_t i = 0; i < limit / 2; ++i)
                 e += "\xc3\xa9";
             return e;
         }(),
         80000 - limit},
        {"failing source",
         [&] {
             EXPECT_EQ(interp->executeString(bexa::ex::UString<31>(source, bexa::ex::encoding::Utf8)), 910510);
         },
         910510, 0, source.substr(0, limit), source.size() - limit},
        // The toolkit's own message quotes the unknown coding name.
        {"toolkit message",
         [&] {
             EXPECT_EQ(interp->executeString(bexa::ex::UString<31>(cookie, bexa::ex::encoding::Utf8)), 0);
         },
         0, 0, ("Unknown encoding '" + name).substr(0, limit), name.size() + 19 - limit},
    };
    for (Case const& c : cases) {
        ruv::engine::EngineLog::instance().clear();
        c.run();
        auto const entries = bridgetest::logEntries();
        // Looks the entry up by its number, because one call may write further entries around it.
        auto const found = std::find_if(entries.begin(), entries.end(),
                                        [&c](auto const& e) { return e.number == c.number; });
        // Has to be fatal: found is dereferenced right below.
        ASSERT_NE(found, entries.end()) << c.what;
        EXPECT_EQ(found->parameters.at(c.parameter),
                  c.kept + "... (" + std::to_string(c.leftOut) + " more bytes)")
            << c.what;
        // Applies to all entries of the call, not just the one looked up. The 32 spare bytes are
        // for the mark: its fixed text takes 17, and the largest count here, 104792064, adds 9
        // digits.
        for (auto const& e : entries)
            for (std::string const& p : e.parameters)
                EXPECT_LE(p.size(), limit + 32) << c.what;
    }

    // The traceback that follows a huge message is one text, cut the same way.
    ruv::engine::EngineLog::instance().clear();
    interp.raise("shout()");
    EXPECT_TRUE(interp->logExceptions(ruv::v1_1::RUV_ERROR, true));
    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 2u);
    std::string const& traceback = entries[1].parameters.at(0);
    // The huge message stands at the end of a traceback, so the cut must keep the heading and take
    // the tail.
    EXPECT_EQ(traceback.rfind("Traceback (most recent call last):\n", 0), 0u);
    EXPECT_LE(traceback.size(), limit + 32);
    EXPECT_NE(traceback.find(" more bytes)"), std::string::npos);
}
