#pragma once

#include "BridgeSettings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

struct mosquitto;
struct mqtt5__property;

// The session with the broker, kept alive by a network thread of its own:
// it connects, runs the client library's loop, and after any failure (lost
// connection, refused login, unknown host, TLS) waits 1 s, doubling to
// 60 s, and connects again. Only a session that lasted starts the back-off
// afresh, so that two bridges with one client ID never take it from each
// other faster than the back-off allows. It never touches the board: what arrives is
// handed over by the signals below, which receivers connect queued so that
// it reaches them on their own thread.
class BrokerConnection : public QObject
{
    Q_OBJECT

public:
    struct Error : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    // The will is published by the broker when the connection dies without
    // a goodbye. Throws Error when the TLS files cannot be used.
    BrokerConnection(const BridgeSettings &settings, const QString &willTopic, const QByteArray &willPayload,
                     QObject *parent = nullptr);
    ~BrokerConnection() override;

    // The largest payload a command may have; longer ones are dropped
    // unread. The broker is asked (MQTT 5's maximum packet size) not to
    // send packets much longer than such a command at all.
    static constexpr int kLongestPayload = 256;
    // Messages handed over but not yet handled on the receiving thread;
    // beyond it, what arrives is dropped, so that a flood cannot fill the
    // memory faster than the board is switched.
    static constexpr int kMostWaiting = 256;

    struct Dropped
    {
        int tooLong = 0;
        int tooMany = 0;
    };
    // What was dropped since the last call.
    Dropped takeDropped();

    void start();
    // How a message goes out. A state message follows every change and is
    // published afresh on each connection, so it needs no acknowledgement;
    // and a broker acknowledging it would hold the next command behind
    // that small packet (Nagle's algorithm, unless the broker sets
    // TCP_NODELAY) until this side's delayed ACK, about 40 ms.
    enum class Delivery { Acknowledged, Unacknowledged };

    // Retained messages and subscriptions go out at once when connected and
    // are dropped otherwise: on connecting, connected() asks for them again.
    void publish(const QString &topic, const QByteArray &payload, Delivery delivery = Delivery::Acknowledged);
    // A message that is news only now: not retained, unacknowledged (see
    // Delivery), dropped while offline.
    void send(const QString &topic, const QByteArray &payload);
    // Removes the retained message of a topic.
    void clearRetained(const QString &topic);
    void subscribe(const QString &filter);
    // Publishes the last message, says goodbye, and waits (at most 2 s) for
    // the network thread to end.
    void finish(const QString &topic, const QByteArray &payload);

signals:
    void connected();
    // A sentence for the log: how the session stands now; trouble when it
    // is lost or cannot be had.
    void stateChanged(const QString &description, bool trouble);
    // retained: the broker kept it, rather than someone sending it now.
    void messageArrived(const QString &topic, const QByteArray &payload, bool retained);
    // Messages were dropped (see takeDropped); sent once until they are taken.
    void messagesDropped();

private:
    void run();
    void waitBeforeRetry(int seconds);
    void drop(std::atomic<int> &counter);
    QString where() const;

    static void onConnect(mosquitto *, void *self, int code);
    static void onMessage(mosquitto *, void *self, const struct mosquitto_message *message);
    static void onDisconnect(mosquitto *, void *self, int code, const struct mqtt5__property *);

    mosquitto *m_client = nullptr;
    QByteArray m_host;
    int m_port;
    std::thread m_thread;
    std::atomic<bool> m_finishing = false;
    QString m_clientId;
    QString m_caFile;
    std::atomic<bool> m_acceptedThisTime = false;
    std::atomic<std::chrono::steady_clock::time_point> m_acceptedAt{};
    // Between the broker's acceptance and the end of that connection.
    std::atomic<bool> m_online = false;
    QString m_refusal;
    // The broker ended the session because another client took the ID.
    std::atomic<bool> m_takenOver = false;
    std::atomic<int> m_waiting = 0;
    std::atomic<int> m_droppedTooLong = 0;
    std::atomic<int> m_droppedTooMany = 0;
    std::atomic<bool> m_dropsSignalled = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
};
