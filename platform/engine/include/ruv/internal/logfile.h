#pragma once
#include "ruv/v1_1/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bexa::ex {
class Exception;
}

namespace ruv::internal::_v0 {

// One log message: a number (0 for free text, whose only parameter is the
// text) and its UTF-8 parameters.
struct Message {
    std::uint32_t number = 0;
    std::string text;
    std::vector<std::string> parameters;
};

// The messages handed to the log in one go, under a 64-bit identity.
struct MessageSet {
    std::uint64_t identity = 0;
    std::vector<Message> messages;
};

// The log front-end: every message ends in the derived class's crtp_log_impl.
template <typename Derived>
class crtp_log {
public:
    void logMessageSet(ruv::v1_1::MsgLevel level, MessageSet const& set)
    {
        static_cast<Derived*>(this)->crtp_log_impl(level, set);
    }
};

// The engine log as a library sees it: a small handle on the process's log.
class LogFile : public crtp_log<LogFile> {
public:
    LogFile() = default;
    void crtp_log_impl(ruv::v1_1::MsgLevel level, MessageSet const& set);
    // A silent log takes nothing.
    bool isSilent() const;
    void setMode(std::int32_t mode) { mode_ = mode; }

private:
    std::int32_t mode_ = 1;
};

} // namespace ruv::internal::_v0

namespace zemo {
// A message set of one free-text message describing a toolkit exception.
ruv::internal::_v0::MessageSet buildMessageSet(bexa::ex::Exception const& e);
} // namespace zemo
