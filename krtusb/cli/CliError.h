#pragma once

#include <stdexcept>
#include <string>

namespace krtusb {

// Exit statuses of the command-line tool.
enum ExitCode : int {
    kExitOk = 0,
    kExitDeviceFailed = 1,
    kExitUsage = 2,
    kExitConfig = 3,
    kExitState = 4,
    kExitOutput = 5,
    // Plus the signal's number: a command cut short by SIGINT (130),
    // SIGTERM (143) or SIGHUP (129), after it put back what it had changed.
    kExitSignalBase = 128,
};

// A command line that cannot be carried out as typed.
class CliError : public std::runtime_error
{
public:
    explicit CliError(const std::string &message);
};

} // namespace krtusb
