#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestBroker;

// How long a test waits for a bridge or a remote board to settle.
inline constexpr int kSettleMs = 15000;

// Another machine, on this one: its own board configuration, state file
// and runtime folder, its bridge (krtusb-mqtt serving its device 0) and
// its krtusb.
class TestHost
{
public:
    TestHost(const QString &name, const QByteArray &boardConfig);
    ~TestHost();
    TestHost(const TestHost &) = delete;
    TestHost &operator=(const TestHost &) = delete;

    QProcessEnvironment environment() const;

    // Starts the bridge under base and waits until the broker holds its
    // availability as online.
    bool startBridge(const TestBroker &broker, const QString &base);
    void signalBridge(int signal) const;
    void stopBridge();
    void killBridge();
    QString bridgeLog() const;

    // krtusb on this host: its output and error text, trimmed.
    QString krtusb(const QStringList &arguments, int *exitCode = nullptr) const;
    static QString run(const QProcessEnvironment &environment, const QStringList &arguments, int *exitCode = nullptr);

private:
    void write(const QString &name, const QByteArray &text) const;

    QTemporaryDir m_dir;
    QString m_folder;
    QProcess m_bridge;
};
