#include "ruv/engine/enginelog.h"

#include <bexa/ex/encoding.h>
#include <bexa/ex/exception.h>

#include <cstdio>

namespace ruv::engine {
namespace {

struct MessageText {
    std::uint32_t number;
    char const* text;
};

// Texts of the messages the Python bridge writes, with {0}, {1}... standing
// for their parameters.
constexpr MessageText kMessageTexts[] = {
    {910501, "Python module directory '{0}' is on the module search path"},
    {910502, "Python module directory '{0}' could not be added to the module search path"},
    {910505, "Python module '{0}' could not be imported"},
    {910508, "Python script file '{0}' does not exist"},
    {910510, "Python source text failed to run: {0}"},
    {910515, "The Python interpreter was used before it was initialised"},
    {910518, "The argument list for a Python call could not be made"},
    {910519, "An argument could not be placed in the argument list of a Python call"},
    {910521, "Python function '{0}' returned something other than bytes or None"},
    {910522, "Python function '{0}' was not found"},
    {910523, "Python exception {0}: {1}"},
    {910524, "Python module directory '{0}' does not exist"},
    {910525, "Python factory symbol '{0}' was not found"},
    {910526, "Python factory class '{0}' could not be instantiated"},
    {910528, "A Python function to bind to the factory object is missing"},
    {910529, "Attribute '{0}' could not be set on Python factory object '{1}'"},
    {910530, "The Python factory is not initialised or its initialisation failed"},
    {910531, "Python factory object '{0}' has no method '{1}'"},
    {910532, "The Python factory has neither an object nor a function"},
    {910533, "Python factory method '{0}' raised an exception"},
    {910534, "Python factory function '{0}' raised an exception"},
    {910535, "Optional Python factory method '{0}' is not provided"},
    {910536, "The Python feature could not be copied back into the engine feature"},
    {910537, "A feature could not be output on port '{0}'"},
    {910538, "Attribute '{0}' could not be set to '{1}' on the Python factory object"},
    {910545, "Python source encoding '{0}' could not be applied; the text runs in its own encoding: {1}"},
};

char const* levelName(ruv::v1_1::MsgLevel level)
{
    switch (level) {
    case ruv::v1_1::RUV_INFORM: return "INFORM";
    case ruv::v1_1::RUV_WARN: return "WARN";
    case ruv::v1_1::RUV_ERROR: return "ERROR";
    case ruv::v1_1::RUV_FATAL: return "FATAL";
    }
    return "LOG";
}

} // namespace

// The log is built on the first call, and the language makes that safe when several threads arrive
// at once.
EngineLog& EngineLog::instance()
{
    static EngineLog log;
    return log;
}

// An unknown number gives an empty text and not a null pointer, because format builds a
// std::string straight from the result.
char const* EngineLog::messageText(std::uint32_t number)
{
    for (auto const& m : kMessageTexts)
        if (m.number == number)
            return m.text;
    return "";
}

// Builds one line without a line end. Level WARN, number 910522 and parameter "run" give "WARN
// 910522: Python function 'run' was not found".
std::string EngineLog::format(ruv::v1_1::MsgLevel level, std::uint32_t number,
                              std::vector<std::string> const& parameters)
{
    std::string line = levelName(level);
    // Number 0 means that the first parameter is already the whole text, so the line carries no
    // number, as in "ERROR: some text".
    if (number == 0) {
        line += ": ";
        line += parameters.empty() ? std::string() : parameters.front();
        return line;
    }
    line += ' ';
    line += std::to_string(number);
    line += ": ";
    std::string const text = messageText(number);
    // A number that is not in the table still shows its parameters, so nothing is lost: 7 with "a"
    // and "b" ends in "7: a, b".
    if (text.empty()) {
        for (size_t i = 0; i < parameters.size(); ++i)
            line += (i ? ", " : "") + parameters[i];
        return line;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // A placeholder is exactly one digit between braces, so texts can refer to parameters 0 to
        // 9. Other braces are copied as they stand.
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' && text[i + 1] <= '9') {
            size_t const k = static_cast<size_t>(text[i + 1] - '0');
            // A placeholder without a parameter becomes empty. The parameter goes into line and
            // not into text, so braces inside it are not expanded again.
            line += k < parameters.size() ? parameters[k] : std::string();
            // This lands on the closing brace, and the loop's own increment then steps past it.
            i += 2;
        } else {
            line += text[i];
        }
    }
    return line;
}

void EngineLog::record(ruv::v1_1::MsgLevel level, ruv::internal::_v0::MessageSet const& set)
{
    // The lock is held for the whole set, so its messages stay together in the entries and in the
    // echo.
    std::lock_guard lock(mutex_);
    // Silence wins over echo: the set is neither stored nor printed.
    if (silent_)
        return;
    for (auto const& m : set.messages) {
        entries_.push_back({level, m.number, m.parameters, set.identity});
        if (echo_)
            std::fprintf(stderr, "%s\n", format(level, m.number, m.parameters).c_str());
    }
}

// Hands out a copy made under the lock, so a caller can walk through it while other threads go on
// recording.
std::vector<EngineLog::Entry> EngineLog::entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

void EngineLog::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void EngineLog::setEcho(bool echo)
{
    std::lock_guard lock(mutex_);
    echo_ = echo;
}

void EngineLog::setSilent(bool silent)
{
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

bool EngineLog::isSilent() const
{
    std::lock_guard lock(mutex_);
    return silent_;
}

} // namespace ruv::engine

namespace ruv::internal::_v0 {

void LogFile::crtp_log_impl(ruv::v1_1::MsgLevel level, MessageSet const& set)
{
    // This early exit saves the work for a muted log. The engine-wide switch can still change
    // before the next call, so record checks it again under its own lock.
    if (isSilent())
        return;
    ruv::engine::EngineLog::instance().record(level, set);
}

bool LogFile::isSilent() const
{
    // Mode 0 mutes this LogFile alone, while the engine switch mutes them all.
    return mode_ == 0 || ruv::engine::EngineLog::instance().isSilent();
}

} // namespace ruv::internal::_v0

namespace zemo {

ruv::internal::_v0::MessageSet buildMessageSet(bexa::ex::Exception const& e)
{
    ruv::internal::_v0::MessageSet set;
    ruv::internal::_v0::Message m;
    // The message may quote what the toolkit was given (a name, a text): it
    // is kept to the log's bound like any other parameter.
    m.parameters.push_back(bexa::ex::toUtf8ForLogging(e.message(), bexa::ex::encoding::Utf8));
    set.messages.push_back(std::move(m));
    return set;
}

} // namespace zemo
