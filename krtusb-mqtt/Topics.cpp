/*
 * Builds the topic strings of a board by appending fixed levels to its base topic, and reads
 * command topics back into a command and an output number. commandFilters() and commandTarget()
 * belong together: the first asks the broker for a broad set of topics, the second picks out those
 * that name a real output. The constructor takes the base as it is, so a base from a user has to
 * go through baseProblem() first.
 */
#include "Topics.h"

#include "RemoteProtocol.h"

#include <krtusb/krtusb.h>

namespace {

constexpr qsizetype kLongestBase = 200;

const QString kSet = QStringLiteral("set");
const QString kPulse = QStringLiteral("pulse");

// The output a plain decimal level names: "+1", " 1" or "01" name none.
std::optional<int> outputNumber(const QString &number)
{
    bool ok = false;
    const int output = number.toInt(&ok);
    if (!ok || number != QString::number(output) || output < 0 || output >= KRTUSB_OUTPUT_COUNT)
        return std::nullopt;
    return output;
}

} // namespace

Topics::Topics(const QString &base) : m_base(base) { }

QString Topics::defaultBase(const QString &boardId) { return QStringLiteral("krtusb/") + safeWord(boardId); }

QString Topics::safeWord(const QString &text)
{
    QString word;
    for (const QChar c : text) {
        // isLetterOrNumber() is true of 'é' as well, hence the limit to ASCII. 'Lab 2.é' becomes
        // 'Lab_2__'.
        const bool kept = (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_');
        word += kept ? c : QLatin1Char('_');
    }
    return word;
}

std::optional<QString> Topics::baseProblem(const QString &base)
{
    if (base.contains(QLatin1Char('+')) || base.contains(QLatin1Char('#')))
        return QStringLiteral("holds a wildcard (+ or #)");
    // Tested before the empty level, which a leading '/' also produces, so that the more exact
    // reason is given.
    if (base.startsWith(QLatin1Char('/')))
        return QStringLiteral("starts with '/'");
    // split() keeps empty parts, so an empty base, 'a//b' and 'a/' are all caught here.
    if (base.split(QLatin1Char('/')).contains(QString()))
        return QStringLiteral("has an empty level");
    // Counted in UTF-8 bytes, the form in which MQTT sends topics: 'é' counts as two.
    if (base.toUtf8().size() > kLongestBase)
        return QStringLiteral("is longer than %1 bytes").arg(kLongestBase);
    if (base.contains(QChar(0)))
        return QStringLiteral("holds a NUL character");
    return std::nullopt;
}

QStringList Topics::table()
{
    // With an empty base the topics begin with '/', which mid(1) cuts off, and -1 is a channel
    // number that no real channel has. So '/output/-1/set' becomes 'output/<n>/set'.
    const Topics pattern(QString{});
    QStringList topics;
    for (const QString &topic :
         {pattern.outputCommand(-1), pattern.outputPulse(-1), pattern.outputState(-1), pattern.inputState(-1),
          pattern.availability(), pattern.info(), pattern.remoteAlive(), pattern.remoteClock(), pattern.remoteSet(),
          pattern.remoteReply(QStringLiteral("TOKEN"))})
        topics.append(topic.mid(1).replace(QStringLiteral("/-1/"), QStringLiteral("/<n>/")));
    return topics;
}

QString Topics::availability() const { return m_base + QStringLiteral("/availability"); }

QString Topics::info() const { return m_base + QStringLiteral("/info"); }

QString Topics::outputState(int output) const { return m_base + QStringLiteral("/output/%1/state").arg(output); }

QString Topics::outputCommand(int output) const { return m_base + QStringLiteral("/output/%1/").arg(output) + kSet; }

QString Topics::outputPulse(int output) const { return m_base + QStringLiteral("/output/%1/").arg(output) + kPulse; }

QString Topics::inputState(int input) const { return m_base + QStringLiteral("/input/%1/state").arg(input); }

// No '/' is added here or in the other remote topics, so the constants have to bring their own.
QString Topics::remoteAlive() const { return m_base + QLatin1String(krtusb::remote::kAlive); }

QString Topics::remoteClock() const { return m_base + QLatin1String(krtusb::remote::kClock); }

QString Topics::remoteSet() const { return m_base + QLatin1String(krtusb::remote::kSet); }

QString Topics::remoteReply(const QString &token) const
{
    return m_base + QLatin1String(krtusb::remote::kReply) + token;
}

QStringList Topics::commandFilters() const
{
    // '+' matches exactly one level, whatever its text, so 'output/abc/set' under the base arrives
    // too and is left to commandTarget() to reject.
    return {m_base + QStringLiteral("/output/+/") + kSet, m_base + QStringLiteral("/output/+/") + kPulse, remoteClock(),
            remoteSet()};
}

std::optional<Topics::CommandTarget> Topics::commandTarget(const QString &topic) const
{
    const QString prefix = m_base + QStringLiteral("/output/");
    if (!topic.startsWith(prefix))
        return std::nullopt;
    // With the base 'krtusb/ab', the topic 'krtusb/ab/output/3/set' leaves '3' and 'set'. A
    // further level, or another last word such as 'state', makes it no command.
    const QStringList levels = topic.mid(prefix.size()).split(QLatin1Char('/'));
    if (levels.size() != 2 || (levels[1] != kSet && levels[1] != kPulse))
        return std::nullopt;
    const auto output = outputNumber(levels[0]);
    if (!output)
        return std::nullopt;
    return CommandTarget{levels[1] == kSet ? Command::Set : Command::Pulse, *output};
}
