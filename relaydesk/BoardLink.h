#pragma once

#include "DeviceIdentity.h"

#include <array>
#include <cstdint>
#include <optional>

// The line to the one device the window drives. Every call goes to the
// concrete index settled at start, and only while the device there still
// describes itself as it did then: a board that takes its place is never
// read or switched.
class BoardLink
{
public:
    struct Result
    {
        quint32 status = 0;                     // the library's status
        std::optional<DeviceIdentity> stranger; // another device answered at the index

        bool ok() const { return status == 0 && !stranger; }
    };

    explicit BoardLink(DeviceIdentity device) : m_device(std::move(device)) { }

    const DeviceIdentity &device() const { return m_device; }

    // Follows the board to another index when it is no longer at its own
    // (unplugged and plugged in again elsewhere); true when it moved.
    bool follow();

    // On failure the reading is left as it was.
    Result readAll(std::array<std::uint8_t, 4> &reading) const;
    // level true = bit 1 (de-energized), false = bit 0 (energized).
    Result write(int output, bool level) const;

private:
    Result check() const;

    DeviceIdentity m_device;
};
