/*
 * Asks the device at the stored index to describe itself again before each transfer; a failed
 * query or a different answer ends the call there.
 */
#include "BoardLink.h"

#include <krtusb/krtusb.h>

BoardLink::Result BoardLink::check() const
{
    Result result;
    const std::optional<DeviceIdentity> present = DeviceQuery::identify(m_device.index, result.status);
    // A failed query sets no stranger, so the status alone reports it.
    if (present && *present != m_device)
        result.stranger = present;
    return result;
}

BoardLink::Result BoardLink::readAll(std::array<std::uint8_t, 4> &reading) const
{
    Result result = check();
    if (result.ok())
        result.status = DIO_ReadAll(m_device.index, reading.data());
    return result;
}

BoardLink::Result BoardLink::write(int output, bool level) const
{
    Result result = check();
    if (result.ok())
        result.status = DIO_Write1(m_device.index, output, level ? -1 : 0);
    return result;
}
