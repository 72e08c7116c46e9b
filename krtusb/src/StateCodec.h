#pragma once

#include "Board.h"
#include "BoardError.h"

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

// A state file is judged on at most this many of its first bytes: enough
// to tell a file of zero bytes (a crash before the first write, a disk
// that lost its blocks) from some other file that is larger.
inline constexpr std::size_t kJudgedSize = 1024 * 1024;

// A file that is a damaged state file, one of another version, or what a
// crash or a cut leaves of one: the start of the magic, nothing but zero
// bytes, or a file of a state file's size and layout whose magic is wrong.
// Replacing it loses nothing of someone else's; every other file that is
// no state file is not replaced.
class ReplaceableState : public BoardError
{
public:
    explicit ReplaceableState(const std::string &message);
};

// The board in a file of fileSize bytes that starts with bytes (all of it
// when it is no longer than kJudgedSize). Throws ReplaceableState, naming
// path, for a damaged state file, and BoardError(KRTUSB_ERR_STATE_CORRUPT)
// for a file that is no state file at all; both carry
// KRTUSB_ERR_STATE_CORRUPT.
Board decodeBoard(std::span<const uint8_t> bytes, uint64_t fileSize, const std::string &path);
Board decodeBoard(std::span<const uint8_t> bytes, const std::string &path);

} // namespace krtusb
