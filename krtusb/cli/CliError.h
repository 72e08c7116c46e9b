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
};

// A command line that cannot be carried out as typed.
class CliError : public std::runtime_error
{
public:
    explicit CliError(const std::string &message);
};

} // namespace krtusb
