#include "BoardDevice.h"

#include <QSysInfo>
#include <bit>
#include <dlfcn.h>
#include <krtusb/krtusb.h>

namespace {

constexpr uint32_t kFirstProductId = 0x8010;
constexpr uint32_t kLastProductId = 0x801F;

// Looked up at run time: a real board's library, which can take libkrtusb's
// place, has only the four device calls.
QString statusText(uint32_t status)
{
    using Call = const char *(*)(uint32_t);
    if (void *symbol = dlsym(RTLD_DEFAULT, "KRTUSB_StatusText"))
        return QString::fromUtf8(reinterpret_cast<Call>(symbol)(status));
    return QStringLiteral("status %1").arg(status);
}

// Also an extra call: nothing where the library lacks it.
QString serialNumber(int index)
{
    using Call = uint32_t (*)(int32_t, uint32_t *, char *);
    void *symbol = dlsym(RTLD_DEFAULT, "KRTUSB_DeviceSerial");
    char serial[64] = {};
    uint32_t size = sizeof serial - 1;
    if (!symbol || reinterpret_cast<Call>(symbol)(index, &size, serial) != KRTUSB_OK)
        return {};
    return QString::fromLatin1(serial, size);
}

} // namespace

QString BoardDevice::Identity::boardId() const
{
    return serial.isEmpty() ? QStringLiteral("%1-%2").arg(QSysInfo::machineHostName()).arg(index) : serial;
}

BoardDevice::BoardDevice(int configuredDevice) : m_configured(configuredDevice) { }

bool BoardDevice::failed(const QString &problem)
{
    m_problem = problem;
    return false;
}

std::optional<BoardDevice::Identity> BoardDevice::query(int index)
{
    uint32_t pid = 0;
    char name[64] = {};
    uint32_t nameSize = sizeof name - 1;
    const uint32_t status = QueryDeviceInfo(index, &pid, &nameSize, name, nullptr, nullptr);
    if (status != KRTUSB_OK) {
        failed(QStringLiteral("device %1: %2").arg(index).arg(statusText(status)));
        return std::nullopt;
    }
    return Identity{index, pid, QString::fromLatin1(name, nameSize), serialNumber(index)};
}

bool BoardDevice::settle()
{
    int index = m_configured;
    if (m_configured == KRTUSB_ONLY_DEVICE) {
        const uint32_t attached = GetDevices();
        if (std::popcount(attached) != 1)
            return failed(attached ? QStringLiteral("several devices are attached: choose one with --device INDEX")
                                   : QStringLiteral("no device is attached"));
        index = std::countr_zero(attached);
    }
    const auto found = query(index);
    if (!found)
        return false;
    if (found->productId < kFirstProductId || found->productId > kLastProductId)
        return failed(QStringLiteral("device %1 (%2, 0x%3) is not a board this program drives")
                          .arg(index)
                          .arg(found->name)
                          .arg(found->productId, 0, 16));
    m_identity = *found;
    return true;
}

bool BoardDevice::stillSettled()
{
    const auto found = query(m_identity.index);
    if (!found)
        return false;
    if (found->productId != m_identity.productId || found->name != m_identity.name
        || found->serial != m_identity.serial)
        return failed(QStringLiteral("device %1 is now another board (%2, 0x%3): it is not driven")
                          .arg(m_identity.index)
                          .arg(found->name)
                          .arg(found->productId, 0, 16));
    return true;
}

std::optional<BoardDevice::Levels> BoardDevice::read()
{
    if (!stillSettled())
        return std::nullopt;
    uint8_t bytes[KRTUSB_DIO_BYTES] = {};
    const uint32_t status = DIO_ReadAll(m_identity.index, bytes);
    if (status != KRTUSB_OK) {
        failed(QStringLiteral("device %1 could not be read: %2").arg(m_identity.index).arg(statusText(status)));
        return std::nullopt;
    }
    return Levels{uint16_t(bytes[0] | bytes[1] << 8), uint16_t(bytes[2] | bytes[3] << 8)};
}

bool BoardDevice::write(int output, bool bit)
{
    if (!stillSettled())
        return false;
    const uint32_t status = DIO_Write1(m_identity.index, output, bit ? -1 : 0);
    if (status != KRTUSB_OK)
        return failed(QStringLiteral("output %1 could not be switched: %2").arg(output).arg(statusText(status)));
    return true;
}
