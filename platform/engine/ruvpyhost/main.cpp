// ruvpyhost: a small engine host for the Python bridge. It loads
// libruvpython311 as the engine does (dlopen, RTLD_LOCAL), gets the shared
// interpreter, and runs features read from a JSON-lines file through one or
// more Python factories in turn, each given as a script and the name of a
// class or function in it. The features that come out of the last factory on
// "PYOUTPUT" are printed to standard output as JSON lines, also when a factory
// failed (the chain stops there: what came out of the last factory that ran is
// printed). Every engine log message goes to standard error as a readable
// line, and so does everything Python itself writes to standard output
// (print), so that only JSON lines reach standard output.
//
// Exit status: 0 when every factory worked, 1 when one failed, 2 for a usage
// error or input that cannot be read.

#include "featurejson.h"

#include <ruvpython.h>

#include <ruv/engine/enginelog.h>
#include <ruv/engine/hostfactorybridge.h>
#include <ruv/engine/hostfeature.h>
#include <ruv/engine/hostmappingfile.h>
#include <ruv/engine/installation.h>
#include <ruv/files.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The engine's Python factory object: what the engine knows of one factory.
class PythonFactory {
public:
    std::string script;
    std::string symbol;
};

namespace {

using FeatureList = std::vector<std::unique_ptr<ruv::v1_1::IFeature>>;

constexpr char kUsage[] =
    "usage: ruvpyhost [--mapping FILE] [--bridge LIBRARY] FEATURES SCRIPT SYMBOL [SCRIPT SYMBOL ...]\n"
    "  FEATURES  a file of JSON lines, one object of attribute values per feature\n"
    "  SCRIPT    a Python file; SYMBOL a class or function defined in it, run as a factory\n"
    "  Several factories run in turn, each on what the one before output.\n";

struct Options {
    std::string mapping;
    std::string bridge;
    std::string features;
    std::vector<PythonFactory> factories;
};

bool parseArguments(int argc, char** argv, Options& options)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string const a = argv[i];
        if ((a == "--mapping" || a == "--bridge") && i + 1 < argc)
            (a == "--mapping" ? options.mapping : options.bridge) = argv[++i];
        else if (a.rfind("--", 0) == 0)
            return false;
        else
            positional.push_back(a);
    }
    if (positional.size() < 3 || positional.size() % 2 == 0)
        return false;
    options.features = positional[0];
    for (size_t i = 1; i + 1 < positional.size(); i += 2)
        options.factories.push_back({positional[i], positional[i + 1]});
    return true;
}

bool readFeatures(std::string const& path, FeatureList& features)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ruvpyhost: cannot read the features file '%s'\n", path.c_str());
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        auto feature = std::make_unique<ruv::engine::HostFeature>();
        std::string error;
        if (!ruvpyhost::parseFeatureLine(line, *feature, error)) {
            std::fprintf(stderr, "ruvpyhost: %s:%d: %s\n", path.c_str(), number, error.c_str());
            return false;
        }
        features.push_back(std::move(feature));
    }
    return true;
}

std::string defaultBridge()
{
    std::string const self = ZEMO_executableName(true);
    size_t const slash = self.rfind('/');
    return (slash == std::string::npos ? std::string(".") : self.substr(0, slash)) + "/libruvpython311.so";
}

// Runs the features through one factory; answers whether it worked. Once the
// factory could be set up and ran (`ran`), what it output on "PYOUTPUT"
// replaces `features`, also when some of its calls failed; a factory that
// could not be set up leaves `features` as they were.
bool runFactory(IPythonInterpreter& interp, PythonFactory& factory, FeatureList& features, bool& ran)
{
    ran = false;
    char const* const name = factory.symbol.c_str();
    if (interp.executeFile(RUVObsoleteStringImp(factory.script.c_str())) != 0) {
        std::fprintf(stderr, "ruvpyhost: the script '%s' could not be run\n", factory.script.c_str());
        return false;
    }
    ruv::engine::HostFactoryBridge bridge;
    IPyFactoryProxy* proxy = nullptr;
    interp.createPyFactoryProxy(proxy, &bridge, &factory);
    proxy->setSymbolName(name);
    proxy->setFactoryName(ObsoleteString(factory.symbol));
    RUVObsoleteStringArrayImp outputs{"PYOUTPUT"};
    proxy->addOutputs(outputs);

    if (proxy->init() != 0) {
        interp.destroyPyFactoryProxy(proxy);
        std::fprintf(stderr, "ruvpyhost: factory '%s' could not be set up\n", name);
        return false;
    }
    ran = true;
    size_t failed = 0;
    size_t const in = features.size();
    for (auto& feature : features) {
        ruv::v1_1::IFeature* f = feature.release();
        if (proxy->process(f, kInputMethodDefaultName.value()) != 0)
            ++failed;
    }
    if (proxy->close(kCloseMethodDefaultName.value()) != 0)
        ++failed;
    interp.destroyPyFactoryProxy(proxy);

    features.clear();
    for (auto& output : bridge.takeOutputs())
        if (output.port == "PYOUTPUT")
            features.push_back(std::move(output.feature));
    size_t const returned = bridge.takeReturned().size();
    std::fprintf(stderr, "ruvpyhost: factory '%s': %zu in, %zu out", name, in, features.size());
    if (returned)
        std::fprintf(stderr, ", %zu handed back unprocessed", returned);
    if (failed)
        std::fprintf(stderr, ", %zu failed calls", failed);
    std::fprintf(stderr, "\n");
    return failed == 0;
}

void printFeature(std::FILE* out, ruv::v1_1::IFeature const& feature)
{
    auto const* host = dynamic_cast<ruv::engine::HostFeature const*>(&feature);
    ruv::engine::HostFeature copy;
    if (!host) {
        feature.copyInto(copy);
        host = &copy;
    }
    std::fprintf(out, "%s\n", ruvpyhost::featureToJson(*host).c_str());
}

// Standard output for the JSON lines alone: the descriptor the host was given
// for it is kept for them, and descriptor 1, which Python (and anything else
// in the process) writes to, goes to standard error from now on.
std::FILE* takeStandardOutputForJson()
{
    // Python does not buffer what it writes there: the host never ends
    // Python, which would flush its buffers.
    setenv("PYTHONUNBUFFERED", "1", 0);
    std::fflush(stdout);
    int const json = dup(STDOUT_FILENO);
    if (json < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return stdout;
    std::FILE* out = fdopen(json, "w");
    return out ? out : stdout;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseArguments(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    FeatureList features;
    if (!readFeatures(options.features, features))
        return 2;
    ruv::engine::HostMappingFile mapping;
    if (!options.mapping.empty()) {
        std::string error;
        if (!mapping.read(options.mapping, error)) {
            std::fprintf(stderr, "ruvpyhost: %s\n", error.c_str());
            return 2;
        }
        ruv::engine::setCurrentMappingFile(&mapping);
    }

    std::string const bridgePath = options.bridge.empty() ? defaultBridge() : options.bridge;
    void* library = dlopen(bridgePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto get = library ? reinterpret_cast<RUV_GetPythonInterfaceFunc>(dlsym(library, "RUV_GetPythonInterface")) : nullptr;
    auto destroy =
        library ? reinterpret_cast<RUV_DestroyPythonInterfaceFunc>(dlsym(library, "RUV_DestroyPythonInterface")) : nullptr;
    if (!get || !destroy) {
        std::fprintf(stderr, "ruvpyhost: cannot load the Python bridge '%s': %s\n", bridgePath.c_str(), dlerror());
        return 2;
    }

    std::FILE* const json = takeStandardOutputForJson();
    IPythonInterpreter* interp = nullptr;
    get(&interp, options.mapping.empty() ? nullptr : &mapping);
    bool ok = interp->initialize() == 0;
    if (!ok)
        std::fprintf(stderr, "ruvpyhost: the Python interpreter could not be initialised\n");
    bool anyRan = false;
    for (PythonFactory& factory : options.factories) {
        if (!ok)
            break;
        bool ran = false;
        ok = runFactory(*interp, factory, features, ran);
        anyRan = anyRan || ran;
    }
    // What came out is kept: printed also when a factory failed.
    if (anyRan)
        for (auto const& feature : features)
            printFeature(json, *feature);
    std::fflush(json);
    features.clear();
    destroy(&interp);
    // The bridge stays loaded: Python cannot be unloaded from a process.
    return ok ? 0 : 1;
}
