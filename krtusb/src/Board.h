#pragma once

#include "Device.h"

#include <array>
#include <cstdint>
#include <optional>

namespace krtusb {

inline constexpr int kSlotCount = 32;

// The device slots of the virtual board, and the identity of the
// configuration they were powered on from.
struct Board {
    std::array<std::optional<Device>, kSlotCount> devices;
    uint64_t configIdentity = 0;

    // The board without any configuration: one compatible device at index 0.
    static Board builtIn();

    uint32_t attachedMask() const;

    bool operator==(const Board &) const = default;
};

} // namespace krtusb
