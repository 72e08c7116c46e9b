// krtusb-mqtt against Debian's mosquitto on loopback, driving the virtual
// board of a state file of this test alone.
#include "TestBoardFiles.h"
#include "TestBroker.h"

#include <QtTest>
#include <csignal>

namespace {

constexpr int kSkip = 77;

// The broker's picture of the board after a change settles within the
// period (1 s) and a lookup.
constexpr int kSettleMs = 5000;

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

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

// Output bit n as `krtusb read` reports it (1 = de-energised).
int outputBit(int n)
{
    const Run run = runProgram(KRTUSB_CLI_PATH, {"read", "0", "--json"});
    return QJsonDocument::fromJson(run.out.toUtf8()).object()["outputBits"][n].toInt();
}

} // namespace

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

private:
    QString writeConfig(const QByteArray &extra,
                        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool startBridge(const QStringList &extraArguments = {}, const QByteArray &extraConfig = {});
    void stopBridge();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestBroker> m_broker;
    std::unique_ptr<TestBoardFiles> m_board;
    QProcess m_bridge;
};

void TestKrtusbMqttBroker::initTestCase()
{
    const QString missing = TestBroker::missingProgram();
    if (!missing.isEmpty()) {
        // CTest reports the run as skipped (SKIP_RETURN_CODE).
        qWarning("SKIP: %s is not installed (scripts/install-deps.sh installs it)", qPrintable(missing));
        std::exit(kSkip);
    }
    m_dir = std::make_unique<QTemporaryDir>();
    m_broker = std::make_unique<TestBroker>(m_dir->path());
}

void TestKrtusbMqttBroker::init()
{
    QVERIFY(m_broker->start());
    m_board = std::make_unique<TestBoardFiles>();
    m_board->useConfig("device 0 name=USB-VARN-16 serial=VA-0001\n");
    QFile names(m_board->folder() + "/names.INI");
    QVERIFY(names.open(QIODevice::WriteOnly));
    names.write("[names]\r\nSignal2=Pump\r\nSignal20=Door\r\n");
}

void TestKrtusbMqttBroker::cleanup()
{
    stopBridge();
    m_board.reset();
    // A broker without persistence forgets the retained messages of the case.
    m_broker->stop();
}

QString TestKrtusbMqttBroker::writeConfig(const QByteArray &extra, QFileDevice::Permissions permissions)
{
    const QString path = m_board->folder() + "/krtusb-mqtt.conf";
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("host = 127.0.0.1\nport = " + QByteArray::number(m_broker->port())
               + "\nnames_file = " + m_board->folder().toUtf8() + "/names.INI\n" + extra);
    file.close();
    file.setPermissions(permissions);
    return path;
}

bool TestKrtusbMqttBroker::startBridge(const QStringList &extraArguments, const QByteArray &extraConfig)
{
    m_bridge.setProcessChannelMode(QProcess::ForwardedChannels);
    m_bridge.start(KRTUSB_MQTT_PATH, QStringList{"--config", writeConfig(extraConfig)} + extraArguments);
    if (!m_bridge.waitForStarted())
        return false;
    QDeadlineTimer deadline(kSettleMs);
    while (!deadline.hasExpired())
        if (m_broker->retained("krtusb/VA-0001/availability") == "online")
            return true;
    return false;
}

void TestKrtusbMqttBroker::stopBridge()
{
    if (m_bridge.state() == QProcess::NotRunning)
        return;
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
    const QString uid = "krtusb_VA-0001_";
    const QString base = "krtusb/VA-0001/";
    QTest::newRow("output 0") << "homeassistant/switch/" + uid + "output_0/config"
                              << "Output 0" << base + "output/0/state" << base + "output/0/set";
    QTest::newRow("named output 2") << "homeassistant/switch/" + uid + "output_2/config"
                                    << "Pump" << base + "output/2/state" << base + "output/2/set";
    QTest::newRow("output 15") << "homeassistant/switch/" + uid + "output_15/config"
                               << "Output 15" << base + "output/15/state" << base + "output/15/set";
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
    QCOMPARE(m_broker->retainedLines("homeassistant/#", 32).size(), 32);

    const QJsonObject config = QJsonDocument::fromJson(m_broker->retained(topic)).object();
    QCOMPARE(config["name"].toString(), name);
    QCOMPARE(config["unique_id"].toString(), topic.section('/', 2, 2));
    QCOMPARE(config["state_topic"].toString(), stateTopic);
    QCOMPARE(config["command_topic"].toString(), commandTopic);
    QCOMPARE(config["payload_on"].toString(), "ON");
    QCOMPARE(config["payload_off"].toString(), "OFF");
    QCOMPARE(config["availability_topic"].toString(), "krtusb/VA-0001/availability");
    QCOMPARE(config["device"]["identifiers"][0].toString(), "krtusb_VA-0001");
    QCOMPARE(config["device"]["model"].toString(), "USB-VARN-16");
    QCOMPARE(config["device"]["hw_version"].toString(), "product ID 0x8010");
}

void TestKrtusbMqttBroker::discoveryIdsSurviveRestart()
{
    // The same IDs after a restart keep the hub's entities and their history.
    QVERIFY(startBridge());
    const QStringList first = m_broker->retainedLines("homeassistant/#", 32);
    stopBridge();
    m_broker->stop();
    QVERIFY(m_broker->start());
    QVERIFY(startBridge());
    QCOMPARE(m_broker->retainedLines("homeassistant/#", 32), first);
}

void TestKrtusbMqttBroker::noDiscoveryPublishesNone()
{
    QVERIFY(startBridge({"--no-discovery"}));
    QCOMPARE(m_broker->retained("krtusb/VA-0001/output/0/state"), "OFF");
    QVERIFY(m_broker->retainedLines("homeassistant/#", 1).isEmpty());
}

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
        const int before = outputBit(7);
        m_broker->publish("krtusb/VA-0001/output/7/set", payload);
        // Each command lands before the next one is sent.
        QTRY_VERIFY_WITH_TIMEOUT(outputBit(7) != before || payload == "OFF" || payload == "1", kSettleMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(7), bit, kSettleMs);
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/output/7/state"), state, kSettleMs);
    QCOMPARE(outputBit(6), 1);
}

void TestKrtusbMqttBroker::inputIsPublishedWithinThePeriod()
{
    QVERIFY(startBridge());
    QCOMPARE(m_broker->retained("krtusb/VA-0001/input/9/state"), "OFF");
    QCOMPARE(runProgram(KRTUSB_CLI_PATH, {"input", "0", "9", "1"}).exitCode, 0);
    QElapsedTimer published;
    published.start();
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/input/9/state"), "ON", kSettleMs);
    QVERIFY2(published.elapsed() < 2500, qPrintable(QString::number(published.elapsed())));
}

void TestKrtusbMqttBroker::malformedCommandsAreIgnored_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QByteArray>("payload");
    const QString set = "krtusb/VA-0001/output/5/set";
    QTest::newRow("empty payload") << set << QByteArray();
    QTest::newRow("number 2") << set << QByteArray("2");
    QTest::newRow("JSON") << set << QByteArray(R"({"state":"ON"})");
    QTest::newRow("control characters") << set << QByteArray("\x1b[2J");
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
    m_broker->publish(topic, payload);
    // A good command after it is carried out, and nothing else changed.
    m_broker->publish("krtusb/VA-0001/output/1/set", "ON");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(1), 0, kSettleMs);
    const Run read = runProgram(KRTUSB_CLI_PATH, {"read", "0", "--json"});
    QCOMPARE(QJsonDocument::fromJson(read.out.toUtf8()).object()["outputs"].toInt(), 0xFFFD);
    QCOMPARE(m_bridge.state(), QProcess::Running);
}

void TestKrtusbMqttBroker::deviceLossIsPublished()
{
    QVERIFY(startBridge());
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
    QTest::qWait(1500);
    QCOMPARE(m_bridge.state(), QProcess::Running);
    // The new broker holds nothing: whatever it has, the bridge published again.
    QVERIFY(m_broker->start());
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/availability"), "online", 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_broker->retained("krtusb/VA-0001/output/4/state"), "ON", kSettleMs);
    QCOMPARE(m_broker->retained("krtusb/VA-0001/input/15/state"), "OFF");
    QCOMPARE(m_broker->retainedLines("homeassistant/#", 32).size(), 32);
    // Commands work again.
    m_broker->publish("krtusb/VA-0001/output/4/set", "OFF");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(4), 1, kSettleMs);
}

void TestKrtusbMqttBroker::tlsWithTestCa()
{
    QVERIFY(startBridge({},
                        "tls = on\nca_file = " + m_broker->caFile().toUtf8()
                            + "\nport = " + QByteArray::number(m_broker->tlsPort()) + "\n"));
    QCOMPARE(m_broker->retainedOverTls("krtusb/VA-0001/availability"), "online");
}

void TestKrtusbMqttBroker::passwordFileOthersCanReadIsRefused()
{
    const QString config = writeConfig("username = me\npassword = secret\n",
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const Run run = runProgram(KRTUSB_MQTT_PATH, {"--config", config});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("chmod 600 " + config), qPrintable(run.err));
}

void TestKrtusbMqttBroker::terminationPublishesOffline()
{
    for (const int signal : {SIGTERM, SIGINT}) {
        QVERIFY(startBridge());
        ::kill(m_bridge.processId(), signal);
        QVERIFY(m_bridge.waitForFinished(5000));
        QCOMPARE(m_bridge.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_bridge.exitCode(), 0);
        QCOMPARE(m_broker->retained("krtusb/VA-0001/availability"), "offline");
    }
}

void TestKrtusbMqttBroker::retainedCommandIsClearedNotCarriedOut()
{
    m_broker->publishRetained("krtusb/VA-0001/output/2/set", "ON");
    QVERIFY(startBridge());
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
    m_broker->publish("homeassistant/status", "online");
    QTRY_VERIFY_WITH_TIMEOUT(!m_broker->retained(config).isEmpty(), 2000);

    // A names edit reaches the hub within two periods.
    QFile names(m_board->folder() + "/names.INI");
    QVERIFY(names.open(QIODevice::WriteOnly | QIODevice::Truncate));
    names.write("[names]\r\nSignal2=Fountain\r\n");
    names.close();
    QTRY_COMPARE_WITH_TIMEOUT(QJsonDocument::fromJson(m_broker->retained(config)).object()["name"].toString(),
                              "Fountain", 2000 + 1000);

    stopBridge();
    QVERIFY(startBridge({}, "discovery = off\n"));
    QTRY_VERIFY_WITH_TIMEOUT(m_broker->retainedLines("homeassistant/#", 1).isEmpty(), kSettleMs);
}

void TestKrtusbMqttBroker::secondBridgeForTheBoardIsRefused()
{
    QVERIFY(startBridge());
    QProcess second;
    second.start(KRTUSB_MQTT_PATH, {"--config", m_board->folder() + "/krtusb-mqtt.conf"});
    QVERIFY(second.waitForFinished(kSettleMs));
    QCOMPARE(second.exitCode(), 3);
    QVERIFY2(second.readAllStandardError().contains("already serves board VA-0001"), "no reason given");
    QCOMPARE(m_broker->retained("krtusb/VA-0001/availability"), "online");
}

void TestKrtusbMqttBroker::pulseEndsOnTimeAndOnStop()
{
    QVERIFY(startBridge());
    m_broker->publish("krtusb/VA-0001/output/3/pulse", "700");
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(3), 0, kSettleMs);
    QTRY_COMPARE_WITH_TIMEOUT(outputBit(3), 1, kSettleMs);
    QCOMPARE(m_broker->retained("krtusb/VA-0001/output/3/state"), "OFF");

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
    QCOMPARE(outputBit(0), 1);
}

QTEST_GUILESS_MAIN(TestKrtusbMqttBroker)
#include "tst_krtusb_mqtt_broker.moc"
