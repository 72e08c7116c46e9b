#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <optional>

// How a device described itself at a concrete index. The program settles on
// one at start and drives only the device that still answers with it.
struct DeviceIdentity
{
    std::int32_t index = 0;
    quint32 productId = 0;
    QByteArray name; // in the system's single-byte code page
    // The board ID (serial number); empty where the library reports none.
    QByteArray serial;

    bool operator==(const DeviceIdentity &) const = default;
};

namespace DeviceQuery {

// QueryDeviceInfo at a concrete index with a 256-character name buffer; the
// library's status in `status`, and nothing when it is not success.
std::optional<DeviceIdentity> identify(std::int32_t index, quint32 &status);

// The start-up probe: the device that index -3 designates, at its concrete
// index, when it is the only attached device and this program can drive it.
// Index -3 follows whichever single device is attached, so it is only ever
// used to find the device, never to drive it.
std::optional<DeviceIdentity> onlyCompatibleDevice();

// Where the board settled on is now, when it is no longer at its index:
// the attached device with its board ID, or, for a board without one, the
// only attached compatible device of its product ID and name.
std::optional<DeviceIdentity> findMoved(const DeviceIdentity &device);

// "Remote board: board ID … on mqtt://…" for a remote device; empty for
// others, and from a library without the details call.
QString remoteWhere(std::int32_t index);

} // namespace DeviceQuery
