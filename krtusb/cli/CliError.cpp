#include "CliError.h"

namespace krtusb {

CliError::CliError(const std::string &message) : std::runtime_error(message) { }

Refusal::Refusal(const std::string &message) : std::runtime_error(message) { }

} // namespace krtusb
