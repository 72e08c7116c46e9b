/*
 * Picks one board, remembers its identity, and passes reads and writes on to the krtusb client
 * calls for its index. settle() must succeed before read() or write(), since both query the index
 * again and compare the answer with the identity that settle() stored. A failure travels up as
 * false or an empty optional, with its text in m_problem; a later success does not clear that
 * text.
 */
#include "BoardDevice.h"

#include "DeviceClient.h"

#include <QSysInfo>
#include <bit>
#include <krtusb/krtusb.h>

QString BoardDevice::Identity::boardId() const
{
    // Without a serial number, index 2 on host attic gives attic-2.
    return serial.isEmpty() ? QStringLiteral("%1-%2").arg(QSysInfo::machineHostName()).arg(index) : serial;
}

BoardDevice::BoardDevice(int configuredDevice) : m_configured(configuredDevice) { }

// Returns false whatever the problem, so a caller can record the reason and fail in one return
// statement.
bool BoardDevice::failed(const QString &problem)
{
    m_problem = problem;
    return false;
}

std::optional<BoardDevice::Identity> BoardDevice::query(int index)
{
    krtusb::client::Identity found;
    const auto outcome = krtusb::client::query(index, found);
    if (!outcome.ok()) {
        failed(QStringLiteral("device %1: %2").arg(index).arg(QString::fromStdString(outcome.reason)));
        return std::nullopt;
    }
    return Identity{index, found.productId, QString::fromLatin1(found.name), QString::fromLatin1(found.serial)};
}

bool BoardDevice::settle()
{
    int index = m_configured;
    if (m_configured == KRTUSB_ONLY_DEVICE) {
        const uint32_t attached = GetDevices();
        // Each set bit is one attached device. 0b0100 has one bit set, and countr_zero gives index
        // 2. Zero must be refused here, as countr_zero would turn it into 32.
        if (std::popcount(attached) != 1)
            return failed(attached ? QStringLiteral("several devices are attached: choose one with --device INDEX")
                                   : QStringLiteral("no device is attached"));
        index = std::countr_zero(attached);
    }
    const auto found = query(index);
    if (!found)
        return false;
    // m_identity is stored only after this test, so a failed settle() leaves the earlier identity
    // as it was.
    if (!krtusb::client::isCompatible(found->productId))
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
    krtusb::client::Levels levels;
    const auto outcome = krtusb::client::read(m_identity.index, levels);
    if (!outcome.ok()) {
        failed(QStringLiteral("device %1 could not be read: %2")
                   .arg(m_identity.index)
                   .arg(QString::fromStdString(outcome.reason)));
        return std::nullopt;
    }
    return Levels{levels.outputs, levels.inputs};
}

// Takes the raw output bit, where 1 de-energises the relay, so a caller that thinks in on and off
// must invert first.
bool BoardDevice::write(int output, bool bit)
{
    if (!stillSettled())
        return false;
    const auto outcome = krtusb::client::write(m_identity.index, output, bit);
    if (!outcome.ok())
        return failed(QStringLiteral("output %1 could not be switched: %2")
                          .arg(output)
                          .arg(QString::fromStdString(outcome.reason)));
    return true;
}
