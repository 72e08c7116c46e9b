/*
 * Imitates a separate machine with a temporary folder and environment variables that point the
 * krtusb programs into it. The constructor creates the folder and the board configuration;
 * startBridge() adds the bridge's configuration and launches it, while krtusb() runs the command
 * line in the same environment, so both work on the same board. The destructor stops the bridge
 * before the folder is removed.
 */
#include "TestHost.h"

#include "TestBroker.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>

TestHost::TestHost(const QString &name, const QByteArray &boardConfig) : m_folder(m_dir.filePath(name))
{
    QDir().mkpath(m_folder + "/run");
    // By the XDG rules a runtime folder has to be accessible to its owner alone.
    QFile::setPermissions(m_folder + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    write("board.conf", boardConfig);
    m_bridge.setProcessEnvironment(environment());
    m_bridge.setStandardErrorFile(m_folder + "/bridge.log", QIODevice::Append);
}

TestHost::~TestHost() { stopBridge(); }

QProcessEnvironment TestHost::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KRTUSB_CONFIG", m_folder + "/board.conf");
    environment.insert("KRTUSB_STATE", m_folder + "/state");
    environment.insert("XDG_RUNTIME_DIR", m_folder + "/run");
    environment.insert("XDG_CONFIG_HOME", m_folder + "/config");
    return environment;
}

void TestHost::write(const QString &name, const QByteArray &text) const
{
    QFile file(m_folder + "/" + name);
    // A short write ends the test at once instead of leaving half a configuration for the bridge.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

bool TestHost::startBridge(const TestBroker &broker, const QString &base)
{
    write("bridge.conf", "host = 127.0.0.1\nport = " + QByteArray::number(broker.port()) + "\n");
    m_bridge.start(KRTUSB_MQTT_PATH,
                   {"--config", m_folder + "/bridge.conf", "--device", "0", "--no-discovery", "--base-topic", base});
    if (!m_bridge.waitForStarted())
        return false;
    // Polls the broker, because a started process need not be connected yet.
    QDeadlineTimer deadline(kSettleMs);
    while (!deadline.hasExpired()) {
        if (broker.retained(base + "/availability") == "online")
            return true;
        QTest::qWait(50);
    }
    return false;
}

void TestHost::signalBridge(int signal) const { ::kill(pid_t(m_bridge.processId()), signal); }

void TestHost::stopBridge()
{
    if (m_bridge.state() == QProcess::NotRunning)
        return;
    // A process paused with SIGSTOP would keep SIGTERM pending until it is continued.
    signalBridge(SIGCONT);
    m_bridge.terminate();
    if (!m_bridge.waitForFinished(10000))
        m_bridge.kill();
    m_bridge.waitForFinished();
}

// SIGKILL gives the bridge no chance to publish anything, as in a crash.
void TestHost::killBridge()
{
    m_bridge.kill();
    m_bridge.waitForFinished();
}

QString TestHost::bridgeLog() const
{
    QFile file(m_folder + "/bridge.log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString TestHost::krtusb(const QStringList &arguments, int *exitCode) const
{
    return run(environment(), arguments, exitCode);
}

// Takes the environment as an argument, so it needs no host object. Standard error is put after
// standard output.
QString TestHost::run(const QProcessEnvironment &environment, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(KRTUSB_CLI_PATH, arguments);
    process.waitForFinished(20000);
    if (exitCode)
        *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}
