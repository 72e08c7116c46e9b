#pragma once

#include "BridgeSettings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

struct mosquitto;
struct mqtt5__property;

// The session with the broker, kept alive by a network thread of its own:
// it connects, runs the client library's loop, and after any failure (lost
// connection, refused login, unknown host, TLS) waits 1 s, doubling to
// 60 s, and connects again. A session another client took over (same
// client ID) keeps the back-off growing, so that two bridges never take
// the ID from each other faster than it. It never touches the board: what arrives is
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

    void start();
    // Retained messages and subscriptions go out at once when connected and
    // are dropped otherwise: on connecting, connected() asks for them again.
    void publish(const QString &topic, const QByteArray &payload);
    // Removes the retained message of a topic.
    void clearRetained(const QString &topic);
    void subscribe(const QString &filter);
    // Publishes the last message, says goodbye, and waits (at most 2 s) for
    // the network thread to end.
    void finish(const QString &topic, const QByteArray &payload);

signals:
    void connected();
    // A sentence for the log: how the session stands now.
    void stateChanged(const QString &description);
    // retained: the broker kept it, rather than someone sending it now.
    void messageArrived(const QString &topic, const QByteArray &payload, bool retained);

private:
    void run();
    void waitBeforeRetry(int seconds);
    QString where() const;

    static void onConnect(mosquitto *, void *self, int code);
    static void onMessage(mosquitto *, void *self, const struct mosquitto_message *message);
    static void onDisconnect(mosquitto *, void *self, int code, const struct mqtt5__property *);

    mosquitto *m_client = nullptr;
    QByteArray m_host;
    int m_port;
    std::thread m_thread;
    std::atomic<bool> m_finishing = false;
    std::atomic<bool> m_acceptedThisTime = false;
    // Between the broker's acceptance and the end of that connection.
    std::atomic<bool> m_online = false;
    QString m_refusal;
    // The broker ended the session because another client took the ID.
    std::atomic<bool> m_takenOver = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
};
