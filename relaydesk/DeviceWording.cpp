#include "DeviceWording.h"

#include "DeviceLine.h"
#include "Windows1252.h"

#include <krtusb/krtusb.h>

namespace DeviceWording {

namespace {

// "USB-VARN-16", or "the board" for a device with an empty name.
QString boardName(const DeviceIdentity &device)
{
    return device.name.isEmpty() ? QStringLiteral("the board") : Windows1252::decode(device.name);
}

QString describeStranger(const DeviceIdentity &stranger)
{
    const QString id = QStringLiteral("product ID ") + DeviceLine::hexId(stranger.productId);
    return stranger.name.isEmpty() ? id : Windows1252::decode(stranger.name) + QStringLiteral(", ") + id;
}

// The failure after "device N", without the sentence around it.
QString failure(const DeviceIdentity &device, const BoardLink::Result &result)
{
    if (result.stranger)
        return QStringLiteral("device %1 is now another board (%2) and is not driven")
            .arg(device.index)
            .arg(describeStranger(*result.stranger));
    if (result.status == KRTUSB_ERR_NO_DEVICE)
        return QStringLiteral("no board attached at device %1").arg(device.index);
    return reason(result.status);
}

} // namespace

QString reason(quint32 status)
{
    switch (status) {
    case KRTUSB_ERR_NO_DEVICE:
        return QStringLiteral("no board attached");
    case KRTUSB_ERR_NOT_UNIQUE:
        return QStringLiteral("two or more boards attached: restart to choose one");
    case KRTUSB_ERR_TRANSFER:
        return QStringLiteral("the board did not complete the transfer");
    case KRTUSB_ERR_CONFIG:
        return QStringLiteral("the virtual board's configuration file is missing or invalid ('krtusb list' says why)");
    case KRTUSB_ERR_STATE_ACCESS:
        return QStringLiteral("the virtual board's state file cannot be used ('krtusb list' says why)");
    case KRTUSB_ERR_STATE_CORRUPT:
        return QStringLiteral("the virtual board's state file is damaged ('krtusb reset' starts it afresh)");
    case KRTUSB_ERR_LOCKED:
        return QStringLiteral("another program holds the board: close it, or wait and try again");
    default:
        return QStringLiteral("the device library failed (status %1)").arg(status);
    }
}

QString pollProblem(const DeviceIdentity &device, const BoardLink::Result &result)
{
    if (result.ok())
        return QString();
    if (result.stranger)
        return QStringLiteral("Device %1 is now another board (%2): it is not driven. Plug %3 in again, or restart "
                              "to choose a board.")
            .arg(device.index)
            .arg(describeStranger(*result.stranger), boardName(device));
    if (result.status == KRTUSB_ERR_NO_DEVICE)
        return QStringLiteral("No board attached at device %1: plug %2 in again.")
            .arg(device.index)
            .arg(boardName(device));
    return QStringLiteral("Device %1 (%2) does not answer: %3.")
        .arg(device.index)
        .arg(boardName(device), reason(result.status));
}

QString writeProblem(int output, const DeviceIdentity &device, const BoardLink::Result &result)
{
    return QStringLiteral("Output %1 could not be switched: %2.").arg(output).arg(failure(device, result));
}

QString deviceField(const DeviceIdentity &device, std::optional<quint32> kind)
{
    QString board;
    if (!kind || *kind == KRTUSB_KIND_USB)
        board = QStringLiteral("USB board");
    else if (*kind == KRTUSB_KIND_VIRTUAL)
        board = QStringLiteral("Virtual board, no hardware");
    else
        board = QStringLiteral("Board of unknown kind %1").arg(*kind);
    return QStringLiteral("%1: device %2, %3").arg(board).arg(device.index).arg(boardName(device));
}

} // namespace DeviceWording
