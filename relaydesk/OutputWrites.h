#pragma once

#include "BoardLink.h"

#include <QObject>
#include <QThreadPool>
#include <bitset>

// Switches outputs on a worker thread, since a remote board may take 2 s to
// confirm and the window must keep turning meanwhile. One worker keeps the
// switches in the order asked; an output takes no second switch while its
// first waits, because the second would start from a state not yet known.
class OutputWrites : public QObject
{
    Q_OBJECT

public:
    explicit OutputWrites(QObject *parent = nullptr);
    // Drops the switches not yet begun and waits for the one under way,
    // which the library ends within its confirmation time.
    ~OutputWrites() override;

    // False, and nothing asked, while the output's previous switch waits.
    bool start(const BoardLink &link, int output, bool level);
    bool pending() const { return m_pending.any(); }

signals:
    // On this object's thread.
    void finished(int output, bool level, const BoardLink::Result &result);

private:
    QThreadPool m_pool;
    std::bitset<16> m_pending; // the board's sixteen outputs
};
