#pragma once
// Writing the bridge's messages to the engine log.

#include <bexa/ex/encoding.h>
#include <ruv/internal/logfile.h>
#include <ruv/v1_1/types.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ruvpy {

// One message parameter: bytes in their encoding (the process encoding unless
// said otherwise); converted to UTF-8 when the message is built.
struct LogParam {
    LogParam(std::string_view b) : bytes(b) {}
    LogParam(char const* b) : bytes(b ? b : "") {}
    LogParam(std::string const& b) : bytes(b) {}
    LogParam(std::string_view b, bexa::ex::Encoding e) : bytes(b), encoding(e) {}
    std::string_view bytes;
    bexa::ex::Encoding encoding = bexa::ex::encoding::Process;
};

// The identity of the message set that carries message `number` alone.
std::uint64_t messageSetIdentity(std::uint32_t number);

void logNumbered(ruv::internal::_v0::LogFile& log, ruv::v1_1::MsgLevel level, std::uint32_t number,
                 std::initializer_list<LogParam> parameters = {});
// A free-text message (number 0).
void logText(ruv::internal::_v0::LogFile& log, ruv::v1_1::MsgLevel level, LogParam text);

} // namespace ruvpy
