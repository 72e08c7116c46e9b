/*
 * Runs an MQTT session on a thread of its own and turns what the client library reports into Qt
 * signals. start() launches run(), which connects, drives mosquitto_loop() until it fails, reports
 * why and waits before the next try. The library calls onConnect(), onDisconnect() and onMessage()
 * from within that loop, so they run on the network thread, while publish(), send() and
 * takeDropped() are meant for the receivers' side. The two sides share atomics, and the refusal
 * text under m_mutex. finish() or the destructor ends the thread by raising m_finishing.
 */
#include "BrokerConnection.h"

#include "RemoteProtocol.h"
#include "TlsProbe.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mosquitto.h>
#include <mqtt_protocol.h>

namespace {

using krtusb::remote::kKeepAliveSeconds;
using krtusb::remote::kQos;
constexpr int kFirstDelaySeconds = krtusb::remote::kFirstRetrySeconds;
constexpr int kLongestDelaySeconds = krtusb::remote::kLongestRetrySeconds;
// Only a session that lasted this long starts the back-off afresh: one
// that a broker drops again and again soon after accepting it (another
// client with the same ID taking it over, for one) keeps it growing.
constexpr auto kSteadySession = std::chrono::seconds(30);
// A session dropped sooner than this, with a client ID of the settings, is
// most likely taken over: brokers that speak MQTT 5 without sending its
// "session taken over" reason just close the connection.
constexpr auto kShortSession = std::chrono::seconds(5);
// Also bounds how long a quiet connection takes to notice m_finishing, which is looked at only
// between two calls of the loop.
constexpr int kLoopTimeoutMs = 200;
constexpr auto kGoodbyeDeadline = std::chrono::seconds(2);
// MQTT 5's reason code for "another client connected with this client ID".
constexpr int kSessionTakenOver = 0x8E;
// A PUBLISH of the longest command: fixed header, the longest command topic
// (a base topic of 200 bytes and /output/15/pulse), packet ID, properties,
// payload; with room to spare.
constexpr uint32_t kLongestPacket = 1024;

QByteArray bytesOrNull(const QString &text) { return text.isEmpty() ? QByteArray() : text.toUtf8(); }

// The library takes null for "not set", which an empty string is not. The pointer lasts only as
// long as the array, so callers keep the array in a named variable until the library call is done.
const char *orNull(const QByteArray &bytes) { return bytes.isEmpty() ? nullptr : bytes.constData(); }

QString reason(int code)
{
    // MOSQ_ERR_ERRNO says only that the cause is in errno, so that is what gets described.
    return QString::fromUtf8(code == MOSQ_ERR_ERRNO ? std::strerror(errno) : mosquitto_strerror(code));
}

struct LibraryUse
{
    LibraryUse() { mosquitto_lib_init(); }
};

} // namespace

BrokerConnection::BrokerConnection(const BridgeSettings &settings, const QString &willTopic,
                                   const QByteArray &willPayload, QObject *parent)
    : QObject(parent), m_host(settings.host.toUtf8()), m_port(settings.port), m_clientId(settings.clientId),
      m_caFile(settings.caFile)
{
    // Initialised once, by the first connection made: mosquitto_lib_init() has to come before the
    // other library calls.
    static LibraryUse library;
    const QByteArray clientId = bytesOrNull(settings.clientId);
    // A clean session: the broker keeps no subscriptions across connections, so they must be made
    // again after each connected(). The last argument comes back to the callbacks as self.
    m_client = mosquitto_new(orNull(clientId), true, this);
    if (!m_client)
        throw Error("cannot make an MQTT client: out of memory");
    // Tells the library that several threads use this client, though it started none itself:
    // publish() and its like run beside the loop in run().
    mosquitto_threaded_set(m_client, true);
    // MQTT 5, so that the broker says why it ends a session.
    mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    // A state message follows the command's acknowledgement at once: without
    // this, Nagle's algorithm holds it until the broker's delayed ACK (~40 ms).
    mosquitto_int_option(m_client, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_connect_callback_set(m_client, &BrokerConnection::onConnect);
    mosquitto_disconnect_v5_callback_set(m_client, &BrokerConnection::onDisconnect);
    mosquitto_message_callback_set(m_client, &BrokerConnection::onMessage);
    // Queued behind the receivers' handling of each message: what is
    // counted is what waits in the receiving thread's queue.
    connect(
        this, &BrokerConnection::messageArrived, this, [this] { --m_waiting; }, Qt::QueuedConnection);
    const QByteArray will = willTopic.toUtf8();
    // Must be set before connecting, as it travels in the connection request. Retained, so that a
    // client subscribing later learns of the loss too.
    mosquitto_will_set(m_client, will.constData(), int(willPayload.size()), willPayload.constData(), kQos, true);
    if (!settings.username.isEmpty()) {
        const QByteArray user = settings.username.toUtf8();
        const QByteArray password = bytesOrNull(settings.password);
        mosquitto_username_pw_set(m_client, user.constData(), orNull(password));
    }
    if (settings.tls) {
        const QByteArray ca = bytesOrNull(settings.caFile), cert = bytesOrNull(settings.certFile),
                         key = bytesOrNull(settings.keyFile);
        // Without a CA file the system's trusted authorities vouch for the broker.
        const int code = mosquitto_tls_set(m_client, orNull(ca), ca.isEmpty() ? "/etc/ssl/certs" : nullptr,
                                           orNull(cert), orNull(key), nullptr);
        if (code != MOSQ_ERR_SUCCESS) {
            // Freed by hand, because the destructor does not run for an object whose constructor
            // throws.
            mosquitto_destroy(m_client);
            throw Error(QStringLiteral("TLS files cannot be used (ca_file, cert_file, key_file): %1")
                            .arg(reason(code))
                            .toStdString());
        }
    }
}

BrokerConnection::~BrokerConnection()
{
    // After finish(), or without start(), there is no thread left to join. Otherwise nobody has
    // asked for a disconnect, so a live connection keeps looping until run() reaches its goodbye
    // deadline. The client may be destroyed only after the join, since the thread uses it.
    m_finishing = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    mosquitto_destroy(m_client);
}

void BrokerConnection::start() { m_thread = std::thread(&BrokerConnection::run, this); }

QString BrokerConnection::where() const
{
    return QStringLiteral("broker %1:%2").arg(QString::fromUtf8(m_host)).arg(m_port);
}

void BrokerConnection::run()
{
    int delay = kFirstDelaySeconds;
    while (!m_finishing) {
        // Success from the connect call does not mean that the broker accepted the login: its
        // answer arrives in onConnect(), during the loop below. This flag keeps "cannot connect"
        // apart from "connection lost".
        m_acceptedThisTime = false;
        mosquitto_property *properties = nullptr;
        mosquitto_property_add_int32(&properties, MQTT_PROP_MAXIMUM_PACKET_SIZE, kLongestPacket);
        int code =
            mosquitto_connect_bind_v5(m_client, m_host.constData(), m_port, kKeepAliveSeconds, nullptr, properties);
        mosquitto_property_free_all(&properties);
        // The zero time point stands for "not set". The first pass that sees m_finishing sets it 2
        // s ahead, and the loop goes on meanwhile so that the last message and the goodbye can
        // leave. A disconnect makes mosquitto_loop() fail, which normally ends the wait much
        // sooner.
        std::chrono::steady_clock::time_point goodbyeDeadline{};
        while (code == MOSQ_ERR_SUCCESS) {
            code = mosquitto_loop(m_client, kLoopTimeoutMs, 1);
            if (m_finishing && goodbyeDeadline == decltype(goodbyeDeadline){})
                goodbyeDeadline = std::chrono::steady_clock::now() + kGoodbyeDeadline;
            if (m_finishing && std::chrono::steady_clock::now() > goodbyeDeadline)
                break;
        }
        m_online = false;
        if (m_finishing)
            break;
        // Means something only when this round was accepted, as m_acceptedAt otherwise holds an
        // earlier session's time; hence the tests of m_acceptedThisTime.
        const auto lasted = std::chrono::steady_clock::now() - m_acceptedAt.load();
        // exchange() stands first so that the flag is lowered for the next round in every case.
        // Example: with a client ID set, a session that ends 3 s after acceptance counts as taken
        // over even without the reason code; one that ends after 10 s does not.
        const bool takenOver =
            m_takenOver.exchange(false) || (m_acceptedThisTime && !m_clientId.isEmpty() && lasted < kShortSession);
        if (m_acceptedThisTime && lasted >= kSteadySession)
            delay = kFirstDelaySeconds;
        QString why;
        {
            // The broker's own words for a refusal say more than the loop's error code. They are
            // cleared so that a later failure of another sort is not explained by them.
            std::lock_guard lock(m_mutex);
            why = m_refusal.isEmpty() ? reason(code) : m_refusal;
            m_refusal.clear();
        }
        // MOSQ_ERR_TLS tells no more than that TLS failed, so TlsProbe is asked for the cause; if
        // it has none, the library's text stays. After an acceptance the handshake had succeeded,
        // so there is nothing to ask.
        if (code == MOSQ_ERR_TLS && !m_acceptedThisTime) {
            const QString tlsWhy = TlsProbe::failure(m_host, m_port, m_caFile);
            if (!tlsWhy.isEmpty())
                why =
                    QStringLiteral("TLS: %1; the broker's certificate was checked against %2 for the name %3")
                        .arg(tlsWhy, m_caFile.isEmpty() ? QStringLiteral("the system's trusted authorities") : m_caFile,
                             QString::fromUtf8(m_host));
        }
        if (takenOver)
            emit stateChanged(QStringLiteral("%1: the broker dropped this session %2 s after accepting it: another "
                                             "client connected with the same client ID '%3'; give each bridge its "
                                             "own client_id. Trying again in %4 s")
                                  .arg(where())
                                  .arg(std::chrono::duration_cast<std::chrono::seconds>(lasted).count())
                                  .arg(m_clientId)
                                  .arg(delay),
                              true);
        else
            emit stateChanged(
                QStringLiteral("%1: %2 (%3); trying again with back-off up to %4 s")
                    .arg(where(),
                         m_acceptedThisTime ? QStringLiteral("connection lost") : QStringLiteral("cannot connect"), why)
                    .arg(kLongestDelaySeconds),
                true);
        waitBeforeRetry(delay);
        // Doubled only after the wait, so the delay named in the message is the one just waited:
        // 1, 2, 4, 8, 16, 32, then 60 instead of 64, and 60 from there on.
        delay = std::min(delay * 2, kLongestDelaySeconds);
    }
    mosquitto_disconnect(m_client);
}

void BrokerConnection::waitBeforeRetry(int seconds)
{
    std::unique_lock lock(m_mutex);
    // The predicate keeps a spurious wake-up from cutting the back-off short.
    m_wake.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finishing.load(); });
}

void BrokerConnection::onConnect(mosquitto *, void *self, int code)
{
    auto *connection = static_cast<BrokerConnection *>(self);
    if (code != 0) {
        // Only kept here: run() reports it once the loop has ended.
        std::lock_guard lock(connection->m_mutex);
        connection->m_refusal = QString::fromUtf8(mosquitto_reason_string(code));
        return;
    }
    connection->m_acceptedThisTime = true;
    connection->m_acceptedAt = std::chrono::steady_clock::now();
    // Raised before connected() goes out, because the receivers answer that signal by publishing,
    // and publish() drops everything while this is false.
    connection->m_online = true;
    emit connection->stateChanged(QStringLiteral("%1: connected").arg(connection->where()), false);
    emit connection->connected();
}

void BrokerConnection::onDisconnect(mosquitto *, void *self, int code, const mqtt5__property *)
{
    if (code == kSessionTakenOver)
        static_cast<BrokerConnection *>(self)->m_takenOver = true;
}

void BrokerConnection::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *connection = static_cast<BrokerConnection *>(self);
    // Checked before anything is copied.
    if (message->payloadlen > kLongestPayload)
        return connection->drop(connection->m_droppedTooLong);
    if (connection->m_waiting >= kMostWaiting)
        return connection->drop(connection->m_droppedTooMany);
    // Counted before the signal is emitted, since the matching decrement may run on the receivers'
    // thread at once. Topic and payload are copied into Qt types because the library's message is
    // gone after this callback.
    ++connection->m_waiting;
    emit connection->messageArrived(QString::fromUtf8(message->topic),
                                    QByteArray(static_cast<const char *>(message->payload), message->payloadlen),
                                    message->retain);
}

void BrokerConnection::drop(std::atomic<int> &counter)
{
    ++counter;
    // exchange() returns the old value, so only the first drop since takeDropped() emits the
    // signal, however long the flood.
    if (!m_dropsSignalled.exchange(true))
        emit messagesDropped();
}

BrokerConnection::Dropped BrokerConnection::takeDropped()
{
    // Lowered before the counters are taken: a drop in between then signals again, at worst for a
    // count already fetched here. The other way round it could stay unreported.
    m_dropsSignalled = false;
    return {m_droppedTooLong.exchange(0), m_droppedTooMany.exchange(0)};
}

void BrokerConnection::publish(const QString &topic, const QByteArray &payload, Delivery delivery)
{
    // The client library would queue it for the next connection, after
    // which it is stale: connected() republishes everything anyway.
    if (!m_online)
        return;
    const QByteArray name = topic.toUtf8();
    mosquitto_publish(m_client, nullptr, name.constData(), int(payload.size()), payload.constData(),
                      delivery == Delivery::Acknowledged ? kQos : 0, true);
}

void BrokerConnection::send(const QString &topic, const QByteArray &payload)
{
    if (!m_online)
        return;
    const QByteArray name = topic.toUtf8();
    mosquitto_publish(m_client, nullptr, name.constData(), int(payload.size()), payload.constData(), 0, false);
}

// In MQTT an empty retained payload deletes the retained message. As this goes through publish(),
// it has no effect while offline.
void BrokerConnection::clearRetained(const QString &topic) { publish(topic, QByteArray()); }

void BrokerConnection::subscribe(const QString &filter)
{
    const QByteArray name = filter.toUtf8();
    mosquitto_subscribe(m_client, nullptr, name.constData(), kQos);
}

// Must not be called on the network thread, which cannot join itself. m_finishing is never lowered
// again, so a connection that has finished cannot be started anew.
void BrokerConnection::finish(const QString &topic, const QByteArray &payload)
{
    publish(topic, payload);
    mosquitto_disconnect(m_client);
    m_finishing = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}
