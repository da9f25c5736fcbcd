// Script execution: source texts with their encodings and coding cookies,
// script files, and what is refused before initialize.

#include "bridgetest.h"

#include <filesystem>
#include <fstream>
#include <tuple>
#include <unistd.h>

using bexa::ex::Encoding;
using bridgetest::Interpreter;
using Entry = std::tuple<std::uint32_t, int, std::vector<std::string>>;
namespace encoding = bexa::ex::encoding;

namespace {

using Text = bexa::ex::UString<Encoding::DynamicType>;

// Runs Python source texts and script files through the bridge and checks three results of a call:
// the returned code, the entries in the engine log and the state of the interpreter's globals. The
// fixture starts an interpreter and empties the log before each test body, because the log is one
// shared instance. Tests that log more than once clear it again between steps, so that exact
// comparisons hold. The tests that need an interpreter not yet initialized, or one started with a
// mapping, build their own and do not use the fixture.
struct Scripts : ::testing::Test {
    Interpreter interp;
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share this path, so each relies on TearDown having emptied it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("ruvbridge-scripts-" + std::to_string(getpid()));

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running on an interpreter that did not
        // start.
        ASSERT_EQ(interp.initResult(), 0);
        std::filesystem::create_directories(dir);
        ruv::engine::EngineLog::instance().clear();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Flattens the log into tuples, which compare with == and so let a test state number, level
    // and parameters of all entries in one expectation.
    static std::vector<Entry> log()
    {
        std::vector<Entry> out;
        for (auto const& e : bridgetest::logEntries())
            out.emplace_back(e.number, static_cast<int>(e.level), e.parameters);
        return out;
    }
    // The temporary stream is destroyed at the end of its statement, so the file is written and
    // closed before its path is handed out. Binary mode keeps the bytes as given.
    std::string writeScript(std::string const& name, std::string const& code) const
    {
        std::filesystem::path const p = dir / name;
        std::ofstream(p, std::ios::binary) << code;
        return p.string();
    }
};

} // namespace

TEST(ScriptsBeforeInitialize, AreRefusedWithoutALogMessage)
{
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    ruv::engine::EngineLog::instance().clear();
    EXPECT_EQ(p->executeString(Text("x = 1", encoding::Utf8)), 910515);
    EXPECT_EQ(p->executeFile(RUVObsoleteStringImp("/tmp/anything.py")), 910515);
    // The setter is not part of the calls made through the interface pointer here, hence the cast;
    // it reports refusal as false where the execute calls answer 910515.
    EXPECT_FALSE(static_cast<PythonInterpreter*>(p)->setVariable("undotted", Py_None));
    EXPECT_TRUE(bridgetest::logEntries().empty());
    RUV_DestroyPythonInterface(&p);
}

TEST_F(Scripts, SourceTextRunsInTheInterpretersGlobals)
{
    EXPECT_EQ(interp->executeString(Text("", encoding::Utf8)), 0);
    EXPECT_EQ(interp->executeString(Text("answer = 6 * 7\n", encoding::Utf8)), 0);
    EXPECT_TRUE(interp.check("answer == 42"));
    EXPECT_TRUE(interp.check("'answer' not in __import__('__main__').__dict__")) << "not in __main__ itself";
    EXPECT_TRUE(log().empty());
}

// The same word arrives as two bytes (c3 a9) or as one (e9), depending on the encoding of the
// text, and has to end up as the same Python string each time.
TEST_F(Scripts, TheTextsOwnEncodingGovernsHowItIsRead)
{
    struct Case {
        char const* what;
        Text text;
        // Evaluated as a Python expression. The doubled backslash leaves the escape for Python to
        // resolve, so the check itself is pure ASCII and does not depend on the encoding being
        // tested.
        char const* check;
    };
    std::vector<Case> const cases = {
        {"UTF-8", Text("word = 'caf\xc3\xa9'", encoding::Utf8), "word == 'caf\\u00e9'"},
        {"latin-1", Text("word = 'caf\xe9'", Encoding(Encoding::Latin1)), "word == 'caf\\u00e9'"},
        {"parsable text", Text("word = 'caf\xc3\xa9'", encoding::RUVParsableText), "word == 'caf\\u00e9'"},
        {"process", Text("word = 'caf\xc3\xa9'", encoding::Process), "word == 'caf\\u00e9'"},
        // The header naming the text's own encoding comes first and wins
        // over the cookie line of the text.
        {"cookie followed by code", Text("# -*- coding: latin-1 -*-\nword = 'caf\xc3\xa9'", encoding::Utf8),
         "word == 'caf\\u00e9'"},
    };
    for (Case const& c : cases) {
        // Resets the variable, since a value left by the previous case would satisfy the check
        // even if this text did not run.
        interp.exec("word = None");
        EXPECT_EQ(interp->executeString(c.text), 0) << c.what;
        EXPECT_TRUE(interp.check(c.check)) << c.what;
    }
    EXPECT_TRUE(log().empty());
}

// The answer is 0 and the log stays empty although nothing ran, so a caller cannot take 0 as proof
// of execution.
TEST_F(Scripts, TextsOfNoSettledEncodingRunNothing)
{
    EXPECT_EQ(interp->executeString(Text("ran = True", encoding::Binary)), 0);
    EXPECT_EQ(interp->executeString(Text("ran = True", encoding::Dynamic)), 0);
    EXPECT_TRUE(interp.check("'ran' not in globals()"));
    EXPECT_TRUE(log().empty());
}

// The cookie stands on the second line, which Python also searches, and no line break follows it.
// The accented letter is c3 a9 in the given text and e9 once converted, so the bytes agree with
// the cookie only after the conversion.
TEST_F(Scripts, ADeclaredCodingIsAppliedToATextThatEndsOnItsCookieLine)
{
    // Matches: converted to latin-1 and run without a header.
    EXPECT_EQ(interp->executeString(Text("#!/usr/bin/env python\n# -*- coding: latin-1 -*- caf\xc3\xa9", encoding::Utf8)),
              0);
    EXPECT_TRUE(log().empty());
}

TEST_F(Scripts, ADeclaredCodingThatCannotBeAppliedIsReported)
{
    struct Case {
        char const* what;
        std::string text;
        std::string toolkitMessage;
        // First parameter of the 910545 entry. It is the text's own encoding when the declared
        // name is unknown, and the declared one when the name is known but the conversion fails.
        std::string encodingName;
    };
    std::vector<Case> const cases = {
        {"unknown name", "# coding: klingon", "Unknown encoding 'klingon'", "utf-8"},
        {"unrepresentable", "# coding: latin-1 \xe2\x82\xac",
         "Text cannot be converted from 'utf-8' to 'latin-1' without loss", "latin-1"},
    };
    for (Case const& c : cases) {
        ruv::engine::EngineLog::instance().clear();
        // Each text is a single comment line, so running it in its own encoding succeeds even
        // though the cookie could not be honoured.
        EXPECT_EQ(interp->executeString(Text(c.text, encoding::Utf8)), 0) << c.what << ": runs with its own encoding";
        EXPECT_EQ(log(), (std::vector<Entry>{{0, 1, {c.toolkitMessage}}, {910545, 1, {c.encodingName, c.text}}}))
            << c.what;
    }
}

TEST_F(Scripts, AMegabyteCookieLineRuns)
{
    // One line of 18 + 1048576 characters without a line break: the cookie check has to cope with
    // the whole length.
    std::string const text = "# coding: latin-1 " + std::string(1 << 20, 'x');
    EXPECT_EQ(interp->executeString(Text(text, encoding::Utf8)), 0);
    EXPECT_TRUE(log().empty());
}

TEST_F(Scripts, FailingSourceIsLoggedAndAnswered910510)
{
    struct Case {
        std::string text;
        char const* exceptionType;
    };
    // The explicit length is needed for the last text: built from the bare literal, the string
    // would end at the zero byte and run as a valid assignment.
    for (Case const& c : {Case{"raise KeyError('k')", "KeyError"}, Case{"def broken(:", "SyntaxError"},
                          Case{std::string("ok = 1\0raise SystemExit", 22), "ValueError"}}) {
        ruv::engine::EngineLog::instance().clear();
        EXPECT_EQ(interp->executeString(Text(c.text, encoding::Utf8)), 910510) << c.exceptionType;
        auto const entries = log();
        // A failure leaves a pair in fixed order: first the Python exception with its type, then
        // the 910510 entry for the text that failed.
        ASSERT_EQ(entries.size(), 2u) << c.exceptionType;
        EXPECT_EQ(std::get<0>(entries[0]), 910523u);
        EXPECT_EQ(std::get<2>(entries[0]).at(0), c.exceptionType);
        EXPECT_EQ(std::get<0>(entries[1]), 910510u);
        EXPECT_EQ(std::get<1>(entries[1]), 2);
        EXPECT_EQ(std::get<2>(entries[1]).size(), 1u) << "the text is the parameter";
        EXPECT_FALSE(interp.errorPending());
    }
    EXPECT_TRUE(interp.check("'ok' not in globals()")) << "nothing before a zero byte ran";
}

TEST_F(Scripts, BytesInvalidInTheTextsEncodingAreReportedTwice)
{
    // The cookie check cannot read the text, then Python cannot either.
    std::string const text = "x = '\xff'";
    EXPECT_EQ(interp->executeString(Text(text, encoding::Utf8)), 910510);
    auto const entries = log();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(std::get<0>(entries[0]), 0u);
    // The invalid byte is logged as the four characters \xff, not as the raw byte.
    EXPECT_EQ(entries[1], (Entry{910545, 1, {"utf-8", "x = '\\xff'"}}));
    EXPECT_EQ(std::get<2>(entries[2]).at(0), "SyntaxError");
    EXPECT_EQ(std::get<0>(entries[3]), 910510u);
}

TEST_F(Scripts, ScriptFilesRunThroughExecfile)
{
    // The names hold quotes, a line break, a backslash and a non-ASCII letter, each of which would
    // break or change a Python statement that quoted the path carelessly.
    for (std::string const name : {"plain.py", "it's.py", "line\nbreak.py", "back\\slash \"q\".py", "caf\xc3\xa9.py"}) {
        ruv::engine::EngineLog::instance().clear();
        std::string const path = writeScript(name, "ran_from = __file__ if '__file__' in dir() else 'here'\n"
                                                   "count = globals().get('count', 0) + 1\n");
        EXPECT_EQ(interp->executeFile(RUVObsoleteStringImp(path.c_str())), 0) << name;
        EXPECT_TRUE(log().empty()) << name;
    }
    // Every script adds one to the same global, so 5 shows that all five ran, once each and in
    // shared globals.
    EXPECT_TRUE(interp.check("count == 5"));
}

TEST_F(Scripts, ScriptFileFailures)
{
    std::string const missing = (dir / "missing.py").string();
    // A missing file is answered before any Python runs: one entry with the path and no exception
    // entry, unlike the failing script below.
    EXPECT_EQ(interp->executeFile(RUVObsoleteStringImp(missing.c_str())), 910508);
    EXPECT_EQ(log(), (std::vector<Entry>{{910508, 2, {missing}}}));

    ruv::engine::EngineLog::instance().clear();
    std::string const failing = writeScript("failing.py", "def f():\n    raise LookupError('in the file')\nf()\n");
    EXPECT_EQ(interp->executeFile(RUVObsoleteStringImp(failing.c_str())), 910510);
    auto const entries = log();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (Entry{910523, 2, {"LookupError", "in the file"}}));
    EXPECT_EQ(std::get<0>(entries[1]), 910510u);

    // Without a start-up module providing execfile the statement cannot run.
    ruv::engine::EngineLog::instance().clear();
    // Has to come after the checks above, since it takes execfile away for the rest of this
    // interpreter's life.
    ASSERT_TRUE(interp.exec("import builtins\ndel builtins.execfile"));
    std::string const plain = writeScript("plain.py", "pass\n");
    EXPECT_EQ(interp->executeFile(RUVObsoleteStringImp(plain.c_str())), 910510);
    EXPECT_EQ(std::get<2>(log().at(0)).at(0), "NameError");
}

TEST_F(Scripts, VariablesAreSetByDottedName)
{
    PythonObjectImp const value = interp.eval("['v']");
    EXPECT_TRUE(interp.imp()->setVariable("plain", value));
    // Only the first dot separates: "fresh_module" names the module and "attr.with.dots" is stored
    // as one key in its dictionary.
    EXPECT_TRUE(interp.imp()->setVariable("fresh_module.attr.with.dots", value));
    EXPECT_TRUE(interp.check("plain == ['v']"));
    EXPECT_TRUE(interp.check("__import__('sys').modules['fresh_module'].__dict__['attr.with.dots'] is plain"));
    // The three are the handle in this test, the global "plain" and the module's entry.
    EXPECT_EQ(interp.refCount(value), 3) << "each target holds a reference of its own";
}

// The values of "RUV_DEBUG" are joined, each preceded by one blank once the
// text is not empty; an empty value after another therefore leaves a blank.
TEST(PublishedMacros, DebugValuesAreJoinedWithBlanks)
{
    // Declared before the interpreter, which is given its address, so it is destroyed after it.
    ruv::engine::HostMappingFile mapping;
    mapping.addKeyword("RUV_DEBUG", {"v", ""});
    // The keyword's values win over a macro of the same name: the joined text is "v", then a blank
    // and the empty value, giving "v " and not "replaced".
    mapping.setMacro("RUV_DEBUG", "replaced");
    mapping.setMacro("OTHER", "caf\xc3\xa9");
    Interpreter interp(&mapping);
    ASSERT_EQ(interp.initResult(), 0);
    EXPECT_TRUE(interp.check("RUV_MacroValues == {'RUV_DEBUG': 'v ', 'OTHER': 'caf\\u00e9'}"));
    EXPECT_TRUE(interp.check("__import__('ruv').macroValues is RUV_MacroValues"));
}
