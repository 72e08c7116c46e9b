/*
 * Asks the library what is attached, at a given index or, for the start-up probe, through the
 * index for a sole device. The probe then finds the concrete index from the device mask and
 * queries again there.
 */
#include "DeviceIdentity.h"

#include "DeviceLine.h"

#include <bit>
#include <krtusb/krtusb.h>

namespace DeviceQuery {

namespace {

constexpr std::uint32_t kNameCapacity = 256;

} // namespace

std::optional<DeviceIdentity> identify(std::int32_t index, quint32 &status)
{
    std::uint32_t productId = 0;
    // Passed in as the room in the buffer, then read back as the length of the name.
    std::uint32_t nameSize = kNameCapacity;
    char name[kNameCapacity];
    status = QueryDeviceInfo(index, &productId, &nameSize, name, nullptr, nullptr);
    if (status != KRTUSB_OK)
        return std::nullopt;
    // A count beyond the buffer would read past it.
    return DeviceIdentity{index, productId, QByteArray(name, qMin(nameSize, kNameCapacity))};
}

std::optional<DeviceIdentity> onlyCompatibleDevice()
{
    std::uint32_t productId = 0;
    if (QueryDeviceInfo(KRTUSB_ONLY_DEVICE, &productId, nullptr, nullptr, nullptr, nullptr) != KRTUSB_OK
        || !DeviceLine::isCompatible(productId))
        return std::nullopt;
    const std::uint32_t mask = GetDevices();
    // With exactly one bit set, its position is the device index: mask 0x04 gives 2. An empty mask
    // ends here too.
    if (std::popcount(mask) != 1)
        return std::nullopt;
    quint32 status = KRTUSB_OK;
    std::optional<DeviceIdentity> device = identify(std::countr_zero(mask), status);
    // Another device in its place since the probe: let the person choose.
    if (!device || device->productId != productId)
        return std::nullopt;
    return device;
}

} // namespace DeviceQuery
