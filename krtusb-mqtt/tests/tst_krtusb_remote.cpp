// Two hosts on one machine: this test process is host A, whose board
// configuration names the board of host B as a remote device; host B is a
// folder of its own (configuration, state file, runtime folder) with its
// bridge and its krtusb. Both meet on a real mosquitto on loopback.
#include "DeviceClient.h"
#include "TestBoardFiles.h"
#include "TestBroker.h"
#include "TestHost.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <krtusb/krtusb.h>
#include <memory>

namespace {

// Exit status for a machine that lacks a needed program. Qt Test's own status is the number of
// failures, which stays far below 77 here, so a skipped run can be told from a pass and from a
// failure.
constexpr int kSkip = 77;
// Index of B's board in host A's configuration; on B itself the same board is device 0. Command
// lines and patterns below spell the index out as a literal "2", so they have to change along with
// it.
constexpr int kRemote = 2;

krtusb::client::Outcome readRemote(int index, krtusb::client::Levels &levels)
{
    return krtusb::client::read(index, levels);
}

} // namespace

// Qt Test runs the slots in the order declared here, with init() and cleanup() around each case
// and each data row. A case therefore starts with kRemote live against a new host B. The broker
// serves the whole run and init() starts a bridge on it, so a case that stops it has to start it
// again.
class TestKrtusbRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void writeOnASwitchesB_data();
    void writeOnASwitchesB();
    void inputOnBIsReadOnA();
    void krtusbOnAListsAndReadsTheRemoteBoard();
    void maintenanceOfARemoteBoardIsRefused();
    void switchBRefusesIsTold();
    void stoppedBridgeTimesOutAndDropsTheCommand();
    void killedBridgeFailsCallsThenRecovers();
    void brokerRestartIsRiddenOut();
    void forkedChildHasAConnectionOfItsOwn();
    void refusedConnectionsAreTold_data();
    void refusedConnectionsAreTold();
    void bridgedBrokersCarryTheBoard();
    void bridgeReExportsARemoteBoard();

private:
    QString remoteLine(int index, int port, const QString &base, const QString &extra = {}) const;
    void useConfig(const QString &lines);

    // Holds the broker's folder. Being declared first it is destroyed last, so the folder outlives
    // the broker that works in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestBroker> m_broker;
    std::unique_ptr<TestBoardFiles> m_hostA;
    std::unique_ptr<TestHost> m_hostB;
};

void TestKrtusbRemote::initTestCase()
{
    // This comes before anything is created, because std::exit() skips cleanupTestCase().
    const QString missing = TestBroker::missingProgram();
    if (!missing.isEmpty()) {
        qWarning("SKIP: %s is not installed (scripts/install-deps.sh installs it)", qPrintable(missing));
        std::exit(kSkip);
    }
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(m_dir->filePath("main"));
    m_broker = std::make_unique<TestBroker>(m_dir->filePath("main"));
    QVERIFY(m_broker->start());
    // One host A for the whole run: its remote board outlives each case, as
    // it would in a program that keeps running.
    m_hostA = std::make_unique<TestBoardFiles>();
}

void TestKrtusbRemote::init()
{
    // Cases count on the levels of a new board: outputs read 1, which is off, and inputs read 0. A
    // host B kept from an earlier case would bring its switched outputs along.
    m_hostB = std::make_unique<TestHost>("B", "device 0 name=USB-VARN-16 serial=BOARD-B\n");
    QVERIFY(m_hostB->startBridge(*m_broker, "krtusb/BOARD-B"));
    // Set again for each case, since some cases add further remote boards to host A's
    // configuration.
    useConfig(remoteLine(kRemote, m_broker->port(), "krtusb/BOARD-B"));
    // Live once the bridge has said so.
    krtusb::client::Levels levels;
    QTRY_VERIFY_WITH_TIMEOUT(readRemote(kRemote, levels).ok(), kSettleMs);
}

// Destroying the host here, rather than through the assignment in init(), means the old B is gone
// before the new one is constructed. Otherwise two hosts of the same name would exist for a
// moment. Qt Test also calls this after a failed case.
void TestKrtusbRemote::cleanup() { m_hostB.reset(); }

void TestKrtusbRemote::cleanupTestCase()
{
    m_hostA.reset();
    m_broker.reset();
}

QString TestKrtusbRemote::remoteLine(int index, int port, const QString &base, const QString &extra) const
{
    return QStringLiteral("remote %1 mqtt://127.0.0.1:%2/%3 %4\n").arg(index).arg(port).arg(base, extra);
}

// Takes the whole configuration, not an addition to it: a case that adds a board passes the line
// for kRemote again.
void TestKrtusbRemote::useConfig(const QString &lines) { m_hostA->useConfig(lines.toUtf8()); }

void TestKrtusbRemote::writeOnASwitchesB_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<bool>("bit");
    // The bit is the raw output level, and an energized output reads 0, hence false for
    // "energize".
    QTest::newRow("energize 3") << 3 << false;
    QTest::newRow("energize 15") << 15 << false;
    // Nothing changes on the board in this row, yet the write must still be confirmed.
    QTest::newRow("de-energize 0 (already so)") << 0 << true;
}

void TestKrtusbRemote::writeOnASwitchesB()
{
    QFETCH(int, output);
    QFETCH(bool, bit);
    const auto outcome = krtusb::client::write(kRemote, output, bit);
    QVERIFY2(outcome.ok(), outcome.reason.c_str());
    // Confirmed means done on B, and A's own reading already shows it.
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", QString::number(output)}), bit ? "1" : "0");
    krtusb::client::Levels levels;
    QVERIFY(readRemote(kRemote, levels).ok());
    // Bit n of outputs is output n. After "energize 3", outputs shifted right by 3 has a lowest
    // bit of 0, which equals the false that was written.
    QCOMPARE(bool((levels.outputs >> output) & 1), bit);
}

void TestKrtusbRemote::inputOnBIsReadOnA()
{
    QCOMPARE(m_hostB->krtusb({"input", "0", "5", "1"}), QString());
    krtusb::client::Levels levels;
    // Polled, because no call on A waits for an input to change on B, whereas a write returns once
    // it is confirmed. The check of ok() comes first, so the levels are looked at only after a
    // successful read.
    QTRY_VERIFY_WITH_TIMEOUT(readRemote(kRemote, levels).ok() && ((levels.inputs >> 5) & 1), kSettleMs);
}

void TestKrtusbRemote::krtusbOnAListsAndReadsTheRemoteBoard()
{
    // The environment of this process is enough for krtusb to act as host A and find the remote
    // board at index 2.
    const QProcessEnvironment hostA = QProcessEnvironment::systemEnvironment();
    int exitCode = -1;
    const QString list = TestHost::run(hostA, {"list"}, &exitCode);
    QCOMPARE(exitCode, 0);
    const QString url = QStringLiteral("mqtt://127.0.0.1:%1/krtusb/BOARD-B").arg(m_broker->port());
    // The leading line break and the 2 tie the match to the row of this board. Host A's
    // configuration gives only the URL, so the product number, serial and name in that row must
    // have come from B. The URL is escaped because its dots would otherwise match any character.
    QVERIFY2(list.contains(QRegularExpression("\\n2 +0x8010 +yes +attached .*BOARD-B +"
                                              + QRegularExpression::escape(url) + " +USB-VARN-16")),
             qPrintable(list));
    const QString json = TestHost::run(hostA, {"list", "--json"}, &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(json.contains(QStringLiteral(R"("remote":"%1")").arg(url)), qPrintable(json));
    QCOMPARE(TestHost::run(hostA, {"write", "2", "9", "on"}, &exitCode), QString());
    QCOMPARE(exitCode, 0);
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "9"}), "0");
    QCOMPARE(TestHost::run(hostA, {"get", "2", "out", "9"}), "0");

    // A pulse: on while it runs, off after.
    QProcess pulse;
    // Started without waiting for its end, since the output has to be seen at 0 on B while the
    // pulse still runs.
    pulse.start(KRTUSB_CLI_PATH, {"pulse", "2", "8", "3000"});
    QTRY_COMPARE_WITH_TIMEOUT(m_hostB->krtusb({"get", "0", "out", "8"}), "0", kSettleMs);
    QVERIFY(pulse.waitForFinished(kSettleMs));
    QCOMPARE(pulse.exitCode(), 0);
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "8"}), "1");
}

void TestKrtusbRemote::maintenanceOfARemoteBoardIsRefused()
{
    int exitCode = -1;
    const QString said = TestHost::run(QProcessEnvironment::systemEnvironment(), {"input", "2", "1", "1"}, &exitCode);
    QCOMPARE(exitCode, 1);
    QVERIFY2(said.contains("is a remote board: its inputs are set on the machine it is attached to"), qPrintable(said));
    // Refusing is not enough: the input on B must also have kept its level.
    QCOMPARE(m_hostB->krtusb({"get", "0", "in", "1"}), "0");
}

void TestKrtusbRemote::switchBRefusesIsTold()
{
    QCOMPARE(m_hostB->krtusb({"fault", "0", "write"}), QString());
    QElapsedTimer clock;
    // The limit of 1500 ms below lies under the 1900 ms that
    // stoppedBridgeTimesOutAndDropsTheCommand() takes as the shortest wait for a timeout, so
    // passing it shows that an answer arrived.
    clock.start();
    const auto outcome = krtusb::client::write(kRemote, 6, false);
    QCOMPARE(outcome.status, uint32_t(KRTUSB_ERR_TRANSFER));
    QVERIFY2(outcome.reason.find("the bridge could not switch output 6: ") != std::string::npos,
             outcome.reason.c_str());
    // Told as soon as the bridge answers, not after the timeout.
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
    // With the fault cleared, the same write must succeed: one failed command does not leave the
    // remote board unusable.
    QCOMPARE(m_hostB->krtusb({"fault", "0", "none"}), QString());
    QVERIFY(krtusb::client::write(kRemote, 6, false).ok());
}

void TestKrtusbRemote::stoppedBridgeTimesOutAndDropsTheCommand()
{
    // The output must be off beforehand; otherwise the same check after SIGCONT could not show
    // that the command to switch it on was dropped.
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "7"}), "1");
    // A stopped process keeps its connection open, so the broker sees no break and does not
    // publish the will. This is the difference from killedBridgeFailsCallsThenRecovers().
    m_hostB->signalBridge(SIGSTOP);
    QElapsedTimer clock;
    clock.start();
    const auto outcome = krtusb::client::write(kRemote, 7, false);
    // Taken before the checks, so that only the write itself is measured.
    const qint64 waited = clock.elapsed();
    QCOMPARE(outcome.status, uint32_t(KRTUSB_ERR_TIMEOUT));
    QVERIFY2(outcome.reason.find("did not confirm") != std::string::npos, outcome.reason.c_str());
    QVERIFY2(waited >= 1900 && waited < 5000, qPrintable(QString::number(waited)));
    // A bridge gone silent (a host that vanished says no goodbye) is not
    // shown live for longer than its period and the network's allowance.
    krtusb::client::Levels stale;
    // Read once, without polling: the time the write spent waiting must already be enough for the
    // board to count as offline.
    const auto read = readRemote(kRemote, stale);
    QCOMPARE(read.status, uint32_t(KRTUSB_ERR_OFFLINE));
    QVERIFY2(read.reason.find("no word from the bridge for") != std::string::npos, read.reason.c_str());
    m_hostB->signalBridge(SIGCONT);
    // The command was waiting in the bridge's socket: it is dropped, not done.
    QTRY_VERIFY_WITH_TIMEOUT(m_hostB->bridgeLog().contains("dropped command"), kSettleMs);
    QVERIFY2(m_hostB->bridgeLog().contains("(output 7 to ON)"), qPrintable(m_hostB->bridgeLog()));
    // Checked only after the log has told of the drop; earlier, a 1 could just mean that the
    // bridge had not reached the command yet.
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "7"}), "1");
    // And the next command goes through.
    krtusb::client::Levels levels;
    QTRY_VERIFY_WITH_TIMEOUT(readRemote(kRemote, levels).ok(), kSettleMs);
    QVERIFY(krtusb::client::write(kRemote, 7, false).ok());
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "7"}), "0");
}

void TestKrtusbRemote::killedBridgeFailsCallsThenRecovers()
{
    m_hostB->killBridge();
    QElapsedTimer clock;
    clock.start();
    krtusb::client::Levels levels;
    krtusb::client::Outcome outcome;
    // The assignment sits inside the polled expression so that the failing outcome is still at
    // hand for the checks of status and reason.
    QTRY_VERIFY_WITH_TIMEOUT(!(outcome = readRemote(kRemote, levels)).ok(), kSettleMs);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(outcome.status, uint32_t(KRTUSB_ERR_OFFLINE));
    // The broker publishes the bridge's will as its connection breaks.
    QVERIFY2(outcome.reason.find("the bridge says the board is offline") != std::string::npos, outcome.reason.c_str());
    // Writes fail at once, rather than after the timeout.
    clock.restart();
    QCOMPARE(krtusb::client::write(kRemote, 1, false).status, uint32_t(KRTUSB_ERR_OFFLINE));
    QVERIFY(clock.elapsed() < 1000);
    // GetDevices() returns one bit per index, so index 2 is the mask 4, and that bit must be clear
    // while the board is offline.
    QCOMPARE(GetDevices() & (1u << kRemote), 0u);
    // Offline, not unplugged: the board may well be plugged in on B.
    int exitCode = -1;
    const QString list = TestHost::run(QProcessEnvironment::systemEnvironment(), {"list"}, &exitCode);
    QCOMPARE(exitCode, 0);
    QVERIFY2(list.contains(QRegularExpression("\\n2 +0x[0-9A-F]+ +\\w+ +offline .* mqtt://127\\.0\\.0\\.1:")),
             qPrintable(list));

    QVERIFY(m_hostB->startBridge(*m_broker, "krtusb/BOARD-B"));
    QTRY_VERIFY_WITH_TIMEOUT(readRemote(kRemote, levels).ok(), kSettleMs);
    QVERIFY(krtusb::client::write(kRemote, 1, false).ok());
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "1"}), "0");
}

void TestKrtusbRemote::brokerRestartIsRiddenOut()
{
    m_broker->stop();
    krtusb::client::Levels levels;
    krtusb::client::Outcome outcome;
    // The read may still succeed just after the stop, until host A notices the lost connection,
    // hence the polling.
    QTRY_VERIFY_WITH_TIMEOUT(!(outcome = readRemote(kRemote, levels)).ok(), kSettleMs);
    QCOMPARE(outcome.status, uint32_t(KRTUSB_ERR_OFFLINE));
    QVERIFY2(outcome.reason.find("broker") != std::string::npos, outcome.reason.c_str());
    // Both ends come back by themselves, within their back-off.
    QVERIFY(m_broker->start());
    // A good read needs both the bridge and host A to have reconnected, and each waits out its own
    // back-off, so the limit is four times the usual one.
    QTRY_VERIFY_WITH_TIMEOUT(readRemote(kRemote, levels).ok(), 4 * kSettleMs);
    outcome = krtusb::client::write(kRemote, 11, false);
    QVERIFY2(outcome.ok(), outcome.reason.c_str());
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "11"}), "0");
}

void TestKrtusbRemote::forkedChildHasAConnectionOfItsOwn()
{
    // The child must not write into the parent's session (the socket is
    // shared) nor wait for a network thread it does not have.
    const pid_t child = ::fork();
    // The child leaves through _exit(), which runs no exit handlers or destructors. It holds
    // copies of the parent's test objects, and their cleanup belongs to the parent.
    if (child == 0) {
        krtusb::client::Levels levels;
        // The result travels as the exit status, because a failed check in the child would be
        // recorded only in the child's copy of the test.
        const bool ok = readRemote(kRemote, levels).ok() && krtusb::client::write(kRemote, 13, false).ok();
        ::_exit(ok ? 0 : 1);
    }
    QVERIFY(child > 0);
    int status = -1;
    // waitpid() with WNOHANG returns 0 while the child runs, so a child that hangs fails this case
    // instead of blocking the whole run.
    QDeadlineTimer deadline(kSettleMs);
    while (::waitpid(child, &status, WNOHANG) == 0 && !deadline.hasExpired())
        QTest::qWait(20);
    if (deadline.hasExpired()) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        QFAIL("the child hung");
    }
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "13"}), "0");
    // And the parent's own session goes on.
    const auto outcome = krtusb::client::write(kRemote, 13, true);
    QVERIFY2(outcome.ok(), outcome.reason.c_str());
    // The child left the output at 0, so reading 1 shows that the parent's own command was carried
    // out.
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "13"}), "1");
}

void TestKrtusbRemote::refusedConnectionsAreTold_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("login");
    QTest::addColumn<uint32_t>("status");
    QTest::addColumn<QString>("told");
    // The names in capitals stand for file paths that do not exist yet;
    // refusedConnectionsAreTold() puts the real paths in their place.
    QTest::newRow("wrong password") << "user=desk password_file=PASSWORD_FILE" << false << true
                                    << uint32_t(KRTUSB_ERR_OFFLINE) << "refused the login";
    QTest::newRow("no password") << "" << false << true << uint32_t(KRTUSB_ERR_OFFLINE) << "refused the login";
    // This file holds the right password, so its permissions are the only reason for the refusal,
    // and the status is a configuration error rather than offline.
    QTest::newRow("password others can read") << "user=desk password_file=OPEN_PASSWORD_FILE" << false << true
                                              << uint32_t(KRTUSB_ERR_CONFIG) << "can be read by other users";
    QTest::newRow("CA that did not sign the broker")
        << "cafile=OTHER_CA" << true << false << uint32_t(KRTUSB_ERR_OFFLINE) << "cannot connect to the broker";
}

void TestKrtusbRemote::refusedConnectionsAreTold()
{
    QFETCH(QString, settings);
    QFETCH(bool, tls);
    QFETCH(bool, login);
    QFETCH(uint32_t, status);
    QFETCH(QString, told);
    QTemporaryDir folder;
    // Each row has a broker of its own, so demanding a login here does not affect host B's bridge
    // on the main broker.
    TestBroker broker(folder.path());
    if (login)
        QVERIFY(broker.requireLogin("desk", "right"));
    QVERIFY(broker.start());
    QTemporaryDir otherFolder;
    TestBroker other(otherFolder.path()); // its CA signed another broker
    // Run only for its CA file; no client connects to this broker.
    QVERIFY(other.start());
    other.stop();
    const auto secret = [&](const QString &name, const QByteArray &text, QFileDevice::Permissions permissions) {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        file.setPermissions(permissions);
        return path;
    };
    const auto own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The longer name has to be replaced first because it contains the shorter one. In the other
    // order "OPEN_PASSWORD_FILE" would become "OPEN_" followed by the path of the wrong password's
    // file. Both files are written for every row, whether or not its settings name them.
    settings.replace("OPEN_PASSWORD_FILE", secret("open", "right\n", own | QFileDevice::ReadOther))
        .replace("PASSWORD_FILE", secret("wrong", "wrong\n", own))
        .replace("OTHER_CA", other.caFile());
    const int port = tls ? broker.tlsPort() : broker.port();
    useConfig(remoteLine(kRemote, m_broker->port(), "krtusb/BOARD-B")
              + remoteLine(4, port, "krtusb/BOARD-B", settings));
    QElapsedTimer clock;
    clock.start();
    krtusb::client::Levels levels;
    // Read once, without polling: the very first call must already give the reason.
    const auto outcome = readRemote(4, levels);
    QCOMPARE(outcome.status, status);
    QVERIFY2(outcome.reason.find(told.toStdString()) != std::string::npos, outcome.reason.c_str());
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    // The other remote board is not disturbed.
    const auto undisturbed = readRemote(kRemote, levels);
    QVERIFY2(undisturbed.ok(), undisturbed.reason.c_str());
}

void TestKrtusbRemote::bridgedBrokersCarryTheBoard()
{
    // The board's bridge is on the main broker; host A talks to another one
    // that mosquitto itself bridges to it.
    QTemporaryDir folder;
    TestBroker nearby(folder.path());
    // The pattern covers every topic below krtusb, so commands, confirmations and levels can all
    // cross between the brokers. It is set before start() so that the broker comes up with it.
    nearby.bridgeTo(m_broker->port(), "krtusb/#");
    QVERIFY(nearby.start());
    // Indexes 2 and 6 are the same board on B, reached through different brokers.
    useConfig(remoteLine(kRemote, m_broker->port(), "krtusb/BOARD-B") + remoteLine(6, nearby.port(), "krtusb/BOARD-B"));
    krtusb::client::Levels levels;
    QTRY_VERIFY_WITH_TIMEOUT(readRemote(6, levels).ok(), kSettleMs);
    QVERIFY(krtusb::client::write(6, 12, false).ok());
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "12"}), "0");
    QCOMPARE(m_hostB->krtusb({"input", "0", "2", "1"}), QString());
    QTRY_VERIFY_WITH_TIMEOUT(readRemote(6, levels).ok() && ((levels.inputs >> 2) & 1), kSettleMs);
}

void TestKrtusbRemote::bridgeReExportsARemoteBoard()
{
    // Host C serves B's board, which it reaches as a remote board, under a
    // base of its own.
    TestHost hostC("C", remoteLine(0, m_broker->port(), "krtusb/BOARD-B").toUtf8());
    // Both bridges are on the same broker, so C needs a different base to keep its topics apart
    // from those of B's bridge.
    QVERIFY(hostC.startBridge(*m_broker, "again/BOARD-B"));
    useConfig(remoteLine(kRemote, m_broker->port(), "krtusb/BOARD-B")
              + remoteLine(8, m_broker->port(), "again/BOARD-B"));
    krtusb::client::Levels levels;
    QTRY_VERIFY_WITH_TIMEOUT(readRemote(8, levels).ok(), kSettleMs);
    krtusb::client::Identity identity;
    QVERIFY(krtusb::client::query(8, identity).ok());
    // C's configuration names no serial, so this one was passed on from B.
    QCOMPARE(identity.serial, "BOARD-B");
    // The command passes through C's bridge and then B's, and the level is checked on B itself, at
    // the far end of the chain.
    QVERIFY(krtusb::client::write(8, 4, false).ok());
    QCOMPARE(m_hostB->krtusb({"get", "0", "out", "4"}), "0");
}

// The guiless main creates a QCoreApplication, so the test has an event loop for its timers and
// processes but needs no display.
QTEST_GUILESS_MAIN(TestKrtusbRemote)
#include "tst_krtusb_remote.moc"
