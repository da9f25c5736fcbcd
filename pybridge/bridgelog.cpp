/*
 * Wraps one numbered message and its UTF-8 parameters in a set of its own and hands that to the
 * log; free text takes the same path.
 */
#include "bridgelog.h"

namespace ruvpy {

std::uint64_t messageSetIdentity(std::uint32_t number)
{
    // Hash-combine of the number into 0.
    constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995ULL;
    constexpr std::uint64_t kAdd = 0xe6546b64ULL;
    // Unsigned arithmetic wraps modulo 2^64, so the result is well defined; number 0 stays 0
    // throughout and yields kAdd.
    std::uint64_t k = static_cast<std::uint64_t>(number) * kMul;
    k ^= k >> 47;
    k *= kMul;
    std::uint64_t h = 0;
    h ^= k;
    h *= kMul;
    return h + kAdd;
}

void logNumbered(ruv::internal::_v0::LogFile& log, ruv::v1_1::MsgLevel level, std::uint32_t number,
                 std::initializer_list<LogParam> parameters)
{
    ruv::internal::_v0::MessageSet set;
    // Parameters don't enter the identity, so messages with equal numbers share it.
    set.identity = messageSetIdentity(number);
    ruv::internal::_v0::Message message;
    message.number = number;
    for (LogParam const& p : parameters)
        message.parameters.push_back(bexa::ex::toUtf8ForLogging(p.bytes, p.encoding));
    set.messages.push_back(std::move(message));
    log.logMessageSet(level, set);
}

void logText(ruv::internal::_v0::LogFile& log, ruv::v1_1::MsgLevel level, LogParam text)
{
    logNumbered(log, level, 0, {text});
}

} // namespace ruvpy
