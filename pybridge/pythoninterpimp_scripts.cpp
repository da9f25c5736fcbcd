// Imports, script execution and the variables the bridge publishes.

#include "pythoninterpimp.h"

#include "bridgelog.h"
#include "codingcookie.h"
#include "pyref.h"
#include "pythonobjectimp.h"

#include <bexa/ex/env.h>
#include <bexa/ex/exception.h>
#include <bexa/ex/stringutil.h>
#include <ruv/files.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>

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

// The process-encoded form of UTF-8 text; unrepresentable characters are
// substituted.
std::string utf8ToProcessLossy(std::string const& utf8)
{
    return bexa::ex::transcode(utf8, encoding::Utf8, encoding::Process, true);
}

// A Python string literal of UTF-8 text. Backslashes, quotes and every
// control character are escaped, so that no path can end the literal or the
// line it stands on.
std::string pythonStringLiteral(std::string const& utf8)
{
    std::string literal = "'";
    for (char const c : utf8) {
        unsigned char const b = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'' || c == '"') {
            literal += '\\';
            literal += c;
        } else if (b < 0x20 || b == 0x7f) {
            literal += fmt::format("\\x{:02x}", unsigned{b});
        } else {
            literal += c;
        }
    }
    return literal + "'";
}

// The source of a text that declares its own coding: the text converted to
// that encoding. False when it declares none, or when the declared encoding
// cannot be applied, which is logged.
bool sourceWithDeclaredCoding(ruv::internal::_v0::LogFile& log,
                              bexa::ex::UString<bexa::ex::Encoding::DynamicType> const& text, bexa::ex::Encoding e,
                              std::string& source)
{
    bexa::ex::Encoding applied = e;
    try {
        std::string const utf8 = bexa::ex::transcode(text.bytes(), text.lookupEncoding(), encoding::Utf8);
        std::optional<std::string_view> const name = ruvpy::declaredCoding(utf8);
        if (!name)
            return false;
        applied = bexa::ex::Encoding(*name);
        source = bexa::ex::transcode(text.bytes(), text.lookupEncoding(), applied);
        return true;
    } catch (bexa::ex::Exception const& ex) {
        if (!log.isSilent() && !bexa::ex::detail::testAndSetAlreadyLogged(ex))
            log.logMessageSet(ruv::v1_1::RUV_WARN, zemo::buildMessageSet(ex));
        ruvpy::logNumbered(log, ruv::v1_1::RUV_WARN, 910545, {applied.getName(), ruvpy::LogParam(text.bytes(), e)});
        return false;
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
    logErrorLeftPending();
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

int PythonInterpreter::executeFile(ruv::v1_1::IString const& path)
{
    GilBracket gil(this);
    if (!initialised)
        return 910515;
    logErrorLeftPending();
    RUVFile const file(processToUtf8(std::string(path.data(), path.length())));
    if (!file.exists()) {
        ruvpy::logNumbered(log, ruv::v1_1::RUV_ERROR, 910508, {utf8ToProcessLossy(file.path())});
        return 910508;
    }
    std::string const statement = "execfile(" + pythonStringLiteral(file.fullPath()) + ")";
    return executeString(bexa::ex::UString<bexa::ex::Encoding::DynamicType>(statement, encoding::Utf8));
}

int PythonInterpreter::executeString(bexa::ex::UString<bexa::ex::Encoding::DynamicType> const& text)
{
    GilBracket gil(this);
    if (!initialised)
        return 910515;
    if (text.empty())
        return 0;
    logErrorLeftPending();
    bexa::ex::Encoding const own = text.lookupEncoding();
    bexa::ex::Encoding e = own;
    if (e.evaluatedType() == bexa::ex::Encoding::RUVParsableTextType)
        e = encoding::Utf8;
    // Text of no settled encoding and raw bytes are not run.
    bool const runnable = e.evaluatedType() != bexa::ex::Encoding::DynamicType && !e.isBinary();

    std::string source;
    if (runnable && !sourceWithDeclaredCoding(log, text, e, source)) {
        // The coding header on the first line tells Python how to read the
        // text; it takes precedence over a cookie further down.
        source = "# -*- coding: " + e.getName() + " -*-\n";
        try {
            source += bexa::ex::transcode(text.bytes(), own, e);
        } catch (bexa::ex::Exception const&) {
            // Bytes that are not valid in their own encoding go as they are;
            // Python reports them when it decodes the source.
            source += text.bytes();
        }
    }
    if (source.find('\0') != std::string::npos) {
        // Python's parser would stop at the first zero byte and run only the
        // text before it.
        PyErr_SetString(PyExc_ValueError, "source code string cannot contain null bytes");
    } else {
        PyRef result = PyRef::steal(PyRun_StringFlags(source.c_str(), Py_file_input, globals, globals, nullptr));
    }
    if (logExceptions(ruv::v1_1::RUV_ERROR, false)) {
        ruvpy::logNumbered(log, ruv::v1_1::RUV_ERROR, 910510, {ruvpy::LogParam(text.bytes(), e)});
        return 910510;
    }
    return 0;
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
