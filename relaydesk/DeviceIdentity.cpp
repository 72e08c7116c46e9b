/*
 * Turns the library's answers into DeviceIdentity values. Both searches take their indexes from
 * the GetDevices() bit mask and pass them to identify(), so a device is described the same way at
 * start-up and when it is looked for again. Nothing is kept between calls: a result tells only
 * what was attached when it was made.
 */
#include "DeviceIdentity.h"

#include "DeviceClient.h"
#include "DeviceLine.h"

#include <bit>
#include <krtusb/krtusb.h>

namespace DeviceQuery {

std::optional<DeviceIdentity> identify(std::int32_t index, quint32 &status)
{
    krtusb::client::Identity found;
    // Written on success and failure alike, so the caller can word the reason when nothing is
    // returned.
    status = krtusb::client::query(index, found).status;
    if (status != KRTUSB_OK)
        return std::nullopt;
    return DeviceIdentity{index, found.productId, QByteArray::fromStdString(found.name),
                          QByteArray::fromStdString(found.serial)};
}

std::optional<DeviceIdentity> onlyCompatibleDevice()
{
    std::uint32_t productId = 0;
    if (QueryDeviceInfo(KRTUSB_ONLY_DEVICE, &productId, nullptr, nullptr, nullptr, nullptr) != KRTUSB_OK
        || !DeviceLine::isCompatible(productId))
        return std::nullopt;
    // Bit n stands for index n: a mask of 0b0100 has one bit set, and countr_zero() makes index 2
    // of it. The count test also keeps an empty mask away from countr_zero(), which would give 32.
    const std::uint32_t mask = GetDevices();
    if (std::popcount(mask) != 1)
        return std::nullopt;
    quint32 status = KRTUSB_OK;
    std::optional<DeviceIdentity> device = identify(std::countr_zero(mask), status);
    // Another device in its place since the probe: let the person choose.
    if (!device || device->productId != productId)
        return std::nullopt;
    return device;
}

std::optional<DeviceIdentity> findMoved(const DeviceIdentity &device)
{
    const std::uint32_t mask = GetDevices();
    std::optional<DeviceIdentity> candidate;
    int compatible = 0;
    for (int index = 0; index < KRTUSB_MAX_DEVICES; ++index) {
        quint32 status = KRTUSB_OK;
        const auto found = (mask >> index) & 1 ? identify(index, status) : std::nullopt;
        if (!found || !DeviceLine::isCompatible(found->productId))
            continue;
        ++compatible;
        // A board ID settles the search at once, whatever else is attached.
        if (!device.serial.isEmpty() && found->serial == device.serial)
            return found;
        // Only remembered here, since a later index may hold a second compatible device: then the
        // count reaches 2 and nothing is returned. A device with a board ID never sets a
        // candidate, so without its ID found the result is empty.
        if (device.serial.isEmpty() && found->serial.isEmpty() && found->productId == device.productId
            && found->name == device.name)
            candidate = found;
    }
    // Without a board ID, only a board that cannot be mistaken for another.
    return compatible == 1 ? candidate : std::nullopt;
}

QString remoteWhere(std::int32_t index)
{
    krtusb::client::Outcome outcome;
    const auto details = krtusb::client::details(index, outcome);
    // A failed call and a board that is not remote both end in the empty string, which
    // deviceField() takes as the sign to word the board by its kind.
    if (!details || details->kind != KRTUSB_KIND_REMOTE)
        return QString();
    return QString::fromStdString(details->where);
}

} // namespace DeviceQuery
