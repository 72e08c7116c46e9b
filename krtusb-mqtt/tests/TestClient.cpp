/*
 * Keeps one libmosquitto connection open and records what arrives on it. start() connects,
 * subscribes and starts the library's network thread, which calls onMessage and onSubscribe. These
 * fill m_messages and m_subscribed under m_mutex, and the test's thread polls both under the same
 * lock. start() comes before publishing and waiting.
 */
#include "TestClient.h"

#include <mosquitto.h>
#include <thread>

TestClient::TestClient(int port, const QString &filter) : m_port(port), m_filter(filter.toUtf8())
{
    mosquitto_lib_init();
    m_client = mosquitto_new(nullptr, true, this);
    mosquitto_message_callback_set(m_client, &TestClient::onMessage);
    mosquitto_subscribe_callback_set(m_client, &TestClient::onSubscribe);
}

// The network thread is stopped before the client is destroyed, since it calls back into this
// object.
TestClient::~TestClient()
{
    mosquitto_disconnect(m_client);
    mosquitto_loop_stop(m_client, true);
    mosquitto_destroy(m_client);
}

bool TestClient::start()
{
    if (mosquitto_connect(m_client, "127.0.0.1", m_port, 30) != MOSQ_ERR_SUCCESS
        || mosquitto_subscribe(m_client, nullptr, m_filter.constData(), 0) != MOSQ_ERR_SUCCESS
        || mosquitto_loop_start(m_client) != MOSQ_ERR_SUCCESS)
        return false;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        {
            const std::lock_guard lock(m_mutex);
            if (m_subscribed)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void TestClient::publish(const QString &topic, const QByteArray &payload)
{
    const QByteArray name = topic.toUtf8();
    mosquitto_publish(m_client, nullptr, name.constData(), int(payload.size()), payload.constData(), 1, false);
}

QList<TestClient::Message> TestClient::messages() const
{
    const std::lock_guard lock(m_mutex);
    return m_messages;
}

// Looks before the first sleep, so a message already recorded is found at once. A null payload
// matches anything, an empty one just an empty message.
std::optional<TestClient::Message> TestClient::waitFor(const QString &topic, const QByteArray &payload, int from,
                                                       std::chrono::milliseconds deadline) const
{
    const auto end = Clock::now() + deadline;
    do {
        {
            const std::lock_guard lock(m_mutex);
            for (qsizetype i = from; i < m_messages.size(); ++i)
                if (m_messages[i].topic == topic && (payload.isNull() || m_messages[i].payload == payload))
                    return m_messages[i];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (Clock::now() < end);
    return std::nullopt;
}

void TestClient::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    // Taken before the lock, so waiting for a reader of the list does not shift the arrival time.
    const auto arrived = Clock::now();
    auto *subscriber = static_cast<TestClient *>(self);
    const std::lock_guard lock(subscriber->m_mutex);
    // The payload is copied because the library frees the message after the callback.
    subscriber->m_messages.append({QString::fromUtf8(message->topic),
                                   QByteArray(static_cast<const char *>(message->payload), message->payloadlen),
                                   message->retain, arrived});
}

void TestClient::onSubscribe(mosquitto *, void *self, int, int, const int *)
{
    auto *subscriber = static_cast<TestClient *>(self);
    const std::lock_guard lock(subscriber->m_mutex);
    subscriber->m_subscribed = true;
}
