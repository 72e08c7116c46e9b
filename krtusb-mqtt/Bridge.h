#pragma once

#include "BoardDevice.h"
#include "Discovery.h"
#include "StateLog.h"
#include "Topics.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <optional>

class BrokerConnection;

// Keeps the broker's picture of the board true: reads the board every
// period and right after each command, publishes what changed (and all of
// it after every reconnection), and switches outputs on command. Runs on
// the main thread only, which is the only thread that calls the board.
class Bridge : public QObject
{
    Q_OBJECT

public:
    Bridge(BoardDevice &board, BrokerConnection &broker, const Topics &topics, QList<Discovery::Message> discovery,
           int periodMs, QObject *parent = nullptr);

    void start();
    // Publishes "offline" and ends the session.
    void stop();

private:
    void brokerConnected();
    void poll();
    void command(const QString &topic, const QByteArray &payload);
    void publishAvailability();
    void publishLevels(const BoardDevice::Levels &levels, bool all);

    BoardDevice &m_board;
    BrokerConnection &m_broker;
    Topics m_topics;
    QList<Discovery::Message> m_discovery;
    QTimer m_poll;
    // What the broker was last told; nothing while the board does not answer.
    std::optional<BoardDevice::Levels> m_published;
    StateLog m_boardLog;
    StateLog m_brokerLog;
};
