#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The one board the bridge drives, chosen as krtusb does: an index, or -3
// for the one attached device. A -3 choice settles on the concrete index,
// product ID and name found at start; every later call goes to that index
// and first checks that the same board still answers there, so that a
// board swapped in at the index is never switched.
class BoardDevice
{
public:
    struct Identity
    {
        int index = -1;
        uint32_t productId = 0;
        QString name;
        // Empty where the library reports none.
        QString serial;
        // The serial number, else <host name>-<index>: stable, and
        // different for every board on every host.
        QString boardId() const;
    };
    struct Levels
    {
        // Bit n = output n (1 = de-energised) / input n (1 = high).
        uint16_t outputs = 0;
        uint16_t inputs = 0;
    };

    explicit BoardDevice(int configuredDevice);

    int configuredDevice() const { return m_configured; }
    // Finds the board; false (and problem() says why) while it cannot be.
    bool settle();
    const Identity &identity() const { return m_identity; }

    std::optional<Levels> read();
    bool write(int output, bool bit);
    // Why the last call failed.
    const QString &problem() const { return m_problem; }

private:
    std::optional<Identity> query(int index);
    bool stillSettled();
    bool failed(const QString &problem);

    int m_configured;
    Identity m_identity;
    QString m_problem;
};
