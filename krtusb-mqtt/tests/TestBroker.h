#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Debian's mosquitto on free loopback ports of its own, without
// persistence, so that what it holds after a restart was published again.
// A second listener speaks TLS with a server certificate signed by a test
// CA made at start.
class TestBroker
{
public:
    // Where the mosquitto programs are; empty when they are not installed.
    static QString missingProgram();
    // A loopback port the system had free a moment ago.
    static int freePort();

    explicit TestBroker(const QString &folder);
    ~TestBroker();

    // Before start: clients must log in as user with password.
    bool requireLogin(const QString &user, const QString &password);
    // Before start: relays topics under pattern both ways with the broker
    // on port (mosquitto's own bridge).
    void bridgeTo(int port, const QString &pattern);

    bool start();
    void stop();

    int port() const { return m_port; }
    int tlsPort() const { return m_tlsPort; }
    QString caFile() const;

    void publish(const QString &topic, const QByteArray &payload) const;
    // Published with the retain flag; an empty payload removes the message.
    void publishRetained(const QString &topic, const QByteArray &payload) const;
    // The retained message of a topic; empty when there is none.
    QByteArray retained(const QString &topic) const;
    // "topic payload" lines of the retained messages under a filter.
    QStringList retainedLines(const QString &filter, int count) const;
    // The retained message, asked for on the TLS listener.
    QByteArray retainedOverTls(const QString &topic) const;

private:
    bool makeCertificates() const;
    QByteArray subscribe(const QStringList &arguments) const;

    QString m_folder;
    QByteArray m_extraConfig;
    QStringList m_login; // mosquitto_pub's arguments for it

    int m_port;
    int m_tlsPort;
    QProcess m_process;
};
