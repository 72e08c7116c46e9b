#pragma once

#include "Device.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace krtusb {

inline constexpr int kSlotCount = 32;

// The device slots of the virtual board, and the configuration they were
// powered on from: which file (its source) and which text (its identity).
struct Board
{
    std::array<std::optional<Device>, kSlotCount> devices;
    uint64_t configIdentity = 0;
    uint64_t configSource = 0;
    std::string configName; // the file's full path; empty for the built-in board

    // The board without any configuration: one compatible device at index 0.
    static Board builtIn();

    // Gives the board the configuration file at canonicalPath as its source.
    void setConfigFile(const std::string &canonicalPath);

    uint32_t attachedMask() const;

    // The configuration for a person: its path, or "the built-in board".
    std::string configText() const;

    bool operator==(const Board &) const = default;
};

} // namespace krtusb
