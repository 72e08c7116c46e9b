#pragma once

#include <QString>
#include <optional>

// The topics of one board under its base topic.
class Topics
{
public:
    explicit Topics(const QString &base);

    // krtusb/<name> for the one attached device (-3), krtusb/<index> for a
    // device chosen by index, where boards may share a name. Characters an
    // MQTT topic level or a discovery ID cannot hold become '_'.
    static QString defaultBase(int configuredDevice, int index, const QString &deviceName);
    // Letters, digits, '-' and '_' kept; everything else '_'.
    static QString safeWord(const QString &text);

    const QString &base() const { return m_base; }
    QString availability() const;
    QString outputState(int output) const;
    QString outputCommand(int output) const;
    QString inputState(int input) const;
    // The filter the bridge subscribes to.
    QString outputCommands() const;
    // The output a command topic is meant for; nothing for any other topic
    // or an output that does not exist.
    std::optional<int> commandOutput(const QString &topic) const;

private:
    QString m_base;
};
