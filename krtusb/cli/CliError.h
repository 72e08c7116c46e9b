#pragma once

#include "ExitStatus.h"

#include <stdexcept>
#include <string>

namespace krtusb {

// A command line that cannot be carried out as typed.
class CliError : public std::runtime_error
{
public:
    explicit CliError(const std::string &message);
};

// A well-formed command the board refuses in its present state, such as
// renaming an attached device.
class Refusal : public std::runtime_error
{
public:
    explicit Refusal(const std::string &message);
};

} // namespace krtusb
