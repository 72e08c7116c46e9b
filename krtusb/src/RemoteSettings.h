#pragma once

#include <string>
#include <vector>

namespace krtusb {

// A "remote INDEX mqtt://HOST[:PORT]/BASE [user=NAME password_file=PATH
// cafile=PATH certfile=PATH keyfile=PATH]" line of the board configuration:
// the board a bridge serves under BASE on that broker. mqtts:// or a CA
// file makes the connection TLS.
struct RemoteSettings
{
    std::string host;
    int port = 1883;
    std::string base;
    bool tls = false;
    std::string user;
    std::string passwordFile;
    std::string caFile;
    std::string certFile;
    std::string keyFile;

    // Throws std::invalid_argument naming the word that is wrong.
    static RemoteSettings parse(const std::vector<std::string> &words);

    // "mqtt://host:port/base", for messages.
    std::string url() const;

    bool operator==(const RemoteSettings &) const = default;
};

} // namespace krtusb
