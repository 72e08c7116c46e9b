#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The topics of one board under its base topic.
class Topics
{
public:
    // What a message on a command topic is for.
    enum class Command { Set, Pulse };
    struct CommandTarget
    {
        Command command;
        int output;
    };

    explicit Topics(const QString &base);

    // krtusb/<board ID>: two boards never share it, on one host or many.
    // Characters an MQTT topic level or a discovery ID cannot hold become '_'.
    static QString defaultBase(const QString &boardId);
    // Letters, digits, '-' and '_' kept; everything else '_'.
    static QString safeWord(const QString &text);
    // Why a base topic cannot be used (wildcards, an empty level, a leading
    // '/', more than 200 bytes); nothing when it can.
    static std::optional<QString> baseProblem(const QString &base);
    // Every topic under the base, with <n> for a channel number, as the
    // manual page lists them.
    static QStringList table();

    const QString &base() const { return m_base; }
    QString availability() const;
    QString info() const;
    QString outputState(int output) const;
    QString outputCommand(int output) const;
    QString outputPulse(int output) const;
    QString inputState(int input) const;
    // The remote clients' topics (RemoteProtocol.h).
    QString remoteAlive() const;
    QString remoteClock() const;
    QString remoteSet() const;
    QString remoteReply(const QString &token) const;
    // The filters the bridge subscribes to.
    QStringList commandFilters() const;
    // The command and output a topic is meant for; nothing for any other
    // topic or an output that does not exist.
    std::optional<CommandTarget> commandTarget(const QString &topic) const;

private:
    QString m_base;
};
