/*
 * Turns the words of a remote line into a RemoteSettings value, or throws std::invalid_argument.
 * parse hands the first word to parseAddress, which fills in host, port, base and the TLS flag,
 * then reads the remaining words as key=value pairs. Rules that tie several settings together are
 * checked last, so the order of the pairs does not matter. url builds an address back from the
 * fields for use in messages.
 */
#include "RemoteSettings.h"

#include "NumberText.h"

#include <stdexcept>

namespace krtusb {

namespace {

constexpr std::size_t kLongestBase = 200;

void parseAddress(std::string_view address, RemoteSettings &settings)
{
    // The view is shortened below, so the messages quote this full copy.
    const std::string whole(address);
    if (address.starts_with("mqtts://")) {
        settings.tls = true;
        settings.port = 8883;
        address.remove_prefix(8);
    } else if (address.starts_with("mqtt://")) {
        address.remove_prefix(7);
    } else {
        throw std::invalid_argument("broker address '" + whole + "' does not start with mqtt:// or mqtts://");
    }
    const auto slash = address.find('/');
    if (slash == std::string_view::npos || slash + 1 == address.size())
        throw std::invalid_argument("broker address '" + whole + "' names no base topic (mqtt://HOST[:PORT]/BASE)");
    std::string_view hostPort = address.substr(0, slash);
    settings.base = address.substr(slash + 1);
    std::string_view portText;
    if (hostPort.starts_with('[')) {
        const auto close = hostPort.find(']');
        if (close == std::string_view::npos)
            throw std::invalid_argument("broker address '" + whole + "': the ']' of the IPv6 address is missing");
        settings.host = hostPort.substr(1, close - 1);
        // Dropping the bracketed part leaves nothing or ":PORT", so the colons inside the IPv6
        // address cannot be taken for the port separator further down.
        hostPort.remove_prefix(close + 1);
        if (!hostPort.empty() && !hostPort.starts_with(':'))
            throw std::invalid_argument("broker address '" + whole + "': ':' must follow the IPv6 address");
        portText = hostPort.empty() ? std::string_view() : hostPort.substr(1);
    } else {
        const auto colon = hostPort.find(':');
        settings.host = hostPort.substr(0, colon);
        if (colon != std::string_view::npos)
            portText = hostPort.substr(colon + 1);
    }
    if (settings.host.empty())
        throw std::invalid_argument("broker address '" + whole + "' names no host");
    // The colon is looked for as well as the text, so "host:" with nothing after it reaches the
    // port check. With no colon, the default set by the scheme stays.
    if (hostPort.find(':') != std::string_view::npos || !portText.empty()) {
        const auto port = parseUnsigned(portText, 65535);
        if (!port || *port == 0)
            throw std::invalid_argument("broker port '" + std::string(portText) + "' is not a number from 1 to 65535");
        settings.port = static_cast<int>(*port);
    }
    // An MQTT topic to publish on may not hold + or #. A slash at either end, or two in a row,
    // would make an empty level.
    if (settings.base.find_first_of("+#") != std::string::npos || settings.base.find("//") != std::string::npos
        || settings.base.starts_with('/') || settings.base.ends_with('/') || settings.base.size() > kLongestBase)
        throw std::invalid_argument("base topic '" + settings.base
                                    + "' cannot be used (no wildcards or empty levels, at most 200 bytes)");
}

} // namespace

RemoteSettings RemoteSettings::parse(const std::vector<std::string> &words)
{
    if (words.empty())
        throw std::invalid_argument("broker address missing (mqtt://HOST[:PORT]/BASE)");
    RemoteSettings settings;
    parseAddress(words[0], settings);
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string &word = words[i];
        // Only the first '=' splits, so a value may contain more of them. A word without one
        // becomes a key with an empty value and is refused below. When a key is repeated, the last
        // value wins.
        const auto equals = word.find('=');
        const std::string key = word.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
        std::string *field = key == "user" ? &settings.user
            : key == "password_file"       ? &settings.passwordFile
            : key == "cafile"              ? &settings.caFile
            : key == "certfile"            ? &settings.certFile
            : key == "keyfile"             ? &settings.keyFile
                                           : nullptr;
        if (!field)
            throw std::invalid_argument("unknown remote setting '" + key
                                        + "' (user, password_file, cafile, certfile, keyfile)");
        if (value.empty())
            throw std::invalid_argument("remote setting '" + key + "' has no value");
        *field = value;
    }
    if (settings.certFile.empty() != settings.keyFile.empty())
        throw std::invalid_argument("certfile and keyfile go together");
    if (!settings.passwordFile.empty() && settings.user.empty())
        throw std::invalid_argument("password_file needs user");
    if (!settings.caFile.empty() || !settings.certFile.empty())
        settings.tls = true;
    return settings;
}

std::string RemoteSettings::url() const
{
    // parseAddress stores an IPv6 host without its brackets, and cuts any other host at its first
    // colon. A colon therefore marks IPv6, and the brackets go back on to keep the port apart.
    const bool v6 = host.find(':') != std::string::npos;
    return std::string(tls ? "mqtts://" : "mqtt://") + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/"
        + base;
}

} // namespace krtusb
