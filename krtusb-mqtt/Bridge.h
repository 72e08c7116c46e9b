#pragma once

#include "BoardDevice.h"
#include "Discovery.h"
#include "Interlock.h"
#include "ComplaintLog.h"
#include "StateLog.h"
#include "SwitchCommand.h"
#include "Topics.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <array>
#include <functional>
#include <krtusb/krtusb.h>
#include <optional>

class BrokerConnection;

// Keeps the broker's picture of the board true: reads the board every
// period and right after each command, publishes what changed (and all of
// it after every reconnection and when the hub announces itself), and
// switches outputs on live commands. Runs on the main thread only, which is
// the only thread that calls the board.
class Bridge : public QObject
{
    Q_OBJECT

public:
    // The discovery messages as they stand now (the channel names may have
    // changed); empty payloads remove them.
    using DiscoverySource = std::function<QList<Discovery::Message>()>;

    Bridge(BoardDevice &board, BrokerConnection &broker, const Topics &topics, DiscoverySource discovery,
           QByteArray info, Interlock interlock, int periodMs, QObject *parent = nullptr);

    void start();
    // Ends pulses in progress, publishes "offline" and ends the session.
    void stop();

private:
    void brokerConnected();
    void periodic();
    void poll();
    void message(const QString &topic, const QByteArray &payload, bool retained);
    // A remote client's questions (RemoteProtocol.h).
    void clockAsked(const QByteArray &payload);
    void remoteSet(const QByteArray &payload);
    // Logged at most once a second for each reason.
    void ignored(const QString &topic, const QByteArray &payload, const QString &why);
    void reportDropped();
    void command(const Topics::CommandTarget &target, const QString &topic, const QByteArray &payload);
    void pulse(int output, const QString &topic, const QByteArray &payload);
    void endPulse(int output);
    // Switches one output, de-energising the others of its interlock group
    // first; false when the board refused.
    bool energise(int output, bool on);
    void publishAll();
    void publishDiscovery(bool all);
    void publishAvailability();
    // Tells remote clients that the bridge runs and its period.
    void sendAlive();
    void publishLevels(const BoardDevice::Levels &levels, bool all);

    BoardDevice &m_board;
    BrokerConnection &m_broker;
    Topics m_topics;
    DiscoverySource m_discovery;
    QByteArray m_info;
    Interlock m_interlock;
    QTimer m_poll;
    std::array<QTimer, KRTUSB_OUTPUT_COUNT> m_pulses;
    // What the broker was last told; nothing while the board does not answer.
    std::optional<BoardDevice::Levels> m_published;
    QList<Discovery::Message> m_publishedDiscovery;
    // Command topics found holding a retained message, logged once each.
    QSet<QString> m_retainedSeen;
    // The last command carried out or dropped, per remote client.
    QHash<QString, quint64> m_lastSequence;
    StateLog m_boardLog;
    StateLog m_brokerLog;
    ComplaintLog m_complaints;
};
