/*
 * Computes what a device's inputs read, and checks names and serials, returning a phrase that
 * completes the caller's error message.
 */
#include "Device.h"

namespace krtusb {

uint16_t Device::inputLevels() const
{
    // With inputs 0x00F0, outputs 0xFFFE and loopback 0x0003, the result is 0x00F0 | 0x0002 =
    // 0x00F2.
    return static_cast<uint16_t>((inputs & ~loopbackMask) | (outputs & loopbackMask));
}

std::optional<std::string> findNameProblem(std::string_view name)
{
    if (name.size() > kMaxNameLength)
        return "is longer than " + std::to_string(kMaxNameLength) + " characters";
    for (char c : name) {
        // Bytes above 0x7F fail whether char is signed (negative) or unsigned (above 0x7E).
        if (c < 0x20 || c > 0x7E || c == '"')
            return "may hold only printable ASCII characters other than '\"'";
    }
    return std::nullopt;
}

std::optional<std::string> findSerialProblem(std::string_view serial)
{
    if (serial.empty() || serial.size() > kMaxSerialLength)
        return "is not 1 to " + std::to_string(kMaxSerialLength) + " characters long";
    for (char c : serial) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'
            || c == '_' || c == '.';
        if (!allowed)
            return "may hold only letters, digits, '-', '_' and '.'";
    }
    return std::nullopt;
}

} // namespace krtusb
