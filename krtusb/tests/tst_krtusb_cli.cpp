// The krtusb command-line tool, run as a separate process.
#include "TestBoardFiles.h"
#include "krtusb/krtusb.h"

#include <QtTest>

#include <array>
#include <csignal>

namespace {

// What one run of the tool left behind. The exit code stays -1 unless the process ended normally,
// and no test here expects -1, so a crash or a hang cannot pass for a real exit status.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the tool and blocks until it ends, for ten seconds at most. The child inherits this
// process's environment, so it sees the same KRTUSB_ variables as library calls made by the test
// itself. With an output file given, stdout goes there and the returned text of it is empty.
Run runCli(const QStringList &arguments, const QString &outputFile = {})
{
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(KRTUSB_CLI_PATH, arguments);
    Run run;
    // Three cases end here: the tool could not be started, it ran past the limit, or it was ended
    // by a signal. Killing and then waiting again makes sure no process is still running when the
    // QProcess goes out of scope.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.err = "did not finish normally";
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Reads a device through the tool and parses the printed object. When the read fails the result is
// an object without keys, whose values convert to 0 or an empty string, so the warning is there to
// explain the comparison that fails later.
QJsonObject readJson(const QString &device)
{
    const Run run = runCli({"read", device, "--json"});
    if (run.exitCode != 0)
        qWarning("read failed: %s", qPrintable(run.err));
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// Reads the device through the library linked into the test, not through the tool, which lets
// tests check that both see the same board. Bytes 0 and 1 hold outputs 0-7 and 8-15, bytes 2 and 3
// the inputs, lowest channel in the lowest bit. A 0 in an output bit means energized, so output 3
// alone switched on gives 0xF7, 0xFF.
std::array<uint8_t, 4> readInProcess(int32_t device)
{
    std::array<uint8_t, 4> bytes{};
    if (DIO_ReadAll(device, bytes.data()) != KRTUSB_OK)
        qWarning("DIO_ReadAll(%d) failed", device);
    return bytes;
}

} // namespace

// Every test drives the tool through its command line and checks exit status, text or JSON, often
// against direct library calls in this process. The two sides meet only in the configuration and
// state files. Exit statuses used here are 0 for success, 1 for a device call that failed or was
// refused, 2 for a wrong command line, 3 for a bad configuration, 4 for an unusable state file, 5
// for output that could not be written, and 128 plus the signal number for an interrupted pulse.
class TestKrtusbCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void helpListsCommands();
    void wrongCommandLinesExitWithUsage_data();
    void wrongCommandLinesExitWithUsage();
    void listShowsBuiltInBoard();
    void jsonKeepsNamesAsTheyAre();
    void serialIsShownAndKeptInTheState();
    void writeIsSeenByOtherProcesses();
    void inputsAndLoopback();
    void plugAndUnplug();
    void failingDeviceCallsExplainWhatToDo_data();
    void failingDeviceCallsExplainWhatToDo();
    void badConfigurationNamesLine();
    void damagedStateFileNeedsReset();
    void otherConfigurationIsRefusedWithAdvice();
    void controlCharactersInMessagesAreEscaped();
    void unwritableOutputFails_data();
    void unwritableOutputFails();
    void concurrentToolWritesAllLand();
    void watchReportsChangesUntilInterrupted();
    void pulseEndsAfterItsTime();
    void interruptedPulseLeavesTheOutputOff_data();
    void interruptedPulseLeavesTheOutputOff();
    void commandLines_data();
    void commandLines();
    void listStaysAlignedForEveryValue();
    void watchJsonPrintsOneObjectPerChange();

private:
    // Owned by the test object, and set only between init() and cleanup().
    TestBoardFiles *m_files = nullptr;
};

// Qt Test calls this before each test function and again before each data row, so no row sees a
// board changed by an earlier one. Tests rely on starting with the built-in board and no state
// file.
void TestKrtusbCli::init() { m_files = new TestBoardFiles; }

// Runs after failed tests too, since the QVERIFY and QCOMPARE macros merely return from the test
// function. That is why the tests themselves do not tidy up the files.
void TestKrtusbCli::cleanup()
{
    delete m_files;
    m_files = nullptr;
}

void TestKrtusbCli::helpListsCommands()
{
    const Run run = runCli({"--help"});
    QCOMPARE(run.exitCode, 0);
    // Passing the word as the failure message names the entry that is missing from the help text.
    for (const char *command : {"list", "read", "write", "input", "plug", "unplug", "fault", "loopback", "watch",
                                "reset", "KRTUSB_CONFIG", "KRTUSB_STATE", "Exit status"})
        QVERIFY2(run.out.contains(command), command);
}

// The second column is a fragment that stderr must contain, not the whole message. Several rows
// sit just past a limit: device 32, output 16, a name of 64 characters.
void TestKrtusbCli::wrongCommandLinesExitWithUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown command") << QStringList{"blink"} << "unknown command 'blink'";
    QTest::newRow("device missing") << QStringList{"read"} << "device index is missing";
    QTest::newRow("device too large") << QStringList{"read", "32"} << "device index 32 is out of range (0 to 31)";
    QTest::newRow("output too large") << QStringList{"write", "0", "16", "1"} << "output 16 is out of range (0 to 15)";
    QTest::newRow("bad value") << QStringList{"write", "0", "1", "-1"} << "value '-1' must be 0";
    QTest::newRow("value missing") << QStringList{"input", "0", "1"} << "value is missing";
    QTest::newRow("bad fault") << QStringList{"fault", "0", "sometimes"} << "fault 'sometimes' must be";
    QTest::newRow("bad loopback") << QStringList{"loopback", "0", "maybe"} << "loopback wiring 'maybe'";
    // Index -3 means "the only attached device" for read and write, but plugging needs a definite
    // slot, so here the same number has to be refused as out of range.
    QTest::newRow("plug -3") << QStringList{"plug", "-3"} << "device index -3 is out of range (0 to 31)";
    QTest::newRow("bad product ID") << QStringList{"plug", "1", "--pid", "zz"} << "product ID 'zz'";
    QTest::newRow("bad name") << QStringList{"plug", "1", "--name", QString(64, 'x')} << "longer than 63";
    QTest::newRow("unknown option") << QStringList{"list", "--verbose"} << "unknown option '--verbose'";
    QTest::newRow("extra argument") << QStringList{"read", "0", "0"} << "unexpected argument '0'";
    QTest::newRow("interval too short") << QStringList{"watch", "--interval", "5"}
                                        << "interval 5 is out of range (10 to 60000)";
}

// Status 2 is kept for command lines that are wrong in themselves. The state file must still be
// absent afterwards, which shows that the arguments were rejected before the board was touched.
void TestKrtusbCli::wrongCommandLinesExitWithUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY(!QFile::exists(m_files->statePath())); // nothing was done
}

void TestKrtusbCli::listShowsBuiltInBoard()
{
    Run run = runCli({"list"});
    QCOMPARE(run.exitCode, 0);
    // The columns are index, PID, compatible, state, faults, loopback, serial, remote and name. An
    // empty serial prints as a dash so that the row keeps its number of fields. The multiline
    // option lets ^ and $ match at the row, below the header line.
    QVERIFY2(run.out.contains(QRegularExpression("^0 +0x8010 +yes +attached +none +none +- +- +USB-VARN-16$",
                                                 QRegularExpression::MultilineOption)),
             qPrintable(run.out));

    run = runCli({"list", "--json"});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray devices = QJsonDocument::fromJson(run.out.toUtf8())["devices"].toArray();
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices[0]["index"].toInt(), 0);
    QCOMPARE(devices[0]["pid"].toInt(), 0x8010);
    QCOMPARE(devices[0]["name"].toString(), QString("USB-VARN-16"));
    QCOMPARE(devices[0]["attached"].toBool(), true);
}

void TestKrtusbCli::jsonKeepsNamesAsTheyAre()
{
    // Backslashes have to be escaped in JSON, while braces, brackets and the space must pass
    // through as ordinary text. A tool that pasted the name in unescaped would produce invalid
    // JSON or another name.
    const QString name = R"(C:\relays\{bench} [1])";
    QCOMPARE(runCli({"plug", "4", "--name", name}).exitCode, 0);
    const Run list = runCli({"list", "--json"});
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(list.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(list.out));
    // The array holds the devices that exist, in index order, without gaps for empty slots. Device
    // 4 is therefore element 1, after the built-in device 0.
    QCOMPARE(document["devices"][1]["name"].toString(), name);
    QCOMPARE(readJson("4")["name"].toString(), name);
}

void TestKrtusbCli::serialIsShownAndKeptInTheState()
{
    // The second device has no serial, to cover both forms of a missing one: a dash in the table
    // and an empty string in JSON.
    m_files->useConfig("device 0 name=\"USB-VARN-16\" serial=VA-0001\ndevice 1\n");
    // Written, then read back from the state file by another process.
    QCOMPARE(runCli({"write", "0", "2", "0"}).exitCode, 0);
    const Run run = runCli({"list"});
    QVERIFY2(run.out.contains(QRegularExpression("^0 .* VA-0001 +- +USB-VARN-16$", QRegularExpression::MultilineOption)),
             qPrintable(run.out));
    const QJsonArray devices = QJsonDocument::fromJson(runCli({"list", "--json"}).out.toUtf8())["devices"].toArray();
    QCOMPARE(devices[0]["serial"].toString(), "VA-0001");
    QCOMPARE(devices[1]["serial"].toString(), "");
    QCOMPARE(readJson("0")["serial"].toString(), "VA-0001");
    QCOMPARE(readJson("1")["serial"].toString(), "");

    char serial[8] = {};
    // The size goes in as the buffer's capacity and comes back as the number of characters stored.
    // With room for 4, "VA-0001" is cut to "VA-0" and the call still returns 0.
    uint32_t size = 4;
    QCOMPARE(KRTUSB_DeviceSerial(0, &size, serial), 0u);
    QCOMPARE(QByteArray(serial, 4), "VA-0");
    QCOMPARE(size, 4u);
    size = sizeof serial;
    // An index without a device must also set the size to 0, so a caller that uses the size
    // without looking at the return value reads no stale characters.
    QCOMPARE(KRTUSB_DeviceSerial(5, &size, serial), uint32_t(KRTUSB_ERR_NO_DEVICE));
    QCOMPARE(size, 0u);
}

void TestKrtusbCli::writeIsSeenByOtherProcesses()
{
    QCOMPARE(runCli({"write", "0", "3", "0"}).exitCode, 0);
    // With one device attached, -3 addresses device 0. Output 9 is bit 1 of the second byte, so
    // clearing it gives 0xFD, next to the 0xF7 left by output 3.
    QCOMPARE(runCli({"write", "-3", "9", "0"}).exitCode, 0);
    QCOMPARE(readInProcess(0), (std::array<uint8_t, 4>{0xF7, 0xFD, 0x00, 0x00}));

    // Now the other direction: the library writes and the tool reads. Any nonzero level counts as
    // 1, so -1 sets output 9 again, and only output 3 stays low: 0xFFF7.
    QCOMPARE(DIO_Write1(0, 9, -1), 0u);
    const QJsonObject reading = readJson("0");
    QCOMPARE(reading["outputs"].toInt(), 0xFFF7);
    QCOMPARE(reading["bytes"].toArray(), (QJsonArray{0xF7, 0xFF, 0, 0}));
    QCOMPARE(reading["outputBits"].toArray()[3].toInt(), 0);

    const Run text = runCli({"read", "0"});
    // The text form prints output 0 first, in groups of four, which is the reverse of the usual
    // way to write the number. 0xFFF7 thus starts with 1110.
    QVERIFY2(text.out.contains("outputs 0-15: 1110 1111 1111 1111"), qPrintable(text.out));
}

void TestKrtusbCli::inputsAndLoopback()
{
    QCOMPARE(runCli({"input", "0", "5", "1"}).exitCode, 0);
    QCOMPARE(runCli({"input", "0", "15", "1"}).exitCode, 0);
    // Input 5 is 0x0020 and input 15 is 0x8000, together 0x8020.
    QCOMPARE(readJson("0")["inputs"].toInt(), 0x8020);

    // Output 0 is pulled low first so that the loopback has something to show: inputs 0-7 then
    // read 0xFE instead of 0xFF.
    QCOMPARE(runCli({"write", "0", "0", "0"}).exitCode, 0);
    QCOMPARE(runCli({"loopback", "0", "0x00FF"}).exitCode, 0);
    // Inputs 0..7 now follow outputs 0..7; 8..15 keep their own levels.
    QCOMPARE(readJson("0")["inputs"].toInt(), 0x80FE);

    // Setting a looped input is accepted with status 0, but stderr says that the input follows its
    // output, so the new level does not show yet.
    const Run looped = runCli({"input", "0", "5", "0"});
    QCOMPARE(looped.exitCode, 0);
    QVERIFY2(looped.err.contains("follows output 5"), qPrintable(looped.err));
    QCOMPARE(runCli({"loopback", "0", "off"}).exitCode, 0);
    // Without the loopback the inputs return to their own levels. Input 5 was 1 before and now
    // reads 0, which proves that the level given while it was looped was stored; otherwise this
    // would be 0x8020.
    QCOMPARE(readJson("0")["inputs"].toInt(), 0x8000);
}

void TestKrtusbCli::plugAndUnplug()
{
    QCOMPARE(runCli({"plug", "4", "--pid", "0x8020", "--name", "Other board"}).exitCode, 0);
    // One bit per attached device index, so devices 0 and 4 give 0x11.
    QCOMPARE(GetDevices(), (1u << 0) | (1u << 4));
    uint32_t pid = 0;
    // The size is the buffer's capacity on the way in and the name's length on the way out,
    // without a terminator. The name is therefore compared by length.
    uint32_t size = 256;
    char name[256];
    QCOMPARE(QueryDeviceInfo(4, &pid, &size, name, nullptr, nullptr), 0u);
    QCOMPARE(pid, 0x8020u);
    QCOMPARE(QByteArray(name, size), QByteArray("Other board"));

    // Energizes output 2 so that the last check can tell a powered-on device from one that kept
    // its levels: byte 0 would be 0xFB if they had survived.
    QCOMPARE(runCli({"write", "0", "2", "0"}).exitCode, 0);
    QCOMPARE(runCli({"unplug", "0"}).exitCode, 0);
    QCOMPARE(GetDevices(), 1u << 4);
    // Unplugged devices do not count for the "only device" index, so it resolves to device 4 here.
    // The call also accepts null for each result that is not wanted.
    QCOMPARE(QueryDeviceInfo(KRTUSB_ONLY_DEVICE, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
    const QJsonArray devices = QJsonDocument::fromJson(runCli({"list", "--json"}).out.toUtf8())["devices"].toArray();
    QCOMPARE(devices.size(), 2);
    // An unplugged device stays in the list and is marked as not attached, whereas GetDevices()
    // above leaves it out.
    QCOMPARE(devices[0]["attached"].toBool(), false);
    QCOMPARE(devices[1]["compatible"].toBool(), false);

    // Plugging in again powers the device on.
    QCOMPARE(runCli({"plug", "0"}).exitCode, 0);
    QCOMPARE(readInProcess(0)[0], uint8_t(0xFF));
}

// Each row prepares the board with one command, then runs one that must fail. The message has to
// give both the reason and a way out of it.
void TestKrtusbCli::failingDeviceCallsExplainWhatToDo_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("advice");
    QTest::newRow("unplugged") << QStringList{"unplug", "0"} << QStringList{"read", "0"} << "device 0 is unplugged"
                               << "krtusb plug INDEX";
    // The check always runs a setup command and expects it to succeed, so a plain list stands in
    // where no preparation is needed.
    QTest::newRow("empty slot") << QStringList{"list"} << QStringList{"write", "6", "0", "1"} << "no device at index 6"
                                << "krtusb list";
    // The built-in device 0 plus the newly plugged device 1 make -3 ambiguous.
    QTest::newRow("two devices for -3") << QStringList{"plug", "1"} << QStringList{"read", "-3"} << "but 2 are attached"
                                        << "instead of -3";
    QTest::newRow("read fault") << QStringList{"fault", "0", "read"} << QStringList{"read", "0"} << "read failed"
                                << "krtusb fault INDEX none";
    QTest::newRow("write fault") << QStringList{"fault", "0", "both"} << QStringList{"write", "0", "1", "0"}
                                 << "write failed"
                                 << "krtusb fault INDEX none";
}

void TestKrtusbCli::failingDeviceCallsExplainWhatToDo()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    QFETCH(QString, advice);
    QCOMPARE(runCli(setup).exitCode, 0);
    const Run run = runCli(arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY2(run.err.contains(advice), qPrintable(run.err));
    // Nothing may reach stdout on failure, so a script that captures it does not mistake part of a
    // message for a reading.
    QVERIFY(run.out.isEmpty());
}

void TestKrtusbCli::badConfigurationNamesLine()
{
    m_files->useConfig("device 0\ndevice 1 pid=0x80G0\n");
    for (const QStringList &arguments :
         {QStringList{"list"}, QStringList{"read", "0"}, QStringList{"write", "0", "1", "0"}}) {
        const Run run = runCli(arguments);
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.err.contains(m_files->configPath() + ":2: product ID '0x80G0'"), qPrintable(run.err));
        QVERIFY2(run.err.contains("unset KRTUSB_CONFIG"), qPrintable(run.err));
    }
}

void TestKrtusbCli::damagedStateFileNeedsReset()
{
    // A first write is needed so that there is a state file to damage.
    QCOMPARE(runCli({"write", "0", "0", "0"}).exitCode, 0);
    QByteArray flipped = m_files->stateBytes();
    // One flipped bit in the middle of the file must be noticed, not merely a wrong size or
    // beginning.
    flipped[50] = char(flipped[50] ^ 0x40);
    // A crash on a file system that had not yet written the blocks leaves
    // zeros, often more of them than the file held.
    for (const QByteArray &damaged : {flipped, QByteArray(4096, '\0')}) {
        m_files->writeState(damaged);
        const Run run = runCli({"read", "0"});
        QCOMPARE(run.exitCode, 4);
        QVERIFY2(run.err.contains(m_files->statePath() + " is damaged"), qPrintable(run.err));
        QVERIFY2(run.err.contains("krtusb reset"), qPrintable(run.err));

        // A reset replaces the damaged file and brings the board back to its starting levels, with
        // all outputs at 1.
        QCOMPARE(runCli({"reset"}).exitCode, 0);
        QCOMPARE(readJson("0")["outputs"].toInt(), 0xFFFF);
    }

    // A file that is not recognized as a state file might belong to something else. The reset has
    // to refuse it and leave its bytes alone, unlike the two damaged files above.
    m_files->writeState("not ours\n");
    const Run run = runCli({"reset"});
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.contains("left as it is"), qPrintable(run.err));
    QCOMPARE(m_files->stateBytes(), QByteArray("not ours\n"));
}

// The same terminal with and without KRTUSB_CONFIG.
void TestKrtusbCli::otherConfigurationIsRefusedWithAdvice()
{
    // Creates the state under the built-in board, with a level that can be recognized again at the
    // end.
    QCOMPARE(runCli({"input", "0", "2", "1"}).exitCode, 0);
    m_files->useConfig("device 0\n");
    const Run run = runCli({"write", "0", "15", "0"});
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.contains("holds the board of the built-in board, but this program uses"), qPrintable(run.err));
    QVERIFY2(run.err.contains("'krtusb reset'"), qPrintable(run.err));
    // Back under the first configuration the old state must be intact: input 2 still set (0x0004),
    // and output 15 still 1 because the refused write changed nothing.
    m_files->useBuiltInBoard();
    const QJsonObject reading = readJson("0");
    QCOMPARE(reading["outputs"].toInt(), 0xFFFF);
    QCOMPARE(reading["inputs"].toInt(), 0x0004);
}

void TestKrtusbCli::controlCharactersInMessagesAreEscaped()
{
    // Escape, bell and the one-byte form of CSI in UTF-8, beside a letter
    // that must stay as it is.
    m_files->useConfig("device 0 name=\"\x1b[2J\xc3\xa9\xc2\x9b\x07\"\n");
    // Runs the process directly rather than through runCli(), because the check concerns the exact
    // bytes and runCli() decodes them to text first.
    QProcess process;
    process.start(KRTUSB_CLI_PATH, {"list"});
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 3);
    const QByteArray err = process.readAllStandardError();
    // The two bytes of the letter C3 A9 stay, while C2 9B is escaped byte by byte although it is
    // valid UTF-8, since it encodes a control character.
    QVERIFY2(err.contains("name '\\x1b[2J\xc3\xa9\\xc2\\x9b\\x07'"), err.constData());
    // No control byte other than the line ends may be left. The cast matters where char is signed:
    // the bytes of the letter would be negative and fail the comparison.
    for (const char c : err)
        QVERIFY2(c == '\n' || static_cast<unsigned char>(c) >= 0x20, err.constData());
}

void TestKrtusbCli::unwritableOutputFails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("list") << QStringList{"list"};
    QTest::newRow("read --json") << QStringList{"read", "0", "--json"};
    QTest::newRow("paths") << QStringList{"paths"};
    QTest::newRow("help") << QStringList{"help"};
    // Watching normally runs until it is interrupted, so this row also checks that it gives up by
    // itself once its output fails. Otherwise runCli() would run into its time limit and return
    // -1.
    QTest::newRow("watch") << QStringList{"watch", "--interval", "10"};
}

void TestKrtusbCli::unwritableOutputFails()
{
    QFETCH(QStringList, arguments);
    // On Linux each write to /dev/full fails as if the disk were full. Small output often sits in
    // a buffer until the end, so the tool has to notice a failure of the final flush too.
    const Run run = runCli(arguments, "/dev/full");
    QCOMPARE(run.exitCode, 5);
    QVERIFY2(run.err.contains("the output could not be written"), qPrintable(run.err));
}

void TestKrtusbCli::concurrentToolWritesAllLand()
{
    std::vector<std::unique_ptr<QProcess>> processes;
    // All sixteen processes are started before any is waited for, so that their updates can
    // overlap. Each clears one bit of the same state; if two read it before either wrote, one
    // change would be lost and its bit would still be 1 at the end.
    for (int output = 0; output < 16; ++output) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->start(KRTUSB_CLI_PATH, {"write", "0", QString::number(output), "0"});
    }
    for (auto &process : processes) {
        QVERIFY(process->waitForFinished(10000));
        QCOMPARE(process->exitCode(), 0);
    }
    QCOMPARE(readInProcess(0), (std::array<uint8_t, 4>{0x00, 0x00, 0x00, 0x00}));
}

void TestKrtusbCli::watchReportsChangesUntilInterrupted()
{
    QProcess watcher;
    watcher.start(KRTUSB_CLI_PATH, {"watch", "--interval", "20"});
    QVERIFY(watcher.waitForStarted());
    QString seen;
    // Collects output until the text appears or ten seconds have passed. Searching everything seen
    // so far, not just the latest piece, finds a line that arrives in two reads.
    const auto waitFor = [&](const QString &text) {
        QElapsedTimer timer;
        timer.start();
        while (!seen.contains(text) && timer.elapsed() < 10000) {
            watcher.waitForReadyRead(100);
            seen += QString::fromLocal8Bit(watcher.readAllStandardOutput());
        }
        return seen.contains(text);
    };
    // Waiting for the first report before writing matters: a change made before the watcher took
    // its first look would be part of the starting state and not reported as a change.
    QVERIFY2(waitFor("device 0: USB-VARN-16 (PID 0x8010) attached"), qPrintable(seen));
    QCOMPARE(DIO_Write1(0, 7, 0), 0u);
    QVERIFY2(waitFor("device 0: output 7 = 0 (energized)"), qPrintable(seen));
    QCOMPARE(runCli({"unplug", "0"}).exitCode, 0);
    QVERIFY2(waitFor("device 0: unplugged"), qPrintable(seen));

    ::kill(watcher.processId(), SIGINT);
    QVERIFY(watcher.waitForFinished(5000));
    // The interrupt is the ordinary way to stop watching, so the tool must catch it and return 0
    // instead of being ended by the signal.
    QCOMPARE(watcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(watcher.exitCode(), 0);
}

void TestKrtusbCli::pulseEndsAfterItsTime()
{
    // Energizes a second output, which the pulse on output 3 must not disturb.
    QCOMPARE(runCli({"write", "0", "6", "on"}).exitCode, 0);
    QElapsedTimer started;
    started.start();
    QProcess pulse;
    pulse.start(KRTUSB_CLI_PATH, {"pulse", "0", "3", "300"});
    QVERIFY(pulse.waitForStarted());
    // The timer is invalid until started, so it also serves as the flag for "output 3 has been
    // seen energized". The mask 0x08 picks that output, and a cleared bit means on.
    QElapsedTimer energized;
    while (!energized.isValid() && started.elapsed() < 10000) {
        if (!(readInProcess(0)[0] & 0x08))
            energized.start();
        QThread::usleep(500);
    }
    QVERIFY(energized.isValid());
    while ((readInProcess(0)[0] & 0x08) == 0 && started.elapsed() < 10000)
        QThread::usleep(500);
    // Started before the process, seen after the pulse began: a short pulse
    // fails the first, a long one the second, however loaded the machine.
    QVERIFY2(started.elapsed() >= 300, qPrintable(QString::number(started.elapsed())));
    QVERIFY2(energized.elapsed() <= 600, qPrintable(QString::number(energized.elapsed())));
    QVERIFY(pulse.waitForFinished(10000));
    QCOMPARE(pulse.exitCode(), 0);
    QCOMPARE(readInProcess(0)[0], uint8_t(0xBF)); // output 6 left as it was
}

void TestKrtusbCli::interruptedPulseLeavesTheOutputOff_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl+C") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("hang-up") << SIGHUP;
}

// Whatever signal stops the tool, it has to switch the output off before it exits, so a relay is
// not left energized with nothing to end the pulse.
void TestKrtusbCli::interruptedPulseLeavesTheOutputOff()
{
    QFETCH(int, signal);
    QFile names(m_files->folder() + "/names.INI");
    QVERIFY(names.open(QIODevice::WriteOnly));
    // Signal5 names output 5, so the pulse clears bit 5 and byte 0 becomes 0xDF.
    names.write("[names]\r\nSignal5=Pump\r\n");
    names.close();
    QProcess pulse;
    // An hour is the longest pulse allowed. It cannot run out during the test, so only the signal
    // can have switched the output off.
    pulse.start(KRTUSB_CLI_PATH, {"pulse", "0", "Pump", "3600000", "--names", names.fileName()});
    // The signal must not be sent until the output is seen energized; sent earlier, it could reach
    // the tool before the pulse began and the test would prove nothing.
    QTRY_COMPARE_WITH_TIMEOUT(readInProcess(0)[0], uint8_t(0xDF), 10000);
    ::kill(pulse.processId(), signal);
    QVERIFY(pulse.waitForFinished(10000));
    QCOMPARE(pulse.exitStatus(), QProcess::NormalExit);
    // Follows the shell convention for a command ended by a signal: SIGINT is 2 and gives 130,
    // SIGTERM is 15 and gives 143.
    QCOMPARE(pulse.exitCode(), 128 + signal);
    QCOMPARE(readInProcess(0)[0], uint8_t(0xFF));
}

// Each row: command lines run first, the command line, its exit status and
// the first line it prints (stdout when it succeeds, stderr otherwise). A
// word "NAMES" stands for a names file whose output 3 is "Pump", outputs 5
// and 9 share "Fan" and input 2 is "Door".
void TestKrtusbCli::commandLines_data()
{
    QTest::addColumn<QList<QStringList>>("setup");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstLine");
    using Lines = QList<QStringList>;
    QTest::newRow("--version") << Lines{} << QStringList{"--version"} << 0 << "krtusb " KRTUSB_VERSION;
    QTest::newRow("help write") << Lines{} << QStringList{"help", "write"} << 0
                                << "Usage: krtusb write DEVICE OUTPUT on|off|toggle|0|1 [--names FILE]";
    QTest::newRow("write --help") << Lines{} << QStringList{"write", "--help"} << 0
                                  << "Usage: krtusb write DEVICE OUTPUT on|off|toggle|0|1 [--names FILE]";
    QTest::newRow("get -h") << Lines{} << QStringList{"get", "-h"} << 0
                            << "Usage: krtusb get DEVICE out|in CHANNEL [--names FILE]";
    QTest::newRow("help of no command") << Lines{} << QStringList{"help", "blink"} << 2
                                        << "krtusb: unknown command 'blink'";
    QTest::newRow("unknown option named with its command")
        << Lines{} << QStringList{"read", "0", "--jsn"} << 2 << "krtusb: unknown option '--jsn' for 'read'";
    // Two things at once: the option may come before the device, and -3 is taken as a device and
    // not as an unknown option. The object reports the device as it was given, -3, not as the
    // index it resolved to.
    QTest::newRow("option before the device") << Lines{} << QStringList{"read", "--json", "-3"} << 0
                                              << R"({"bytes":[255,255,0,0],"device":-3,)"
                                                 R"("inputBits":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"inputs":0,)"
                                                 R"("name":"USB-VARN-16",)"
                                                 R"("outputBits":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1],)"
                                                 R"("outputs":65535,"pid":32784,"serial":""})";
    QTest::newRow("nothing lists the boards")
        << Lines{} << QStringList{} << 0
        << "INDEX  PID     COMPATIBLE  STATE     FAULTS  LOOPBACK  SERIAL  REMOTE  NAME";
    QTest::newRow("flag with a value") << Lines{} << QStringList{"list", "--json=yes"} << 2
                                       << "krtusb: option --json takes no value";
    QTest::newRow("on energizes") << Lines{{"write", "0", "3", "on"}} << QStringList{"get", "0", "out", "3"} << 0
                                  << "0";
    // Outputs start at 1, so the output is switched on first; otherwise "off" would pass without
    // doing anything.
    QTest::newRow("off de-energizes") << Lines{{"write", "0", "3", "0"}, {"write", "0", "3", "off"}}
                                      << QStringList{"get", "0", "out", "3"} << 0 << "1";
    QTest::newRow("toggle") << Lines{{"write", "0", "3", "toggle"}} << QStringList{"get", "0", "out", "3"} << 0 << "0";
    QTest::newRow("ON in capitals") << Lines{{"write", "0", "3", "ON"}} << QStringList{"get", "0", "out", "3"} << 0
                                    << "0";
    QTest::newRow("Off in mixed case") << Lines{{"write", "0", "3", "on"}, {"write", "0", "3", "Off"}}
                                       << QStringList{"get", "0", "out", "3"} << 0 << "1";
    QTest::newRow("TOGGLE in capitals") << Lines{{"write", "0", "3", "TOGGLE"}} << QStringList{"get", "0", "out", "3"}
                                        << 0 << "0";
    QTest::newRow("loopback ON") << Lines{{"write", "0", "6", "on"}, {"loopback", "0", "ON"}}
                                 << QStringList{"get", "0", "in", "6"} << 0 << "0";
    QTest::newRow("bad value named as typed") << Lines{} << QStringList{"write", "0", "3", "ONN"} << 2
                                              << "krtusb: value 'ONN' must be 0 or on (energized), 1 or off "
                                                 "(de-energized), or toggle";
    QTest::newRow("toggle back") << Lines{{"write", "0", "3", "0"}, {"write", "-3", "3", "toggle"}}
                                 << QStringList{"get", "0", "out", "3"} << 0 << "1";
    QTest::newRow("get an input") << Lines{{"input", "0", "15", "1"}} << QStringList{"get", "0", "in", "15"} << 0
                                  << "1";
    QTest::newRow("bad channel kind") << Lines{} << QStringList{"get", "0", "output", "3"} << 2
                                      << "krtusb: channel kind 'output' must be out or in";
    QTest::newRow("bad write value") << Lines{} << QStringList{"write", "0", "3", "yes"} << 2
                                     << "krtusb: value 'yes' must be 0 or on (energized), 1 or off (de-energized), "
                                        "or toggle";
    // The output was already on before the pulse, yet it ends at 1: a pulse finishes de-energized
    // and does not restore the earlier level.
    QTest::newRow("pulse ends de-energized") << Lines{{"write", "0", "3", "on"}, {"pulse", "0", "3", "20"}}
                                             << QStringList{"get", "0", "out", "3"} << 0 << "1";
    QTest::newRow("pulse of no time") << Lines{} << QStringList{"pulse", "0", "3", "0"} << 2
                                      << "krtusb: pulse length in ms 0 is out of range (1 to 3600000)";
    QTest::newRow("pulse over an hour") << Lines{} << QStringList{"pulse", "0", "3", "3600001"} << 2
                                        << "krtusb: pulse length in ms 3600001 is out of range (1 to 3600000)";
    QTest::newRow("port") << Lines{{"port", "0", "0x00F0"}} << QStringList{"read", "0"} << 0
                          << "device 0: USB-VARN-16 (PID 0x8010)";
    // 0xFFEF has only bit 4 clear, so output 4 goes from 1 to 0. The mask gives the level of every
    // output, not a set of outputs to switch on.
    QTest::newRow("port sets each bit") << Lines{{"write", "0", "4", "1"}, {"port", "0", "0xFFEF"}}
                                        << QStringList{"get", "0", "out", "4"} << 0 << "0";
    QTest::newRow("port mask out of range") << Lines{} << QStringList{"port", "0", "0x10000"} << 2
                                            << "krtusb: output mask 0x10000 is out of range (0 to 0xFFFF)";
    // One more than 32 bits can hold. It must be refused rather than wrap round to product ID 0.
    QTest::newRow("product ID out of range") << Lines{} << QStringList{"plug", "3", "--pid", "0x100000000"} << 2
                                             << "krtusb: product ID 0x100000000 is out of range (0 to 0xFFFFFFFF)";
    QTest::newRow("device index out of range")
        << Lines{} << QStringList{"unplug", "99"} << 2 << "krtusb: device index 99 is out of range (0 to 31)";
    QTest::newRow("channel out of range")
        << Lines{} << QStringList{"get", "0", "in", "16"} << 2 << "krtusb: input 16 is out of range (0 to 15)";
    QTest::newRow("loopback out of range") << Lines{} << QStringList{"loopback", "0", "65536"} << 2
                                           << "krtusb: loopback wiring 65536 is out of range (0 to 0xFFFF)";
    // A refusal in the board's present state, not a wrong command line.
    QTest::newRow("product ID of an attached device") << Lines{} << QStringList{"plug", "0", "--pid", "0x8030"} << 1
                                                      << "krtusb: device 0 is attached; unplug it first or add --force";
    QTest::newRow("name of an attached device") << Lines{{"plug", "3"}} << QStringList{"plug", "3", "--name", "X"} << 1
                                                << "krtusb: device 3 is attached; unplug it first or add --force";
    QTest::newRow("--force") << Lines{{"plug", "0", "--pid", "0x8030", "--force"}} << QStringList{"read", "0"} << 0
                             << "device 0: USB-VARN-16 (PID 0x8030)";
    // Once the device is unplugged its product ID may be changed without --force, in contrast to
    // the refusals above.
    QTest::newRow("unplugged first") << Lines{{"unplug", "0"}, {"plug", "0", "--pid", "0x8030"}}
                                     << QStringList{"read", "0"} << 0 << "device 0: USB-VARN-16 (PID 0x8030)";
    QTest::newRow("output by name") << Lines{{"write", "0", "Pump", "on", "--names", "NAMES"}}
                                    << QStringList{"get", "0", "out", "3"} << 0 << "0";
    QTest::newRow("name regardless of case")
        << Lines{{"input", "0", "door", "1", "--names=NAMES"}} << QStringList{"get", "0", "in", "2"} << 0 << "1";
    QTest::newRow("names") << Lines{} << QStringList{"names", "--names", "NAMES"} << 0 << "out\t3\tPump";
    QTest::newRow("names of an unreadable file")
        << Lines{} << QStringList{"names", "--names", "/"} << 2
        << "krtusb: the channel names cannot be read: Unable to read /: not a regular file";
    QTest::newRow("name used twice") << Lines{} << QStringList{"write", "0", "Fan", "on", "--names", "NAMES"} << 2
                                     << "krtusb: output name 'Fan' is used by outputs 5 and 9 in NAMES; give the "
                                        "number";
    // Outputs and inputs have separate names: "Pump" exists, but as an output, so it is unknown
    // when an input is asked for.
    QTest::newRow("unknown name") << Lines{} << QStringList{"get", "0", "in", "Pump", "--names", "NAMES"} << 2
                                  << "krtusb: input 'Pump' is neither a number from 0 to 15 nor a name in NAMES";
}

void TestKrtusbCli::commandLines()
{
    QFETCH(QList<QStringList>, setup);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, firstLine);
    const QString names = m_files->folder() + "/relaydesk.INI";
    QFile file(names);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Signals 0-15 are the outputs and the inputs follow from 16, which makes Signal18 input 2.
    // "Fan" is given twice on purpose, for the row about an ambiguous name.
    file.write("[names]\r\nSignal3=Pump\r\nSignal5=Fan\r\nSignal9=Fan\r\nSignal18=Door\r\n");
    file.close();
    // Replaces the word inside longer arguments too, as "--names=NAMES" needs. The match is
    // case-sensitive, so the option name itself is left alone. Taking the list by value keeps the
    // row's data unchanged.
    const auto withNames = [&](QStringList words) { return words.replaceInStrings("NAMES", names); };
    for (const QStringList &line : setup)
        QCOMPARE(runCli(withNames(line)).exitCode, 0);
    const Run run = runCli(withNames(arguments));
    QCOMPARE(run.exitCode, exitCode);
    const QString shown = (exitCode == 0 ? run.out : run.err).section('\n', 0, 0);
    // The expected line gets the real path as well, since some messages quote the names file.
    QCOMPARE(shown, firstLine.replace("NAMES", names));
    if (exitCode == 2)
        QCOMPARE(run.err.section('\n', 1, 1), QString("Run 'krtusb --help' for the commands."));
}

void TestKrtusbCli::listStaysAlignedForEveryValue()
{
    // The largest product ID and the longest permitted name, the values most likely to push later
    // columns out of line.
    QCOMPARE(runCli({"plug", "7", "--pid", "0xFFFFFFFF", "--name", QString(63, 'n')}).exitCode, 0);
    const QStringList lines = runCli({"list"}).out.split('\n', Qt::SkipEmptyParts);
    // The header, the built-in device 0 and device 7.
    QCOMPARE(lines.size(), 3);
    for (const char *column : {"COMPATIBLE", "STATE", "FAULTS", "LOOPBACK", "NAME"}) {
        // The header fixes where each column starts. Every row must have text at that position and
        // two spaces before it, so a value too wide for its column shows up at the next one.
        const qsizetype start = lines[0].indexOf(column);
        for (const QString &line : lines)
            QVERIFY2(line[start - 1] == ' ' && line[start - 2] == ' ' && line[start] != ' ', qPrintable(line));
    }
}

void TestKrtusbCli::watchJsonPrintsOneObjectPerChange()
{
    QProcess watcher;
    // Sets the time zone for the child alone, so the printed offset is known and the test process
    // keeps its own zone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TZ", "UTC");
    watcher.setProcessEnvironment(environment);
    watcher.start(KRTUSB_CLI_PATH, {"watch", "0", "--json", "--interval", "20"});
    QVERIFY(watcher.waitForStarted());
    // Waits for a complete line, since half an object would not parse. After ten seconds without
    // one the result is an empty object, which then fails the caller's comparison.
    const auto nextObject = [&] {
        QElapsedTimer timer;
        timer.start();
        while (!watcher.canReadLine() && timer.elapsed() < 10000)
            watcher.waitForReadyRead(100);
        return QJsonDocument::fromJson(watcher.readLine()).object();
    };
    // The first object describes the board as it is when watching starts, before any change.
    // Reading it first also makes sure that the write below is seen as a change.
    const QJsonObject first = nextObject();
    QCOMPARE(first["index"].toInt(), 0);
    QCOMPARE(first["outputs"].toInt(), 0xFFFF);
    // ISO 8601 with the date and the zone written out, "+00:00" for UTC.
    static const QRegularExpression isoTime(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}\+00:00$)");
    QVERIFY2(isoTime.match(first["time"].toString()).hasMatch(), qPrintable(first["time"].toString()));
    const QDateTime stamp = QDateTime::fromString(first["time"].toString(), Qt::ISODateWithMs);
    // Both times are compared as instants, so the test machine's own zone does not matter. Ten
    // minutes is ample for a slow run, yet a stamp wrong by a whole hour of offset would fail.
    QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 600);
    QCOMPARE(DIO_Write1(0, 7, 0), 0u);
    QCOMPARE(nextObject()["outputs"].toInt(), 0xFF7F);
    ::kill(watcher.processId(), SIGINT);
    QVERIFY(watcher.waitForFinished(5000));
    QCOMPARE(watcher.exitCode(), 0);
    // One write must have produced exactly one object, so nothing may be left to read after the
    // two taken above.
    QVERIFY(watcher.readAll().isEmpty());
}

// Provides a main() with a QCoreApplication, enough for QProcess and needing no display. The moc
// file is included below because the class with Q_OBJECT is defined in this source file and not in
// a header.
QTEST_GUILESS_MAIN(TestKrtusbCli)
#include "tst_krtusb_cli.moc"
