/*
 * Builds the topic strings of a board from one base and reads the output number back out of a
 * command topic. outputCommand() and commandOutput() are inverses and must change together, as
 * must the filter in outputCommands(), whose '+' stands for one topic level.
 */
#include "Topics.h"

#include <QStringList>
#include <krtusb/krtusb.h>

Topics::Topics(const QString &base) : m_base(base.endsWith(QLatin1Char('/')) ? base.chopped(1) : base) { }

QString Topics::defaultBase(int configuredDevice, int index, const QString &deviceName)
{
    const bool byName = configuredDevice == KRTUSB_ONLY_DEVICE && !safeWord(deviceName).isEmpty();
    return QStringLiteral("krtusb/") + (byName ? safeWord(deviceName) : QString::number(index));
}

QString Topics::safeWord(const QString &text)
{
    QString word;
    // Replaces one character by one, so the length stays: "Relay 1/2" becomes "Relay_1_2".
    for (const QChar c : text) {
        const bool kept = (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') || c == QLatin1Char('_');
        word += kept ? c : QLatin1Char('_');
    }
    return word;
}

QString Topics::availability() const { return m_base + QStringLiteral("/availability"); }

QString Topics::outputState(int output) const { return m_base + QStringLiteral("/output/%1/state").arg(output); }

QString Topics::outputCommand(int output) const { return m_base + QStringLiteral("/output/%1/set").arg(output); }

QString Topics::inputState(int input) const { return m_base + QStringLiteral("/input/%1/state").arg(input); }

QString Topics::outputCommands() const { return m_base + QStringLiteral("/output/+/set"); }

std::optional<int> Topics::commandOutput(const QString &topic) const
{
    const QString prefix = m_base + QStringLiteral("/output/");
    const QString suffix = QStringLiteral("/set");
    if (!topic.startsWith(prefix) || !topic.endsWith(suffix))
        return std::nullopt;
    // For base/output/set, prefix and suffix share a slash and the length is -1. mid() then
    // returns "set", which is no number.
    const QString number = topic.mid(prefix.size(), topic.size() - prefix.size() - suffix.size());
    // Plain decimal only: "+1", " 1" or "01" name no output.
    bool ok = false;
    const int output = number.toInt(&ok);
    if (!ok || number != QString::number(output) || output < 0 || output >= KRTUSB_OUTPUT_COUNT)
        return std::nullopt;
    return output;
}
