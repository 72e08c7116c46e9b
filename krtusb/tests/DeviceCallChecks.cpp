#include "DeviceCallChecks.h"

#include "krtusb/krtusb.h"

#include <QStringList>

#include <array>

QString everyCallFails(int32_t index, uint32_t status)
{
    QStringList problems;
    uint32_t pid = 77;
    uint32_t size = 256;
    char name[256];
    if (const uint32_t got = QueryDeviceInfo(index, &pid, &size, name, nullptr, nullptr); got != status)
        problems << QString("query returned %1").arg(got);
    // Callers that ignore the status must not take a stale size for a name length.
    if (pid != 0 || size != 0)
        problems << QString("query left product ID %1, name size %2").arg(pid).arg(size);

    pid = 77;
    size = 256;
    uint32_t serialSize = 32;
    char serial[32];
    if (const uint32_t got = KRTUSB_DeviceIdentity(index, &pid, &size, name, &serialSize, serial); got != status)
        problems << QString("identity returned %1").arg(got);
    if (pid != 0 || size != 0 || serialSize != 0)
        problems
            << QString("identity left product ID %1, name size %2, serial size %3").arg(pid).arg(size).arg(serialSize);

    std::array<uint8_t, 4> bytes{1, 2, 3, 4};
    if (const uint32_t got = DIO_ReadAll(index, bytes.data()); got != status)
        problems << QString("read returned %1").arg(got);
    if (bytes != std::array<uint8_t, 4>{1, 2, 3, 4})
        problems << "read wrote the buffer";

    if (const uint32_t got = DIO_Write1(index, 0, 0); got != status)
        problems << QString("write returned %1").arg(got);
    return problems.join("; ");
}
