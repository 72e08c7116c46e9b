// The bridge's parts that need neither a broker nor a board: settings,
// command topics and payloads, discovery messages.
#include "CommandLine.h"
#include "Interlock.h"
#include "Discovery.h"
#include "SettingsFile.h"
#include "StateLog.h"
#include "SwitchCommand.h"
#include "RemoteProtocol.h"
#include "Topics.h"

#include <QtTest>
#include <sys/stat.h>

// Qt Test calls a slot ending in _data to fill a table, then runs the slot of the same name once
// per row, reading the columns by name with QFETCH. A QFETCH type must match the type given to
// addColumn. The class has no members and no init or cleanup slot, so a test builds the settings,
// files and topics it needs itself and the tests can run in whatever order they are declared.
class TestKrtusbMqttParts : public QObject
{
    Q_OBJECT

private slots:
    void settingsFileIsRead();
    void badSettingsNameFileAndLine_data();
    void badSettingsNameFileAndLine();
    void logLinesCarryJournalPriorities_data();
    void logLinesCarryJournalPriorities();
    void settingsFileOthersMayChangeIsRefused_data();
    void settingsFileOthersMayChangeIsRefused();
    void commandLineOverridesFile();
    void commandTopics_data();
    void commandTopics();
    void switchPayloads_data();
    void switchPayloads();
    void defaultBaseTopic_data();
    void defaultBaseTopic();
    void discoveryIdsAreStableAndNamed();
    void badBaseTopicsAreRefused_data();
    void badBaseTopicsAreRefused();
    void trailingCommentsAndReadmeSample_data();
    void trailingCommentsAndReadmeSample();
    void interlockGroups_data();
    void interlockGroups();
    void manualListsEveryTopic();
    void remoteCommandsAreReadStrictly_data();
    void remoteCommandsAreReadStrictly();
    void remoteInfoIsReadSafely_data();
    void remoteInfoIsReadSafely();
};

// Feeds one text through SettingsFile::apply and reads the fields back. The values differ from one
// another, so a key stored in the wrong field shows up as a failed comparison.
void TestKrtusbMqttParts::settingsFileIsRead()
{
    BridgeSettings settings;
    // The text also mixes the layouts the parser has to take: a comment line, a blank line,
    // "port=8883" with no blanks round the equals sign, and a carriage return before one of the
    // line ends.
    SettingsFile::apply("# broker\n\nhost = broker.lan\nport=8883\r\nclient_id = desk\nusername = me\n"
                        "password = a = b\ntls = on\nca_file = /ca.pem\ncert_file = /c.pem\nkey_file = /k.pem\n"
                        "base_topic = lab/relays\nperiod = 5\ndiscovery = off\ndevice = 2\nnames_file = /n.INI\n",
                        "f.conf", settings);
    QCOMPARE(settings.host, "broker.lan");
    QCOMPARE(settings.port, 8883);
    QCOMPARE(settings.clientId, "desk");
    QCOMPARE(settings.username, "me");
    // The split is at the first equals sign, so "password = a = b" gives the value "a = b" and a
    // password may hold an equals sign itself.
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

// The expected messages are complete texts: file name, line number, then what was wrong with the
// key or value. Rewording a message in SettingsFile means changing the row here.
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
    // The device range has a gap: -3 is accepted beside 0 to 31, so -1 has to be refused although
    // another negative number is not. The next row is the first index above the range.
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
        // QFAIL records the failure and leaves the test function, so text that is wrongly accepted
        // cannot pass by skipping the catch block.
        QFAIL("accepted");
    } catch (const SettingsFile::Error &e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

// The rows with toJournal true expect "<n>" in front of the line, with 3 for error up to 6 for
// info. With false the program's name stands there instead and no priority is written. Both forms
// end in one newline.
void TestKrtusbMqttParts::logLinesCarryJournalPriorities_data()
{
    QTest::addColumn<int>("priority");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("toJournal");
    QTest::addColumn<QByteArray>("written");
    using P = StateLog::Priority;
    QTest::newRow("error") << int(P::Error) << "refused" << true << QByteArray("<3>refused\n");
    QTest::newRow("warning") << int(P::Warning) << "lost" << true << QByteArray("<4>lost\n");
    QTest::newRow("notice") << int(P::Notice) << "note" << true << QByteArray("<5>note\n");
    QTest::newRow("info") << int(P::Info) << "connected" << true << QByteArray("<6>connected\n");
    QTest::newRow("terminal") << int(P::Error) << "refused" << false << QByteArray("krtusb-mqtt: refused\n");
    // A payload with a newline must not make a second line of no priority.
    QTest::newRow("newline inside") << int(P::Warning) << "a\n<3>b" << true << QByteArray("<4>a <3>b\n");
}

// The priority travels through the table as an int and is cast back to StateLog::Priority here,
// which needs the rows to hold real enumerator values.
void TestKrtusbMqttParts::logLinesCarryJournalPriorities()
{
    QFETCH(int, priority);
    QFETCH(QString, line);
    QFETCH(bool, toJournal);
    QFETCH(QByteArray, written);
    QCOMPARE(StateLog::formatted(StateLog::Priority(priority), line, toJournal), written);
}

// Two rules meet in these rows. Write permission for group or others is refused whatever the file
// holds, while read permission for them is refused if the file holds a password. The modes are
// octal, as chmod takes them.
void TestKrtusbMqttParts::settingsFileOthersMayChangeIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    const QByteArray plain = "host = h\n";
    const QByteArray secret = "host = h\npassword = secret\n";
    QTest::newRow("0600 with a password") << secret << 0600 << "";
    QTest::newRow("0400 with a password") << secret << 0400 << "";
    // Readable by everyone is accepted here because there is no password to read; the same read
    // bits with a password are refused in the next two rows.
    QTest::newRow("0644 without a password") << plain << 0644 << "";
    QTest::newRow("0640 with a password") << secret << 0640 << "has mode 0640 and holds a password";
    QTest::newRow("0604 with a password") << secret << 0604 << "has mode 0604 and holds a password";
    QTest::newRow("0602 without a password") << plain << 0602 << "has mode 0602: users other than its owner";
    QTest::newRow("0620 without a password") << plain << 0620 << "has mode 0620: users other than its owner";
    // This file breaks both rules, since others may write it and it holds a password. The expected
    // text is the one about changing the file, so that check has to win over the password check.
    QTest::newRow("0622 with a password") << secret << 0622 << "has mode 0622: users other than its owner";
    QTest::newRow("0666 without a password") << plain << 0666 << "has mode 0666: users other than its owner";
}

// Writes a real file, because SettingsFile::load judges the mode on disk, which
// SettingsFile::apply with its plain text cannot show. The temporary directory and the file in it
// are removed when the function ends.
void TestKrtusbMqttParts::settingsFileOthersMayChangeIsRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(int, mode);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath("k.conf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closing flushes the buffered text to disk; without it load could read an empty file and find
    // neither host nor password.
    file.close();
    // The mode is set explicitly after writing, because the mode of a newly created file depends
    // on the umask of whoever runs the test. Setting it earlier would also make 0400 block the
    // write for an ordinary user.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    BridgeSettings settings;
    try {
        SettingsFile::load(path, settings);
        QVERIFY2(refusal.isEmpty(), "refused file accepted");
        QCOMPARE(settings.host, "h");
    } catch (const SettingsFile::Error &e) {
        // An exception on a row with an empty refusal is a failure too, hence the first condition.
        // The message must begin with the path, a blank and the refusal, for example "<path> has
        // mode 0640 and holds a password"; what follows is left open.
        QVERIFY2(!refusal.isEmpty() && QString::fromUtf8(e.what()).startsWith(path + " " + refusal), e.what());
        // The file says "host = h", so finding the default "localhost" shows that the refusal came
        // before a setting was taken from the file.
        QCOMPARE(settings.host, "localhost");
    }
}

// Applies the file first and the command line second, the order that lets options win. Each of the
// three file values is replaced: device 1 by -3, period 4 by 2 and base topic a by b.
void TestKrtusbMqttParts::commandLineOverridesFile()
{
    BridgeSettings settings;
    SettingsFile::apply("device = 1\nperiod = 4\nbase_topic = a\n", "f.conf", settings);
    // "-3" is a word of its own and begins with a dash, so the parser must take it as the value of
    // --device and not as another option.
    const CommandLine line({"krtusb-mqtt", "--config", "x.conf", "--device", "-3", "--period", "2", "--base-topic", "b",
                            "--no-discovery"});
    line.applyTo(settings);
    QCOMPARE(line.configFile(), "x.conf");
    QCOMPARE(settings.device, -3);
    QCOMPARE(settings.periodSeconds, 2);
    QCOMPARE(settings.baseTopic, "b");
    QVERIFY(!settings.discovery);

    // Wrong arguments are reported by the constructor, before applyTo is reached: a device outside
    // the range, a period of 0, an unknown option and a word that belongs to no option. The braces
    // in the macro matter, since CommandLine(wrong); as a statement would declare a variable named
    // wrong.
    for (const QStringList &wrong : {QStringList{"p", "--device", "-1"}, QStringList{"p", "--period", "0"},
                                     QStringList{"p", "--bogus"}, QStringList{"p", "extra"}})
        QVERIFY_THROWS_EXCEPTION(CommandLine::Error, CommandLine{wrong});
}

// The expected output is -1 where the topic must not be taken as a command. The base for these
// rows is "b/x", set in the test below.
void TestKrtusbMqttParts::commandTopics_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<int>("output");
    QTest::newRow("first") << "b/x/output/0/set" << 0;
    QTest::newRow("last") << "b/x/output/15/set" << 15;
    QTest::newRow("sixteen") << "b/x/output/16/set" << -1;
    QTest::newRow("negative") << "b/x/output/-1/set" << -1;
    // A plain conversion with toInt would read "01" and "+1" as 1. Refusing them leaves one
    // spelling of the topic for an output.
    QTest::newRow("leading zero") << "b/x/output/01/set" << -1;
    QTest::newRow("plus sign") << "b/x/output/+1/set" << -1;
    QTest::newRow("empty number") << "b/x/output//set" << -1;
    QTest::newRow("not a number") << "b/x/output/one/set" << -1;
    QTest::newRow("input") << "b/x/input/1/set" << -1;
    // The bridge's own state topics share the prefix of the command topics, so the last level has
    // to be checked as well as the number.
    QTest::newRow("state topic") << "b/x/output/1/state" << -1;
    QTest::newRow("other base") << "b/y/output/1/set" << -1;
    QTest::newRow("deeper") << "b/x/output/1/2/set" << -1;
    QTest::newRow("pulse") << "b/x/output/4/pulse" << 4;
    QTest::newRow("pulse of 16") << "b/x/output/16/pulse" << -1;
}

// Checks the parse in both directions: the topic must give the expected output, and the topic
// built from the parsed command and output must be the same string again. The second check also
// tells set from pulse, which the output number alone does not.
void TestKrtusbMqttParts::commandTopics()
{
    QFETCH(QString, topic);
    QFETCH(int, output);
    const Topics topics("b/x");
    const auto target = topics.commandTarget(topic);
    QCOMPARE(target ? target->output : -1, output);
    if (target)
        QCOMPARE(target->command == Topics::Command::Set ? topics.outputCommand(output) : topics.outputPulse(output),
                 topic);
}

void TestKrtusbMqttParts::switchPayloads_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("bitFromOne"); // the output bit written when it was 1; -1: refused
    QTest::addColumn<int>("bitFromZero");
    // ON writes bit 0 and OFF writes bit 1, so a 0 bit is the energised state. The payloads "0"
    // and "1" name the bit itself, which makes "0" equal to ON and not to OFF.
    QTest::newRow("ON energises") << QByteArray("ON") << 0 << 0;
    QTest::newRow("OFF") << QByteArray("OFF") << 1 << 1;
    QTest::newRow("0 as krtusb write") << QByteArray("0") << 0 << 0;
    QTest::newRow("1 as krtusb write") << QByteArray("1") << 1 << 1;
    // TOGGLE is where the previous bit matters: 1 becomes 0 and 0 becomes 1. For the fixed
    // commands both columns hold the same bit.
    QTest::newRow("TOGGLE") << QByteArray("TOGGLE") << 0 << 1;
    QTest::newRow("lower case") << QByteArray("on") << 0 << 0;
    QTest::newRow("mixed case off") << QByteArray("Off") << 1 << 1;
    QTest::newRow("lower case toggle") << QByteArray("toggle") << 0 << 1;
    // Letter case is ignored but blanks are not trimmed, so " ON" is refused although "on" is
    // accepted.
    QTest::newRow("blank") << QByteArray(" ON") << -1 << -1;
    QTest::newRow("empty") << QByteArray() << -1 << -1;
    QTest::newRow("2") << QByteArray("2") << -1 << -1;
    // The length 3 is needed. Without it QByteArray would stop at the NUL and the row would test a
    // plain "ON", which is accepted.
    QTest::newRow("NUL") << QByteArray("ON\0", 3) << -1 << -1;
}

void TestKrtusbMqttParts::switchPayloads()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, bitFromOne);
    QFETCH(int, bitFromZero);
    const auto command = parseSwitchCommand(payload);
    // A refused row holds -1 in both columns, so bitFromOne >= 0 says whether a command is
    // expected at all. The bits are compared after that, when there is a command to apply.
    QCOMPARE(command.has_value(), bitFromOne >= 0);
    if (command) {
        QCOMPARE(int(outputBitAfter(*command, true)), bitFromOne);
        QCOMPARE(int(outputBitAfter(*command, false)), bitFromZero);
    }
}

// A board with a serial number is named by it. Without one the name is made of the host and the
// device index, so the expected text depends on the machine running the test.
void TestKrtusbMqttParts::defaultBaseTopic_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("base");
    // The expected value goes through safeWord as the real one must, or the test would fail on a
    // machine whose name holds a dot.
    const QString host = Topics::safeWord(QSysInfo::machineHostName());
    QTest::newRow("serial number") << "VA-0001"
                                   << "krtusb/VA-0001";
    QTest::newRow("no serial: host and index") << ""
                                               << "krtusb/" + host + "-2";
}

void TestKrtusbMqttParts::defaultBaseTopic()
{
    QFETCH(QString, serial);
    QFETCH(QString, base);
    // The index 2 is what gives the "-2" at the end of the row without a serial number; with a
    // serial number it does not appear in the base topic.
    const BoardDevice::Identity board{2, 0x8010, "USB-VARN-16", serial};
    QCOMPARE(Topics::defaultBase(board.boardId()), base);
    QVERIFY(!Topics::baseProblem(base));
    // Hosts named with dots or blanks still give one topic level.
    QCOMPARE(Topics::defaultBase("lab host.lan-0"), "krtusb/lab_host_lan-0");
}

// Builds the discovery messages for one board and checks their count, topics, ids and names. They
// come as a list of 32, outputs 0 to 15 first and inputs 0 to 15 after them, and the index checks
// below rely on that order.
void TestKrtusbMqttParts::discoveryIdsAreStableAndNamed()
{
    ChannelNames::Names names;
    names[3] = "Pump";
    // Names use the same numbering as the messages: 16 + 15 = 31 is input 15. The blanks round the
    // name must be gone in the message, where "Door" is expected.
    names[16 + 15] = "  Door  ";
    const BoardDevice::Identity board{1, 0x8013, "USB-VARN-16 left", "VA-7"};
    // The first class is for the outputs, published as switches, the second for the inputs,
    // published as binary sensors. An empty class means that none is set.
    const Discovery::DeviceClasses classes{"outlet", ""};
    const auto messages = Discovery::messages(Topics("krtusb/1"), board, names, classes);
    QCOMPARE(messages.size(), 32);
    QCOMPARE(Discovery::messages(Topics("krtusb/1"), board, names, classes).last().payload, messages.last().payload);
    // A removal is an empty payload on the topic of the message it removes, which is how Home
    // Assistant is told to drop a discovered entity. The topics must therefore match those
    // published before.
    for (const auto &removal : Discovery::removals(messages))
        QVERIFY(removal.payload.isEmpty());
    QCOMPARE(Discovery::removals(messages).first().topic, messages.first().topic);

    // Collects the ids in a set, which drops duplicates; 32 entries at the end mean that no two
    // channels share an id.
    QSet<QString> ids;
    for (const auto &message : messages) {
        const QJsonObject config = QJsonDocument::fromJson(message.payload).object();
        const QString id = config["unique_id"].toString();
        ids.insert(id);
        QVERIFY(message.topic.endsWith("/" + id + "/config"));
        // The id comes from the serial number VA-7 and not from the base topic "krtusb/1", so
        // changing the base topic does not turn the board into a new device.
        QCOMPARE(config["device"]["identifiers"][0].toString(), "krtusb_VA-7");
        QCOMPARE(config["device"]["hw_version"].toString(), "product ID 0x8013");
        QCOMPARE(config["device"]["sw_version"].toString(), KRTUSB_MQTT_VERSION);
        QCOMPARE(config["origin"]["name"].toString(), "krtusb-mqtt");
        QCOMPARE(config["origin"]["sw_version"].toString(), KRTUSB_MQTT_VERSION);
        // A missing key also reads as an empty string here, so for inputs this passes whether
        // device_class is left out or empty.
        QCOMPARE(config["device_class"].toString(), message.topic.contains("/switch/") ? "outlet" : "");
    }
    QCOMPARE(ids.size(), 32);

    const QJsonObject pump = QJsonDocument::fromJson(messages[3].payload).object();
    QCOMPARE(messages[3].topic, "homeassistant/switch/krtusb_VA-7_output_3/config");
    QCOMPARE(pump["name"].toString(), "Pump");
    QCOMPARE(pump["command_topic"].toString(), "krtusb/1/output/3/set");
    const QJsonObject door = QJsonDocument::fromJson(messages[31].payload).object();
    QCOMPARE(messages[31].topic, "homeassistant/binary_sensor/krtusb_VA-7_input_15/config");
    QCOMPARE(door["name"].toString(), "Door");
    // Output 4 has no entry in names and falls back to its kind and number.
    QCOMPARE(QJsonDocument::fromJson(messages[4].payload).object()["name"].toString(), "Output 4");
}

void TestKrtusbMqttParts::badBaseTopicsAreRefused_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("problem"); // empty: accepted
    QTest::newRow("plain") << "lab/relays"
                           << "";
    QTest::newRow("one level") << "relays"
                               << "";
    // 200 bytes is the longest topic accepted; the row with 201 is the first one refused.
    QTest::newRow("200 bytes") << QString(200, 'a') << "";
    QTest::newRow("plus") << "a/+/b"
                          << "wildcard";
    QTest::newRow("hash") << "#"
                          << "wildcard";
    QTest::newRow("hash at end") << "a/#"
                                 << "wildcard";
    QTest::newRow("empty") << ""
                           << "empty level";
    QTest::newRow("empty level") << "a//b"
                                 << "empty level";
    QTest::newRow("trailing slash") << "a/"
                                    << "empty level";
    QTest::newRow("leading slash") << "/a"
                                   << "starts with '/'";
    QTest::newRow("201 bytes") << QString(201, 'a') << "longer than 200 bytes";
    // The limit counts bytes of UTF-8 and not characters: 101 letters of two bytes each make 202
    // bytes, although the string is well below 200 characters.
    QTest::newRow("101 two-byte letters") << QString(101, QChar(0xe9)) << "longer than 200 bytes";
}

// Sends the same topic through the command line and through the settings file, since both have to
// keep to the same rules. An accepted topic must arrive unchanged by either way.
void TestKrtusbMqttParts::badBaseTopicsAreRefused()
{
    QFETCH(QString, topic);
    QFETCH(QString, problem);
    const QStringList arguments{"krtusb-mqtt", "--base-topic", topic};
    BridgeSettings settings;
    if (problem.isEmpty()) {
        CommandLine(arguments).applyTo(settings);
        QCOMPARE(settings.baseTopic, topic);
        SettingsFile::apply("base_topic = " + topic + "\n", "f.conf", settings);
        QCOMPARE(settings.baseTopic, topic);
        return;
    }
    try {
        // The braces make this an expression that builds a temporary. With parentheses the
        // statement would declare a variable named arguments and parse nothing.
        CommandLine{arguments};
        QFAIL("the command line was accepted");
    } catch (const CommandLine::Error &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("'" + topic + "' ") && QString(e.what()).contains(problem),
                 e.what());
    }
    try {
        // A lone "#" after the blank is a comment, which leaves the value empty.
        SettingsFile::apply("base_topic = " + topic + "\n", "f.conf", settings);
        QFAIL("the file was accepted");
    } catch (const SettingsFile::Error &e) {
        // Only the start of the message is compared, because the value quoted in it may differ
        // from the topic: for the row "#" it is empty.
        QVERIFY2(QString::fromUtf8(e.what()).startsWith("f.conf:1: base_topic '"), e.what());
    }
}

// The columns hold the settings expected after reading, defaults included: localhost, a period of
// 1 and discovery on where the text does not set them.
void TestKrtusbMqttParts::trailingCommentsAndReadmeSample_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("period");
    QTest::addColumn<bool>("discovery");
    QTest::newRow("comment after host") << "host = 127.0.0.1  # default localhost\n"
                                        << "127.0.0.1" << 1 << true;
    // The comment may follow a blank or a tab. It has to be cut before the value is read, or "5 #
    // seconds" would not be a number and "off\t# none" would be neither on nor off.
    QTest::newRow("comment after numbers and switches") << "period = 5 # seconds\ndiscovery = off\t# none\n"
                                                        << "localhost" << 5 << false;
    // A hash with no blank before it belongs to the value, so passwords and names may contain one.
    QTest::newRow("hash inside a value") << "host = a#b\n"
                                         << "a#b" << 1 << true;
    // The README's sample, exactly as printed.
    QFile readme(QStringLiteral(VARN_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // The sample is found by its opening fence together with its first comment line, so changing
    // either in the README makes this check fail.
    const qsizetype start = text.indexOf("```ini\n# ~/.config/krtusb-mqtt.conf");
    QVERIFY(start >= 0);
    // The text starts after the line of the opening fence and ends before the next fence, so no
    // fence reaches the parser.
    const qsizetype body = text.indexOf('\n', start) + 1;
    QTest::newRow("README sample") << text.mid(body, text.indexOf("```", body) - body) << "broker.lan" << 1 << true;
}

void TestKrtusbMqttParts::trailingCommentsAndReadmeSample()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, period);
    QFETCH(bool, discovery);
    BridgeSettings settings;
    SettingsFile::apply(text, "f.conf", settings);
    QCOMPARE(settings.host, host);
    QCOMPARE(settings.periodSeconds, period);
    QCOMPARE(settings.discovery, discovery);
}

// The rows look at the interlock from output 1: the column lists the outputs grouped with it,
// without output 1 itself. An empty text means that the setting is valid but leaves output 1 free.
void TestKrtusbMqttParts::interlockGroups_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("partnersOf1"); // "refused" when the text is
    QTest::newRow("two groups") << "0,1 2,3"
                                << "0";
    QTest::newRow("three in a group") << "1,5,9"
                                      << "5,9";
    QTest::newRow("not in a group") << "2,3"
                                    << "";
    // An output may belong to one group at most. Here output 1 would be tied to 0 and to 2, while
    // 0 and 2 are not tied to each other.
    QTest::newRow("output in two groups") << "0,1 1,2"
                                          << "refused";
    QTest::newRow("twice in one group") << "1,1"
                                        << "refused";
    QTest::newRow("group of one") << "1"
                                  << "refused";
    QTest::newRow("output 16") << "1,16"
                               << "refused";
    QTest::newRow("not a number") << "1,x"
                                  << "refused";
}

// Checks Interlock::parse directly and then the same text as a settings line. A refusal must give
// no interlock and fill in problem, and the settings file must turn it into an Error.
void TestKrtusbMqttParts::interlockGroups()
{
    QFETCH(QString, text);
    QFETCH(QString, partnersOf1);
    QString problem;
    const auto interlock = Interlock::parse(text, problem);
    BridgeSettings settings;
    if (partnersOf1 == "refused") {
        QVERIFY(!interlock);
        QVERIFY(!problem.isEmpty());
        QVERIFY_THROWS_EXCEPTION(SettingsFile::Error, SettingsFile::apply("interlock = " + text, "f.conf", settings));
        return;
    }
    QVERIFY2(interlock, qPrintable(problem));
    QStringList partners;
    for (const int output : interlock->partners(1))
        partners.append(QString::number(output));
    // Joining the numbers compares their order as well: "1,5,9" has to give "5,9".
    QCOMPARE(partners.join(','), partnersOf1);
    SettingsFile::apply("interlock = " + text, "f.conf", settings);
    QCOMPARE(settings.interlock.partners(1), interlock->partners(1));
}

// Compares the manual page with Topics::table(), in the same order, so a topic added to one has to
// be added to the other at the same place.
void TestKrtusbMqttParts::manualListsEveryTopic()
{
    // The TOPICS section's ".IB B /output/ n /set" lines, as the code's table.
    QFile manual(QStringLiteral(VARN_SOURCE_DIR "/krtusb-mqtt/krtusb-mqtt.1"));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(manual.readAll());
    // The first section call keeps what follows the TOPICS heading, the second cuts that off at
    // the next heading, so similar lines elsewhere in the manual are not counted.
    const QString section = text.section(".SH TOPICS", 1).section(".SH ", 0, 0);
    QStringList listed;
    // Turns the manual's markup into the table's spelling: ".IB B /output/ n /set" loses its start
    // and its blanks, giving "output/n/set", and then becomes "output/<n>/set".
    for (const QString &line : section.split('\n'))
        if (line.startsWith(".IB B /"))
            listed.append(line.mid(QString(".IB B /").size()).remove(' ').replace("/n/", "/<n>/"));
    QCOMPARE(listed, Topics::table());
}

// A command is five words with a blank between them: token, sequence, output, bit and deadline.
// The refused rows each spoil one part of such a line, so a failing row points at the check that
// is missing.
void TestKrtusbMqttParts::remoteCommandsAreReadStrictly_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("read");
    // Output 15 is the highest accepted; the next row differs in having 16 in its place.
    QTest::newRow("as a client writes it") << QByteArray("abcdefgh12 7 15 1 123456789") << true;
    QTest::newRow("output 16") << QByteArray("abcdefgh12 7 16 1 123456789") << false;
    QTest::newRow("bit 2") << QByteArray("abcdefgh12 7 3 2 123456789") << false;
    QTest::newRow("token too short") << QByteArray("abc 7 3 1 123456789") << false;
    QTest::newRow("token with a slash") << QByteArray("abcd/efgh 7 3 1 123456789") << false;
    QTest::newRow("no deadline") << QByteArray("abcdefgh12 7 3 1") << false;
    QTest::newRow("deadline not a number") << QByteArray("abcdefgh12 7 3 1 soon") << false;
    QTest::newRow("a word too many") << QByteArray("abcdefgh12 7 3 1 123 456") << false;
    QTest::newRow("negative sequence") << QByteArray("abcdefgh12 -7 3 1 123") << false;
}

// An accepted payload must also come back byte for byte from formatSet, which keeps the reader and
// the writer of this format in step and shows that no field was swapped or lost.
void TestKrtusbMqttParts::remoteCommandsAreReadStrictly()
{
    QFETCH(QByteArray, payload);
    QFETCH(bool, read);
    const auto request = krtusb::remote::parseSet(payload.toStdString());
    QCOMPARE(request.has_value(), read);
    if (read)
        QCOMPARE(QByteArray::fromStdString(krtusb::remote::formatSet(*request)), payload);
}

void TestKrtusbMqttParts::remoteInfoIsReadSafely_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "-": nothing
    const QByteArray info = R"({"boardId":"VA-1","name":"Left \"A\" \u0041\u00e9","productId":32784})";
    QTest::newRow("string with escapes") << info << "name"
                                         << "Left \"A\" A?";
    // A number comes back as its digits in text form. It is the last value in the object, so it
    // ends at the closing brace and not at a comma.
    QTest::newRow("number, last") << info << "productId"
                                  << "32784";
    QTest::newRow("string, first") << info << "boardId"
                                   << "VA-1";
    QTest::newRow("missing key") << info << "serial"
                                 << "-";
    // From here on the JSON is cut short or malformed, and the answer must be nothing, not the
    // part read so far.
    QTest::newRow("unclosed string") << QByteArray(R"({"name":"Left)") << "name"
                                     << "-";
    // The text ends right after the backslash, so there is no character left for the escape to
    // take.
    QTest::newRow("escape at the end") << QByteArray(R"({"name":"Left\)") << "name"
                                       << "-";
    QTest::newRow("bad unicode escape") << QByteArray(R"({"name":"\uZZZZ"})") << "name"
                                        << "-";
    QTest::newRow("short unicode escape") << QByteArray(R"({"name":"\u00"})") << "name"
                                          << "-";
    // With no comma or brace after it the number may have been cut off, as 32 would be from 32784,
    // so it is not returned.
    QTest::newRow("number without end") << QByteArray(R"({"productId":32)") << "productId"
                                        << "-";
}

// A missing result is turned into "-" so that one text column can describe both outcomes.
void TestKrtusbMqttParts::remoteInfoIsReadSafely()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const auto read = krtusb::remote::infoValue(json.toStdString(), key.toStdString());
    QCOMPARE(read ? QString::fromStdString(*read) : QStringLiteral("-"), value);
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestKrtusbMqttParts)
#include "tst_krtusb_mqtt_parts.moc"
