// krtusb-mqtt against Debian's mosquitto on loopback, driving the virtual
// board of a state file of this test alone.
#include "TestBoardFiles.h"
#include "TestBroker.h"
#include "TestClient.h"
#include "krtusb/krtusb.h"

#include <QtTest>
#include <atomic>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>

namespace {

// Has to equal the SKIP_RETURN_CODE that CTest is given for this test, or a machine without the
// broker reports a failure instead of a skip.
constexpr int kSkip = 77;

// The broker's picture of the board after a change settles within the
// period (1 s) and a lookup.
constexpr int kSettleMs = 5000;

// The defaults, -1 and two empty texts, stand for a program that did not start or did not end in
// time.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end in the test's own environment and keeps its two outputs apart. After
// 10 s it is killed and the untouched defaults are returned, so a hanging program shows as exit
// code -1.
Run runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// True when openssl ended within 20 s with code 0. The certificate steps use bare file names,
// which are resolved in folder.
bool openssl(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start("openssl", arguments);
    return process.waitForFinished(20000) && process.exitCode() == 0;
}

// A certificate for 127.0.0.1 from the test broker's CA that expired in
// 2020, and a CA of its own that signed nothing the broker has.
bool makeBadCertificates(const QString &folder)
{
    // The ca command takes exact start and end dates, but wants a small database in return: this
    // configuration, an index and a serial number file. copy_extensions and policy are set so that
    // the request is accepted as it is.
    QFile config(folder + "/expired.cnf");
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write("[ca]\ndefault_ca = test\n[test]\ndatabase = index.txt\nnew_certs_dir = .\nserial = serial\n"
                 "default_md = sha256\npolicy = any\ncopy_extensions = copy\n[any]\ncommonName = supplied\n");
    config.close();
    // An empty index is a database that has issued nothing yet. The temporary QFile closes again
    // at the end of the statement.
    QFile(folder + "/index.txt").open(QIODevice::WriteOnly);
    QFile serial(folder + "/serial");
    serial.open(QIODevice::WriteOnly);
    serial.write("1000\n");
    serial.close();
    // The expired certificate has the subject, CA and server.ext of the broker's good one and is
    // valid for one day in 2020, so its dates are the one reason to refuse it. Needs ca.pem,
    // ca.key and server.ext, which the broker's first start puts into folder.
    return openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "expired.key", "-out",
                    "expired.csr"},
                   folder)
        && openssl({"ca", "-batch", "-config", "expired.cnf", "-cert", "ca.pem", "-keyfile", "ca.key", "-in",
                    "expired.csr", "-out", "expired.pem", "-startdate", "20200101000000Z", "-enddate",
                    "20200102000000Z", "-extfile", "server.ext", "-notext"},
                   folder)
        && openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=other CA", "-keyout",
                    "other-ca.key", "-out", "other-ca.pem"},
                   folder);
}

// Output bit n as `krtusb read` reports it (1 = de-energised).
int outputBit(int n, int device = 0)
{
    // Asks the board through a separate program, so a test compares what the bridge did with what
    // it publishes.
    const Run run = runProgram(KRTUSB_CLI_PATH, {"read", QString::number(device), "--json"});
    return QJsonDocument::fromJson(run.out.toUtf8()).object()["outputBits"][n].toInt();
}

} // namespace

// Qt Test runs init() before and cleanup() after each case, and for each row of a _data function.
// The folder, the broker object with its ports and the certificates last for the whole run; the
// broker process, the virtual board and the bridge are new for each case. A failed QVERIFY or
// QCOMPARE returns from the case at once, so what has to be undone belongs in cleanup().
class TestKrtusbMqttBroker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void discoveryMessages_data();
    void discoveryMessages();
    void discoveryIdsSurviveRestart();
    void noDiscoveryPublishesNone();
    void setSwitchesTheBoard_data();
    void setSwitchesTheBoard();
    void inputIsPublishedWithinThePeriod();
    void malformedCommandsAreIgnored_data();
    void malformedCommandsAreIgnored();
    void deviceLossIsPublished();
    void brokerRestartIsSurvived();
    void tlsWithTestCa();
    void passwordFileOthersCanReadIsRefused();
    void terminationPublishesOffline();
    void retainedCommandIsClearedNotCarriedOut();
    void hubBirthRepublishesAndDiscoveryOffRemoves();
    void secondBridgeForTheBoardIsRefused();
    void pulseEndsOnTimeAndOnStop();
    void interlockKeepsGroupApart();
    void pulseLastsItsTimeInStateMessages();
    void twoBoardsTwoBridgesStayApart();
    void sharedClientIdBacksOffAndKeepsTheServedBoardOnline();
    void interlockHoldsUnderABurstOfCommands();
    void serviceManagerHearsReadyWatchdogAndStopping();
    void floodsAreBoundedAndTheNextCommandWorks();
    void tlsFailuresNameTheirCause_data();
    void tlsFailuresNameTheirCause();

private:
    // A second bridge, for device 1, with its output on the test's.
    bool startSecondBridge(QProcess &bridge, const QStringList &extraArguments);
    // Owner-only by default, because the bridge refuses a configuration with a password that
    // others can read.
    QString writeConfig(const QByteArray &extra,
                        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool startBridge(const QStringList &extraArguments = {}, const QByteArray &extraConfig = {});
    void stopBridge();

    // Declared before m_broker, so it is destroyed after it: the broker's configuration, log and
    // certificates lie in this folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestBroker> m_broker;
    std::unique_ptr<TestBoardFiles> m_board;
    // One process object, started anew by the cases. A case that restarts the bridge has to wait
    // for the old one to end first.
    QProcess m_bridge;
};

void TestKrtusbMqttBroker::initTestCase()
{
    const QString missing = TestBroker::missingProgram();
    if (!missing.isEmpty()) {
        // CTest reports the run as skipped (SKIP_RETURN_CODE).
        qWarning("SKIP: %s is not installed (scripts/install-deps.sh installs it)", qPrintable(missing));
        // Ends the whole program before a case runs. A QSKIP would end with exit code 0, which
        // CTest counts as passed.
        std::exit(kSkip);
    }
    // Made once for the run, so the slow RSA keys are made once too; each later start finds ca.pem
    // in place.
    m_dir = std::make_unique<QTemporaryDir>();
    m_broker = std::make_unique<TestBroker>(m_dir->path());
}

void TestKrtusbMqttBroker::init()
{
    QVERIFY(m_broker->start());
    m_board = std::make_unique<TestBoardFiles>();
    // The serial number becomes the board ID in the topics, as in krtusb/VA-0001/output/0/state.
    m_board->useConfig("device 0 name=USB-VARN-16 serial=VA-0001\n");
    QFile names(m_board->folder() + "/names.INI");
    QVERIFY(names.open(QIODevice::WriteOnly));
    // Signals count through the outputs and then the inputs: Signal2 is output 2, and Signal20 is
    // input 4, as 20 - 16 = 4. The file is flushed when names goes out of scope, before a bridge
    // starts.
    names.write("[names]\r\nSignal2=Pump\r\nSignal20=Door\r\n");
}

void TestKrtusbMqttBroker::cleanup()
{
    // First, while board and broker are still there: a bridge that ends publishes offline and ends
    // its pulses.
    stopBridge();
    m_board.reset();
    // A broker without persistence forgets the retained messages of the case.
    m_broker->stop();
}

// Writes the one configuration file of the case, replacing an earlier one, and returns its path.
// extra comes last, and the TLS cases rely on that: their second host or port line has to win over
// the one written here.
QString TestKrtusbMqttBroker::writeConfig(const QByteArray &extra, QFileDevice::Permissions permissions)
{
    const QString path = m_board->folder() + "/krtusb-mqtt.conf";
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("host = 127.0.0.1\nport = " + QByteArray::number(m_broker->port())
               + "\nnames_file = " + m_board->folder().toUtf8() + "/names.INI\n" + extra);
    file.close();
    // Set explicitly, since a new file gets its mode from the umask and a rewritten one keeps its
    // old mode.
    file.setPermissions(permissions);
    return path;
}

// Starts the bridge and waits for its availability on the default topic of board VA-0001. Cases
// with another base topic, or ones that read the bridge's log, start it themselves.
bool TestKrtusbMqttBroker::startBridge(const QStringList &extraArguments, const QByteArray &extraConfig)
{
    // The bridge's messages go straight to the test's own output, so readAll() would find nothing
    // after this.
    m_bridge.setProcessChannelMode(QProcess::ForwardedChannels);
    m_bridge.start(KRTUSB_MQTT_PATH, QStringList{"--config", writeConfig(extraConfig)} + extraArguments);
    if (!m_bridge.waitForStarted())
        return false;
    QDeadlineTimer deadline(kSettleMs);
    // Needs no pause: each lookup starts mosquitto_sub, which waits up to 1 s when nothing is
    // retained. An online left by an earlier bridge would end the loop at once, but a bridge that
    // ended in order left offline.
    while (!deadline.hasExpired())
        if (m_broker->retained("krtusb/VA-0001/availability") == "online")
            return true;
    return false;
}

void TestKrtusbMqttBroker::stopBridge()
{
    if (m_bridge.state() == QProcess::NotRunning)
        return;
    // SIGTERM is the orderly end, after which the cases check exit code 0 and released outputs;
    // SIGKILL follows after 5 s.
    m_bridge.terminate();
    if (!m_bridge.waitForFinished(5000)) {
        m_bridge.kill();
        m_bridge.waitForFinished();
    }
}

void TestKrtusbMqttBroker::discoveryMessages_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stateTopic");
    QTest::addColumn<QString>("commandTopic");
    // unique_id and topics are both built from the serial number, so the rows spell out what a hub
    // stores for good.
    const QString uid = "krtusb_VA-0001_";
    const QString base = "krtusb/VA-0001/";
    QTest::newRow("output 0") << "homeassistant/switch/" + uid + "output_0/config"
                              << "Output 0" << base + "output/0/state" << base + "output/0/set";
    QTest::newRow("named output 2") << "homeassistant/switch/" + uid + "output_2/config"
                                    << "Pump" << base + "output/2/state" << base + "output/2/set";
    QTest::newRow("output 15") << "homeassistant/switch/" + uid + "output_15/config"
                               << "Output 15" << base + "output/15/state" << base + "output/15/set";
    // An input has no command topic. The empty string matches the missing key, which toString()
    // also reads as empty.
    QTest::newRow("named input 4") << "homeassistant/binary_sensor/" + uid + "input_4/config"
                                   << "Door" << base + "input/4/state" << QString();
    QTest::newRow("input 15") << "homeassistant/binary_sensor/" + uid + "input_15/config"
                              << "Input 15" << base + "input/15/state" << QString();
}

void TestKrtusbMqttBroker::discoveryMessages()
{
    QFETCH(QString, topic);
    QFETCH(QString, name);
    QFETCH(QString, stateTopic);
    QFETCH(QString, commandTopic);
    QVERIFY(startBridge());
    // 16 switches and 16 binary sensors. The count also ends mosquitto_sub, so this shows at least
    // 32 messages, not that there are no more.
    QCOMPARE(m_broker->retainedLines("homeassistant/#", 32).size(), 32);

    const QJsonObject config = QJsonDocument::fromJson(m_broker->retained(topic)).object();
    QCOMPARE(config["name"].toString(), name);
    // The third part of the topic: homeassistant/switch/krtusb_VA-0001_output_0/config gives
    // krtusb_VA-0001_output_0.
    QCOMPARE(config["unique_id"].toString(), topic.section('/', 2, 2));
    QCOMPARE(config["state_topic"].toString(), stateTopic);
    QCOMPARE(config["command_topic"].toString(), commandTopic);
    QCOMPARE(config["payload_on"].toString(), "ON");
    QCOMPARE(config["payload_off"].toString(), "OFF");
    QCOMPARE(config["availability_topic"].toString(), "krtusb/VA-0001/availability");
    QCOMPARE(config["device"]["identifiers"][0].toString(), "krtusb_VA-0001");
    // The name that init() gave the device in the board configuration.
    QCOMPARE(config["device"]["model"].toString(), "USB-VARN-16");
    QCOMPARE(config["device"]["hw_version"].toString(), "product ID 0x8010");
}

void TestKrtusbMqttBroker::discoveryIdsSurviveRestart()
{
    // The same IDs after a restart keep the hub's entities and their history.
    QVERIFY(startBridge());
    const QStringList first = m_broker->retainedLines("homeassistant/#", 32);
    stopBridge();
    // The broker keeps nothing on disk, so the second list can come from the second bridge run
    // alone.
    m_broker->stop();
    QVERIFY(m_broker->start());
    QVERIFY(startBridge());
    // Compares whole lines, topic and payload, and their order.
    QCOMPARE(m_broker->retainedLines("homeassistant/#", 32), first);
}

void TestKrtusbMqttBroker::noDiscoveryPublishesNone()
{
    QVERIFY(startBridge({"--no-discovery"}));
    // Shows that the bridge has published its states, so the empty list below is not just a matter
    // of being early.
    QCOMPARE(m_broker->retained("krtusb/VA-0001/output/0/state"), "OFF");
    QVERIFY(m_broker->retainedLines("homeassistant/#", 1).isEmpty());
}

// bit is the level on the board and state the word on the topic, which run against each other: 0
// is energised and ON, 1 is released and OFF. The payloads 0 and 1 follow the level, so 0 switches
// on. Each row starts from a released output.
void TestKrtusbMqttBroker::setSwitchesTheBoard_data()
{
    QTest::addColumn<QByteArrayList>("payloads");
    QTest::addColumn<int>("bit");
    QTest::addColumn<QByteArray>("state");
    QTest::newRow("ON energises") << QByteArrayList{"ON"} << 0 << QByteArray("ON");
    QTest::newRow("OFF after ON") << QByteArrayList{"ON", "OFF"} << 1 << QByteArray("OFF");
    QTest::newRow("TOGGLE") << QByteArrayList{"TOGGLE"} << 0 << QByteArray("ON");
    QTest::newRow("TOGGLE twice") << QByteArrayList{"TOGGLE", "TOGGLE"} << 1 << QByteArray("OFF");
    QTest::newRow("0 as krtusb write") << QByteArrayList{"0"} << 0 << QByteArray("ON");
    QTest::newRow("1 after 0") << QByteArrayList{"0", "1"} << 1 << QByteArray("OFF");
}

void TestKrtusbMqttBroker::setSwitchesTheBoard()
{
    QFETCH(QByteArrayList, payloads);
    QFETCH(int, bit);
    QFETCH(QByteArray, state);
    QVERIFY(startBridge());
    for (const QByteArray &payload : payloads) {
        // TOGGLE twice shows why the loop waits: it goes 1, 0, 1, and without the wait the final
        // check for 1 could pass before either command arrived. OFF and 1 are exempt, as they
        // stand last in their rows and the check after the loop waits for them.
        const int before = outputBit(7);
        m_broker->publish("krtusb/VA-0001/output/7/set", payload);
        // Each command lands before the next one is sent.
        QTRY_VERIFY_WITH_TIMEOUT(outputBit(7) != before || payload == "OFF" || payload == "1", kSettleMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(7), bit, kSettleMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/output/7/state"), state, kSettleMs);
    // The neighbouring output stayed released.
    QCOMPARE(outputBit(6), 1);
}

void TestKrtusbMqttBroker::inputIsPublishedWithinThePeriod()
{
    QVERIFY(startBridge());
    QCOMPARE(m_broker->retained("krtusb/VA-0001/input/9/state"), "OFF");
    // Changes the virtual input behind the bridge's back; the bridge has to notice it by its own
    // periodic reading.
    QCOMPARE(runProgram(KRTUSB_CLI_PATH, {"input", "0", "9", "1"}).exitCode, 0);
    QElapsedTimer published;
    published.start();
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/input/9/state"), "ON", kSettleMs);
    // The period of 1 s, plus starting mosquitto_sub for the lookups, plus some slack for a busy
    // machine.
    QVERIFY2(published.elapsed() < 2500, qPrintable(QString::number(published.elapsed())));
}

// Three kinds of rows: a bad payload for a valid output, an output number outside 0 to 15, and a
// number not written as plain decimal. 05 is among them because a lenient parser would take it for
// output 5.
void TestKrtusbMqttBroker::malformedCommandsAreIgnored_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QByteArray>("payload");
    const QString set = "krtusb/VA-0001/output/5/set";
    QTest::newRow("empty payload") << set << QByteArray();
    QTest::newRow("number 2") << set << QByteArray("2");
    QTest::newRow("JSON") << set << QByteArray(R"({"state":"ON"})");
    // This escape sequence clears a terminal's screen if a log line repeats it raw.
    QTest::newRow("control characters") << set << QByteArray("\x1b[2J");
    // Fits below Linux's limit of 128 KiB for one argument, which counts because publish() hands
    // the payload to mosquitto_pub on its command line.
    QTest::newRow("long") << set << QByteArray(100000, 'O');
    QTest::newRow("output 16") << "krtusb/VA-0001/output/16/set" << QByteArray("ON");
    QTest::newRow("output -1") << "krtusb/VA-0001/output/-1/set" << QByteArray("ON");
    QTest::newRow("output 05") << "krtusb/VA-0001/output/05/set" << QByteArray("ON");
    QTest::newRow("output word") << "krtusb/VA-0001/output/five/set" << QByteArray("ON");
}

void TestKrtusbMqttBroker::malformedCommandsAreIgnored()
{
    QFETCH(QString, topic);
    QFETCH(QByteArray, payload);
    QVERIFY(startBridge());
    // publish() returns after its client has ended, so the bad command is sent before the good
    // one.
    m_broker->publish(topic, payload);
    // A good command after it is carried out, and nothing else changed.
    m_broker->publish("krtusb/VA-0001/output/1/set", "ON");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(1), 0, kSettleMs);
    const Run read = runProgram(KRTUSB_CLI_PATH, {"read", "0", "--json"});
    // 0xFFFD has bit 1 clear and the other 15 set: output 1 is energised and the rest, output 5
    // included, are released.
    QCOMPARE(QJsonDocument::fromJson(read.out.toUtf8()).object()["outputs"].toInt(), 0xFFFD);
    QCOMPARE(m_bridge.state(), QProcess::Running);
}

void TestKrtusbMqttBroker::deviceLossIsPublished()
{
    QVERIFY(startBridge());
    // Takes the virtual board away while the bridge runs. The bridge has to report it and stay,
    // since plugging the board in again is expected to be enough.
    QCOMPARE(runProgram(KRTUSB_CLI_PATH, {"unplug", "0"}).exitCode, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/availability"), "offline", kSettleMs);
    QCOMPARE(runProgram(KRTUSB_CLI_PATH, {"plug", "0"}).exitCode, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/availability"), "online", kSettleMs);
    QCOMPARE(m_bridge.state(), QProcess::Running);
}

void TestKrtusbMqttBroker::brokerRestartIsSurvived()
{
    QVERIFY(startBridge());
    m_broker->publish("krtusb/VA-0001/output/4/set", "ON");
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/output/4/state"), "ON", kSettleMs);

    m_broker->stop();
    // Longer than the bridge's period of 1 s, so it goes through at least one round without a
    // broker.
    QTest::qWait(1500);
    QCOMPARE(m_bridge.state(), QProcess::Running);
    // The new broker holds nothing: whatever it has, the bridge published again.
    QVERIFY(m_broker->start());
    // Twice the usual time, since the bridge's wait before it connects again comes on top.
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/availability"), "online", 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/output/4/state"), "ON", kSettleMs);
    // This input never changed, so its message proves that the bridge sends its full state after a
    // reconnect and not just changes.
    QCOMPARE(m_broker->retained("krtusb/VA-0001/input/15/state"), "OFF");
    QCOMPARE(m_broker->retainedLines("homeassistant/#", 32).size(), 32);
    // Commands work again.
    m_broker->publish("krtusb/VA-0001/output/4/set", "OFF");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(4), 1, kSettleMs);
}

void TestKrtusbMqttBroker::tlsWithTestCa()
{
    // The second port line replaces the plain port that writeConfig() put first. startBridge()
    // still looks at the plain listener, which works because both listeners belong to one broker
    // and share its retained messages.
    QVERIFY(startBridge({},
                        "tls = on\nca_file = " + m_broker->caFile().toUtf8()
                            + "\nport = " + QByteArray::number(m_broker->tlsPort()) + "\n"));
    QCOMPARE(m_broker->retainedOverTls("krtusb/VA-0001/availability"), "online");
}

void TestKrtusbMqttBroker::passwordFileOthersCanReadIsRefused()
{
    // Mode 604: the owner's usual rights plus reading for others, the smallest step that exposes
    // the password.
    const QString config = writeConfig("username = me\npassword = secret\n",
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // Run to its end instead of through startBridge(), since the bridge is expected to give up by
    // itself.
    const Run run = runProgram(KRTUSB_MQTT_PATH, {"--config", config});
    QCOMPARE(run.exitCode, 3);
    // The message has to name the very command that repairs the file.
    QVERIFY2(run.err.contains("chmod 600 " + config), qPrintable(run.err));
}

void TestKrtusbMqttBroker::terminationPublishesOffline()
{
    // SIGTERM is what a service manager sends, SIGINT what Ctrl+C sends. The second round starts
    // with the first one's offline retained, so startBridge() has to see a new online.
    for (const int signal : {SIGTERM, SIGINT}) {
        QVERIFY(startBridge());
        ::kill(m_bridge.processId(), signal);
        // Waited for before the checks, since exit status and code count once the process has
        // ended.
        QVERIFY(m_bridge.waitForFinished(5000));
        QCOMPARE(m_bridge.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_bridge.exitCode(), 0);
        QCOMPARE(m_broker->retained("krtusb/VA-0001/availability"), "offline");
    }
}

void TestKrtusbMqttBroker::retainedCommandIsClearedNotCarriedOut()
{
    // Stored before the bridge subscribes, so the broker delivers it marked as retained: an old
    // command, not one given now.
    m_broker->publishRetained("krtusb/VA-0001/output/2/set", "ON");
    QVERIFY(startBridge());
    // Checked before the output: once the message is gone the bridge has dealt with it, so a
    // released output means ignored and not merely pending.
    QTRY_VERIFY_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/output/2/set").isEmpty(), kSettleMs);
    QCOMPARE(outputBit(2), 1);
    QCOMPARE(m_broker->retained("krtusb/VA-0001/output/2/state"), "OFF");
    // Live commands still switch, in any letter case.
    m_broker->publish("krtusb/VA-0001/output/2/set", "on");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(2), 0, kSettleMs);
}

void TestKrtusbMqttBroker::hubBirthRepublishesAndDiscoveryOffRemoves()
{
    const QString config = "homeassistant/switch/krtusb_VA-0001_output_2/config";
    QVERIFY(startBridge());
    QCOMPARE(QJsonDocument::fromJson(m_broker->retained(config)).object()["name"].toString(), "Pump");
    // Someone removes the configuration, as a hub's restart may lose it.
    m_broker->publishRetained(config, "");
    // The hub's birth message, which tells the bridge that a hub has come up and may need its
    // configuration again.
    m_broker->publish("homeassistant/status", "online");
    // The message was deleted just before, so anything found here was published in answer to the
    // birth message.
    QTRY_VERIFY_WITH_TIMEOUT(!m_broker->retained(config).isEmpty(), 2000);

    // A names edit reaches the hub within two periods.
    QFile names(m_board->folder() + "/names.INI");
    QVERIFY(names.open(QIODevice::WriteOnly | QIODevice::Truncate));
    names.write("[names]\r\nSignal2=Fountain\r\n");
    // Writes the buffered text out, so the bridge can read the new names during the wait.
    names.close();
    // Two periods of 1 s for the bridge and 1 s for the lookup.
    QTRY_COMPARE_WITH_TIMEOUT(QJsonDocument::fromJson(m_broker->retained(config)).object()["name"].toString(),
                              "Fountain", 2000 + 1000);

    // The broker keeps running, so the 32 configurations of the first bridge are still retained
    // and the next one has something to remove.
    stopBridge();
    QVERIFY(startBridge({}, "discovery = off\n"));
    QTRY_VERIFY_WITH_TIMEOUT(m_broker->retainedLines("homeassistant/#", 1).isEmpty(), kSettleMs);
}

void TestKrtusbMqttBroker::secondBridgeForTheBoardIsRefused()
{
    QVERIFY(startBridge());
    QProcess second;
    // Uses the file that startBridge() wrote, so both bridges want the same board on the same
    // topics.
    second.start(KRTUSB_MQTT_PATH, {"--config", m_board->folder() + "/krtusb-mqtt.conf"});
    QVERIFY(second.waitForFinished(kSettleMs));
    QCOMPARE(second.exitCode(), 3);
    QVERIFY2(second.readAllStandardError().contains("already serves board VA-0001"), "no reason given");
    // The refused bridge must not have published offline on the topic that the first one serves.
    QCOMPARE(m_broker->retained("krtusb/VA-0001/availability"), "online");
}

void TestKrtusbMqttBroker::pulseEndsOnTimeAndOnStop()
{
    QVERIFY(startBridge());
    // Long enough for outputBit(), which starts krtusb each time, to catch the output at 0 before
    // it goes back to 1.
    m_broker->publish("krtusb/VA-0001/output/3/pulse", "700");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(3), 0, kSettleMs);
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(3), 1, kSettleMs);
    QCOMPARE(m_broker->retained("krtusb/VA-0001/output/3/state"), "OFF");

    // An hour, which cannot pass during the test: if the output is released after stopBridge(),
    // the stop did it.
    m_broker->publish("krtusb/VA-0001/output/3/pulse", "3600000");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(3), 0, kSettleMs);
    stopBridge();
    QCOMPARE(m_bridge.exitCode(), 0);
    QCOMPARE(outputBit(3), 1);
}

void TestKrtusbMqttBroker::interlockKeepsGroupApart()
{
    QVERIFY(startBridge({}, "interlock = 0,1\n"));
    m_broker->publish("krtusb/VA-0001/output/0/set", "ON");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(0), 0, kSettleMs);
    m_broker->publish("krtusb/VA-0001/output/1/set", "ON");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(1), 0, kSettleMs);
    // Read once, without waiting: when output 1 is seen energised, output 0 has to be released
    // already.
    QCOMPARE(outputBit(0), 1);
}

// Reuses the first bridge's configuration file, so writeConfig() has to have run before. Returns
// once the process exists; the callers wait for its online message or read its output themselves.
bool TestKrtusbMqttBroker::startSecondBridge(QProcess &bridge, const QStringList &extraArguments)
{
    bridge.setProcessChannelMode(QProcess::MergedChannels);
    bridge.start(KRTUSB_MQTT_PATH,
                 QStringList{"--config", m_board->folder() + "/krtusb-mqtt.conf", "--device", "1"} + extraArguments);
    return bridge.waitForStarted();
}

void TestKrtusbMqttBroker::pulseLastsItsTimeInStateMessages()
{
    QVERIFY(startBridge());
    TestClient client(m_broker->port(), "krtusb/VA-0001/output/3/state");
    QVERIFY(client.start());
    // Commands from a connection of their own: the broker's acknowledgement
    // of one would hold back the state messages on the same connection
    // (the broker does not set TCP_NODELAY) by the client's delayed ACK.
    TestClient commands(m_broker->port(), "krtusb/VA-0001/info");
    QVERIFY(commands.start());
    const QString state = "krtusb/VA-0001/output/3/state";
    // The retained state comes first and marks the starting point before a pulse is sent.
    QVERIFY(client.waitFor(state, "OFF"));
    // Far from the 20 ms of an idle machine, but a wrong length shows.
    for (const int ms : {300, 1000}) {
        // Searching from the current end keeps messages of the earlier pulse from matching.
        const int from = int(client.messages().size());
        commands.publish("krtusb/VA-0001/output/3/pulse", QByteArray::number(ms));
        const auto on = client.waitFor(state, "ON", from);
        QVERIFY(on);
        const auto off = client.waitFor(state, "OFF", from, std::chrono::milliseconds(ms + kSettleMs));
        QVERIFY(off);
        const auto lasted = std::chrono::duration_cast<std::chrono::milliseconds>(off->arrived - on->arrived).count();
        // Allows 280 to 600 ms for a pulse of 300, and 980 to 2000 ms for one of 1000. The lower
        // limit gives way by 20 ms because both arrival times can jitter.
        QVERIFY2(lasted >= ms - 20 && lasted <= ms * 2, qPrintable(QString("lasted %1 ms").arg(lasted)));
    }

    // The command line's pulse, ended early, leaves the output off.
    QProcess pulse;
    // A minute is more than the test waits, so the signal has to be what ends this pulse.
    pulse.start(KRTUSB_CLI_PATH, {"pulse", "0", "3", "60000"});
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(3), 0, kSettleMs);
    ::kill(pulse.processId(), SIGTERM);
    QVERIFY(pulse.waitForFinished(kSettleMs));
    // The shell's way to report a death by signal: 128 + 15 = 143.
    QCOMPARE(pulse.exitCode(), 128 + SIGTERM);
    QCOMPARE(outputBit(3), 1);
    // Starts at the last message already recorded. If that is the OFF it matches at once; if it is
    // still the ON, the search goes on with what arrives next.
    QVERIFY(client.waitFor(state, "OFF", int(client.messages().size()) - 1));
}

void TestKrtusbMqttBroker::twoBoardsTwoBridgesStayApart()
{
    // Replaces the single board of init() before a bridge has read it.
    m_board->useConfig("device 0 serial=VA-0001\ndevice 1 serial=VA-0002\n");
    // Subscribed to everything before the first bridge starts, so the record covers the whole life
    // of both.
    TestClient client(m_broker->port(), "#");
    QVERIFY(client.start());
    QVERIFY(startBridge({"--device", "0"}));
    QProcess second;
    QVERIFY(startSecondBridge(second, {}));
    QVERIFY(client.waitFor("krtusb/VA-0002/availability", "online"));
    // Two bridges with 32 messages each. Asking for 66 lets a surplus show, at the price of
    // waiting out mosquitto_sub's 2 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retainedLines("homeassistant/#", 66).size(), 64, kSettleMs);

    // Every topic and ID of one bridge names its own board only.
    QSet<QString> ids;
    for (const QString &line : m_broker->retainedLines("homeassistant/#", 64)) {
        // A line is the topic, a space and the JSON. The topic holds no space, so the first one
        // separates them, and section(' ', 1) keeps the spaces inside the JSON.
        const QString topic = line.section(' ', 0, 0);
        const QJsonObject config = QJsonDocument::fromJson(line.section(' ', 1).toUtf8()).object();
        const QString board = topic.contains("VA-0001") ? "VA-0001" : "VA-0002";
        QVERIFY2(topic.contains(board) && !topic.contains(board == "VA-0001" ? "VA-0002" : "VA-0001"),
                 qPrintable(topic));
        const QString id = config["unique_id"].toString();
        // ids collects over both boards, so an ID used twice fails here, even by the same bridge.
        QVERIFY2(id.contains(board) && !ids.contains(id), qPrintable(id));
        ids.insert(id);
        QVERIFY2(config["state_topic"].toString().startsWith("krtusb/" + board + "/"), qPrintable(line));
        QCOMPARE(config["device"]["identifiers"].toArray().first().toString().contains(board), true);
    }
    QCOMPARE(ids.size(), 64);

    client.publish("krtusb/VA-0001/output/9/set", "ON");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(9, 0), 0, kSettleMs);
    client.publish("krtusb/VA-0002/output/4/set", "TOGGLE");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(4, 1), 0, kSettleMs);
    QVERIFY(client.waitFor("krtusb/VA-0002/output/4/state", "ON"));
    // The crosswise check: each output that was switched on one board is still released on the
    // other.
    QCOMPARE(outputBit(9, 1), 1);
    QCOMPARE(outputBit(4, 0), 1);

    // Ends one bridge in order; its offline has to appear on its own topic and nowhere else.
    second.terminate();
    QVERIFY(second.waitForFinished(kSettleMs));
    QVERIFY(client.waitFor("krtusb/VA-0002/availability", "offline"));
    QCOMPARE(m_broker->retained("krtusb/VA-0001/availability"), "online");
    // Goes through the whole record, since a short offline followed by online would not show in
    // the retained message.
    for (const TestClient::Message &message : client.messages())
        QVERIFY2(!(message.topic == "krtusb/VA-0001/availability" && message.payload == "offline"),
                 "the other bridge's end took this board offline");
}

void TestKrtusbMqttBroker::sharedClientIdBacksOffAndKeepsTheServedBoardOnline()
{
    // Two hosts that kept one base topic and one client ID: whichever
    // bridge the broker dropped last, the other one serves the topic.
    m_board->useConfig("device 0 serial=VA-0001\ndevice 1 serial=VA-0002\n");
    TestClient client(m_broker->port(), "shared/availability");
    QVERIFY(client.start());
    // An MQTT broker drops the older connection when a second client comes with the same ID, so
    // these two bridges keep pushing each other out.
    const QByteArray settings = "client_id = krtusb-test\nbase_topic = shared\n";
    m_bridge.setProcessChannelMode(QProcess::MergedChannels);
    // Not through startBridge(), which waits on krtusb/VA-0001/availability while this bridge
    // publishes under shared.
    m_bridge.start(KRTUSB_MQTT_PATH, {"--config", writeConfig(settings), "--device", "0"});
    QVERIFY(client.waitFor("shared/availability", "online"));
    QProcess second;
    QVERIFY(startSecondBridge(second, {}));

    QByteArray log;
    // Waits of 1, 2 and 4 s add up to 7 s, so 8 s cover three of them. Reading both outputs in
    // turn collects the log during that time.
    for (QDeadlineTimer watched(8000); !watched.hasExpired();) {
        m_bridge.waitForReadyRead(50);
        second.waitForReadyRead(50);
        log += m_bridge.readAll() + second.readAll();
    }
    QVERIFY2(log.contains("another client connected with the same client ID"), log.constData());
    // Each drop doubles the wait: 1, 2, 4 s. Taking over from each other
    // at once gave dozens a second.
    const QList<TestClient::Message> messages = client.messages();
    const auto connections = std::count_if(messages.begin(), messages.end(), [](const TestClient::Message &message) {
        return message.payload == "online";
    });
    // Each online stands for one connection. Two is the least, one for each bridge, and shows that
    // the second one got in at all.
    QVERIFY2(connections >= 2 && connections <= 7, qPrintable(QString("%1 connections").arg(connections)));
    // An offline that the drop publishes comes before the other's online.
    for (qsizetype i = 0; i < messages.size(); ++i) {
        if (messages[i].payload != "offline" || messages[i].retained)
            continue;
        // The very next message has to be an online within a second. An offline at the end of the
        // list fails too, since nobody would be serving the topic.
        const bool answered = i + 1 < messages.size() && messages[i + 1].payload == "online"
            && messages[i + 1].arrived - messages[i].arrived < std::chrono::seconds(1);
        QVERIFY2(answered, qPrintable(QString("offline %1 of %2 not followed by online").arg(i).arg(messages.size())));
    }
    second.terminate();
    QVERIFY(second.waitForFinished(kSettleMs));
}

void TestKrtusbMqttBroker::interlockHoldsUnderABurstOfCommands()
{
    // Two groups, so the test also shows that switching in one does not depend on the other.
    QVERIFY(startBridge({}, "interlock = 0,1,2 5,6\n"));
    TestClient client(m_broker->port(), "krtusb/VA-0001/output/+/state");
    QVERIFY(client.start());

    // Shared with the reader thread, hence atomic: the test clears reading to end it, and the
    // thread counts in the other two.
    std::atomic<bool> reading = true;
    std::atomic<int> reads = 0;
    std::atomic<int> together = 0;
    // Watches the board directly through the library, about once per millisecond, while the bridge
    // works off the burst. The state messages could not show a short overlap between two of them.
    std::thread reader([&] {
        while (reading) {
            std::array<uint8_t, 4> bytes{};
            if (DIO_ReadAll(0, bytes.data()) == KRTUSB_OK) {
                // Joins the two output bytes, low one first, and inverts them so that 1 means
                // energised. Bytes FD and FF give 0xFFFD and so 0x0002: output 1 alone.
                const uint16_t energized = uint16_t(~(bytes[0] | bytes[1] << 8));
                // 0x07 covers outputs 0, 1 and 2, and 0x60 covers 5 and 6. More than one bit
                // within a mask means two outputs of a group were on together.
                if (std::popcount(unsigned(energized & 0x07)) > 1 || std::popcount(unsigned(energized & 0x60)) > 1)
                    ++together;
                ++reads;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // A fixed seed gives the same 200 commands in each run, so a failure can be repeated.
    QRandomGenerator random(25);
    const QList<int> outputs{0, 1, 2, 5, 6};
    const QList<QByteArray> commands{"ON", "OFF", "TOGGLE", "0", "1"};
    for (int i = 0; i < 200; ++i) {
        const int output = outputs[random.bounded(outputs.size())];
        // About one command in five is a pulse of 1 to 29 ms, as the upper bound is excluded.
        // Their ends fall between the other commands, which adds switching that no command asked
        // for at that moment.
        if (random.bounded(5) == 0)
            client.publish(QString("krtusb/VA-0001/output/%1/pulse").arg(output),
                           QByteArray::number(random.bounded(1, 30)));
        else
            client.publish(QString("krtusb/VA-0001/output/%1/set").arg(output),
                           commands[random.bounded(commands.size())]);
    }
    // Queued after the burst, so done once the bridge has carried it out.
    client.publish("krtusb/VA-0001/output/15/set", "ON");
    // Kept in a variable and checked after the join: a failing QVERIFY here would return while the
    // thread runs, and destroying a joinable std::thread ends the program.
    const bool done = bool(client.waitFor("krtusb/VA-0001/output/15/state", "ON", 0, std::chrono::seconds(30)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the last pulses end
    reading = false;
    reader.join();
    QVERIFY(done);
    // Without enough successful reads, a count of zero overlaps would prove little. Failed reads
    // are not counted.
    QVERIFY2(reads > 50, qPrintable(QString("%1 reads").arg(reads)));
    QCOMPARE(together.load(), 0);
}

void TestKrtusbMqttBroker::serviceManagerHearsReadyWatchdogAndStopping()
{
    // systemd's side: a datagram socket for the notifications, and the
    // journal's stream variable naming the bridge's standard error.
    const QByteArray socketPath = QFile::encodeName(m_dir->filePath("notify"));
    // Bound before the bridge starts, so that its first notification finds a receiver.
    const int notify = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    QVERIFY(notify >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // address was zeroed, so the path copied without its terminator still ends in a zero byte.
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ::unlink(socketPath.constData());
    QCOMPARE(::bind(notify, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    QProcess bridge;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NOTIFY_SOCKET", QString::fromLocal8Bit(socketPath));
    // In microseconds, so 0.2 s: a watchdog message is due long before hear() gives up after 5 s.
    environment.insert("WATCHDOG_USEC", "200000");
    bridge.setProcessEnvironment(environment);
    // Keeps standard error as a pipe of its own, which is read and checked line by line at the
    // end.
    bridge.setProcessChannelMode(QProcess::SeparateChannels);
    // The shell puts the device and inode of its own standard error into JOURNAL_STREAM, as
    // systemd does for a service logging to the journal. exec then replaces the shell, so the
    // bridge keeps the same standard error and the process ID that terminate() signals. $0 is the
    // bridge's path and $@ its arguments.
    bridge.start("/bin/sh",
                 {"-c", "JOURNAL_STREAM=$(stat -L -c %d:%i /proc/self/fd/2) exec \"$0\" \"$@\"", KRTUSB_MQTT_PATH,
                  "--config", writeConfig({})});
    QStringList heard;
    // Waits until a given line has been heard. A datagram can hold several lines, so it is split,
    // and all are kept in heard; a later call also finds what came along with an earlier message.
    const auto hear = [&](const QString &what) {
        for (QDeadlineTimer deadline(kSettleMs); !deadline.hasExpired();) {
            if (heard.contains(what))
                return true;
            pollfd ready{notify, POLLIN, 0};
            // Waits in steps of 100 ms, so the deadline is looked at even when nothing arrives.
            if (::poll(&ready, 1, 100) == 1) {
                char buffer[512];
                const ssize_t n = ::recv(notify, buffer, sizeof buffer, 0);
                if (n > 0)
                    heard += QString::fromUtf8(buffer, n).split('\n');
            }
        }
        return heard.contains(what);
    };
    QVERIFY2(hear("READY=1"), qPrintable(heard.join('|')));
    QVERIFY2(heard.contains("STATUS=board VA-0001 on topics krtusb/VA-0001/…"), qPrintable(heard.join('|')));
    // Forgets what came with the start, so the watchdog message has to be one received after
    // READY=1.
    heard.clear();
    QVERIFY2(hear("WATCHDOG=1"), qPrintable(heard.join('|')));
    bridge.terminate();
    QVERIFY(hear("STOPPING=1"));
    QVERIFY(bridge.waitForFinished(kSettleMs));
    ::close(notify);
    const QByteArray log = bridge.readAllStandardError();
    QVERIFY2(log.startsWith("<6>device 0 (USB-VARN-16, board ID VA-0001) on topics krtusb/VA-0001/"), log.constData());
    // Each line needs a priority prefix from <3>, error, to <6>, information. The empty text after
    // the last line break is let through.
    for (const QByteArray &line : log.split('\n'))
        QVERIFY2(line.isEmpty() || QRegularExpression("^<[3-6]>").match(QString::fromUtf8(line)).hasMatch(),
                 line.constData());
}

void TestKrtusbMqttBroker::floodsAreBoundedAndTheNextCommandWorks()
{
    // Started here and not by startBridge(), because the log is read below and must not be
    // forwarded.
    m_bridge.setProcessChannelMode(QProcess::MergedChannels);
    m_bridge.start(KRTUSB_MQTT_PATH, {"--config", writeConfig({})});
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/availability"), QByteArray("online"), kSettleMs);
    // States and commands travel on separate connections, so the flood does not stand between the
    // broker and the state message awaited below.
    TestClient states(m_broker->port(), "krtusb/VA-0001/output/5/state");
    QVERIFY(states.start());
    TestClient sender(m_broker->port(), "krtusb/VA-0001/info");
    QVERIFY(sender.start());
    QElapsedTimer flooding;
    flooding.start();

    // 50 MiB, far beyond what a command line could carry, so it goes through TestClient.
    sender.publish("krtusb/VA-0001/output/1/set", QByteArray(50 * 1024 * 1024, 'N'));
    // 302 bytes that would be a plain ON after trimming. Output 1 is checked below to be still
    // released, so the length alone has to rule it out.
    sender.publish("krtusb/VA-0001/output/1/set", "ON" + QByteArray(300, ' '));
    // One wrong payload 20000 times, to see that the log does not grow with the number of
    // messages.
    for (int i = 0; i < 20000; ++i)
        sender.publish("krtusb/VA-0001/output/2/set", "junk");
    // The broker keeps at most 1000 messages queued for a slow client and
    // drops the rest, so the command is repeated until the flood has drained.
    bool switched = false;
    for (int attempt = 0; attempt < 30 && !switched; ++attempt) {
        // ON can be repeated without harm, where TOGGLE would undo itself. With 30 attempts of 2 s
        // the flood has about a minute to drain.
        sender.publish("krtusb/VA-0001/output/5/set", "ON");
        switched = bool(states.waitFor("krtusb/VA-0001/output/5/state", "ON", 0, std::chrono::seconds(2)));
    }
    QVERIFY(switched);
    // Taken as soon as the command worked; the number of log lines allowed below grows with it.
    const qint64 seconds = flooding.elapsed() / 1000;

    // VmHWM is the largest resident size the process has had, so a peak that is over by now still
    // counts. The bridge has to be running for this file to exist.
    QFile status(QString("/proc/%1/status").arg(m_bridge.processId()));
    QVERIFY(status.open(QIODevice::ReadOnly));
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmHWM:");
    const QByteArray peak = text.mid(at, text.indexOf('\n', at) - at);
    // Cuts the number out of a line like "VmHWM:    12345 kB": mid(6) drops the label, and the
    // first word of the rest is the value. Text that is no number gives 0, which the check below
    // rejects.
    const qint64 peakKb = peak.mid(6).trimmed().split(' ').value(0).toLongLong();
    // AddressSanitizer's shadow memory and quarantine add about 30 MB; a
    // copied 50 MB payload still shows far above either limit.
#if defined(__SANITIZE_ADDRESS__)
    constexpr qint64 kPeakLimitKb = 128 * 1024;
#else
    // 65536 kB. One 50 MiB payload is 51200 kB and fits; held twice it would take 102400 kB.
    constexpr qint64 kPeakLimitKb = 64 * 1024;
#endif
    QVERIFY2(peakKb > 0 && peakKb < kPeakLimitKb, peak.constData());
    QCOMPARE(outputBit(1), 1);
    QCOMPARE(outputBit(2), 1);

    // The held-back count comes a second after the last line of its kind.
    QByteArray log;
    // Reads until the summary of suppressed lines appears, or until 5 s have passed.
    for (QDeadlineTimer deadline(kSettleMs); !deadline.hasExpired() && !log.contains("more like it not logged");) {
        m_bridge.waitForReadyRead(100);
        log += m_bridge.readAll();
    }
    const QList<QByteArray> lines = log.split('\n');
    const auto junkLines = std::count_if(lines.cbegin(), lines.cend(),
                                         [](const QByteArray &line) { return line.contains("send ON, OFF"); });
    // About one line per second: a flood of 10 s may log up to 13 lines for its 20000 messages. At
    // least two are expected, the first complaint and the summary.
    QVERIFY2(junkLines >= 2 && junkLines <= seconds + 3, log.right(2000).constData());
    QVERIFY2(log.contains("more like it not logged: send ON, OFF"), log.right(2000).constData());
}

void TestKrtusbMqttBroker::tlsFailuresNameTheirCause_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("listener"); // the broker's TLS or plain port, or an expired certificate's server
    QTest::addColumn<QString>("caFile");
    // FOLDER stands for the temporary folder, whose path is known at run time and is put in by the
    // test.
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown CA")
        << "127.0.0.1"
        << "tls"
        << "other-ca.pem"
        << "TLS: self-signed certificate in certificate chain; the broker's certificate was checked "
           "against FOLDER/other-ca.pem for the name 127.0.0.1";
    QTest::newRow("expired") << "127.0.0.1"
                             << "expired"
                             << "ca.pem"
                             << "TLS: certificate has expired; the broker's certificate was checked against "
                                "FOLDER/ca.pem for the name 127.0.0.1";
    QTest::newRow("host name mismatch") << "localhost"
                                        << "tls"
                                        << "ca.pem"
                                        << "TLS: hostname mismatch; the broker's certificate was checked against "
                                           "FOLDER/ca.pem for the name localhost";
    // The text stops before the port number, which differs from run to run; the test looks for it
    // as part of the log.
    QTest::newRow("not TLS") << "127.0.0.1"
                             << "plain"
                             << "ca.pem"
                             << "TLS: no TLS handshake: the broker closed the connection; is port";
}

void TestKrtusbMqttBroker::tlsFailuresNameTheirCause()
{
    QFETCH(QString, host);
    QFETCH(QString, listener);
    QFETCH(QString, caFile);
    QFETCH(QString, expected);
    const QString folder = m_dir->path();
    QVERIFY(QFile::exists(folder + "/ca.pem")); // made by the broker's start
    // Made by the first row that runs and then kept in the shared folder for the others.
    if (!QFile::exists(folder + "/expired.pem"))
        QVERIFY(makeBadCertificates(folder));
    QProcess server;
    int port = listener == "tls" ? m_broker->tlsPort() : m_broker->port();
    // The broker has just its good certificate, so a small openssl server on a port of its own
    // presents the expired one.
    if (listener == "expired") {
        port = TestBroker::freePort();
        server.setWorkingDirectory(folder);
        server.start("openssl",
                     {"s_server", "-quiet", "-accept", QString("127.0.0.1:%1").arg(port), "-cert", "expired.pem",
                      "-key", "expired.key"});
        QVERIFY(server.waitForStarted());
    }
    m_bridge.setProcessChannelMode(QProcess::MergedChannels);
    // Not through startBridge(), since this bridge never gets online. The host and port given here
    // come after those of writeConfig() and replace them.
    m_bridge.start(KRTUSB_MQTT_PATH,
                   {"--config",
                    writeConfig(QString("host = %1\nport = %2\ntls = on\nca_file = %3/%4\n")
                                    .arg(host)
                                    .arg(port)
                                    .arg(folder, caFile)
                                    .toUtf8())});
    QByteArray log;
    // Stops at the first mention of TLS, or after 10 s.
    for (QDeadlineTimer deadline(kSettleMs * 2); !deadline.hasExpired() && !log.contains("TLS");) {
        m_bridge.waitForReadyRead(100);
        log += m_bridge.readAll();
    }
    // The line may arrive in pieces, so its rest gets another 200 ms.
    m_bridge.waitForReadyRead(200);
    log += m_bridge.readAll();
    QVERIFY2(log.contains(expected.replace("FOLDER", folder).toUtf8()), log.constData());
    // Does nothing in the rows that started no server.
    server.kill();
    server.waitForFinished();
}

// Gives the test a QCoreApplication, enough for QProcess and qWait(), so it runs without a
// display.
QTEST_GUILESS_MAIN(TestKrtusbMqttBroker)
#include "tst_krtusb_mqtt_broker.moc"
