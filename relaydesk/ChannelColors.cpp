#include "ChannelColors.h"

namespace ChannelColors {

TColor forBit(bool one) { return one ? Colors::clLime : Colors::clRed; }

std::array<TColor, kOutputCount + kInputCount> fromReading(const std::array<std::uint8_t, 4> &bytes)
{
    // Bytes in order form one little-endian word: outputs in bits 0 to 15,
    // inputs in bits 16 to 31, so panel n shows bit n.
    std::array<TColor, kOutputCount + kInputCount> colors;
    for (int n = 0; n < kOutputCount + kInputCount; ++n)
        colors[n] = forBit((bytes[n / 8] >> (n % 8)) & 1);
    return colors;
}

} // namespace ChannelColors
