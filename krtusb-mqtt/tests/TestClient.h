#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>

struct mosquitto;

// A client of the test broker that keeps every message under a filter with
// the time it arrived, for what the tests must see in order and in time
// (mosquitto_sub gives neither), and publishes bursts faster than
// mosquitto_pub can be started.
class TestClient
{
public:
    using Clock = std::chrono::steady_clock;
    struct Message
    {
        QString topic;
        QByteArray payload;
        bool retained = false;
        Clock::time_point arrived;
    };

    TestClient(int port, const QString &filter);
    ~TestClient();
    TestClient(const TestClient &) = delete;
    TestClient &operator=(const TestClient &) = delete;

    // Connects and subscribes; true once the broker confirmed it.
    bool start();

    // Not retained, QoS 1, in order.
    void publish(const QString &topic, const QByteArray &payload);

    QList<Message> messages() const;
    // The first message from index `from` on with this topic (and payload,
    // unless it is null), waited for up to the deadline.
    std::optional<Message> waitFor(const QString &topic, const QByteArray &payload, int from = 0,
                                   std::chrono::milliseconds deadline = std::chrono::seconds(10)) const;

private:
    static void onMessage(mosquitto *client, void *self, const struct mosquitto_message *message);
    static void onSubscribe(mosquitto *client, void *self, int mid, int count, const int *granted);

    int m_port;
    QByteArray m_filter;
    mosquitto *m_client = nullptr;
    mutable std::mutex m_mutex;
    QList<Message> m_messages;
    bool m_subscribed = false;
};
