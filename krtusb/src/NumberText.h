#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace krtusb {

// A decimal or 0x-prefixed hexadecimal number no larger than max; nothing
// when the text is not such a number.
std::optional<uint32_t> parseUnsigned(std::string_view text, uint32_t max);

// "0x" followed by at least four upper-case hex digits.
std::string hexText(uint32_t value);

} // namespace krtusb
