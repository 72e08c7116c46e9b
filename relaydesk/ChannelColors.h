#pragma once

#include "Types.h"

#include <array>
#include <cstdint>

// Colours of the channel panels: lime for a 1 bit (output de-energized,
// input high), red for a 0 bit (output energized, input low).
namespace ChannelColors {

inline constexpr int kOutputCount = 16;
inline constexpr int kInputCount = 16;

TColor forBit(bool one);

// The 32 panel colours for a reading of all channels (output bytes 0 and 1,
// input bytes 2 and 3, least significant bit first): outputs 0 to 15, then
// inputs 0 to 15.
std::array<TColor, kOutputCount + kInputCount> fromReading(const std::array<std::uint8_t, 4> &bytes);

} // namespace ChannelColors
