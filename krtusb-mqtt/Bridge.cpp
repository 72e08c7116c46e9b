/*
 * Moves state between the board and the broker: a timer reads the board, changed lines are
 * published, and command messages switch outputs. m_published links these paths, as it holds the
 * levels of the last good read and is empty while the board does not answer. start() reads the
 * board before it opens the connection; stop() ends the polling before the session.
 */
#include "Bridge.h"

#include "BrokerConnection.h"
#include "SwitchCommand.h"

#include <krtusb/krtusb.h>

namespace {

QByteArray onOff(uint16_t bits, int n) { return (bits >> n) & 1 ? QByteArrayLiteral("ON") : QByteArrayLiteral("OFF"); }

// Output bit 0 is the energised relay.
QByteArray outputOnOff(uint16_t bits, int n) { return onOff(uint16_t(~bits), n); }

// A payload or topic as the log shows it: anyone may publish, so control
// characters are written as \xNN rather than passed to a terminal.
QString printable(const QByteArray &bytes)
{
    // A newline becomes \x0a. Bytes from 0x80 up fail the range test whether char is signed or
    // not, so UTF-8 text is escaped too.
    QString text;
    for (const char c : bytes)
        text += (c >= 0x20 && c < 0x7f) ? QString(QLatin1Char(c))
                                        : QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    return text;
}

} // namespace

Bridge::Bridge(BoardDevice &board, BrokerConnection &broker, const Topics &topics, QList<Discovery::Message> discovery,
               int periodMs, QObject *parent)
    : QObject(parent), m_board(board), m_broker(broker), m_topics(topics), m_discovery(std::move(discovery))
{
    m_poll.setInterval(periodMs);
    connect(&m_poll, &QTimer::timeout, this, &Bridge::poll);
    // These signals are emitted on the connection's own thread. Queueing runs the slots on this
    // object's thread, which keeps the board calls and m_published on one thread.
    connect(&m_broker, &BrokerConnection::connected, this, &Bridge::brokerConnected, Qt::QueuedConnection);
    connect(&m_broker, &BrokerConnection::messageArrived, this, &Bridge::command, Qt::QueuedConnection);
    connect(
        &m_broker, &BrokerConnection::stateChanged, this, [this](const QString &state) { m_brokerLog.note(state); },
        Qt::QueuedConnection);
}

void Bridge::start()
{
    // Fills m_published, if the board answers, before the broker can connect, so the first
    // brokerConnected() has levels to send.
    poll();
    m_poll.start();
    m_broker.start();
}

void Bridge::stop()
{
    m_poll.stop();
    m_broker.finish(m_topics.availability(), QByteArrayLiteral("offline"));
}

void Bridge::brokerConnected()
{
    m_broker.subscribe(m_topics.outputCommands());
    for (const Discovery::Message &message : std::as_const(m_discovery))
        m_broker.publish(message.topic, message.payload);
    publishAvailability();
    if (m_published)
        publishLevels(*m_published, true);
}

void Bridge::publishAvailability()
{
    m_broker.publish(m_topics.availability(), m_published ? QByteArrayLiteral("online") : QByteArrayLiteral("offline"));
}

void Bridge::poll()
{
    const auto levels = m_board.read();
    if (!levels) {
        m_boardLog.note(m_board.problem());
        if (m_published) {
            m_published.reset();
            publishAvailability();
        }
        return;
    }
    m_boardLog.note(
        QStringLiteral("device %1 (%2) answers").arg(m_board.identity().index).arg(m_board.identity().name));
    const bool cameBack = !m_published;
    // Compares with the old m_published, so the new levels are stored after it. A board that came
    // back has nothing to compare with: all its levels go out, then "online".
    publishLevels(*levels, cameBack);
    m_published = levels;
    if (cameBack)
        publishAvailability();
}

void Bridge::publishLevels(const BoardDevice::Levels &levels, bool all)
{
    // `all` must be true while m_published is empty; being tested first, it keeps the empty value
    // from being read. For example, 0xFFFF before and 0xFFFB now differ in 0x0004, so of the
    // outputs just number 2 is published, as ON.
    for (int n = 0; n < KRTUSB_OUTPUT_COUNT; ++n)
        if (all || ((levels.outputs ^ m_published->outputs) >> n & 1))
            m_broker.publish(m_topics.outputState(n), outputOnOff(levels.outputs, n));
    for (int n = 0; n < KRTUSB_INPUT_COUNT; ++n)
        if (all || ((levels.inputs ^ m_published->inputs) >> n & 1))
            m_broker.publish(m_topics.inputState(n), onOff(levels.inputs, n));
}

void Bridge::command(const QString &topic, const QByteArray &payload)
{
    const auto output = m_topics.commandOutput(topic);
    const auto switchCommand = parseSwitchCommand(payload);
    if (!output || !switchCommand) {
        StateLog::write(QStringLiteral("ignored '%1' on %2: %3")
                            .arg(printable(payload.left(64)), printable(topic.toUtf8()),
                                 output ? QStringLiteral("send ON, OFF, TOGGLE, 0 or 1")
                                        : QStringLiteral("there is no such output (0 to 15)")));
        return;
    }
    // Read afresh, since the last poll may be a whole period old and TOGGLE needs the present
    // level. The `true` after a failed read has no effect, because the write is then skipped.
    const auto before = m_board.read();
    const bool present = before ? (before->outputs >> *output & 1) : true;
    if (!before || !m_board.write(*output, outputBitAfter(*switchCommand, present)))
        m_boardLog.note(m_board.problem());
    poll();
}
