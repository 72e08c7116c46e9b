/*
 * Works out what a device's inputs read and vets device names.
 */
#include "Device.h"

namespace krtusb {

uint16_t Device::inputLevels() const
{
    // With inputs 0x0001, outputs 0xFFFE and mask 0x0003, input 0 reads low and input 1 high:
    // 0x0002.
    return static_cast<uint16_t>((inputs & ~loopbackMask) | (outputs & loopbackMask));
}

std::optional<std::string> findNameProblem(std::string_view name)
{
    if (name.size() > kMaxNameLength)
        return "is longer than " + std::to_string(kMaxNameLength) + " characters";
    for (char c : name) {
        if (c < 0x20 || c > 0x7E || c == '"')
            return "may hold only printable ASCII characters other than '\"'";
    }
    return std::nullopt;
}

} // namespace krtusb
