/*
 * Runs a real mosquitto as a child process and talks to it with the mosquitto command-line
 * clients. The constructor picks two ports; start() makes the certificates, writes the
 * configuration, launches the broker and probes it until a client gets in. Login and relay
 * settings gather in m_extraConfig, which start() appends to the configuration, so they have to be
 * made before it. Publishing and reading start a short-lived client process per call, so no
 * connection state is shared between calls.
 */
#include "TestBroker.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace { } // namespace

// Binding with the port left at 0 makes the kernel choose a free one, and getsockname() reads
// which. The socket is closed again, so the port is not reserved for the caller.
int TestBroker::freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr *>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

namespace {

// True when the program ended by itself within 20 s with exit code 0. Relative file names are
// resolved in folder.
bool run(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString mosquittoPath()
{
    // Given a list of folders, findExecutable() searches these instead of PATH, which often lacks
    // the sbin folders for ordinary users.
    return QStandardPaths::findExecutable("mosquitto", {"/usr/sbin", "/usr/local/sbin", "/usr/bin"});
}

} // namespace

QString TestBroker::missingProgram()
{
    if (mosquittoPath().isEmpty())
        return "mosquitto";
    for (const char *program : {"mosquitto_sub", "mosquitto_pub", "openssl"})
        if (QStandardPaths::findExecutable(program).isEmpty())
            return program;
    return {};
}

// The ports are drawn once per object, so a broker stopped and started again comes back where its
// clients expect it.
TestBroker::TestBroker(const QString &folder) : m_folder(folder), m_port(freePort()), m_tlsPort(freePort()) { }

TestBroker::~TestBroker() { stop(); }

QString TestBroker::caFile() const { return QDir(m_folder).filePath("ca.pem"); }

bool TestBroker::makeCertificates() const
{
    // An existing CA is kept over restarts, so clients that were given caFile() earlier still
    // accept the new process.
    if (QFile::exists(caFile()))
        return true;
    QFile extensions(QDir(m_folder).filePath("server.ext"));
    // Clients connect by address, so the certificate needs the address as an alternative name to
    // pass their name check.
    if (!extensions.open(QIODevice::WriteOnly) || extensions.write("subjectAltName=IP:127.0.0.1\n") <= 0)
        return false;
    extensions.close();
    // A self-signed CA, then the server's key and request, then the request signed by that CA.
    // -nodes leaves the keys without a passphrase, which nobody could type here.
    return run("openssl",
               {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=test CA", "-keyout",
                "ca.key", "-out", "ca.pem"},
               m_folder)
        && run("openssl",
               {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "server.key", "-out",
                "server.csr"},
               m_folder)
        && run("openssl",
               {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days",
                "2", "-extfile", "server.ext", "-out", "server.pem"},
               m_folder);
}

bool TestBroker::requireLogin(const QString &user, const QString &password)
{
    const QString file = QDir(m_folder).filePath("passwords");
    // Lets start()'s probe log in; being non-empty, it also turns anonymous access off in the
    // configuration.
    m_login = {"-u", user, "-P", password};
    m_extraConfig += "password_file " + file.toUtf8() + "\n";
    return run("mosquitto_passwd", {"-c", "-b", file, user, password}, m_folder);
}

void TestBroker::bridgeTo(int port, const QString &pattern)
{
    m_extraConfig += QStringLiteral("connection relay%1\naddress 127.0.0.1:%1\ntopic %2 both 1\n"
                                    "cleansession true\nrestart_timeout 1 2\n")
                         .arg(port)
                         .arg(pattern)
                         .toUtf8();
}

bool TestBroker::start()
{
    if (!makeCertificates())
        return false;
    const QString config = QDir(m_folder).filePath("mosquitto.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Started by root, mosquitto would change to its own user, which cannot
    // read this test's folder.
    file.write(QStringLiteral("user %4\n"
                              "persistence false\n"
                              "log_dest none\n"
                              "per_listener_settings false\n"
                              "allow_anonymous %5\n"
                              "listener %1 127.0.0.1\n"
                              "listener %2 127.0.0.1\n"
                              "cafile %3/ca.pem\ncertfile %3/server.pem\nkeyfile %3/server.key\n")
                   .arg(m_port)
                   .arg(m_tlsPort)
                   .arg(m_folder, QString::fromLocal8Bit(getpwuid(getuid())->pw_name),
                        m_login.isEmpty() ? QStringLiteral("true") : QStringLiteral("false"))
                   .toUtf8()
               + m_extraConfig);
    file.close();
    // Its complaints (such as running as root) in a file, read when it fails.
    m_process.setStandardErrorFile(QDir(m_folder).filePath("mosquitto.log"), QIODevice::Append);
    m_process.start(mosquittoPath(), {"-c", config});
    // Shows just that the process exists; its listeners may not be open yet.
    if (!m_process.waitForStarted(5000))
        return false;
    // Ready when a client gets in.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QProcess probe;
        probe.start("mosquitto_pub",
                    QStringList{"-h", "127.0.0.1", "-p", QString::number(m_port), "-t", "probe", "-n"} + m_login);
        if (probe.waitForFinished(3000) && probe.exitCode() == 0)
            return true;
        QTest::qWait(50);
    }
    return false;
}

void TestBroker::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        // Waits until the process is gone, so that a following start() finds the ports free.
        m_process.waitForFinished();
    }
}

void TestBroker::publish(const QString &topic, const QByteArray &payload) const
{
    QProcess process;
    process.start("mosquitto_pub", {"-h", "127.0.0.1", "-p", QString::number(m_port), "-t", topic, "-m", payload});
    process.waitForFinished(5000);
}

void TestBroker::publishRetained(const QString &topic, const QByteArray &payload) const
{
    QProcess process;
    QStringList arguments{"-h", "127.0.0.1", "-p", QString::number(m_port), "-t", topic, "-r"};
    // -n sends a zero-length message, which together with -r deletes the retained one.
    arguments += payload.isEmpty() ? QStringList{"-n"} : QStringList{"-m", payload};
    process.start("mosquitto_pub", arguments);
    process.waitForFinished(5000);
}

// Callers pass -C and -W, so mosquitto_sub ends by count or timeout before the 5 s here run out.
QByteArray TestBroker::subscribe(const QStringList &arguments) const
{
    QProcess process;
    process.start("mosquitto_sub", arguments);
    process.waitForFinished(5000);
    return process.readAllStandardOutput();
}

QByteArray TestBroker::retained(const QString &topic) const
{
    return subscribe(
               {"-h", "127.0.0.1", "-p", QString::number(m_port), "-t", topic, "-C", "1", "-W", "1", "--retained-only"})
        .trimmed();
}

// Returns as soon as count messages came. Asking for more than exist waits out the 2 s of -W, but
// reveals extras.
QStringList TestBroker::retainedLines(const QString &filter, int count) const
{
    const QByteArray out = subscribe({"-h", "127.0.0.1", "-p", QString::number(m_port), "-t", filter, "-v", "-C",
                                      QString::number(count), "-W", "2", "--retained-only"});
    return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
}

QByteArray TestBroker::retainedOverTls(const QString &topic) const
{
    return subscribe({"-h", "127.0.0.1", "-p", QString::number(m_tlsPort), "--cafile", caFile(), "-t", topic, "-C", "1",
                      "-W", "2", "--retained-only"})
        .trimmed();
}
