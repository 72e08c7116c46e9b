/*
 * Computes a CRC-32 and an FNV-1a hash over bytes. The CRC tables are built at compile time; the
 * CRC takes eight bytes per step and finishes the rest singly, with the same result as a purely
 * bytewise loop.
 */
#include "Checksum.h"

#include <array>

namespace krtusb {

namespace {

// Slicing-by-8 tables: row 0 is the classic byte table, row k advances a
// byte by k further bytes, so eight bytes are folded per step.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables makeCrcTables()
{
    CrcTables tables{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    for (uint32_t n = 0; n < 256; ++n) {
        for (int row = 1; row < 8; ++row)
            tables[row][n] = (tables[row - 1][n] >> 8) ^ tables[0][tables[row - 1][n] & 0xFF];
    }
    return tables;
}

constexpr CrcTables kCrcTables = makeCrcTables();

} // namespace

uint32_t crc32(const uint8_t *data, std::size_t size)
{
    const auto &t = kCrcTables;
    uint32_t c = 0xFFFFFFFFu;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        // Assembling the bytes by hand makes the result independent of the host's byte order and
        // of the data's alignment.
        const uint32_t low =
            c ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16 | static_cast<uint32_t>(data[i + 3]) << 24);
        // The block's first byte has seven more after it, hence row 7; the last has none, hence
        // row 0.
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][data[i + 4]]
            ^ t[2][data[i + 5]] ^ t[1][data[i + 6]] ^ t[0][data[i + 7]];
    }
    // For 19 bytes, two blocks cover 16 and this loop takes the last 3.
    for (; i < size; ++i)
        c = t[0][(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint64_t fnv1a64(std::string_view text)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    // As unsigned char, bytes from 0x80 up do not sign-extend into the hash's upper bits.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

} // namespace krtusb
