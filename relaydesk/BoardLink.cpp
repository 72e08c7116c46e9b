/*
 * Guards each transfer by first asking the device at the stored index who it is: a failure status
 * or a stranger from check ends the call before any channel is read or written.
 */
#include "BoardLink.h"

#include "DeviceClient.h"

#include <krtusb/krtusb.h>

BoardLink::Result BoardLink::check() const
{
    Result result;
    const std::optional<DeviceIdentity> present = DeviceQuery::identify(m_device.index, result.status);
    if (present && *present != m_device)
        result.stranger = present;
    return result;
}

BoardLink::Result BoardLink::readAll(std::array<std::uint8_t, 4> &reading) const
{
    Result result = check();
    if (result.ok())
        result.status = krtusb::client::readBytes(m_device.index, reading).status;
    return result;
}

BoardLink::Result BoardLink::write(int output, bool level) const
{
    Result result = check();
    if (result.ok())
        result.status = krtusb::client::write(m_device.index, output, level).status;
    return result;
}

bool BoardLink::follow()
{
    const std::optional<DeviceIdentity> moved = DeviceQuery::findMoved(m_device);
    // An unchanged index is no move, so m_device is replaced only when the board turned up
    // elsewhere.
    if (!moved || moved->index == m_device.index)
        return false;
    m_device = *moved;
    return true;
}
