// How the bridge starts Python inside a host: the host keeps its signals, and
// sys.executable is this installation's own Python whatever PATH holds.

#include "bridgetest.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using bridgetest::Interpreter;

namespace {

// Ends the process when a test hangs (a spawn pool whose workers never come
// up waits for ever), so that a fault fails instead of blocking the run.
void watchdog(int seconds, char const* what)
{
    std::thread([seconds, what] {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        std::fprintf(stderr, "%s did not finish within %d s\n", what, seconds);
        std::_Exit(3);
    }).detach();
}

std::string text(Interpreter const& interp, std::string const& expression)
{
    std::string value;
    interp.eval(expression).getValue(value);
    return value;
}

bool sameDisposition(struct sigaction const& a, struct sigaction const& b)
{
    return a.sa_handler == b.sa_handler;
}

void hostHandler(int) {}

struct Disposition {
    char const* name;
    int signal;
    void (*handler)(int);
};

} // namespace

// Starting Python leaves every disposition as the host set it: Python installs
// no handler of its own for SIGINT, and does not ignore SIGPIPE or SIGXFSZ.
// Python code that handles a signal itself still can.
TEST(Signals, TheHostKeepsItsDispositions)
{
    Disposition const dispositions[] = {
        {"SIGINT default", SIGINT, SIG_DFL},
        {"SIGPIPE default", SIGPIPE, SIG_DFL},
        {"SIGXFSZ default", SIGXFSZ, SIG_DFL},
        {"SIGTERM of the host", SIGTERM, hostHandler},
    };
    struct sigaction before[std::size(dispositions)] = {};
    for (std::size_t i = 0; i < std::size(dispositions); ++i) {
        struct sigaction set = {};
        set.sa_handler = dispositions[i].handler;
        sigemptyset(&set.sa_mask);
        ASSERT_EQ(sigaction(dispositions[i].signal, &set, nullptr), 0);
        before[i] = set;
    }
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    // Modules that use signals themselves, as scripts import them.
    ASSERT_TRUE(interp.exec("import signal, subprocess, multiprocessing"));
    for (std::size_t i = 0; i < std::size(dispositions); ++i) {
        struct sigaction now = {};
        ASSERT_EQ(sigaction(dispositions[i].signal, nullptr, &now), 0);
        EXPECT_TRUE(sameDisposition(now, before[i])) << dispositions[i].name;
    }
    EXPECT_TRUE(interp.exec("import os, signal\n"
                            "hits = []\n"
                            "signal.signal(signal.SIGUSR1, lambda *args: hits.append(1))\n"
                            "os.kill(os.getpid(), signal.SIGUSR1)\n"
                            "signal.signal(signal.SIGUSR1, signal.SIG_DFL)\n"));
    EXPECT_TRUE(interp.check("hits == [1]")) << "Python's own handlers still run";
}

// Ctrl+C between two calls, while no Python runs, ends a host that leaves
// SIGINT at its default, as it would without the bridge; it does not turn
// into a KeyboardInterrupt that fails the next, unrelated call. Run in a child
// process, which the signal ends.
TEST(Signals, CtrlCBetweenCallsEndsTheHost)
{
    pid_t const child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(60);
        signal(SIGINT, SIG_DFL);
        IPythonInterpreter* interp = nullptr;
        RUV_GetPythonInterface(&interp, nullptr);
        if (interp->initialize() != 0
            || interp->executeString(bexa::ex::UString<31>("import subprocess\ndef answer(*args):\n    return b'42'\n",
                                                           bexa::ex::encoding::Utf8))
                   != 0)
            std::_Exit(10);
        raise(SIGINT);
        RUVObsoleteStringArrayImp args;
        RUVObsoleteStringImp result;
        // Reached only when the signal did not end the process.
        std::_Exit(20 + interp->callFunction(RUVObsoleteStringImp("answer"), args, result));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 10) << "the child could not prepare Python";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
        << "the host lived on; the next call answered "
        << (WIFEXITED(status) ? WEXITSTATUS(status) - 20 : -1);
}

// ---- sys.executable --------------------------------------------------------

namespace {

enum class PathKind { AsItIs, AnotherPythonFirst, NoPython };

struct PathCase {
    char const* name;
    PathKind kind;
};

void PrintTo(PathCase const& c, std::ostream* os) { *os << c.name; }

class Executable : public ::testing::TestWithParam<PathCase> {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ruvbridge-executable-" + std::to_string(getpid()));

    void SetUp() override
    {
        watchdog(120, "the spawn pool");
        std::filesystem::create_directories(dir / "bin");
        std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        switch (GetParam().kind) {
        case PathKind::AsItIs:
            break;
        case PathKind::AnotherPythonFirst:
            // A python3 that fails loudly, as a wrong installation would.
            for (char const* name : {"python3", "python3.11"}) {
                std::filesystem::path const fake = dir / "bin" / name;
                std::ofstream(fake) << "#!/bin/sh\necho \"the wrong $0 was started\" >&2\nexit 97\n";
                std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
            }
            path = (dir / "bin").string() + ":" + path;
            break;
        case PathKind::NoPython:
            path = (dir / "bin").string();
            break;
        }
        setenv("PATH", path.c_str(), 1);
        std::ofstream(dir / "pool.py") << "import multiprocessing, subprocess, sys\n"
                                          "def pool_answers(*args):\n"
                                          "    with multiprocessing.get_context('spawn').Pool(1) as pool:\n"
                                          "        return repr(pool.map_async(abs, [-3, -4]).get(timeout=30)).encode()\n"
                                          "def child_version(*args):\n"
                                          "    run = subprocess.run([sys.executable, '-c', 'import sys; print(sys.version)'],\n"
                                          "                         capture_output=True, timeout=60)\n"
                                          "    return run.stdout.strip()\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

} // namespace

// sys.executable names the Python program of the installation whose library
// the bridge runs, as plain python3.11 reports its own path: a spawn pool
// started from a script works, also with another python3 first on PATH or
// none at all.
TEST_P(Executable, IsThisInstallationsPythonWhateverPathHolds)
{
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    EXPECT_TRUE(interp.check("__import__('sys').executable == "
                             "__import__('os').path.join(__import__('sys').base_exec_prefix, 'bin', 'python3.11')"))
        << text(interp, "__import__('sys').executable");
    ASSERT_EQ(interp->executeFile(RUVObsoleteStringImp((dir / "pool.py").c_str())), 0);
    RUVObsoleteStringArrayImp args;
    RUVObsoleteStringImp version;
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("child_version"), args, version), 0);
    EXPECT_TRUE(interp.check("__import__('sys').version == '" + std::string(version.data()) + "'"))
        << "the program started is another installation: " << version.data();
    RUVObsoleteStringImp squares;
    EXPECT_EQ(interp->callFunction(RUVObsoleteStringImp("pool_answers"), args, squares), 0);
    EXPECT_STREQ(squares.data(), "[3, 4]");
}

INSTANTIATE_TEST_SUITE_P(Paths, Executable,
                         ::testing::Values(PathCase{"PathAsItIs", PathKind::AsItIs},
                                           PathCase{"AnotherPythonFirstOnPath", PathKind::AnotherPythonFirst},
                                           PathCase{"NoPythonOnPath", PathKind::NoPython}),
                         [](auto const& info) { return std::string(info.param.name); });
