#pragma once

#include "DeviceClient.h"

#include <array>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace krtusb {

class Arguments;
class ChannelLookup;
struct CommandEntry;

// The commands of the krtusb tool. Everything goes through the device
// library in use: the four calls as a program would make them, and its
// extra calls for maintenance. Which command runs which handler is the command
// table's (CommandList.h).
class Commands
{
public:
    // Returns the exit status.
    using Handler = int (Commands::*)(Arguments &);

    Commands(std::ostream &out, std::ostream &err);

    // Runs the command line (without the program name); returns the exit status.
    int run(const std::vector<std::string> &words);

    static std::string usage();
    static std::string usage(const CommandEntry &command);

    int list(Arguments &arguments);
    int read(Arguments &arguments);
    int get(Arguments &arguments);
    int write(Arguments &arguments);
    int pulse(Arguments &arguments);
    int port(Arguments &arguments);
    int setInput(Arguments &arguments);
    int names(Arguments &arguments);
    int plug(Arguments &arguments);
    int unplug(Arguments &arguments);
    int fault(Arguments &arguments);
    int loopback(Arguments &arguments);
    int watch(Arguments &arguments);
    int reset(Arguments &arguments);
    int paths(Arguments &arguments);
    int help(Arguments &arguments);
    int version(Arguments &arguments);

private:
    int dispatch(const std::string &command, const std::vector<std::string> &words);

    // The names the command line's --names option gives, or relaydesk's.
    static ChannelLookup namesFor(const Arguments &arguments);

    // The outputs and inputs as the read call fills them.
    std::array<uint8_t, 4> readBytes(int32_t device);

    // Flushes the output; says so on the error stream when it failed.
    bool outputWritten();

    // Turns a failed device call into an error with the fullest message available.
    void check(const client::Outcome &outcome, int32_t device, const char *operation);

    std::ostream &m_out;
    std::ostream &m_err;
};

} // namespace krtusb
