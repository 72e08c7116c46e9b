#include "PollStatus.h"

#include <krtusb/krtusb.h>

namespace PollStatus {

QString text(qint32 deviceIndex, quint32 status)
{
    if (status == KRTUSB_OK)
        return QString();
    const QString reason = QString::fromUtf8(KRTUSB_StatusText(status));
    // The special index stands for "the one attached device", not a number to show.
    if (deviceIndex == KRTUSB_ONLY_DEVICE)
        return QStringLiteral("The device does not answer (%1).").arg(reason);
    return QStringLiteral("Device %1 does not answer (%2).").arg(deviceIndex).arg(reason);
}

} // namespace PollStatus
