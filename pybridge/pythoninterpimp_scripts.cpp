// Imports, script execution and the variables the bridge publishes.

#include "pythoninterpimp.h"

#include "bridgelog.h"
#include "pyref.h"
#include "pythonobjectimp.h"

#include <bexa/ex/env.h>
#include <bexa/ex/exception.h>
#include <bexa/ex/stringutil.h>
#include <ruv/files.h>

#include <algorithm>
#include <map>

using ruvpy::GilBracket;
using ruvpy::PyRef;
namespace encoding = bexa::ex::encoding;

namespace {

// UTF-8 of process-encoded bytes; the lossy form when they do not convert.
std::string processToUtf8(std::string const& bytes)
{
    try {
        return ZEMO_encodeToUtf8(bytes, encoding::Process);
    } catch (bexa::ex::Exception const& e) {
        return e.value("substituted_conversion").value_or(std::string());
    }
}

} // namespace

bool PythonInterpreter::moduleAdded(char const* name)
{
    std::string const n = name ? name : "";
    if (std::find(importedModules.begin(), importedModules.end(), n) != importedModules.end())
        return true;
    importedModules.push_back(n);
    return false;
}

int PythonInterpreter::importModule(ruv::v1_1::IString const& name)
{
    GilBracket gil(this);
    std::string const bytes(name.data());
    if (std::find(importedModules.begin(), importedModules.end(), bytes) != importedModules.end())
        return 0;
    // Recorded before the import is tried: a failed import is not repeated.
    importedModules.push_back(bytes);
    {
        std::string const utf8 = processToUtf8(bytes);
        PyRef moduleName = PyRef::steal(PyUnicode_FromStringAndSize(utf8.data(), static_cast<Py_ssize_t>(utf8.size())));
        PyRef module = moduleName ? PyRef::steal(PyImport_Import(moduleName.get())) : PyRef();
    }
    if (logExceptions(ruv::v1_1::RUV_ERROR, false)) {
        ruvpy::logNumbered(log, ruv::v1_1::RUV_ERROR, 910505, {bytes});
        return 910505;
    }
    return 0;
}

int PythonInterpreter::importModules(ruv::v1_1::IStringArray const& names)
{
    GilBracket gil(this);
    for (unsigned i = 0; i < names.entries(); ++i)
        if (int const rc = importModule(names.elementAt(i)))
            return rc;
    return 0;
}

int PythonInterpreter::importPreferredModules()
{
    GilBracket gil(this);
    RUVObsoleteStringArrayImp names;
    if (mappingFile)
        mappingFile->fetchKeywordValues("RUV_PYTHON_IMPORT", names);
    std::string const fromEnvironment = bexa::ex::env::get("RUV_PYTHON_IMPORT").value_or(std::string());
    for (std::string const& piece : bexa::ex::split(fromEnvironment, ' ', bexa::ex::SplitMode::SkipEmpty))
        names.append(bexa::ex::transcode(piece, encoding::Utf8, encoding::Process, true));
    return importModules(names);
}

int PythonInterpreter::executeFile(ruv::v1_1::IString const&)
{
    GilBracket gil(this);
    if (!initialised)
        return 910515;
    // Running script files is not built yet.
    return 910515;
}

int PythonInterpreter::executeString(bexa::ex::UString<bexa::ex::Encoding::DynamicType> const&)
{
    GilBracket gil(this);
    if (!initialised)
        return 910515;
    // Running source text is not built yet.
    return 910515;
}

bool PythonInterpreter::setVariable(char const* name, PyObject* object)
{
    GilBracket gil(this);
    std::string const n = name ? name : "";
    if (!object)
        return false;
    PyObject* target = nullptr; // borrowed
    std::string key = n;
    size_t const dot = n.find('.');
    if (dot != std::string::npos) {
        PyObject* module = PyImport_AddModule(n.substr(0, dot).c_str());
        target = module ? PyModule_GetDict(module) : nullptr;
        key = n.substr(dot + 1);
    } else {
        target = globals;
    }
    if (!target || PyDict_SetItemString(target, key.c_str(), object) != 0) {
        PyErr_Clear();
        return false;
    }
    return true;
}

int PythonInterpreter::setSystemEncodingMacro()
{
    GilBracket gil(this);
    PythonObjectImp name;
    if (!name.setValue(encoding::Process.getName())) {
        logExceptions(ruv::v1_1::RUV_ERROR, false);
        return 1;
    }
    bool ok = setVariable("RUV_SystemEncoding", name);
    ok = setVariable("ruv.systemEncoding", name) && ok;
    ok = setVariable("__main__.RUV_SystemEncoding", name) && ok;
    return ok ? 0 : 1;
}

int PythonInterpreter::initMacroDictionary()
{
    GilBracket gil(this);
    if (!mappingFile)
        return 0;
    StringDict macros;
    RUVObsoleteStringArrayImp names;
    mappingFile->fetchMacroNames(names);
    for (unsigned i = 0; i < names.entries(); ++i) {
        bexa::ex::UString<0> const key(processToUtf8(names.elementAt(i).data()));
        bexa::ex::UString<0> value;
        mappingFile->fetchMacroValue(key, value);
        macros.insertKeyAndValue(ObsoleteString(key.bytes()), ObsoleteString(value.bytes()));
    }
    RUVObsoleteStringArrayImp debugValues;
    if (mappingFile->fetchKeywordValues("RUV_DEBUG", debugValues)) {
        std::string joined;
        for (unsigned i = 0; i < debugValues.entries(); ++i) {
            if (!joined.empty())
                joined += ' ';
            joined += debugValues.elementAt(i).data();
        }
        macros.insertKeyAndValue(ObsoleteString("RUV_DEBUG"), ObsoleteString(joined));
    }
    PythonObjectImp dict;
    if (!dict.setValue(macros, encoding::Utf8, encoding::Utf8)) {
        logExceptions(ruv::v1_1::RUV_ERROR, false);
        return 1;
    }
    bool ok = setVariable("RUV_MacroValues", dict);
    ok = setVariable("ruv.macroValues", dict) && ok;
    ok = setVariable("__main__.RUV_MacroValues", dict) && ok;
    return ok ? 0 : 1;
}
