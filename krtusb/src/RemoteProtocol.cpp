/*
 * Writes and reads the text messages exchanged by a remote board's client and its bridge, and
 * picks single values out of the bridge's JSON. Parsing splits a payload at blanks, converts each
 * number strictly and gives nothing at the first field that does not fit, so callers never see a
 * half-read message. The functions share no state.
 */
#include "RemoteProtocol.h"

#include <charconv>
#include <ctime>
#include <vector>

namespace krtusb::remote {

namespace {

// The last part takes the rest, blanks included: "failed 7 relay is stuck" with most = 3 gives
// "failed", "7" and "relay is stuck". Two blanks in a row give an empty part. The parts point into
// the caller's text.
std::vector<std::string_view> fields(std::string_view text, std::size_t most)
{
    std::vector<std::string_view> parts;
    while (!text.empty() && parts.size() + 1 < most) {
        const auto blank = text.find(' ');
        parts.push_back(text.substr(0, blank));
        text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    }
    if (!text.empty())
        parts.push_back(text);
    return parts;
}

// The whole text must be the number: "12x", " 12", "+12" and values too large for the type give
// nothing.
template <typename Number> std::optional<Number> number(std::string_view text, int base = 10)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

// Plain ranges do not depend on the locale, and they keep '/', '+' and '#' out of the topic built
// from the token.
bool isToken(std::string_view token)
{
    if (token.size() < 8 || token.size() > 32)
        return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

std::string formatSet(const SetRequest &request)
{
    return request.token + " " + std::to_string(request.sequence) + " " + std::to_string(request.output) + " "
        + (request.bit ? "1" : "0") + " " + std::to_string(request.deadline);
}

std::optional<SetRequest> parseSet(std::string_view payload)
{
    // Asking for one part more than needed makes a surplus field show up in the count.
    const auto parts = fields(payload, 6);
    if (parts.size() != 5 || !isToken(parts[0]) || (parts[3] != "0" && parts[3] != "1"))
        return std::nullopt;
    const auto sequence = number<uint64_t>(parts[1]);
    const auto output = number<int>(parts[2]);
    const auto deadline = number<int64_t>(parts[4]);
    if (!sequence || !output || !deadline || *output < 0 || *output > 15)
        return std::nullopt;
    return SetRequest{std::string(parts[0]), *sequence, *output, parts[3] == "1", *deadline};
}

std::string formatClockReply(int64_t clock) { return "clock " + std::to_string(clock); }

// Hexadecimal without prefix or padding, as parseReply() reads it: 0xFFF7 becomes "fff7". Sixteen
// bits need four digits at most, so the buffer suffices.
std::string formatDone(uint64_t sequence, uint16_t outputs)
{
    char hex[8];
    const auto end = std::to_chars(hex, hex + sizeof hex, outputs, 16).ptr;
    return "done " + std::to_string(sequence) + " " + std::string(hex, end);
}

std::string formatFailed(uint64_t sequence, std::string_view text)
{
    return "failed " + std::to_string(sequence) + " " + std::string(text);
}

std::optional<Reply> parseReply(std::string_view payload)
{
    const auto parts = fields(payload, 3);
    if (parts.size() == 2 && parts[0] == "clock") {
        if (const auto clock = number<int64_t>(parts[1]))
            return Reply{Reply::Kind::Clock, *clock, 0, 0, {}};
        return std::nullopt;
    }
    if (parts.size() != 3)
        return std::nullopt;
    const auto sequence = number<uint64_t>(parts[1]);
    if (!sequence)
        return std::nullopt;
    if (parts[0] == "done") {
        // More than ffff does not fit the type and is refused.
        if (const auto outputs = number<uint16_t>(parts[2], 16))
            return Reply{Reply::Kind::Done, 0, *sequence, *outputs, {}};
    } else if (parts[0] == "failed") {
        return Reply{Reply::Kind::Failed, 0, *sequence, 0, std::string(parts[2])};
    }
    return std::nullopt;
}

std::optional<std::string> infoValue(std::string_view json, std::string_view key)
{
    // Finds the first "key": with no blank before the value. Inside a JSON string the quotes would
    // be escaped, so a value cannot pass for a key.
    const std::string quoted = "\"" + std::string(key) + "\":";
    auto at = json.find(quoted);
    if (at == std::string_view::npos)
        return std::nullopt;
    at += quoted.size();
    if (at >= json.size())
        return std::nullopt;
    // A bare value runs up to the next comma or brace: 4660, gives "4660".
    if (json[at] != '"') {
        const auto end = json.find_first_of(",}", at);
        if (end == std::string_view::npos)
            return std::nullopt;
        return std::string(json.substr(at, end - at));
    }
    std::string value;
    for (std::size_t i = at + 1; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"')
            return value;
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++i >= json.size())
            return std::nullopt;
        if (json[i] == 'u') {
            const auto code = i + 4 < json.size() ? number<unsigned>(json.substr(i + 1, 4), 16) : std::nullopt;
            if (!code)
                return std::nullopt;
            value += *code < 128 ? static_cast<char>(*code) : '?';
            i += 4;
        } else {
            value += json[i] == 'n' ? '\n' : json[i] == 't' ? '\t' : json[i];
        }
    }
    // Reached when the closing quote is missing.
    return std::nullopt;
}

// Unaffected by changes to the wall clock, but comparable only within one host, hence the offset
// that clients measure.
int64_t monotonicMicroseconds()
{
    timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

} // namespace krtusb::remote
