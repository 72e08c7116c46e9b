/*
 * Turns text into bounded numbers and numbers into hex text, reporting bad input as nothing.
 */
#include "NumberText.h"

#include <charconv>
#include <cstdio>

namespace krtusb {

std::optional<uint32_t> parseUnsigned(std::string_view text, uint32_t max)
{
    int base = 10;
    // A bare "0x" stays decimal, stops at the x and is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // from_chars accepts no sign or prefix, so "+1" and "0x-1" fail here.
    uint64_t value = 0;
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    // The 64-bit value lets 0x100000000 be compared with max instead of wrapping to 0; ptr != end
    // refuses trailing characters, as in "12a".
    if (text.empty() || ec != std::errc() || ptr != end || value > max)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::string hexText(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

} // namespace krtusb
