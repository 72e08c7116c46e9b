// Pure parts of relaydesk: device list lines, the compatibility window,
// panel colours from a reading, what the window says about the device and
// the channels, and the choice of the names file.
#include "ChannelColors.h"
#include "ChannelDescription.h"
#include "DeviceLine.h"
#include "DeviceWording.h"
#include "NamesFileLocation.h"
#include "UserFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <krtusb/krtusb.h>

// Checks the parts of relaydesk that turn values into texts, colours and file paths, with neither
// a window nor a board. A slot ending in _data fills a table, and Qt Test then runs the slot of
// the same name once for each row, so a new case usually needs only a new row. For device lines
// and wordings the text is already computed while the table is built, and the test slot just
// compares it. The names file tests pass in their own answer to "can this folder be written", or
// use a temporary folder that is removed when the test ends.
class TestRelaydeskLogic : public QObject
{
    Q_OBJECT

private slots:
    void compatibility_data();
    void compatibility();
    void lineText_data();
    void lineText();
    void colorsFromReading_data();
    void colorsFromReading();
    void deviceWording_data();
    void deviceWording();
    void namesFileBesideExecutable_data();
    void namesFileBesideExecutable();
    void namesFileFallsBackToConfigFolder();
    void writableFolderCheck();
    void installedProgramKeepsNamesPerUser_data();
    void installedProgramKeepsNamesPerUser();
};

// The window is 0x8010 to 0x801F, both ends included. The rows sit on each edge and one step
// outside it, so a comparison that is off by one fails in exactly one row.
void TestRelaydeskLogic::compatibility_data()
{
    QTest::addColumn<quint32>("productId");
    QTest::addColumn<bool>("compatible");
    QTest::newRow("0x800F just below") << 0x800Fu << false;
    QTest::newRow("0x8010 first") << 0x8010u << true;
    QTest::newRow("0x8017 inside") << 0x8017u << true;
    QTest::newRow("0x801F last") << 0x801Fu << true;
    QTest::newRow("0x8020 just above") << 0x8020u << false;
    // In 32-bit unsigned arithmetic 0 - 0x8010 gives 0xFFFF7FF0, far above the 15 allowed above
    // the first ID. A check done by subtraction must therefore stay unsigned; a signed difference
    // would be negative and pass a plain "at most 15" test.
    QTest::newRow("0 wraps to a large difference") << 0u << false;
    QTest::newRow("0xFFFFFFFF") << 0xFFFFFFFFu << false;
    // The low 16 bits alone are 0x8010 and would match. The row fails if the product ID is cut to
    // 16 bits before it is compared.
    QTest::newRow("0x00018010 high bits") << 0x00018010u << false;
}

void TestRelaydeskLogic::compatibility()
{
    QFETCH(quint32, productId);
    QFETCH(bool, compatible);
    QCOMPARE(DeviceLine::isCompatible(productId), compatible);
}

// The expected texts fix the layout: index, colon, space, name, then a remark if the device cannot
// be driven.
void TestRelaydeskLogic::lineText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absent") << DeviceLine::absent(5) << "5: <no device at this index>";
    QTest::newRow("compatible") << DeviceLine::present(1, "USB-VARN-16", 0x8010) << "1: USB-VARN-16";
    QTest::newRow("incompatible") << DeviceLine::present(3, "Other", 0x8020) << "3: Other <not for this sample>";
    QTest::newRow("empty name, compatible") << DeviceLine::present(6, "", 0x801F) << "6: ";
    // Two spaces follow the colon: one belongs to the "7: " prefix, the other to the remark, and
    // the empty name lies between them.
    QTest::newRow("empty name, incompatible") << DeviceLine::present(7, "", 0) << "7:  <not for this sample>";
    // Names arrive as single bytes. Byte 0xE9 is é in both Latin-1 and Windows-1252, but 0x80 is
    // the euro sign only in the latter, so decoding as Latin-1 or UTF-8 fails here.
    QTest::newRow("single-byte code page")
        << DeviceLine::present(2, "Caf\xe9 \x80", 0x8011) << QStringLiteral("2: Café €");
    QTest::newRow("no answer") << DeviceLine::unanswered(4, KRTUSB_ERR_TRANSFER)
                               << "4: <no answer: the board did not complete the transfer>";
}

void TestRelaydeskLogic::lineText()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(line, expected);
}

// Bytes 0 and 1 carry outputs 0 to 15, bytes 2 and 3 inputs 0 to 15, lowest bit first. A one is
// lime in both halves, yet it means de-energized for an output and high for an input.
void TestRelaydeskLogic::colorsFromReading_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("limeChannels"); // 0..15 outputs, 16..31 inputs
    // The length 4 is passed explicitly in these rows because the data contains zero bytes;
    // without it the array would end at the first one.
    QTest::newRow("outputs off, inputs low")
        << QByteArray("\xFF\xFF\x00\x00", 4) << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    // Byte 0 is 0x01, so bit 0 gives channel 0. Byte 2 is 0x80, so bit 7 gives channel 16 + 7 =
    // 23.
    QTest::newRow("output 0 and input 7") << QByteArray("\x01\x00\x80\x00", 4) << QList<int>{0, 16 + 7};
    // The high bytes are the ones that matter here: bit 7 of byte 1 is output 8 + 7 = 15, and bit
    // 0 of byte 3 is input 8, channel 24. Swapped bytes would show as output 7 and input 0.
    QTest::newRow("output 15 and input 8") << QByteArray("\x00\x80\x00\x01", 4) << QList<int>{15, 16 + 8};
    QTest::newRow("inputs high") << QByteArray("\x00\x00\xFF\xFF", 4)
                                 << QList<int>{16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
}

void TestRelaydeskLogic::colorsFromReading()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, limeChannels);
    std::array<std::uint8_t, 4> reading;
    // Must come before the copy, which reads four bytes whatever the row holds. On a mismatch
    // QCOMPARE leaves the function, so a short row is never read past its end.
    QCOMPARE(bytes.size(), qsizetype(reading.size()));
    std::copy_n(bytes.constBegin(), reading.size(), reading.begin());
    const auto colors = ChannelColors::fromReading(reading);
    // Every channel is checked, the red ones too, so a colour that spills over to a neighbour is
    // noticed.
    for (int n = 0; n < 32; ++n)
        QVERIFY2(colors[n] == (limeChannels.contains(n) ? Colors::clLime : Colors::clRed),
                 qPrintable(QStringLiteral("channel %1").arg(n)));
}

// A result carries a status and, if a board answered, its identity. The rows pair the board that
// was chosen at start with the result of a later call and fix the sentence the user sees.
void TestRelaydeskLogic::deviceWording_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const DeviceIdentity varn{2, 0x8010, "USB-VARN-16", {}};
    const DeviceIdentity unnamed{0, 0x8011, "", {}};
    // Builds a result without an identity. It serves for KRTUSB_OK as well: the "poll answered"
    // row shows that a good status with no identity is no problem and gives an empty text.
    const auto failed = [](quint32 status) { return BoardLink::Result{status, std::nullopt}; };
    // The call itself succeeded, but at index 2 there is now a board with another product ID and
    // name. The wording must look at the identity and not stop at the good status.
    const BoardLink::Result stranger{KRTUSB_OK, DeviceIdentity{2, 0x8020, "USB-TOLK-8", {}}};

    QTest::newRow("poll answered") << DeviceWording::pollProblem(varn, failed(KRTUSB_OK)) << QString();
    QTest::newRow("poll, unplugged") << DeviceWording::pollProblem(varn, failed(KRTUSB_ERR_NO_DEVICE))
                                     << "No board attached at device 2: plug USB-VARN-16 in again.";
    // Without a name the sentence says "the board" in its place, so it still reads as a sentence.
    QTest::newRow("poll, unplugged, no name") << DeviceWording::pollProblem(unnamed, failed(KRTUSB_ERR_NO_DEVICE))
                                              << "No board attached at device 0: plug the board in again.";
    QTest::newRow("poll, transfer") << DeviceWording::pollProblem(varn, failed(KRTUSB_ERR_TRANSFER))
                                    << "Device 2 does not answer: the board did not complete the transfer.";
    QTest::newRow("poll, held by another program")
        << DeviceWording::pollProblem(varn, failed(KRTUSB_ERR_LOCKED))
        << "Device 2 is busy: another program holds the board; close it or try later.";
    QTest::newRow("poll, board of another configuration")
        << DeviceWording::pollProblem(varn, failed(KRTUSB_ERR_OTHER_CONFIG))
        << "Device 2 does not answer: the board belongs to another configuration (see krtusb list).";
    QTest::newRow("poll, another board in its place")
        << DeviceWording::pollProblem(varn, stranger)
        << "Device 2 is now another board (USB-TOLK-8, 0x8020): it is not driven.";
    QTest::newRow("write, transfer") << DeviceWording::writeProblem(3, varn, failed(KRTUSB_ERR_TRANSFER))
                                     << "Output 3 could not be switched: the board did not complete the transfer.";
    QTest::newRow("write, unplugged") << DeviceWording::writeProblem(15, varn, failed(KRTUSB_ERR_NO_DEVICE))
                                      << "Output 15 could not be switched: no board attached at device 2.";
    QTest::newRow("write, another board") << DeviceWording::writeProblem(0, varn, stranger)
                                          << "Output 0 could not be switched: device 2 is now another board.";
    // A status with no text of its own still shows its number, so that a user can report it.
    QTest::newRow("unknown status") << DeviceWording::reason(99) << "the device library failed (status 99)";
    QTest::newRow("-3 not unique") << DeviceWording::reason(KRTUSB_ERR_NOT_UNIQUE)
                                   << "two or more boards attached: restart to choose one";

    QTest::newRow("field, virtual") << DeviceWording::deviceField(varn, KRTUSB_KIND_VIRTUAL)
                                    << "Virtual board: device 2, USB-VARN-16";
    QTest::newRow("field, USB") << DeviceWording::deviceField(varn, KRTUSB_KIND_USB)
                                << "USB board: device 2, USB-VARN-16";
    // The maker's library has only the four device calls and drives real boards.
    QTest::newRow("field, no kind call") << DeviceWording::deviceField(unnamed, std::nullopt)
                                         << "USB board: device 0, the board";
    QTest::newRow("field, unknown kind") << DeviceWording::deviceField(varn, 7u)
                                         << "Board of unknown kind 7: device 2, USB-VARN-16";
    // The kind passed is virtual, yet the text says "Remote board": a given remote address takes
    // precedence over the kind and is appended after the name.
    QTest::newRow("field, remote") << DeviceWording::deviceField(
        varn, KRTUSB_KIND_VIRTUAL, "board ID BOARD-B on mqtt://pi.lan:1883/krtusb/BOARD-B")
                                   << "Remote board: device 2, USB-VARN-16, board ID BOARD-B on "
                                      "mqtt://pi.lan:1883/krtusb/BOARD-B";
    QTest::newRow("poll, remote board offline")
        << DeviceWording::pollProblem(varn, failed(KRTUSB_ERR_OFFLINE))
        << "Device 2 does not answer: the remote board is offline or its broker unreachable (see krtusb list).";
    QTest::newRow("write, remote board timed out")
        << DeviceWording::writeProblem(4, varn, failed(KRTUSB_ERR_TIMEOUT))
        << "Output 4 could not be switched: the remote board did not confirm in 2 s; nothing was switched.";

    QTest::newRow("Go, no line") << DeviceLine::noLineRefusal()
                                 << "No line is selected: select the line of a compatible device, then click Go.";
    QTest::newRow("Go, empty index") << DeviceLine::absentRefusal(5)
                                     << "Nothing is attached at index 5: select the line of a compatible device, "
                                        "then click Go.";
    // The refusal gives the ID that was found and the accepted range in hexadecimal. That range
    // has to agree with the window tested in compatibility.
    QTest::newRow("Go, incompatible") << DeviceLine::incompatibleRefusal(5, "USB-TOLK-8", 0x8020)
                                      << "USB-TOLK-8 at index 5 is not a board this program can drive (product ID "
                                         "0x8020; it drives 0x8010 to 0x801F).";
    QTest::newRow("Go, no answer") << DeviceLine::unansweredRefusal(4, KRTUSB_ERR_TRANSFER)
                                   << "The device at index 4 does not answer (the board did not complete the "
                                      "transfer). Check it and click Redetect.";

    QTest::newRow("output, named, energized")
        << ChannelDescription::output(3, "Valve A", Colors::clRed) << "Output 3, Valve A, energized";
    // A name made only of spaces counts as no name; otherwise the text would have a blank part
    // between two commas. The state is taken from the panel's colour: red is energized for an
    // output but low for an input.
    QTest::newRow("output, unnamed, de-energized")
        << ChannelDescription::output(15, " ", Colors::clLime) << "Output 15, de-energized";
    QTest::newRow("input, high") << ChannelDescription::input(0, "Door", Colors::clLime) << "Input 0, Door, high";
    QTest::newRow("input, low") << ChannelDescription::input(8, "", Colors::clRed) << "Input 8, low";
}

void TestRelaydeskLogic::deviceWording()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestRelaydeskLogic::namesFileBesideExecutable_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no extension") << "/opt/demo/relaydesk"
                                  << "/opt/demo/relaydesk.INI";
    QTest::newRow("extension replaced") << "/opt/demo/relaydesk.exe"
                                        << "/opt/demo/relaydesk.INI";
    QTest::newRow("only the last extension") << "/opt/demo/relay.desk.bin"
                                             << "/opt/demo/relay.desk.INI";
    // Only a dot in the file name starts an extension. Cutting at the last dot of the whole path
    // would give "/opt/v1.INI".
    QTest::newRow("dot in the folder") << "/opt/v1.2/relaydesk"
                                       << "/opt/v1.2/relaydesk.INI";
}

void TestRelaydeskLogic::namesFileBesideExecutable()
{
    QFETCH(QString, executable);
    QFETCH(QString, expected);
    QString checkedFolder;
    // This replaces the real folder check, so the paths need not exist. It notes the folder it was
    // asked about and says yes, which lets the test see that the folder of the program was checked
    // and not some other.
    const NamesFileLocation location(executable, QStringLiteral("/home/user/.config"), [&](const QString &folder) {
        checkedFolder = folder;
        return true;
    });
    QCOMPARE(location.savePath(), expected);
    QCOMPARE(checkedFolder, QFileInfo(expected).path());
}

void TestRelaydeskLogic::namesFileFallsBackToConfigFolder()
{
    const NamesFileLocation location(QStringLiteral("/usr/bin/relaydesk"), QStringLiteral("/home/user/.config"),
                                     [](const QString &) { return false; });
    // The config folder gets a subfolder of the program's own, and the file keeps the name it
    // would have beside the program.
    QCOMPARE(location.savePath(), QStringLiteral("/home/user/.config/relaydesk/relaydesk.INI"));
}

void TestRelaydeskLogic::writableFolderCheck()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("plain")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(UserFolders::isWritable(dir.path()));
    // A "folder" below a regular file: no one can create anything there, root included.
    QVERIFY(!UserFolders::isWritable(dir.filePath(QStringLiteral("plain/sub"))));
    // The file itself can be written, but it is not a folder, so nothing could be created inside
    // it.
    QVERIFY(!UserFolders::isWritable(file.fileName()));
    QVERIFY(!UserFolders::isWritable(dir.filePath(QStringLiteral("missing"))));

    // The real check drives the choice.
    const NamesFileLocation location(dir.filePath(QStringLiteral("plain/relaydesk")),
                                     dir.filePath(QStringLiteral("config")));
    // No check was passed in, so the real one runs. The program's folder would be "plain", a
    // regular file, which leaves the config folder.
    QCOMPARE(location.savePath(), dir.filePath(QStringLiteral("config/relaydesk/relaydesk.INI")));
}

// Only two facts decide: savedBeside is true just when shareBeside is false and writable is true.
void TestRelaydeskLogic::installedProgramKeepsNamesPerUser_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<bool>("shareBeside");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("savedBeside");

    QTest::newRow("build tree") << "build/relaydesk" << false << true << true;
    // A folder called bin is not enough to count as installed; it takes a share folder next to it.
    QTest::newRow("unpacked into a bin folder") << "unpacked/bin" << false << true << true;
    // Root can write everywhere: an install prefix is still not written.
    QTest::newRow("installed, folder writable") << "prefix/bin" << true << true << false;
    QTest::newRow("installed, folder read-only") << "prefix/bin" << true << false << false;
    QTest::newRow("read-only unpacked folder") << "unpacked/bin" << false << false << false;
}

// Saves go beside the program only outside an install prefix and when the
// folder can be written; start-up reads the file saves go to first, then
// the one beside the program.
void TestRelaydeskLogic::installedProgramKeepsNamesPerUser()
{
    QFETCH(QString, programFolder);
    QFETCH(bool, shareBeside);
    QFETCH(bool, writable);
    QFETCH(bool, savedBeside);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(programFolder));
    if (shareBeside)
        QVERIFY(QDir(dir.path()).mkpath(programFolder + QStringLiteral("/../share")));
    const QString beside = dir.filePath(programFolder + QStringLiteral("/relaydesk.INI"));
    const QString perUser = dir.filePath(QStringLiteral("config/relaydesk/relaydesk.INI"));

    // The answer comes from the row and not from the disk, so the read-only rows also hold when
    // the tests run as root.
    const NamesFileLocation location(dir.filePath(programFolder + QStringLiteral("/relaydesk")),
                                     dir.filePath(QStringLiteral("config")), [&](const QString &) { return writable; });
    QCOMPARE(location.savePath(), savedBeside ? beside : perUser);
    // When saves go to the user's folder, the file beside the program is still read, but second,
    // so the user's own names win over those that came with the program.
    const QStringList readOrder = savedBeside ? QStringList{beside} : QStringList{perUser, beside};
    QCOMPARE(location.readOrder(), readOrder);
    // The same in every row: recovery files never depend on whether the program's folder can be
    // written.
    QCOMPARE(location.recoveryFolder(), dir.filePath(QStringLiteral("config/relaydesk")));
}

// Runs the tests with a QCoreApplication, so they need no display. A test that creates a widget
// cannot be added here.
QTEST_GUILESS_MAIN(TestRelaydeskLogic)
#include "tst_relaydesk_logic.moc"
