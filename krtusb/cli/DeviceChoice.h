#pragma once

#include <cstdint>
#include <string>

namespace krtusb {

// Which device a command line names: an index from 0 to 31, or -3 for
// the only attached device where that may be used. Throws CliError.
int32_t parseDevice(const std::string &word, bool allowOnlyDevice = true);

} // namespace krtusb
