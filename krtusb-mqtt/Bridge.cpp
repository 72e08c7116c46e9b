/*
 * Carries commands from broker messages to the board, and the board's levels back to the broker.
 * Messages are sorted by topic in message() and reach the outputs through energise(), where the
 * writes are made; poll() then reads the board and publishes the bits that differ from
 * m_published. That field is also the availability flag: while it is empty, the board is reported
 * offline. Pulse timers switch outputs off later, so a switch command or a remote command stops
 * the output's timer before it writes.
 */
#include "Bridge.h"

#include "BrokerConnection.h"
#include "RemoteProtocol.h"

#include <krtusb/krtusb.h>

namespace {

constexpr int kLongestPulseMs = 3600000;

const QString kHubStatus = QStringLiteral("homeassistant/status");

QByteArray onOff(uint16_t bits, int n) { return (bits >> n) & 1 ? QByteArrayLiteral("ON") : QByteArrayLiteral("OFF"); }

// Output bit 0 is the energised relay.
QByteArray outputOnOff(uint16_t bits, int n) { return onOff(uint16_t(~bits), n); }

// A payload or topic as the log shows it: anyone may publish, so control
// characters are written as \xNN rather than passed to a terminal.
QString printable(const QByteArray &bytes)
{
    QString text;
    // Byte 0x0a becomes the four characters \x0a. Bytes from 0x7f up are escaped too, whether char
    // is signed or not.
    for (const char c : bytes)
        text += (c >= 0x20 && c < 0x7f) ? QString(QLatin1Char(c))
                                        : QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    return text;
}

// Plain decimal milliseconds, 1 to kLongestPulseMs.
std::optional<int> pulseLength(const QByteArray &payload)
{
    bool ok = false;
    const int ms = payload.toInt(&ok);
    // toInt() also accepts forms such as "+5" and "005". Writing the number again and comparing
    // refuses them, because only "5" comes back equal.
    if (!ok || payload != QByteArray::number(ms) || ms < 1 || ms > kLongestPulseMs)
        return std::nullopt;
    return ms;
}

} // namespace

void Bridge::ignored(const QString &topic, const QByteArray &payload, const QString &why)
{
    // The payload is cut to 64 bytes before escaping, which can make four characters of each byte,
    // so at most 256 are logged. Passing all strings to one arg() call keeps a "%2" inside the
    // payload from being taken for a place to fill.
    m_complaints.complain(
        why, QStringLiteral("ignored '%1' on %2: %3").arg(printable(payload.left(64)), printable(topic.toUtf8()), why));
}

void Bridge::reportDropped()
{
    const BrokerConnection::Dropped dropped = m_broker.takeDropped();
    if (dropped.tooLong > 0)
        m_complaints.complain(QStringLiteral("too long"),
                              QStringLiteral("dropped %1 command(s) of more than %2 bytes, unread")
                                  .arg(dropped.tooLong)
                                  .arg(BrokerConnection::kLongestPayload));
    if (dropped.tooMany > 0)
        m_complaints.complain(QStringLiteral("too many"),
                              QStringLiteral("dropped %1 message(s): more than %2 were waiting to be handled")
                                  .arg(dropped.tooMany)
                                  .arg(BrokerConnection::kMostWaiting));
}

Bridge::Bridge(BoardDevice &board, BrokerConnection &broker, const Topics &topics, DiscoverySource discovery,
               QByteArray info, Interlock interlock, int periodMs, QObject *parent)
    : QObject(parent), m_board(board), m_broker(broker), m_topics(topics), m_discovery(std::move(discovery)),
      m_info(std::move(info)), m_interlock(std::move(interlock))
{
    m_poll.setInterval(periodMs);
    connect(&m_poll, &QTimer::timeout, this, &Bridge::periodic);
    for (int n = 0; n < KRTUSB_OUTPUT_COUNT; ++n) {
        m_pulses[n].setSingleShot(true);
        // Qt's default coarse timers may be off by 5 percent, which is 3 seconds on a one-minute
        // pulse.
        m_pulses[n].setTimerType(Qt::PreciseTimer);
        // Polling straight after the pulse publishes the new state without waiting for the next
        // period.
        connect(&m_pulses[n], &QTimer::timeout, this, [this, n] {
            endPulse(n);
            poll();
        });
    }
    // Queued connections run these handlers from the event loop of the bridge's own thread,
    // whichever thread emits the signal. This keeps board calls on one thread.
    connect(&m_broker, &BrokerConnection::connected, this, &Bridge::brokerConnected, Qt::QueuedConnection);
    connect(&m_broker, &BrokerConnection::messageArrived, this, &Bridge::message, Qt::QueuedConnection);
    connect(&m_broker, &BrokerConnection::messagesDropped, this, &Bridge::reportDropped, Qt::QueuedConnection);
    connect(
        &m_broker, &BrokerConnection::stateChanged, this,
        [this](const QString &state, bool trouble) {
            m_brokerLog.note(trouble ? StateLog::Priority::Warning : StateLog::Priority::Info, state);
        },
        Qt::QueuedConnection);
}

void Bridge::start()
{
    m_publishedDiscovery = m_discovery();
    // Reading the board before the broker starts means that the first publishAll() already has
    // levels to send if the board answers.
    poll();
    m_poll.start();
    m_broker.start();
}

void Bridge::stop()
{
    m_poll.stop();
    // An active timer stands for an off that is still owed; without this loop it would not be
    // written once the bridge has stopped.
    for (int n = 0; n < KRTUSB_OUTPUT_COUNT; ++n)
        if (m_pulses[n].isActive())
            endPulse(n);
    m_broker.finish(m_topics.availability(), QByteArrayLiteral("offline"));
}

void Bridge::brokerConnected()
{
    for (const QString &filter : m_topics.commandFilters())
        m_broker.subscribe(filter);
    m_broker.subscribe(kHubStatus);
    publishAll();
}

void Bridge::publishAll()
{
    publishDiscovery(true);
    m_broker.publish(m_topics.info(), m_info);
    publishAvailability();
    // With no stored levels there is nothing to send but the "offline" above. Otherwise the stored
    // levels go out whole, without a new read of the board.
    if (m_published) {
        publishLevels(*m_published, true);
        sendAlive();
    }
}

void Bridge::sendAlive() { m_broker.send(m_topics.remoteAlive(), QByteArray::number(m_poll.interval())); }

void Bridge::publishDiscovery(bool all)
{
    const QList<Discovery::Message> now = m_discovery();
    // Messages are matched by position and only payloads are compared, so the source must keep its
    // topics in the same order. The size test comes before the indexing, so extra entries in a
    // longer list are published.
    for (qsizetype i = 0; i < now.size(); ++i)
        if (all || i >= m_publishedDiscovery.size() || now[i].payload != m_publishedDiscovery[i].payload)
            m_broker.publish(now[i].topic, now[i].payload);
    m_publishedDiscovery = now;
}

void Bridge::publishAvailability()
{
    m_broker.publish(m_topics.availability(), m_published ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"));
}

void Bridge::periodic()
{
    publishDiscovery(false);
    // Polling first settles m_published, so a board that stops answering in this period gets no
    // alive message.
    poll();
    // Remote clients take the board for gone when this stops.
    if (m_published)
        sendAlive();
}

void Bridge::poll()
{
    const auto levels = m_board.read();
    if (!levels) {
        m_boardLog.note(StateLog::Priority::Warning, m_board.problem());
        // Only the first failed read after a good one publishes "offline". The reset must come
        // first, because publishAvailability() chooses its word from m_published.
        if (m_published) {
            m_published.reset();
            publishAvailability();
        }
        return;
    }
    m_boardLog.note(
        StateLog::Priority::Info,
        QStringLiteral("device %1 (%2) answers").arg(m_board.identity().index).arg(m_board.identity().name));
    // publishLevels() compares with the old m_published, so it must run before the assignment.
    // After a gap there is no old value, and everything is sent.
    const bool cameBack = !m_published;
    publishLevels(*levels, cameBack);
    m_published = levels;
    if (cameBack)
        publishAvailability();
}

void Bridge::publishLevels(const BoardDevice::Levels &levels, bool all)
{
    // Outputs going from 0xFFFF to 0xFFFB differ in 0x0004, so only output 2 is published, as ON
    // because its bit is now 0. When all is true the comparison is skipped, which matters because
    // m_published may be empty; when it is false, m_published must hold a value.
    for (int n = 0; n < KRTUSB_OUTPUT_COUNT; ++n)
        if (all || ((levels.outputs ^ m_published->outputs) >> n & 1))
            m_broker.publish(m_topics.outputState(n), outputOnOff(levels.outputs, n),
                             BrokerConnection::Delivery::Unacknowledged);
    for (int n = 0; n < KRTUSB_INPUT_COUNT; ++n)
        if (all || ((levels.inputs ^ m_published->inputs) >> n & 1))
            m_broker.publish(m_topics.inputState(n), onOff(levels.inputs, n),
                             BrokerConnection::Delivery::Unacknowledged);
}

void Bridge::message(const QString &topic, const QByteArray &payload, bool retained)
{
    if (topic == kHubStatus) {
        // The hub's birth message, sent after each of its restarts.
        if (payload == "online")
            publishAll();
        return;
    }
    if (topic == m_topics.remoteClock() || topic == m_topics.remoteSet()) {
        // Old news: a command retained by the broker is never carried out.
        // An empty payload is what clearing a retained one leaves.
        if (retained)
            m_broker.clearRetained(topic);
        else if (payload.isEmpty())
            return;
        else if (topic == m_topics.remoteClock())
            clockAsked(payload);
        else
            remoteSet(payload);
        return;
    }
    const auto target = m_topics.commandTarget(topic);
    if (!target) {
        ignored(topic, payload, QStringLiteral("there is no such output (0 to 15)"));
        return;
    }
    // An empty payload is what clearing a retained command leaves.
    if (payload.isEmpty())
        return;
    if (retained) {
        // Kept by the broker from some time ago: acting on it would switch
        // equipment at every start of the bridge.
        if (!m_retainedSeen.contains(topic)) {
            // Only the log line is limited to once per topic; the retained message is cleared each
            // time.
            m_retainedSeen.insert(topic);
            StateLog::write(StateLog::Priority::Warning,
                            QStringLiteral("%1 held a retained command '%2': not carried out, and removed; "
                                           "publish commands without the retain flag")
                                .arg(printable(topic.toUtf8()), printable(payload.left(64))));
        }
        m_broker.clearRetained(topic);
        return;
    }
    if (target->command == Topics::Command::Pulse)
        pulse(target->output, topic, payload);
    else
        command(*target, topic, payload);
    // Also runs after a refused command. Partners switched off by the interlock are published from
    // the same read.
    poll();
}

void Bridge::clockAsked(const QByteArray &payload)
{
    // The payload becomes part of the reply topic, so it has to pass this check before the topic
    // is built.
    if (!krtusb::remote::isToken(payload.toStdString())) {
        ignored(m_topics.remoteClock(), payload, QStringLiteral("not a client token"));
        return;
    }
    // remoteSet() compares deadlines with this same monotonic clock, so a client must state them
    // in the bridge's time and not its own.
    m_broker.send(m_topics.remoteReply(QString::fromLatin1(payload)),
                  QByteArray::fromStdString(krtusb::remote::formatClockReply(krtusb::remote::monotonicMicroseconds())));
}

void Bridge::remoteSet(const QByteArray &payload)
{
    const auto request = krtusb::remote::parseSet(payload.toStdString());
    if (!request) {
        ignored(m_topics.remoteSet(), payload, QStringLiteral("send TOKEN SEQUENCE OUTPUT BIT DEADLINE"));
        return;
    }
    const QString token = QString::fromStdString(request->token);
    const auto last = m_lastSequence.constFind(token);
    // QoS 1 may deliver a command twice.
    if (last != m_lastSequence.cend() && request->sequence <= *last)
        return;
    // Recorded before the deadline check and the write, so a second delivery is not carried out
    // even if the first was late or failed. After sequence 7, another 7 or a 6 is dropped without
    // a reply, and 8 goes on.
    m_lastSequence.insert(token, request->sequence);
    // In microseconds: a deadline of 5000000 read at 5002500 is 2500 late and is logged as 2 ms. A
    // command arriving exactly at its deadline is still carried out.
    const int64_t late = krtusb::remote::monotonicMicroseconds() - request->deadline;
    if (late > 0) {
        StateLog::write(StateLog::Priority::Warning,
                        QStringLiteral("dropped command %1 of client %2 (output %3 to %4): it arrived %5 ms after its "
                                       "deadline, and its caller was told it timed out")
                            .arg(request->sequence)
                            .arg(token)
                            .arg(request->output)
                            .arg(request->bit ? QStringLiteral("OFF") : QStringLiteral("ON"))
                            .arg(late / 1000));
        return;
    }
    // A pulse left running would switch the output off later, against this command.
    m_pulses[request->output].stop();
    const bool done = energise(request->output, !request->bit);
    poll();
    // The levels in the reply were read after the write. If that read fails, m_published is empty
    // and the client is told of a failure although the write went through. If the write failed and
    // the read succeeded, problem() still holds the write's reason.
    const std::string reply = done && m_published
        ? krtusb::remote::formatDone(request->sequence, m_published->outputs)
        : krtusb::remote::formatFailed(request->sequence, m_board.problem().toStdString());
    m_broker.send(m_topics.remoteReply(token), QByteArray::fromStdString(reply));
}

void Bridge::command(const Topics::CommandTarget &target, const QString &topic, const QByteArray &payload)
{
    const auto switchCommand = parseSwitchCommand(payload);
    if (!switchCommand) {
        ignored(topic, payload, QStringLiteral("send ON, OFF, TOGGLE, 0 or 1"));
        return;
    }
    // TOGGLE needs the present bit, and m_published may be a whole period old.
    const auto before = m_board.read();
    if (!before) {
        m_boardLog.note(StateLog::Priority::Warning, m_board.problem());
        return;
    }
    const bool presentBit = before->outputs >> target.output & 1;
    // Stopped only once the payload is valid and the board has answered, so a refused command
    // leaves a running pulse alone.
    m_pulses[target.output].stop();
    energise(target.output, !outputBitAfter(*switchCommand, presentBit));
}

void Bridge::pulse(int output, const QString &topic, const QByteArray &payload)
{
    const auto ms = pulseLength(payload);
    if (!ms) {
        ignored(topic, payload, QStringLiteral("send the milliseconds, 1 to %1").arg(kLongestPulseMs));
        return;
    }
    // The timer starts only if the relay was switched on. Starting a running timer begins it anew:
    // a 500 ms pulse sent 300 ms into another ends 800 ms after the first began.
    if (energise(output, true))
        m_pulses[output].start(*ms);
}

void Bridge::endPulse(int output)
{
    m_pulses[output].stop();
    energise(output, false);
}

bool Bridge::energise(int output, bool on)
{
    if (on)
        for (const int other : m_interlock.partners(output)) {
            m_pulses[other].stop();
            // The output stays off unless its partners are known to be off.
            if (!m_board.write(other, true)) {
                m_boardLog.note(StateLog::Priority::Warning, m_board.problem());
                // Partners already switched off stay off: with partners 1, 2 and 3, a refusal at 2
                // leaves 1 off and 3 untouched.
                return false;
            }
        }
    if (!m_board.write(output, !on)) {
        m_boardLog.note(StateLog::Priority::Warning, m_board.problem());
        return false;
    }
    return true;
}
