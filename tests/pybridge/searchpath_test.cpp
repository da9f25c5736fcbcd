// The module search path on a fake installation: the order of every group,
// de-duplication, removal and the engine's own additions.

#include "bridgetest.h"

#include <ruv/engine/installation.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using bridgetest::Interpreter;
namespace fs = std::filesystem;

namespace {

// A fresh directory tree under the temporary directory, removed at the end.
struct Tree {
    // Starts interpreters against directory trees built for the test and compares sys.path with
    // the exact list of expected entries. The first test redirects the installation home, the
    // resource directories and the environment before start-up and checks the whole resulting
    // order. The others add and remove directories, or record names, on a running interpreter,
    // where the bridge's record of what it has seen decides whether a later request has an effect.
    // Each tree is declared before its interpreter and therefore outlives it.
    fs::path root = fs::temp_directory_path() / ("ruvbridge-searchpath-" + std::to_string(getpid()));
    // Removing first matters because the name depends only on the process id: an earlier run that
    // ended abruptly may have left directories that would show up as extra entries.
    Tree()
    {
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Tree() { fs::remove_all(root); }
    // Creates missing parents as well. The returned text has no trailing slash, and the tests
    // compare it literally with the entries of sys.path.
    std::string make(std::string const& relative) const
    {
        fs::create_directories(root / relative);
        return (root / relative).string();
    }
};

// The interpreter's sys.path.
std::vector<std::string> sysPath(Interpreter const& interp)
{
    // The bridge does not keep the GIL between calls, and the lines below use the Python API
    // directly.
    ruvpy::GilBracket gil(interp.get());
    // PySys_GetObject returns a borrowed reference; borrow and release turn it into one that the
    // handle can own.
    PythonObjectImp const path(ruvpy::PyRef::borrow(PySys_GetObject("path")).release());
    RUVObsoleteStringArrayImp items;
    EXPECT_TRUE(path.getValue(items, bexa::ex::encoding::Utf8));
    std::vector<std::string> out;
    for (unsigned i = 0; i < items.entries(); ++i)
        out.emplace_back(items.elementAt(i).data());
    return out;
}

} // namespace

TEST(SearchPath, AFakeInstallationGivesTheDocumentedOrder)
{
    Tree tree;
    // The installation home, with the start-up modules of the real one.
    std::string const home = tree.make("home");
    std::string const homePython = tree.make("home/python");
    std::string const homePythonVersion = tree.make("home/python/python311");
    std::string const objects = tree.make("home/ruvobjects/python311");
    // Has to run before setInstallationHome below, since it reads the start-up modules from the
    // home that is still in force.
    for (auto const& module : fs::directory_iterator(ruv::engine::installationHome() + "python"))
        fs::copy(module.path(), homePython + "/" + module.path().filename().string(), fs::copy_options::recursive);
    // Resource directories of Python modules: one with a versioned
    // sub-directory, one without, one missing.
    std::string const res1 = tree.make("res1");
    std::string const res1Version = tree.make("res1/python311");
    std::string const res2 = tree.make("res2");
    // Package roots.
    std::string const packages = tree.make("packages");
    std::string const alpha = tree.make("packages/Alpha");
    std::string const alphaVersion = tree.make("packages/Alpha/python311");
    std::string const beta = tree.make("packages/beta");
    // A plain file among the packages; it must not appear in the expected list.
    std::ofstream(tree.root / "packages" / "file.txt") << "not a package";
    std::string const morePackages = tree.make("more");
    std::string const zeta = tree.make("more/Zeta");
    // The user's directories: a keyword value, one given twice, environment
    // entries (one also in the home group), a missing one.
    std::string const fromKeyword = tree.make("keyword");
    std::string const fromEnvironment = tree.make("environment");

    ruv::engine::setInstallationHome(home);
    // The directory "nothing" is never created, and the expected list has no entry for it.
    ruv::engine::setResourceDirectories(ruv::v1_1::RUV_RESOURCE_PYTHON, {res1, res2, tree.root.string() + "/nothing"});
    ruv::engine::setResourceDirectories(ruv::v1_1::RUV_RESOURCE_PACKAGES, {packages, morePackages});
    ruv::engine::HostMappingFile mapping;
    // The second value is the same directory spelled with "/./", so it only counts as a duplicate
    // once paths are tidied.
    mapping.addKeyword("RUV_PYTHON_PATH", {fromKeyword, fromKeyword + "/./"});
    // homePython already comes in through the home group and keeps that earlier place; only
    // fromEnvironment is new here. The variable belongs to the whole process and is unset at the
    // end of the test.
    setenv("RUV_PYTHON_PATH", (fromEnvironment + ":" + homePython).c_str(), 1);

    std::vector<std::string> before;
    {
        // Python's own entries, as an interpreter without the bridge has them.
        Py_Initialize();
        // No GIL bracket is needed, as the thread that called Py_Initialize holds the GIL.
        PythonObjectImp const path(ruvpy::PyRef::borrow(PySys_GetObject("path")).release());
        RUVObsoleteStringArrayImp items;
        ASSERT_TRUE(path.getValue(items, bexa::ex::encoding::Utf8));
        for (unsigned i = 0; i < items.entries(); ++i)
            before.emplace_back(items.elementAt(i).data());
    }
    Interpreter interp(&mapping);
    ASSERT_EQ(interp.initResult(), 0);

    // Packages come first, each directly followed by its versioned sub-directory if it has one,
    // then the home group. Python's own entries follow, so packages and start-up modules take
    // precedence over the standard library.
    std::vector<std::string> expected = {alpha, alphaVersion, beta, zeta, homePython, homePythonVersion};
    expected.insert(expected.end(), before.begin(), before.end());
    // This group stands behind Python's own entries and so cannot hide a standard module.
    for (std::string const& s : {objects, res1, res1Version, res2, fromKeyword, fromEnvironment})
        expected.push_back(s);
    EXPECT_EQ(sysPath(interp), expected);
    unsetenv("RUV_PYTHON_PATH");
}

TEST(SearchPath, TheEnginesOwnDirectories)
{
    Tree tree;
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    ruv::engine::EngineLog::instance().clear();
    std::string const a = tree.make("a"), b = tree.make("b"), c = tree.make("c");
    std::string const x = tree.make("x");
    std::string const file = (tree.root / "module.zip").string();
    std::ofstream(file) << "zip";

    // Put at the front one by one from the end: the array order stays.
    EXPECT_EQ(interp->addModuleDirectories(RUVObsoleteStringArrayImp{a.c_str(), b.c_str(), c.c_str()}, false, false), 0);
    std::vector<std::string> path = sysPath(interp);
    // Inserting c, then b, then a at the front leaves a, b, c.
    EXPECT_EQ(std::vector<std::string>(path.begin(), path.begin() + 3), (std::vector<std::string>{a, b, c}));

    // Two texts for one directory are two records, and one entry each.
    EXPECT_EQ(interp->addModuleDirectory(RUVObsoleteStringImp(x.c_str()), true, true), 0);
    EXPECT_EQ(interp->addModuleDirectory(RUVObsoleteStringImp((x + "/").c_str()), true, true), 0);
    path = sysPath(interp);
    // The second request was given as x with a slash, yet both entries read x: the record keeps
    // the text as given, sys.path receives the tidied form.
    EXPECT_EQ(std::vector<std::string>(path.end() - 2, path.end()), (std::vector<std::string>{x, x}));
    // The same text again is on the list already.
    EXPECT_EQ(interp->addModuleDirectory(RUVObsoleteStringImp(x.c_str()), true, false), 0);
    // Compared with the size taken before this call, so a third entry for x would show.
    EXPECT_EQ(sysPath(interp).size(), path.size());
    // A file is accepted; a missing directory is not.
    EXPECT_EQ(interp->addModuleDirectory(RUVObsoleteStringImp(file.c_str()), true, true), 0);
    std::string const missing = tree.root.string() + "/missing";
    EXPECT_EQ(interp->addModuleDirectory(RUVObsoleteStringImp(missing.c_str()), true, true), 910502);
    EXPECT_EQ(interp->addModuleDirectory(RUVObsoleteStringImp(missing.c_str()), false, true), 910502);

    auto const entries = bridgetest::logEntries();
    ASSERT_EQ(entries.size(), 6u);
    std::vector<std::tuple<std::uint32_t, int, std::string>> seen;
    for (auto const& e : entries)
        seen.emplace_back(e.number, static_cast<int>(e.level), e.parameters.at(0));
    // The batch of a, b and c leaves no entry. Three notices concern x although sys.path gained
    // only two entries for it, so a notice does not prove that the list grew. Both requests for
    // the missing directory answer 910502, while the log holds 910524 and 910502 for them.
    EXPECT_EQ(seen, (std::vector<std::tuple<std::uint32_t, int, std::string>>{
                        {910501, 0, x}, {910501, 0, x + "/"}, {910501, 0, x}, {910501, 0, file},
                        {910524, 1, missing}, {910502, 1, missing}}));
    // Still the last entry, so neither request for the missing directory appended anything.
    EXPECT_EQ(sysPath(interp).back(), file);
}

TEST(SearchPath, ARemovedDirectoryIsNotPutBack)
{
    Tree tree;
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    // The capital letter is what makes the lower-cased removal below a real test of
    // case-insensitive comparison.
    std::string const d = tree.make("Removable");
    ASSERT_EQ(interp->addModuleDirectory(RUVObsoleteStringImp(d.c_str()), false, false), 0);
    ASSERT_EQ(sysPath(interp).front(), d);
    {
        ruvpy::GilBracket gil(interp.get());
        // Compared tidied and without regard to letter case.
        std::string lower = d + "//";
        // tolower is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(interp.imp()->removePathfromSysPath(lower.c_str()));
        // An empty path is answered with true as well.
        EXPECT_TRUE(interp.imp()->removePathfromSysPath(""));
        EXPECT_TRUE(interp.imp()->pathAdded(d.c_str())) << "still recorded";
        EXPECT_FALSE(interp.imp()->pathAdded("/never/seen"));
        // Asking is also recording: the first question about an unseen path answers false and
        // enters it, so the same question now answers true.
        EXPECT_TRUE(interp.imp()->pathAdded("/never/seen"));
    }
    std::vector<std::string> path = sysPath(interp);
    EXPECT_EQ(std::find(path.begin(), path.end(), d), path.end());
    // Answers 0 although nothing is added, because the directory is still on record from the first
    // addition.
    EXPECT_EQ(interp->addModuleDirectory(RUVObsoleteStringImp(d.c_str()), false, false), 0);
    path = sysPath(interp);
    EXPECT_EQ(std::find(path.begin(), path.end(), d), path.end());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ruvpy::GilBracket gil(interp.get());
    std::wstring const defaultPath = Py_GetPath();
#pragma GCC diagnostic pop
    // Widening byte by byte is enough as long as the temporary path is ASCII.
    EXPECT_EQ(defaultPath.find(std::wstring(d.begin(), d.end())), std::wstring::npos)
        << "the removal reached Python's default search path";
}

TEST(SearchPath, ModuleNamesAreRecordedOnce)
{
    Interpreter interp;
    ASSERT_EQ(interp.initResult(), 0);
    ruvpy::GilBracket gil(interp.get());
    EXPECT_TRUE(interp.imp()->moduleAdded("ruv")) << "imported at start-up";
    // This call records the name, which the next two lines depend on.
    EXPECT_FALSE(interp.imp()->moduleAdded("not_yet"));
    EXPECT_TRUE(interp.imp()->moduleAdded("not_yet"));
    // There is no such module, so an attempted import would fail; 0 shows that the record alone
    // settled the request.
    EXPECT_EQ(interp->importModule(RUVObsoleteStringImp("not_yet")), 0) << "recorded names are not imported";
}
