#pragma once

#include "Device.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace krtusb {

inline constexpr int kSlotCount = 32;

// A configuration line that gives its index to another backend than the
// virtual board: its keyword and the words after the index.
struct BackendLine
{
    std::string keyword;
    std::vector<std::string> words;

    bool operator==(const BackendLine &) const = default;
};

// The device slots of the virtual board, and the configuration they were
// powered on from: which file (its source) and which text (its identity).
// The slots of other backends are the configuration's alone: the state
// file keeps only the virtual board's.
struct Board
{
    std::array<std::optional<Device>, kSlotCount> devices;
    std::array<std::optional<BackendLine>, kSlotCount> others;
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
