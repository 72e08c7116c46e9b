// The bridge's parts that need neither a broker nor a board: settings,
// command topics and payloads, discovery messages.
#include "CommandLine.h"
#include "Discovery.h"
#include "SettingsFile.h"
#include "SwitchCommand.h"
#include "Topics.h"

#include <QtTest>

// Checks text handling with Qt Test: settings parsing, command line options, topic and payload
// decoding, default topic names and discovery messages. A slot whose name ends in _data fills a
// table, and Qt Test then runs the slot of the same name once for each row, where QFETCH reads the
// columns by the names given in addColumn. The other slots build their input inline. No state is
// kept in the class, so each slot makes its own settings and topics and does not depend on the
// order in which slots run.
class TestKrtusbMqttParts : public QObject
{
    Q_OBJECT

private slots:
    void settingsFileIsRead();
    void badSettingsNameFileAndLine_data();
    void badSettingsNameFileAndLine();
    void passwordFileOthersCanReadIsRefused();
    void commandLineOverridesFile();
    void commandTopics_data();
    void commandTopics();
    void switchPayloads_data();
    void switchPayloads();
    void defaultBaseTopic_data();
    void defaultBaseTopic();
    void discoveryIdsAreStableAndNamed();
};

void TestKrtusbMqttParts::settingsFileIsRead()
{
    BridgeSettings settings;
    // The text mixes the forms the parser must take: a comment line, a blank line, "=" with and
    // without spaces, and one line ending in CR LF. A CR left on "8883" would spoil the port
    // number. The password "a = b" shows that a line is split at its first equals sign only.
    SettingsFile::apply("# broker\n\nhost = broker.lan\nport=8883\r\nclient_id = desk\nusername = me\n"
                        "password = a = b\ntls = on\nca_file = /ca.pem\ncert_file = /c.pem\nkey_file = /k.pem\n"
                        "base_topic = lab/relays\nperiod = 5\ndiscovery = off\ndevice = 2\nnames_file = /n.INI\n",
                        "f.conf", settings);
    QCOMPARE(settings.host, "broker.lan");
    QCOMPARE(settings.port, 8883);
    QCOMPARE(settings.clientId, "desk");
    QCOMPARE(settings.username, "me");
    QCOMPARE(settings.password, "a = b");
    QVERIFY(settings.tls);
    QCOMPARE(settings.caFile, "/ca.pem");
    QCOMPARE(settings.certFile, "/c.pem");
    QCOMPARE(settings.keyFile, "/k.pem");
    QCOMPARE(settings.baseTopic, "lab/relays");
    QCOMPARE(settings.periodSeconds, 5);
    QVERIFY(!settings.discovery);
    QCOMPARE(settings.device, 2);
    QCOMPARE(settings.namesFile, "/n.INI");
}

// Each message must carry the file name, the line number and the offending word exactly, so
// rewording an error means changing its row here.
void TestKrtusbMqttParts::badSettingsNameFileAndLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown key") << "host = a\n\nhots = b\n"
                                 << "f.conf:3: unknown key 'hots'";
    QTest::newRow("no equals sign") << "host\n"
                                    << "f.conf:1: expected key = value";
    QTest::newRow("port out of range") << "port = 70000\n"
                                       << "f.conf:1: port '70000' is not a port from 1 to 65535";
    QTest::newRow("period zero") << "period = 0\n"
                                 << "f.conf:1: period '0' is not seconds from 1 to 3600";
    QTest::newRow("tls yes") << "tls = yes\n"
                             << "f.conf:1: tls 'yes' is not on or off";
    // Negative numbers are not refused as a group: -3 is a valid device setting, while -1 lies
    // outside both the special value and the range from 0 to 31. The next row checks the first
    // index above that range.
    QTest::newRow("device -1") << "device = -1\n"
                               << "f.conf:1: device '-1' is not a device index from 0 to 31, or -3";
    QTest::newRow("device 32") << "device = 32\n"
                               << "f.conf:1: device '32' is not a device index from 0 to 31, or -3";
}

void TestKrtusbMqttParts::badSettingsNameFileAndLine()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    BridgeSettings settings;
    try {
        SettingsFile::apply(text, "f.conf", settings);
        // Reached only if apply() returned normally. QFAIL records the failure and leaves the
        // slot, so bad text that is silently accepted cannot pass.
        QFAIL("accepted");
    } catch (const SettingsFile::Error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void TestKrtusbMqttParts::passwordFileOthersCanReadIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("k.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("host = h\npassword = secret\n");
    // Closing flushes the buffered text to disk; load() opens the path on its own and could
    // otherwise find an empty file.
    file.close();
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // Group and other read permission are tried one at a time, so a check that looks at only one
    // of the two bits fails in one of the rounds.
    for (const auto others : {QFileDevice::ReadGroup, QFileDevice::ReadOther}) {
        QVERIFY(file.setPermissions(owner | others));
        BridgeSettings settings;
        try {
            SettingsFile::load(path, settings);
            QFAIL("a password others can read was accepted");
        } catch (const SettingsFile::Error &e) {
            // The message has to offer the exact command that repairs the file, path included. The
            // second argument of QVERIFY2 prints the real message when the text is not found.
            QVERIFY2(QString::fromUtf8(e.what()).contains("chmod 600 " + path), e.what());
        }
        // The file says "host = h", yet the default is still in place: a refused file must leave
        // the settings untouched, even by lines that stand before the password.
        QCOMPARE(settings.host, "localhost");
    }

    // The same contents load once only the owner's bits remain, which shows that the permissions
    // alone caused the refusals above.
    QVERIFY(file.setPermissions(owner));
    BridgeSettings settings;
    SettingsFile::load(path, settings);
    QCOMPARE(settings.password, "secret");
}

void TestKrtusbMqttParts::commandLineOverridesFile()
{
    BridgeSettings settings;
    // The file's values go in first and the command line is applied over them, so for example
    // period goes from 4 to 2. Reversing the two calls would let the file win.
    SettingsFile::apply("device = 1\nperiod = 4\nbase_topic = a\n", "f.conf", settings);
    // "-3" follows --device as its value and must not be taken for an option, although it starts
    // with a dash.
    const CommandLine line({"krtusb-mqtt", "--config", "x.conf", "--device", "-3", "--period", "2", "--base-topic", "b",
                            "--no-discovery"});
    line.applyTo(settings);
    QCOMPARE(line.configFile(), "x.conf");
    QCOMPARE(settings.device, -3);
    QCOMPARE(settings.periodSeconds, 2);
    QCOMPARE(settings.baseTopic, "b");
    QVERIFY(!settings.discovery);

    // The first word of each list stands for the program name. What follows is a device index out
    // of range, a period below 1, an unknown option and a stray word; the constructor itself has
    // to throw for each, before applyTo() is reached.
    for (const QStringList &wrong : {QStringList{"p", "--device", "-1"}, QStringList{"p", "--period", "0"},
                                     QStringList{"p", "--bogus"}, QStringList{"p", "extra"}})
        QVERIFY_THROWS_EXCEPTION(CommandLine::Error, CommandLine{wrong});
}

// In the output column -1 means that the topic is not a command. Besides wrong numbers, the rows
// cover topics that differ in just one level: the kind, the last word, the base or the depth.
void TestKrtusbMqttParts::commandTopics_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("output");
    QTest::newRow("first") << "b/x/output/0/set" << 0;
    QTest::newRow("last") << "b/x/output/15/set" << 15;
    QTest::newRow("sixteen") << "b/x/output/16/set" << -1;
    QTest::newRow("negative") << "b/x/output/-1/set" << -1;
    // "01" and "+1" would both convert to 1, but only the plain decimal form counts, so each
    // output has exactly one command topic.
    QTest::newRow("leading zero") << "b/x/output/01/set" << -1;
    QTest::newRow("plus sign") << "b/x/output/+1/set" << -1;
    QTest::newRow("empty number") << "b/x/output//set" << -1;
    QTest::newRow("not a number") << "b/x/output/one/set" << -1;
    QTest::newRow("input") << "b/x/input/1/set" << -1;
    QTest::newRow("state topic") << "b/x/output/1/state" << -1;
    QTest::newRow("other base") << "b/y/output/1/set" << -1;
    QTest::newRow("deeper") << "b/x/output/1/2/set" << -1;
}

void TestKrtusbMqttParts::commandTopics()
{
    QFETCH(QString, topic);
    QFETCH(int, output);
    // The base ends in a slash while the topics in the table have a single one after "b/x", so the
    // trailing slash must not be doubled.
    const Topics topics("b/x/");
    QCOMPARE(topics.commandOutput(topic).value_or(-1), output);
    // Accepted topics are also built back from the number: 15 must give "b/x/output/15/set" again,
    // which keeps parsing and building in step.
    if (output >= 0)
        QCOMPARE(topics.outputCommand(output), topic);
}

void TestKrtusbMqttParts::switchPayloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("bitFromOne"); // the output bit written when it was 1; -1: refused
    QTest::addColumn<int>("bitFromZero");
    // Outputs are active low: ON writes a 0 bit, whatever the bit was before.
    QTest::newRow("ON energises") << QByteArray("ON") << 0 << 0;
    QTest::newRow("OFF") << QByteArray("OFF") << 1 << 1;
    QTest::newRow("0 as krtusb write") << QByteArray("0") << 0 << 0;
    QTest::newRow("1 as krtusb write") << QByteArray("1") << 1 << 1;
    // The only payload whose result depends on the old bit: 1 becomes 0 and 0 becomes 1. This is
    // why each row carries two expected bits.
    QTest::newRow("TOGGLE") << QByteArray("TOGGLE") << 0 << 1;
    QTest::newRow("lower case") << QByteArray("on") << -1 << -1;
    QTest::newRow("blank") << QByteArray(" ON") << -1 << -1;
    QTest::newRow("empty") << QByteArray() << -1 << -1;
    QTest::newRow("2") << QByteArray("2") << -1 << -1;
    // The length 3 keeps the NUL in the array. Without it the literal would end at the NUL and
    // become plain "ON", which is accepted.
    QTest::newRow("NUL") << QByteArray("ON\0", 3) << -1 << -1;
}

void TestKrtusbMqttParts::switchPayloads()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, bitFromOne);
    QFETCH(int, bitFromZero);
    const auto command = parseSwitchCommand(payload);
    QCOMPARE(command.has_value(), bitFromOne >= 0);
    // Refused payloads hold no command to evaluate, so their rows end with the check above.
    if (command) {
        QCOMPARE(int(outputBitAfter(*command, true)), bitFromOne);
        QCOMPARE(int(outputBitAfter(*command, false)), bitFromZero);
    }
}

void TestKrtusbMqttParts::defaultBaseTopic_data()
{
    QTest::addColumn<int>("configured");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("base");
    QTest::newRow("only device: its name") << -3 << "USB-VARN-16"
                                           << "krtusb/USB-VARN-16";
    QTest::newRow("by index: the index") << 2 << "USB-VARN-16"
                                         << "krtusb/2";
    // Space, "#", "/" and "+" each become one underscore, so " #" gives two and "/+ " gives three.
    // In MQTT "#" and "+" are wildcards and "/" would add a topic level.
    QTest::newRow("topic characters replaced") << -3 << "left #1/+ bench"
                                               << "krtusb/left__1___bench";
    QTest::newRow("no name: the index") << -3 << ""
                                        << "krtusb/2";
}

void TestKrtusbMqttParts::defaultBaseTopic()
{
    QFETCH(int, configured);
    QFETCH(QString, name);
    QFETCH(QString, base);
    // The middle argument is the index of the device in use, 2 in every row. It shows up in the
    // result when the device was chosen by index or has no name.
    QCOMPARE(Topics::defaultBase(configured, 2, name), base);
}

void TestKrtusbMqttParts::discoveryIdsAreStableAndNamed()
{
    // One list of names serves both kinds of channel: 0 to 15 are outputs and 16 to 31 are inputs,
    // so 16 + 15 names input 15.
    ChannelNames::Names names;
    names[3] = "Pump";
    names[16 + 15] = "  Door  ";
    const BoardDevice::Identity board{1, 0x8013, "USB-VARN-16 left"};
    const auto messages = Discovery::messages(Topics("krtusb/1"), board, names);
    QCOMPARE(messages.size(), 32);
    // Building the messages twice from the same data must give the same bytes.
    QCOMPARE(Discovery::messages(Topics("krtusb/1"), board, names).last().payload, messages.last().payload);

    // A set drops duplicates, so its size of 32 after the loop proves that no two channels share a
    // unique_id.
    QSet<QString> ids;
    for (const auto &message : messages) {
        const QJsonObject config = QJsonDocument::fromJson(message.payload).object();
        const QString id = config["unique_id"].toString();
        ids.insert(id);
        QVERIFY(message.topic.endsWith("/" + id + "/config"));
        // The identifier joins a prefix, the board name with its space replaced, and the device
        // index 1. It is the same in all messages, which ties the 32 entities to one device.
        QCOMPARE(config["device"]["identifiers"][0].toString(), "krtusb_USB-VARN-16_left_1");
        QCOMPARE(config["device"]["hw_version"].toString(), "product ID 0x8013");
    }
    QCOMPARE(ids.size(), 32);

    const QJsonObject pump = QJsonDocument::fromJson(messages[3].payload).object();
    QCOMPARE(messages[3].topic, "homeassistant/switch/krtusb_USB-VARN-16_left_1_output_3/config");
    QCOMPARE(pump["name"].toString(), "Pump");
    QCOMPARE(pump["command_topic"].toString(), "krtusb/1/output/3/set");
    // Messages follow the numbering of the names, so the last one is input 15. The blanks around "
    // Door  " are trimmed.
    const QJsonObject door = QJsonDocument::fromJson(messages[31].payload).object();
    QCOMPARE(messages[31].topic, "homeassistant/binary_sensor/krtusb_USB-VARN-16_left_1_input_15/config");
    QCOMPARE(door["name"].toString(), "Door");
    // Channel 4 was given no name and falls back to its kind and number.
    QCOMPARE(QJsonDocument::fromJson(messages[4].payload).object()["name"].toString(), "Output 4");
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestKrtusbMqttParts)
#include "tst_krtusb_mqtt_parts.moc"
