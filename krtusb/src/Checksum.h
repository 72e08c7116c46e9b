#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace krtusb {

// CRC-32 (IEEE 802.3), as zlib computes it.
uint32_t crc32(const uint8_t *data, std::size_t size);

// 64-bit FNV-1a, used to tell one configuration text from another.
uint64_t fnv1a64(std::string_view text);

} // namespace krtusb
