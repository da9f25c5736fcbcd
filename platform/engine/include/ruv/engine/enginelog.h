#pragma once
#include "ruv/internal/logfile.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ruv::engine {

// The process's log: records every message and echoes a readable line to
// standard error (unless echo is off).
class EngineLog {
public:
    struct Entry {
        ruv::v1_1::MsgLevel level;
        std::uint32_t number;
        std::vector<std::string> parameters;
        std::uint64_t setIdentity;
    };

    static EngineLog& instance();

    void record(ruv::v1_1::MsgLevel level, ruv::internal::_v0::MessageSet const& set);
    std::vector<Entry> entries() const;
    void clear();
    void setEcho(bool echo);
    void setSilent(bool silent);
    bool isSilent() const;

    // The readable line for one message: "ERROR 910505: ..." .
    static std::string format(ruv::v1_1::MsgLevel level, std::uint32_t number,
                              std::vector<std::string> const& parameters);
    // The text of a numbered message with {0}, {1}... for its parameters;
    // empty for an unknown number.
    static char const* messageText(std::uint32_t number);

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    bool echo_ = true;
    bool silent_ = false;
};

} // namespace ruv::engine
