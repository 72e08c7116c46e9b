#pragma once

#include "Board.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace krtusb {

// The state file: a 32-byte header (magic, version, slot count, config
// identity, config source), 32 slot records of 112 bytes, the config's name
// (a length byte and up to 255 bytes), and a CRC-32 of all that, all
// little-endian. A torn or altered file fails the CRC. decodeBoard also
// reads version 2 (slots of 80 bytes, no serial numbers); encodeBoard
// always writes the current version.
inline constexpr std::size_t kStateFileSize = 32 + kSlotCount * 112 + 256 + 4;
using StateBytes = std::array<uint8_t, kStateFileSize>;

StateBytes encodeBoard(const Board &board);

// Throws BoardError(KRTUSB_ERR_STATE_CORRUPT), naming path, when the bytes
// are not a valid state file.
Board decodeBoard(std::span<const uint8_t> bytes, const std::string &path);

// True when a file of fileSize bytes that starts with head (all of it when
// it is no longer than a state file) is a state file of any version, or
// what a crash or a cut leaves of one: the start of the magic, or nothing
// but zero bytes. Replacing such a file loses nothing of someone else's.
bool mayBeStateFile(std::span<const uint8_t> head, uint64_t fileSize);

} // namespace krtusb
