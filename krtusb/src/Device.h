#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace krtusb {

inline constexpr int kChannelCount = 16;
inline constexpr std::size_t kMaxNameLength = 63;
inline constexpr std::size_t kMaxSerialLength = 31;
inline constexpr uint32_t kDefaultProductId = 0x8010;
inline constexpr const char *kDefaultName = "USB-VARN-16";
// Every output de-energized, as after power-on.
inline constexpr uint16_t kPowerOnOutputs = 0xFFFF;

// One virtual device as it sits in a slot of the board.
struct Device
{
    uint32_t productId = kDefaultProductId;
    std::string name = kDefaultName;
    // Empty: the device reports no serial number.
    std::string serial;
    uint16_t outputs = kPowerOnOutputs;
    uint16_t inputs = 0;       // levels applied to the input terminals
    uint16_t loopbackMask = 0; // inputs wired to the output of the same number
    bool plugged = true;
    bool readFault = false;
    bool writeFault = false;

    // What the inputs read: looped-back inputs follow their outputs.
    uint16_t inputLevels() const;

    bool operator==(const Device &) const = default;
};

// Why a device name cannot be used, or nothing when it can.
std::optional<std::string> findNameProblem(std::string_view name);

// Why a serial number cannot be used (it names topics and files, so only
// letters, digits, '-', '_' and '.'), or nothing when it can.
std::optional<std::string> findSerialProblem(std::string_view serial);

} // namespace krtusb
