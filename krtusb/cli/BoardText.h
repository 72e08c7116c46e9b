#pragma once

#include "Board.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How the command-line tool shows the board to a person or a script.
namespace krtusb {

struct Reading
{
    int32_t device;
    uint32_t productId;
    std::string name;
    std::string serial;           // empty: none reported
    std::array<uint8_t, 4> bytes; // as the read call fills them
};

// Channels 0 to 15 from left to right, in groups of four: "1111 1111 1111 1111".
std::string channelRow(uint16_t word);

std::string readingText(const Reading &reading);
std::string readingJson(const Reading &reading);

std::string deviceListText(const Board &board);
std::string deviceListJson(const Board &board);

// One line for each difference, slot by slot; a device that appears gets
// a summary line. Only the given slot when one is named.
std::vector<std::string> describeChanges(const Board &before, const Board &after, std::optional<int> onlySlot);
// The same as JSON: for each device that differs, its object as the list
// has it with a "time" member added; {"index":3,"removed":true,"time":…}
// for one that is gone.
std::vector<std::string> changedDevicesJson(const Board &before, const Board &after, std::optional<int> onlySlot,
                                            const std::string &time);

} // namespace krtusb
