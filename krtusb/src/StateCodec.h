#pragma once

#include "Board.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace krtusb {

// The state file: a 32-byte header (magic, version, slot count, config
// identity), 32 slot records of 80 bytes and a CRC-32 of all that, all
// little-endian. A torn or altered file fails the CRC.
inline constexpr std::size_t kStateFileSize = 32 + kSlotCount * 80 + 4;
using StateBytes = std::array<uint8_t, kStateFileSize>;

StateBytes encodeBoard(const Board &board);

// Throws BoardError(KRTUSB_ERR_STATE_CORRUPT), naming path, when the bytes
// are not a valid state file.
Board decodeBoard(std::span<const uint8_t> bytes, const std::string &path);

// True when the bytes start like a state file of any version, so that
// replacing them loses nothing of someone else's.
bool hasStateMagic(std::span<const uint8_t> bytes);

} // namespace krtusb
