#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a remote board's client and the bridge serving the board say to
// each other beyond the state topics, under the bridge's base topic. Plain
// text, one line per message, never retained:
//
//   BASE/remote/alive        bridge, every period: the period in ms
//   BASE/remote/clock        client: its token; asks for the bridge's clock
//   BASE/remote/set          client: TOKEN SEQ OUTPUT BIT DEADLINE
//   BASE/remote/reply/TOKEN  bridge: "clock US", "done SEQ OUTPUTS" or
//                            "failed SEQ TEXT"
//
// Clocks: every time is the bridge's own monotonic clock in microseconds.
// A client learns the offset of its clock to the bridge's from a clock
// question (the answer's uncertainty is half the round trip) and puts its
// deadline into the bridge's clock, earlier than its own timeout by that
// uncertainty and a margin. The bridge carries out a command only before
// the deadline, by its own clock, and drops it after; so a command the
// caller was told had timed out is never carried out, however long the
// bridge was stopped, and wall clocks play no part.
namespace krtusb::remote {

// How both ends keep their sessions with the broker: after a failure, a new
// attempt after the first delay, doubling up to the longest.
inline constexpr int kKeepAliveSeconds = 30;
inline constexpr int kFirstRetrySeconds = 1;
inline constexpr int kLongestRetrySeconds = 60;
inline constexpr int kQos = 1;

inline constexpr std::string_view kAlive = "/remote/alive";
inline constexpr std::string_view kClock = "/remote/clock";
inline constexpr std::string_view kSet = "/remote/set";
inline constexpr std::string_view kReply = "/remote/reply/";

struct SetRequest
{
    std::string token;
    uint64_t sequence = 0;
    int output = 0;
    bool bit = false; // the output bit: 1 = de-energized
    int64_t deadline = 0;
};

struct Reply
{
    enum class Kind { Clock, Done, Failed };
    Kind kind = Kind::Clock;
    int64_t clock = 0;
    uint64_t sequence = 0;
    uint16_t outputs = 0;
    std::string text;
};

// Letters and digits, 8 to 32 of them: a topic level of its own.
bool isToken(std::string_view token);

std::string formatSet(const SetRequest &request);
std::optional<SetRequest> parseSet(std::string_view payload);

std::string formatClockReply(int64_t clock);
std::string formatDone(uint64_t sequence, uint16_t outputs);
std::string formatFailed(uint64_t sequence, std::string_view text);
std::optional<Reply> parseReply(std::string_view payload);

// The value of one key of the compact JSON object the bridge publishes on
// BASE/info: a string (escapes \" \\ \/ \n \t and \uXXXX; those above 127
// become '?') or a number; nothing when the key is missing or the text
// cannot be read. Anyone may publish there: any text is safe to give it.
std::optional<std::string> infoValue(std::string_view json, std::string_view key);

// This host's monotonic clock in microseconds.
int64_t monotonicMicroseconds();

} // namespace krtusb::remote
