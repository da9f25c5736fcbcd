// The entry points and the interpreter's life cycle: construction, the GIL
// policy, initialize, run, destruction and reload.

#include "bridgetest.h"

#include <ruv/engine/installation.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

using bridgetest::Interpreter;
using bridgetest::logged;

namespace {

struct MappingFileFixture : ::testing::Test {
    // The interpreter keeps a pointer to the mapping file. As a fixture member it outlives an
    // interpreter created in the test body.
    ruv::engine::HostMappingFile mapping;
    void SetUp() override
    {
        std::string error;
        // COLOUR is defined twice, and the later line replaces the earlier one.
        ASSERT_TRUE(mapping.parse("# test mapping\n"
                                  "RUV_DEBUG a \"\" b\n"
                                  "MACRO COLOUR red and blue\n"
                                  "MACRO SIZE 12\n"
                                  "MACRO COLOUR green\n",
                                  error))
            << error;
    }
};

} // namespace

TEST(EntryPoints, SecondRequestSharesTheObjectAndKeepsTheFirstMappingFile)
{
    ruv::engine::HostMappingFile first, second;
    IPythonInterpreter* a = nullptr;
    IPythonInterpreter* b = nullptr;
    RUV_GetPythonInterface(&a, &first);
    // The second request only raises the count and returns the same object; its mapping file is
    // ignored.
    RUV_GetPythonInterface(&b, &second);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(static_cast<PythonInterpreter*>(a)->mappingFileInUse(), &first);
    EXPECT_EQ(PythonInterpreter::instance_, a);

    // Each release nulls the pointer it was given, whether or not the object is deleted by it.
    RUV_DestroyPythonInterface(&b);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(PythonInterpreter::instance_, a) << "the first release leaves the object alive";
    RUV_DestroyPythonInterface(&a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(PythonInterpreter::instance_, nullptr) << "the last release deletes it";
}

TEST(EntryPoints, UnmatchedReleaseIsIgnored)
{
    // An invalid address is enough here: with no request open, the release must only null the
    // pointer and never follow it.
    IPythonInterpreter* stray = reinterpret_cast<IPythonInterpreter*>(0x1);
    RUV_DestroyPythonInterface(&stray);
    EXPECT_EQ(stray, nullptr);

    // The count did not go below zero: one request makes an object and one
    // release deletes it again.
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(PythonInterpreter::instance_, p);
    RUV_DestroyPythonInterface(&p);
    EXPECT_EQ(PythonInterpreter::instance_, nullptr);
}

TEST(Construction, OutsideATranslationProcessTheBridgeReleasesTheGil)
{
    EXPECT_FALSE(PythonInterpreter::isRUVTranslationProcess());
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    EXPECT_TRUE(Py_IsInitialized());
    EXPECT_TRUE(static_cast<PythonInterpreter*>(p)->usesGIL());
    EXPECT_FALSE(PyGILState_Check()) << "the constructing thread gave up the GIL";
    // The value belongs to this one call and has to be handed back to the matching release, which
    // restores the state from before.
    std::uint64_t const state = p->gilState_Ensure();
    EXPECT_TRUE(PyGILState_Check());
    p->gilState_Release(state);
    EXPECT_FALSE(PyGILState_Check());
    RUV_DestroyPythonInterface(&p);
}

TEST(Construction, PythonStartedByTheHostIsLeftAsItIs)
{
    // Py_Initialize leaves the calling thread holding the GIL. The bridge did not start Python
    // here, so it must neither give the GIL away nor end the interpreter when it is destroyed.
    Py_Initialize();
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    EXPECT_TRUE(PyGILState_Check()) << "no thread state was saved";
    EXPECT_TRUE(static_cast<PythonInterpreter*>(p)->usesGIL());
    EXPECT_EQ(p->initialize(), 0);
    RUV_DestroyPythonInterface(&p);
    EXPECT_TRUE(Py_IsInitialized());
}

TEST(Construction, AfterDestructionTheGilIsFreeForARebuildOnAnotherThread)
{
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    EXPECT_EQ(p->initialize(), 0);
    RUV_DestroyPythonInterface(&p);
    EXPECT_FALSE(PyGILState_Check()) << "the destroying thread keeps no GIL";

    std::uint32_t version = 0;
    // Starts with the value that fails the check, as does the version, so a thread that never got
    // to write them cannot pass by accident.
    bool holdsGil = true;
    // If the destroying thread had kept the GIL, this thread would wait for it forever and the
    // join below would not return.
    std::thread other([&version, &holdsGil] {
        IPythonInterpreter* q = nullptr;
        RUV_GetPythonInterface(&q, nullptr);
        holdsGil = PyGILState_Check();
        q->initialize();
        version = q->version();
        RUV_DestroyPythonInterface(&q);
    });
    // Both variables are written by the other thread without a lock; only after the join may they
    // be read here.
    other.join();
    EXPECT_FALSE(holdsGil) << "a rebuild saves no thread state it does not hold";
    EXPECT_EQ(version, 16780035u);
}

TEST(Version, IsTheSameBeforeAndAfterInitialize)
{
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    EXPECT_EQ(p->version(), 16780035u);
    EXPECT_EQ(p->initialize(), 0);
    // The same number in hexadecimal: 16,777,216 + 2,819 = 16,780,035.
    EXPECT_EQ(p->version(), 0x01000B03u);
    RUV_DestroyPythonInterface(&p);
}

TEST(SmallOperations, AnswerAsDocumented)
{
    Interpreter interp;
    // A recognisable address that is never followed. It shows that a null object gives 1 and
    // leaves the output parameter as it was.
    ruv::v1_1::IFactoryBridge* bridge = reinterpret_cast<ruv::v1_1::IFactoryBridge*>(0x2);
    EXPECT_EQ(interp->PyObjectToIRUVFactoryBridge(nullptr, true, bridge), 1);
    EXPECT_EQ(bridge, reinterpret_cast<ruv::v1_1::IFactoryBridge*>(0x2));
    interp->initializeThreads();
}

TEST(Initialize, PreparesTheInterpreterOnce)
{
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    EXPECT_TRUE(PythonInterpreter::pythonSystemPathSet_);
    std::string const home = ruv::engine::installationHome();
    // The home is joined without a separator, so installationHome() has to end in one.
    EXPECT_TRUE(interp.check("'" + home + "python' in __import__('sys').path"));
    EXPECT_TRUE(interp.check("'" + home + "python/python311' not in __import__('sys').path"))
        << "directories that do not exist are not added";
    EXPECT_TRUE(interp.check("'" + home + "ruvobjects/python311' in __import__('sys').path"));
    EXPECT_TRUE(interp.check("'ruvsite' in __import__('sys').modules and 'ruv' in __import__('sys').modules"));
    // Python 3 has no execfile of its own, so finding one in builtins shows that initialisation
    // added it.
    EXPECT_TRUE(interp.check("callable(__import__('builtins').execfile)"));
    EXPECT_TRUE(interp.check("__import__('sys').argv == ['']"));

    // A second initialize changes nothing.
    EXPECT_TRUE(interp.exec("marker = 1"));
    EXPECT_EQ(interp->initialize(), 0);
    // The variable survives, so the globals were not built anew.
    EXPECT_TRUE(interp.check("marker == 1"));
}

TEST(Initialize, PutsNeitherTheWorkingDirectoryNorAnEmptyEntryOnTheSearchPath)
{
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    std::string const cwd = std::filesystem::current_path().string();
    // An empty entry makes Python search the current directory, which would let files lying there
    // replace modules.
    EXPECT_TRUE(interp.check("'' not in __import__('sys').path"));
    EXPECT_TRUE(interp.check("'" + cwd + "' not in __import__('sys').path"));
}

TEST(Initialize, MirrorsTheSearchPathIntoPythonsDefaultPath)
{
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    // The path is read directly through the C API, so the GIL is held for the rest of the test.
    ruvpy::GilBracket gil(interp.get());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    std::wstring const path = Py_GetPath();
#pragma GCC diagnostic pop
    std::string const home = ruv::engine::installationHome();
    // The colon after the directory shows that it is an entry of its own in the list and not just
    // the start of a longer path.
    EXPECT_NE(path.find(std::wstring(home.begin(), home.end()) + L"python:"), std::wstring::npos);
}

TEST_F(MappingFileFixture, InitializePublishesTheEncodingAndTheMacros)
{
    Interpreter interp(&mapping);
    ASSERT_EQ(interp.initResult(), 0);
    EXPECT_TRUE(interp.imp()->isDebug());
    // The value has to be visible in three places: the globals the bridge runs code in, the module
    // ruv and __main__.
    for (char const* name : {"RUV_SystemEncoding", "__import__('ruv').systemEncoding",
                             "__import__('__main__').RUV_SystemEncoding"})
        EXPECT_TRUE(interp.check(std::string(name) + " == 'utf-8'")) << name;
    // RUV_DEBUG is included although it is not a MACRO line. Its words a, "" and b are joined by
    // single spaces, so the empty one leaves two spaces in a row.
    for (char const* name : {"RUV_MacroValues", "__import__('ruv').macroValues",
                             "__import__('__main__').RUV_MacroValues"})
        EXPECT_TRUE(interp.check(std::string(name) + " == {'COLOUR': 'green', 'SIZE': '12', 'RUV_DEBUG': 'a  b'}"))
            << name;
}

TEST(Initialize, FailingImportOfRuvIsReportedAndNotRepeated)
{
    // A home without the installation's Python modules.
    std::filesystem::path const empty =
        std::filesystem::temp_directory_path() / ("ruvbridge-empty-home-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    // Has to come before the Interpreter, which initialises itself when it is constructed.
    ruv::engine::setInstallationHome(empty.string());
    {
        // The inner block ends the interpreter before the directory it was pointed at is removed.
        Interpreter interp;
        EXPECT_EQ(interp.initResult(), 910505);
        EXPECT_TRUE(logged(910523)) << "the ModuleNotFoundError is logged first";
        EXPECT_TRUE(logged(910505));
        EXPECT_FALSE(interp.errorPending());
        EXPECT_FALSE(PythonInterpreter::pythonSystemPathSet_);
        // The 0 says only that there is nothing more to do. A caller has to keep the first result
        // to know that initialisation failed.
        EXPECT_EQ(interp->initialize(), 0) << "a failed initialize is not repeated";
    }
    std::filesystem::remove_all(empty);
}

TEST(Initialize, PreferredModulesFromTheEnvironmentAreImported)
{
    // The first module exists and is imported; the second does not, and its name goes into the
    // message. The result is 910505, the same code as for a failing import of ruv.
    setenv("RUV_PYTHON_IMPORT", "json  no_such_module_here", 1);
    Interpreter interp;
    EXPECT_EQ(interp.initResult(), 910505);
    EXPECT_TRUE(interp.check("'json' in __import__('sys').modules"));
    auto const entries = bridgetest::logEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().number, 910505u);
    EXPECT_EQ(entries.back().parameters, std::vector<std::string>{"no_such_module_here"});
    // The environment belongs to the process, so the variable would otherwise affect interpreters
    // created later.
    unsetenv("RUV_PYTHON_IMPORT");
}

TEST(Run, RunsPythonsMainProgramAndHandsBackItsExitCode)
{
    // Python decodes the argument bytes according to the locale. The two-byte characters in the
    // last argument arrive intact only under a UTF-8 one.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    char arg0[] = "python3";
    char arg1[] = "-c";
    // An uncaught exception makes Py_Main answer 1 (sys.exit would end the
    // whole process).
    char arg2[] = "import sys\nif sys.argv[1] != '\xc3\xa9t\xc3\xa9': raise ValueError(sys.argv)";
    char arg3[] = "\xc3\xa9t\xc3\xa9";
    // Ends with a null pointer that is not counted, as the argument vector of main() does.
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    // Starts at a value the program does not return, so the 0 below must have been written by
    // run().
    int exitCode = -1;
    EXPECT_EQ(p->run(4, argv, exitCode), 0);
    EXPECT_EQ(exitCode, 0) << "the argument arrived decoded";
    EXPECT_FALSE(Py_IsInitialized()) << "Py_Main ends the interpreter";
    RUV_DestroyPythonInterface(&p);
}

namespace {

// The variable is set or removed before the interface is requested, so it is in place for the
// whole life of the object. The answer is whether Python was ended by the last release.
bool finalisedAtDestruction(char const* reload)
{
    if (reload)
        setenv("RUV_ENGINE_PYTHON_RELOAD", reload, 1);
    else
        unsetenv("RUV_ENGINE_PYTHON_RELOAD");
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    p->initialize();
    RUV_DestroyPythonInterface(&p);
    return !Py_IsInitialized();
}

} // namespace

TEST(Destruction, ReloadTrueFinalisesPython)
{
    EXPECT_TRUE(finalisedAtDestruction("Yes"));
    // A new interpreter starts Python again from the search path set before.
    IPythonInterpreter* p = nullptr;
    // The variable is still set, so this covers a start after finalisation and then a second
    // finalisation.
    RUV_GetPythonInterface(&p, nullptr);
    EXPECT_TRUE(Py_IsInitialized());
    EXPECT_EQ(p->initialize(), 0);
    RUV_DestroyPythonInterface(&p);
}

TEST(Destruction, ReloadOtherwiseLeavesPythonRunning)
{
    // "2" is not accepted as true, unlike "Yes". The second call therefore finds Python still
    // running from the first and must leave it so as well.
    EXPECT_FALSE(finalisedAtDestruction("2"));
    EXPECT_FALSE(finalisedAtDestruction(nullptr));
}

namespace {

// A fresh directory under the temporary directory, removed at the end.
struct TempTree {
    std::filesystem::path root;
    // The process id keeps test processes running side by side apart. Clearing first removes what
    // an aborted run with the same id may have left.
    explicit TempTree(char const* name)
        : root(std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TempTree() { std::filesystem::remove_all(root); }
    std::string make(std::string const& relative) const
    {
        std::filesystem::create_directories(root / relative);
        return (root / relative).string();
    }
};

} // namespace

TEST(Initialize, AddsTheUsersDirectoriesAtTheEndAndReportsMissingOnes)
{
    TempTree tree("ruvbridge-user-paths");
    std::string const fromKeyword = tree.make("keyword");
    std::string const existing = tree.make("env");
    // Only the path is composed; the directory is deliberately not created.
    std::string const missing = (tree.root / "missing").string();
    ruv::engine::HostMappingFile mapping;
    // The trailing slash must be gone in sys.path, as the comparison below expects the bare
    // directory.
    mapping.addKeyword("RUV_PYTHON_PATH", {fromKeyword + "/"});
    setenv("RUV_PYTHON_PATH", (existing + ":" + missing).c_str(), 1);
    Interpreter interp(&mapping);
    ASSERT_EQ(interp.initResult(), 0);
    // The directory from the mapping file comes before the one from the environment, and the
    // missing one is not added. It is named in the last message, but initialize() still answers 0.
    EXPECT_TRUE(interp.check("__import__('sys').path[-2:] == ['" + fromKeyword + "', '" + existing + "']"));
    EXPECT_EQ(bridgetest::loggedNumbers(), (std::vector<std::uint32_t>{910501, 910501, 910524, 910502}));
    EXPECT_EQ(bridgetest::logEntries().back().parameters, std::vector<std::string>{missing});
    unsetenv("RUV_PYTHON_PATH");
}

TEST(Initialize, PutsPackageDirectoriesFirstInUpperCasedNameOrder)
{
    TempTree tree("ruvbridge-packages");
    std::string const beta = tree.make("beta");
    std::string const alpha = tree.make("Alpha");
    std::string const gamma = tree.make("gamma");
    // A subdirectory for the Python version is placed directly after its own package, ahead of the
    // next package.
    std::string const alphaSuffixed = tree.make("Alpha/python311");
    std::ofstream(tree.root / "notes.txt") << "not a package";
    // The resource directories are read while the Interpreter is being constructed, so they and
    // their contents must exist before it.
    ruv::engine::setResourceDirectories(ruv::v1_1::RUV_RESOURCE_PACKAGES, {tree.root.string()});
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    EXPECT_TRUE(interp.check("__import__('sys').path[:4] == ['" + alpha + "', '" + alphaSuffixed + "', '" + beta
                             + "', '" + gamma + "']"));
}

// ---- what scripts leave behind when the bridge ends --------------------------

namespace {

struct Ending {
    char const* name;
    char const* reload; // RUV_ENGINE_PYTHON_RELOAD, or null for unset
};

void PrintTo(Ending const& e, std::ostream* os) { *os << e.name; }

class ScriptLeftovers : public ::testing::TestWithParam<Ending> {
protected:
    TempTree tree{"ruvbridge-leftovers"};
    void SetUp() override
    {
        if (GetParam().reload)
            setenv("RUV_ENGINE_PYTHON_RELOAD", GetParam().reload, 1);
        else
            unsetenv("RUV_ENGINE_PYTHON_RELOAD");
    }
    void TearDown() override { unsetenv("RUV_ENGINE_PYTHON_RELOAD"); }
    // Runs the script as a file, as the engine does, and ends the bridge.
    void runAndEnd(std::string const& script) const
    {
        std::filesystem::path const file = tree.root / "script.py";
        std::ofstream(file) << script;
        IPythonInterpreter* p = nullptr;
        RUV_GetPythonInterface(&p, nullptr);
        ASSERT_EQ(p->initialize(), 0);
        ASSERT_EQ(p->executeFile(RUVObsoleteStringImp(file.c_str())), 0);
        RUV_DestroyPythonInterface(&p);
    }
};

std::string fileText(std::filesystem::path const& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// A script that writes to a file it never closes and defines a function (so
// its globals stand in a reference cycle): what it wrote is on disk once the
// bridge has ended, as plain Python writes it.
TEST_P(ScriptLeftovers, WhatAScriptWroteToAFileItLeftOpenIsOnDisk)
{
    std::filesystem::path const out = tree.root / "out.txt";
    runAndEnd("out = open(" + std::string("'") + out.string() + "', 'w')\n"
              "out.write('written by the script')\n"
              "def keep():\n    return out\n");
    EXPECT_EQ(fileText(out), "written by the script");
}

// An error in __del__ of what a script left behind goes to the engine log
// while the bridge ends, not to standard error.
TEST_P(ScriptLeftovers, AnErrorInDelGoesToTheEngineLog)
{
    ruv::engine::EngineLog::instance().clear();
    runAndEnd("import sys, io\n"
              "sys.captured_stderr = sys.stderr = io.StringIO()\n"
              "class Grumpy:\n"
              "    def __del__(self):\n"
              "        raise ValueError('cannot let go')\n"
              "kept = Grumpy()\n"
              "def keep():\n    return kept\n");
    auto const entries = bridgetest::logEntries();
    auto const found = std::find_if(entries.begin(), entries.end(), [](auto const& e) {
        return e.number == 910523 && e.parameters == std::vector<std::string>{"ValueError", "cannot let go"};
    });
    ASSERT_NE(found, entries.end());
    EXPECT_EQ(found->level, ruv::v1_1::RUV_WARN);
    ASSERT_NE(found, entries.begin());
    EXPECT_EQ((found - 1)->parameters.at(0).rfind("Exception ignored in: <function Grumpy.__del__", 0), 0u)
        << (found - 1)->parameters.at(0);
    if (!Py_IsInitialized())
        return;
    // Python runs on: nothing reached its standard error.
    PyGILState_STATE const state = PyGILState_Ensure();
    ruvpy::PyRef scope = ruvpy::PyRef::steal(PyDict_New());
    PyDict_SetItemString(scope.get(), "__builtins__", PyEval_GetBuiltins());
    ruvpy::PyRef text = ruvpy::PyRef::steal(
        PyRun_String("__import__('sys').captured_stderr.getvalue()", Py_eval_input, scope.get(), scope.get()));
    ASSERT_TRUE(text && PyUnicode_Check(text.get()));
    EXPECT_STREQ(PyUnicode_AsUTF8(text.get()), "");
    text = ruvpy::PyRef();
    scope = ruvpy::PyRef();
    PyGILState_Release(state);
}

INSTANTIATE_TEST_SUITE_P(Endings, ScriptLeftovers,
                         ::testing::Values(Ending{"PythonRunsOn", nullptr}, Ending{"PythonReloaded", "1"}),
                         [](auto const& info) { return std::string(info.param.name); });

// Globals a thread a script started still works with stay as they were when
// the bridge ends and Python runs on.
TEST(ScriptGlobals, AThreadAScriptStartedKeepsItsGlobalsAfterTheBridgeEnds)
{
    unsetenv("RUV_ENGINE_PYTHON_RELOAD");
    IPythonInterpreter* p = nullptr;
    RUV_GetPythonInterface(&p, nullptr);
    ASSERT_EQ(p->initialize(), 0);
    ASSERT_EQ(p->executeString(bexa::ex::UString<31>("import sys, threading\n"
                                                     "go = threading.Event()\n"
                                                     "def later():\n"
                                                     "    go.wait(30)\n"
                                                     "    sys.thread_saw = message\n"
                                                     "message = 'still here'\n"
                                                     "sys.worker, sys.go = threading.Thread(target=later), go\n"
                                                     "sys.worker.start()\n",
                                                     bexa::ex::encoding::Utf8)),
              0);
    RUV_DestroyPythonInterface(&p);
    ASSERT_TRUE(Py_IsInitialized());
    PyGILState_STATE const state = PyGILState_Ensure();
    ruvpy::PyRef scope = ruvpy::PyRef::steal(PyDict_New());
    PyDict_SetItemString(scope.get(), "__builtins__", PyEval_GetBuiltins());
    ruvpy::PyRef done = ruvpy::PyRef::steal(PyRun_String("import sys\nsys.go.set()\nsys.worker.join(30)\n",
                                                         Py_file_input, scope.get(), scope.get()));
    ruvpy::PyRef saw = ruvpy::PyRef::steal(
        PyRun_String("getattr(__import__('sys'), 'thread_saw', None)", Py_eval_input, scope.get(), scope.get()));
    ASSERT_TRUE(done && saw);
    EXPECT_TRUE(PyUnicode_Check(saw.get()) && std::string(PyUnicode_AsUTF8(saw.get())) == "still here");
    saw = ruvpy::PyRef();
    done = ruvpy::PyRef();
    scope = ruvpy::PyRef();
    PyGILState_Release(state);
}

// An error in __del__ while the bridge works is logged with it, too.
TEST(Unraisable, AnErrorInDelWhileScriptsRunGoesToTheEngineLog)
{
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    ASSERT_TRUE(interp.exec("import sys, io\n"
                            "sys.stderr = captured = io.StringIO()\n"
                            "class Grumpy:\n"
                            "    def __del__(self):\n"
                            "        raise KeyError('gone')\n"));
    ruv::engine::EngineLog::instance().clear();
    EXPECT_EQ(interp->executeString(bexa::ex::UString<31>("g = Grumpy()\ndel g\n", bexa::ex::encoding::Utf8)), 0);
    EXPECT_EQ(bridgetest::loggedNumbers(), (std::vector<std::uint32_t>{0, 910523, 0}))
        << "the place, the exception, its traceback";
    EXPECT_TRUE(interp.check("captured.getvalue() == ''"));
}
