// The configuration file, the state file and where it lives.
#include "BoardError.h"
#include "RemoteSettings.h"
#include "Checksum.h"
#include "ConfigParser.h"
#include "DeviceCallChecks.h"
#include "StateCodec.h"
#include "StoppedLockHolder.h"
#include "TestBoardFiles.h"
#include "VirtualBoard.h"
#include "krtusb/krtusb.h"

#include <QtTest>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace krtusb;

namespace {

// The status and message that parsing throws, or status 0.
std::pair<uint32_t, QString> parseFailure(const QByteArray &text)
{
    try {
        // The name given here is the prefix the expected messages start with, such as
        // "board.conf:2:". No file of that name is opened, because the text itself is passed in.
        parseBoardConfig(text.toStdString(), "board.conf");
        return {0, {}};
    } catch (const BoardError &e) {
        return {e.status(), QString::fromStdString(e.what())};
    }
}

// A view without a copy, so the byte array must outlive its use. A temporary passed straight to a
// decoding call is fine, as it lasts until the full expression ends.
std::span<const uint8_t> stateBytesAsSpan(const QByteArray &bytes)
{
    return {reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

// The exact bytes of a state file for this board, in a form the tests can cut, extend, alter and
// compare with the file on disk.
QByteArray encoded(const Board &board)
{
    const StateBytes bytes = encodeBoard(board);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

// The board as a version-2 file wrote it: slots of 80 bytes, which end
// before the serial number of version 3 begins.
QByteArray encodedAsVersion2(const Board &board)
{
    // A version-2 file is 32 bytes of header, 32 slots of 80 bytes, 256 more bytes and a 4-byte
    // checksum: 32 + 2560 + 256 + 4 = 2852.
    constexpr int kOldSlot = 80;
    const QByteArray current = encoded(board);
    // The present slot size is worked out from the encoded length: what remains after the 32-byte
    // header and the 260 bytes at the end (256 copied below, 4 of checksum) is shared equally by
    // the slots.
    const int currentSlot = (current.size() - 32 - 260) / kSlotCount;
    QByteArray old = current.left(32);
    // The version byte must change before the checksum is taken, since the checksum covers the
    // header too.
    old[8] = 2;
    // Copying starts at the present slot spacing but takes the first 80 bytes, so the fields added
    // at the end of a slot are dropped and the older ones keep their offsets.
    for (int i = 0; i < kSlotCount; ++i)
        old += current.mid(32 + i * currentSlot, kOldSlot);
    old += current.mid(32 + kSlotCount * currentSlot, 256);
    // The old checksum was left out of the copy. It has to be computed anew over the shortened
    // contents, or the file would be refused as damaged instead of being read as version 2.
    const uint32_t crc = crc32(reinterpret_cast<const uint8_t *>(old.constData()), old.size());
    // Appends the checksum with its lowest byte first.
    for (int shift = 0; shift < 32; shift += 8)
        old += char(crc >> shift);
    return old;
}

// The message of the error that reading the board throws, or an empty text.
QString boardError(uint32_t expectedStatus)
{
    // Uses a new board object for the read, so the answer reflects the files and environment at
    // the time of the call. Callers must therefore ask before they restore the environment.
    try {
        VirtualBoard().snapshot();
    } catch (const BoardError &e) {
        // An unexpected status comes back as text such as "status 5". The caller's search for its
        // message then fails and shows what was thrown instead.
        return e.status() == expectedStatus ? QString::fromStdString(e.what())
                                            : "status " + QString::number(e.status());
    }
    return {};
}

// Fails if the folder already exists.
bool makeFolder(const QString &path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    // The mode is set in a second step because mkdir applies the process's umask, which would
    // usually strip the group and world write bits that some tests need. chmod sets the mode
    // exactly, the sticky bit of 01777 included.
    return ::mkdir(name.constData(), 0700) == 0 && ::chmod(name.constData(), mode) == 0;
}

// The target need not exist; a dangling link is made just as well.
bool makeLink(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// Builds the runtime folder arrangement named in the table under root;
// links lead to elsewhere. Returns the value for XDG_RUNTIME_DIR.
QString arrangeRuntimeFolder(const QString &arrangement, const QString &root, const QString &elsewhere)
{
    const QString runtime = root + "/runtime";
    if (arrangement == "another user's") {
        // Only root can give a folder away. Other users get the root folder instead, which already
        // belongs to somebody else, so the case needs no skipping.
        if (::geteuid() != 0)
            return "/";
        // The folder is made first and handed over afterwards; the failure of the second step ends
        // the run, because the case would otherwise test an ordinary folder of the caller's own.
        makeFolder(runtime, 0700);
        if (::chown(QFile::encodeName(runtime).constData(), 65534, 65534) != 0)
            qFatal("cannot give %s to another user", qPrintable(runtime));
    } else if (arrangement == "group-writable") {
        makeFolder(runtime, 0770);
    } else if (arrangement == "world-writable like /tmp") {
        // The sticky bit keeps users from removing each other's files but still lets them create
        // new ones, so this folder is expected to be refused like the group-writable one.
        makeFolder(runtime, 01777);
    } else if (arrangement == "relative") {
        // Nothing is created for this case: the path is to be refused for its form, before it
        // matters what it leads to.
        return "runtime";
    } else if (arrangement == "symbolic link" || arrangement == "symbolic link with a slash") {
        makeLink(elsewhere, runtime);
        // A trailing slash makes path resolution follow a link that would otherwise be examined
        // itself, so a check that looks at the last component could be passed by this spelling.
        // Both spellings must be refused.
        return arrangement == "symbolic link" ? runtime : runtime + "/";
    } else if (arrangement == "private folder a link") {
        // The runtime folder itself is fit here and in the next two cases, so the refusal has to
        // come from what lies inside it.
        makeFolder(runtime, 0700);
        makeLink(elsewhere, runtime + "/krtusb");
    } else if (arrangement == "private folder shared") {
        makeFolder(runtime, 0700);
        makeFolder(runtime + "/krtusb", 0777);
    } else if (arrangement == "state file a link") {
        makeFolder(runtime, 0700);
        makeFolder(runtime + "/krtusb", 0700);
        // The link's target does not exist. A call that followed the link while creating the state
        // file would leave a file in elsewhere, which the test then finds.
        makeLink(elsewhere + "/state", runtime + "/krtusb/state");
    }
    // An arrangement name that matches no branch also ends here, with the path returned but no
    // folder made.
    return runtime;
}

} // namespace

// Tests of the files behind the board, driven both through the C calls, which report a status, and
// through VirtualBoard and the parser, whose exceptions carry the message as well. Tests with a
// _data function run once per table row, and each row gets its own files.
class TestKrtusbFiles : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these two around each test function and around each row of a table, so no
    // state file or configuration is carried from one row to the next.
    void init();
    void cleanup();

    void crcMatchesStandard();
    void configDescribesDevices();
    void configSkipsCommentsBlankLinesAndCarriageReturns();
    void badConfigNamesLine_data();
    void badConfigNamesLine();
    void remoteLinesAreRead_data();
    void remoteLinesAreRead();
    void stateRoundTrips();
    void version2StateIsReadAndUpgradedOnWrite();
    void badStateFileFailsEveryCall_data();
    void badStateFileFailsEveryCall();
    void resetRepairsDamagedStateOnly();
    void missingStateFileIsPowerOn();
    void removedStateFileIsNoticed();
    void stateFileThatIsAFolderFails();
    void namedStateFolderMustBeFit_data();
    void namedStateFolderMustBeFit();
    void defaultStateFolderIsPrivate();
    void sharedStateFolderIsRefused();
    void unsafeRuntimeFolderIsRefused_data();
    void unsafeRuntimeFolderIsRefused();
    void folderSwappedForLinkLeadsNowhereElse();
    void lockHeldByStoppedProcessTimesOut();
    void otherConfigurationsBoardIsKept();
    void resetRepairsWhatReadCallsDamaged_data();
    void resetRepairsWhatReadCallsDamaged();

private:
    // Owned by the test object from init() to cleanup(); null in between.
    TestBoardFiles *m_files = nullptr;
};

void TestKrtusbFiles::init() { m_files = new TestBoardFiles; }

// Runs after a failed test too, so a check that returns early does not leave its files behind.
void TestKrtusbFiles::cleanup()
{
    delete m_files;
    m_files = nullptr;
}

void TestKrtusbFiles::crcMatchesStandard()
{
    const QByteArray check("123456789");
    // 0xCBF43926 is the published check value of the common CRC-32 for the nine digits, so this
    // pins down polynomial, bit order, start value and final inversion together.
    QCOMPARE(crc32(reinterpret_cast<const uint8_t *>(check.data()), check.size()), 0xCBF43926u);
    // Long enough for the eight-byte steps, with a tail of three bytes.
    QByteArray pattern;
    for (int i = 0; i < 11 * 256; ++i)
        pattern += char(i);
    QCOMPARE(crc32(reinterpret_cast<const uint8_t *>(pattern.data()), pattern.size()), 0x95856C1Au);
}

void TestKrtusbFiles::configDescribesDevices()
{
    // Three lines cover the range: a bare device, one with many settings, and the highest index,
    // 31. Numbers are accepted in hexadecimal and in decimal.
    const Board board = parseBoardConfig("device 3\n"
                                         "device 4 pid=0x8020 name=\"Other board\" inputs=0x00F0 loopback=all "
                                         "unplugged fail=read,write\n"
                                         "device 31 pid=32799 name=X loopback=none fail=write\n",
                                         "board.conf");
    QCOMPARE(board.devices[0].has_value(), false);
    // A device line without settings yields the same device as a default-constructed one.
    QVERIFY(board.devices[3] == Device{});
    const Device &other = *board.devices[4];
    QCOMPARE(other.productId, 0x8020u);
    QCOMPARE(other.name, std::string("Other board"));
    QCOMPARE(other.inputs, uint16_t(0x00F0));
    QCOMPARE(other.loopbackMask, uint16_t(0xFFFF));
    // The line says nothing about outputs, so they stay at their power-on value, all sixteen high.
    QCOMPARE(other.outputs, uint16_t(0xFFFF));
    QVERIFY(!other.plugged && other.readFault && other.writeFault);
    const Device &last = *board.devices[31];
    QCOMPARE(last.productId, 32799u);
    QVERIFY(last.plugged && !last.readFault && last.writeFault);
    // The state file records which configuration it belongs to, so a parsed board must be
    // distinguishable from the built-in one; otherConfigurationsBoardIsKept() relies on the
    // difference.
    QVERIFY(board.configIdentity != Board::builtIn().configIdentity);
}

void TestKrtusbFiles::configSkipsCommentsBlankLinesAndCarriageReturns()
{
    // Lines end in CR LF here. If the carriage return were not dropped, the blank lines would hold
    // an unknown word and the name would be "A" plus a control character.
    const Board board =
        parseBoardConfig("# a board\r\n\r\n   \t\r\n  # indented comment\r\ndevice 1 name=A\r\n", "board.conf");
    // The mask has one bit per device index, so device 1 alone gives 1 << 1 = 2.
    QCOMPARE(board.attachedMask(), 2u);
    QCOMPARE(board.devices[1]->name, std::string("A"));
    // An empty file is a valid board with no devices; it does not fall back to the built-in board.
    QCOMPARE(parseBoardConfig("", "empty").attachedMask(), 0u);
}

void TestKrtusbFiles::badConfigNamesLine_data()
{
    QTest::addColumn<QByteArray>("text");
    // The start of the message, not all of it, so wording after the quoted part may change freely.
    // The number after the file name counts blank and comment lines too.
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown keyword") << QByteArray("device 0\nboard 1\n") << "board.conf:2: unknown keyword 'board'";
    QTest::newRow("index missing") << QByteArray("device\n") << "board.conf:1: device index missing";
    QTest::newRow("index too large") << QByteArray("\n\ndevice 32\n") << "board.conf:3: device index '32'";
    QTest::newRow("negative index") << QByteArray("device -3\n") << "board.conf:1: device index '-3'";
    QTest::newRow("bad product ID") << QByteArray("device 0 pid=80x10\n") << "board.conf:1: product ID '80x10'";
    // One more than the largest 32-bit value, so a parser that merely truncated would read it as
    // 0.
    QTest::newRow("product ID too large")
        << QByteArray("device 0 pid=0x100000000\n") << "board.conf:1: product ID '0x100000000'";
    // 64 characters, one more than the limit, and the whole name is quoted back.
    QTest::newRow("name too long") << QByteArray("device 0 name=" + QByteArray(64, 'n') + "\n")
                                   << "board.conf:1: name '" + QString(64, 'n') + "' is longer than 63";
    // The quotes enclose the whole word, setting name included, so the blank becomes part of the
    // value. Without them the line would fail for a different reason, a stray word "1".
    QTest::newRow("serial with a blank") << QByteArray("device 0 \"serial=VA 1\"\n")
                                         << "board.conf:1: serial 'VA 1' may hold only letters";
    QTest::newRow("serial too long") << QByteArray("device 0 serial=" + QByteArray(32, 's') + "\n")
                                     << "board.conf:1: serial '" + QString(32, 's') + "' is not 1 to 31";
    QTest::newRow("empty serial") << QByteArray("device 0 serial=\n") << "board.conf:1: serial '' is not 1 to 31";
    QTest::newRow("unclosed quote") << QByteArray("device 0 name=\"Open\n") << "board.conf:1: a double quote";
    // The first value that needs a seventeenth bit; a device has sixteen input channels.
    QTest::newRow("inputs too wide") << QByteArray("device 0 inputs=0x10000\n") << "board.conf:1: inputs '0x10000'";
    QTest::newRow("bad loopback") << QByteArray("device 0 loopback=some\n") << "board.conf:1: loopback 'some'";
    QTest::newRow("bad fault") << QByteArray("device 0 fail=read,sometimes\n") << "board.conf:1: fault 'sometimes'";
    QTest::newRow("unknown setting") << QByteArray("device 0 colour=red\n") << "board.conf:1: unknown setting 'colour'";
    QTest::newRow("bare word") << QByteArray("device 0 broken\n") << "board.conf:1: unknown word 'broken'";
    // The comment between the two definitions is counted, and the message points at the earlier
    // line as well as the later one.
    QTest::newRow("defined twice") << QByteArray("device 4\n# again\ndevice 4 pid=1\n")
                                   << "board.conf:3: device 4 is already defined on line 1";
    // Virtual and remote devices share one set of indexes, so a remote line cannot take an index
    // that a device line holds.
    QTest::newRow("remote at a virtual device's index")
        << QByteArray("device 4\nremote 4 mqtt://h/b\n") << "board.conf:2: device 4 is already defined on line 1";
    QTest::newRow("remote without address") << QByteArray("remote 1\n") << "board.conf:1: broker address missing";
    QTest::newRow("remote, other scheme")
        << QByteArray("remote 1 http://h/b\n") << "board.conf:1: broker address 'http://h/b' does not start with";
    QTest::newRow("remote without base") << QByteArray("remote 1 mqtt://h:1883\n")
                                         << "board.conf:1: broker address 'mqtt://h:1883' names no base topic";
    QTest::newRow("remote, port 0") << QByteArray("remote 1 mqtt://h:0/b\n") << "board.conf:1: broker port '0'";
    // 65536 is one past the largest port; together with the row for port 0 it marks both ends of
    // the range.
    QTest::newRow("remote, port too large")
        << QByteArray("remote 1 mqtt://h:65536/b\n") << "board.conf:1: broker port '65536'";
    // A # is a wildcard in MQTT subscriptions and may not appear in a topic that is published to.
    QTest::newRow("remote, wildcard base")
        << QByteArray("remote 1 mqtt://h/krtusb/#\n") << "board.conf:1: base topic 'krtusb/#' cannot be used";
    QTest::newRow("remote, empty level") << QByteArray("remote 1 mqtt://h/krtusb//b\n")
                                         << "board.conf:1: base topic 'krtusb//b' cannot be used";
    QTest::newRow("remote, unclosed IPv6")
        << QByteArray("remote 1 mqtt://[::1/b\n") << "board.conf:1: broker address 'mqtt://[::1/b': the ']'";
    QTest::newRow("remote, unknown setting")
        << QByteArray("remote 1 mqtt://h/b password=x\n") << "board.conf:1: unknown remote setting 'password'";
    QTest::newRow("remote, certificate without key")
        << QByteArray("remote 1 mqtt://h/b certfile=/c\n") << "board.conf:1: certfile and keyfile go together";
    QTest::newRow("remote, password without user")
        << QByteArray("remote 1 mqtt://h/b password_file=/p\n") << "board.conf:1: password_file needs user";
}

void TestKrtusbFiles::remoteLinesAreRead_data()
{
    QTest::addColumn<QByteArray>("line");
    // The address after defaults are filled in and the scheme is adjusted, not a copy of what the
    // line says.
    QTest::addColumn<QString>("url"); // as messages show it
    QTest::addColumn<bool>("tls");
    // Without a port, mqtt gets 1883 and mqtts gets 8883, the usual MQTT ports.
    QTest::newRow("default port") << QByteArray("remote 3 mqtt://broker.lan/krtusb/VA-1")
                                  << "mqtt://broker.lan:1883/krtusb/VA-1" << false;
    QTest::newRow("TLS by scheme") << QByteArray("remote 3 mqtts://broker.lan/a/b") << "mqtts://broker.lan:8883/a/b"
                                   << true;
    // Naming a CA file turns TLS on even though the line says mqtt. The shown scheme becomes
    // mqtts, while the port given, 1884, is kept.
    QTest::newRow("TLS by CA file") << QByteArray("remote 3 mqtt://10.0.0.2:1884/b cafile=/etc/ca.pem")
                                    << "mqtts://10.0.0.2:1884/b" << true;
    // The brackets stay around the IPv6 address, which keeps its colons apart from the one before
    // the port. The login does not show up in the address.
    QTest::newRow("IPv6 and login") << QByteArray("remote 3 mqtt://[::1]:1885/b user=me password_file=/p")
                                    << "mqtt://[::1]:1885/b" << false;
}

void TestKrtusbFiles::remoteLinesAreRead()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, url);
    QFETCH(bool, tls);
    // A device line goes first to show that both kinds can stand in one file and end up in
    // different places.
    const Board board = parseBoardConfig(("device 0\n" + line + "\n").toStdString(), "board.conf");
    QVERIFY(board.devices[0]);
    QVERIFY(!board.devices[3]);
    // A failed check leaves the function, which keeps the lines below from reading an empty entry.
    QVERIFY(board.others[3]);
    QCOMPARE(board.others[3]->keyword, "remote");
    // Reading goes in two stages: the board parser stores the line's words under its index, and
    // RemoteSettings makes sense of them afterwards.
    const RemoteSettings settings = RemoteSettings::parse(board.others[3]->words);
    QCOMPARE(QString::fromStdString(settings.url()), url);
    QCOMPARE(settings.tls, tls);
    // The virtual board does not count it among its devices.
    QCOMPARE(board.attachedMask(), 1u);
}

// Takes the same text along two paths: straight through the parser, where the message can be seen,
// and through the device calls, which report a status.
void TestKrtusbFiles::badConfigNamesLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const auto [status, message] = parseFailure(text);
    QCOMPARE(status, uint32_t(KRTUSB_ERR_CONFIG));
    QVERIFY2(message.startsWith(expected), qPrintable(message));

    // Through the device calls: a status, no devices, no crash.
    m_files->useConfig(text);
    // GetDevices has no status to return, so a failure looks like an empty board. The check after
    // it tells the two apart.
    QCOMPARE(GetDevices(), 0u);
    // Returns a description of the calls that did not behave as expected, so an empty text means
    // success.
    const QString problems = everyCallFails(0, KRTUSB_ERR_CONFIG);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestKrtusbFiles::stateRoundTrips()
{
    // The values differ from the defaults, so a field that was lost in encoding would show. The
    // gap between devices 0 and 17 also checks that empty slots stay empty.
    Board board = parseBoardConfig("device 0\ndevice 17 pid=0xDEADBEEF name=\"Odd one\" inputs=0x1234 "
                                   "loopback=0x0F0F unplugged fail=write\n",
                                   "board.conf");
    // Set directly because the configuration text leaves outputs at 0xFFFF; 0x5AA5 has two
    // different bytes, which would expose a swap.
    board.devices[0]->outputs = 0x5AA5;
    QCOMPARE(decodeBoard(encodeBoard(board), "state"), board);
}

void TestKrtusbFiles::version2StateIsReadAndUpgradedOnWrite()
{
    m_files->useConfig("device 0\ndevice 5 name=\"Pump room\" inputs=0x0102\n");
    // Channel 15 is already high, so the write changes no level. It is made to have the library
    // create the file, with the identity it gives this configuration.
    QCOMPARE(DIO_Write1(5, 15, 1), 0u); // the state file of this configuration
    // Starting from the library's own file keeps that identity. A board parsed here under another
    // name could be refused as belonging to a different configuration.
    Board board = decodeBoard(stateBytesAsSpan(m_files->stateBytes()), "state");
    board.devices[5]->outputs = 0x5AA5;
    const QByteArray old = encodedAsVersion2(board);
    QCOMPARE(old.size(), 2852);
    m_files->writeState(old);

    std::array<uint8_t, 4> bytes{};
    QCOMPARE(DIO_ReadAll(5, bytes.data()), 0u);
    // Two bytes of outputs, then two of inputs, low byte first: 0x5AA5 gives A5 5A and 0x0102
    // gives 02 01.
    QCOMPARE(bytes, (std::array<uint8_t, 4>{0xA5, 0x5A, 0x02, 0x01}));
    QCOMPARE(m_files->stateBytes(), old); // reading changes nothing

    QCOMPARE(DIO_Write1(5, 0, 0), 0u);
    // Channel 0 is the lowest bit, so clearing it turns 0x5AA5 into 0x5AA4.
    board.devices[5]->outputs = 0x5AA4;
    // The write replaces the whole file with the present layout, and everything else the old file
    // held must survive the change.
    QCOMPARE(m_files->stateBytes(), encoded(board));

    // The version byte still says 2, so the length has to be judged against the version-2 size,
    // 2852, and not the present one.
    m_files->writeState(old.left(old.size() - 1));
    QVERIFY2(boardError(KRTUSB_ERR_STATE_CORRUPT).contains("has 2851 bytes instead of 2852"),
             qPrintable(boardError(KRTUSB_ERR_STATE_CORRUPT)));
}

void TestKrtusbFiles::badStateFileFailsEveryCall_data()
{
    const QByteArray good = encoded(Board::builtIn());
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QByteArray flipped = good;
    // Byte 40 lies 8 bytes into the first slot, after the 32-byte header. The checksum is left as
    // it was, so the file no longer matches it.
    flipped[40] = char(flipped[40] ^ 0x01); // an output bit of device 0
    QTest::newRow("torn or altered") << flipped << "checksum does not match";
    QTest::newRow("cut short") << good.left(good.size() - 1)
                               << QString("has %1 bytes instead of %2").arg(good.size() - 1).arg(good.size());
    QTest::newRow("too long") << good + QByteArray(1, '\0') << "too long";
    QByteArray version = good;
    // Version 1 is refused, whereas version 2 is read. The checksum is not renewed and no longer
    // fits either, so the expected message shows that the version is judged first.
    version[8] = 1;
    QTest::newRow("older version") << version << "another version";
    QTest::newRow("foreign text") << QByteArray("outputs=all\n") << "not a krtusb state file";
    QTest::newRow("zeros") << QByteArray(good.size(), '\0') << "is damaged: it holds only zero bytes";
}

void TestKrtusbFiles::badStateFileFailsEveryCall()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    m_files->writeState(bytes);
    QCOMPARE(GetDevices(), 0u);
    const QString problems = everyCallFails(0, KRTUSB_ERR_STATE_CORRUPT);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Some of the calls just made were writes; none may have replaced the bad file with a fresh
    // one, since its contents might still be wanted.
    QCOMPARE(m_files->stateBytes(), bytes); // a failed write leaves the file alone

    VirtualBoard board;
    try {
        // Must throw. If it returned, the next line would fail the test.
        board.snapshot();
        QFAIL("a bad state file was read");
    } catch (const BoardError &e) {
        QVERIFY2(QString(e.what()).contains(expected), e.what());
        // The path has to be in the message, because the user may not know which file was in use.
        QVERIFY2(QString(e.what()).contains(m_files->statePath()), e.what());
    }
}

void TestKrtusbFiles::resetRepairsDamagedStateOnly()
{
    QByteArray damaged = encoded(Board::builtIn());
    // Alters the body and leaves the header alone, so the file is still recognisable as a state
    // file.
    damaged[100] = 'x';
    m_files->writeState(damaged);
    VirtualBoard board;
    board.reset();
    // Not merely readable again: the file must be byte for byte the built-in board at power-on.
    QCOMPARE(m_files->stateBytes(), encoded(Board::builtIn()));
    QCOMPARE(GetDevices(), 1u);

    const QByteArray foreign("someone's notes, not a state file\n");
    m_files->writeState(foreign);
    // Reset overwrites the file, so it has to refuse one that was evidently never a state file,
    // for instance when the path was mistyped.
    QVERIFY_THROWS_EXCEPTION(BoardError, board.reset());
    QCOMPARE(m_files->stateBytes(), foreign);
}

void TestKrtusbFiles::missingStateFileIsPowerOn()
{
    m_files->useConfig("device 2 inputs=0x0102\n");
    std::array<uint8_t, 4> buffer{};
    QCOMPARE(DIO_ReadAll(2, buffer.data()), 0u);
    // Outputs start at 0xFFFF, and the inputs come from the configuration, low byte first.
    QCOMPARE(buffer, (std::array<uint8_t, 4>{0xFF, 0xFF, 0x02, 0x01}));
    QCOMPARE(DIO_Write1(2, 15, 0), 0u);
    // The first write creates the file at its full, fixed size, though one bit of one device
    // changed.
    QCOMPARE(QFileInfo(m_files->statePath()).size(), qint64(kStateFileSize));
}

void TestKrtusbFiles::removedStateFileIsNoticed()
{
    QCOMPARE(DIO_Write1(0, 1, 0), 0u);
    std::array<uint8_t, 4> buffer{};
    QCOMPARE(DIO_ReadAll(0, buffer.data()), 0u);
    // Clearing channel 1 leaves 0xFF - 0x02 = 0xFD.
    QCOMPARE(buffer[0], uint8_t(0xFD));
    // The library keeps the file open; it must not go on with the removed one.
    QVERIFY(QFile::remove(m_files->statePath()));
    // A removed file stays readable through an open descriptor and would still give 0xFD. 0xFF
    // shows that the path was looked at again and the board is back at power-on.
    QCOMPARE(DIO_ReadAll(0, buffer.data()), 0u);
    QCOMPARE(buffer[0], uint8_t(0xFF));
    QCOMPARE(DIO_Write1(0, 2, 0), 0u);
    // A write through the old descriptor would succeed without any file appearing under the name,
    // and other processes would not see the change.
    QVERIFY(QFile::exists(m_files->statePath()));
}

void TestKrtusbFiles::stateFileThatIsAFolderFails()
{
    // Takes the state file's own name, so that opening it for writing must fail whatever the
    // permissions, even for root.
    QVERIFY(QDir(m_files->folder()).mkdir("state"));
    QCOMPARE(DIO_Write1(0, 0, 0), uint32_t(KRTUSB_ERR_STATE_ACCESS));
    QCOMPARE(GetDevices(), 0u);
}

void TestKrtusbFiles::namedStateFolderMustBeFit_data()
{
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<uid_t>("owner");
    // Part of the expected message; empty where the folder is to be accepted.
    QTest::addColumn<QString>("problem");
    QTest::newRow("others may write") << mode_t(0777) << ::geteuid() << "can be written by other users";
    QTest::newRow("group may write") << mode_t(0770) << ::geteuid() << "can be written by other users";
    QTest::newRow("another user's (root only)") << mode_t(0755) << uid_t(65534) << "who is neither you nor root";
    // The accepted case: others may read the folder, but nobody else can create or replace files
    // in it.
    QTest::newRow("own, others read") << mode_t(0755) << ::geteuid() << "";
}

// KRTUSB_STATE may name a file anywhere, but the folder reached must not
// let others plant a link there, nor be another user's (root with another
// user's environment).
void TestKrtusbFiles::namedStateFolderMustBeFit()
{
    QFETCH(mode_t, mode);
    QFETCH(uid_t, owner);
    QFETCH(QString, problem);
    if (owner != ::geteuid() && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    const QString folder = m_files->folder() + "/named";
    QVERIFY(makeFolder(folder, mode));
    // A group of -1 leaves the group alone. For a row with the caller's own user the call changes
    // nothing.
    QVERIFY(::chown(QFile::encodeName(folder).constData(), owner, gid_t(-1)) == 0);
    qputenv("KRTUSB_STATE", QFile::encodeName(folder + "/state"));
    const uint32_t status = DIO_Write1(0, 5, 0);
    const QString message = problem.isEmpty() ? QString() : boardError(KRTUSB_ERR_STATE_ACCESS);
    if (problem.isEmpty()) {
        QCOMPARE(status, 0u);
        return;
    }
    QCOMPARE(status, uint32_t(KRTUSB_ERR_STATE_ACCESS));
    QVERIFY2(message.contains("folder " + folder + " of the state file") && message.contains(problem),
             qPrintable(message));
    // The refusal has to come before the file is created, not after.
    QVERIFY(!QFile::exists(folder + "/state"));
}

void TestKrtusbFiles::defaultStateFolderIsPrivate()
{
    // With no file named, the library falls back to a krtusb folder inside the runtime folder.
    qunsetenv("KRTUSB_STATE");
    const QString runtime = m_files->folder() + "/runtime";
    QVERIFY(QDir().mkdir(runtime));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const uint32_t status = DIO_Write1(0, 5, 0);
    // Done before the first check, because a failing check returns at once and would leave the
    // variable set for the tests that follow.
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(status, 0u);
    QCOMPARE(QFileInfo(runtime + "/krtusb/state").size(), qint64(kStateFileSize));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(runtime + "/krtusb").constData(), &info), 0);
    // The test made just the runtime folder, so this one was created by the call and must be
    // closed to everybody else.
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
}

void TestKrtusbFiles::sharedStateFolderIsRefused()
{
    qunsetenv("KRTUSB_STATE");
    const QString runtime = m_files->folder() + "/runtime";
    QVERIFY(QDir().mkpath(runtime + "/krtusb"));
    // A folder that already exists is not repaired by tightening its mode: others may have put
    // something in it, so the call has to refuse it.
    QVERIFY(::chmod(QFile::encodeName(runtime + "/krtusb").constData(), 0777) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const uint32_t status = DIO_Write1(0, 5, 0);
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(status, uint32_t(KRTUSB_ERR_STATE_ACCESS));
    QVERIFY(!QFile::exists(runtime + "/krtusb/state"));
}

void TestKrtusbFiles::unsafeRuntimeFolderIsRefused_data()
{
    // The names are the ones arrangeRuntimeFolder() compares with; a new row needs a branch there.
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("another user's") << "another user's"
                                    << "belongs to another user";
    QTest::newRow("group-writable") << "group-writable"
                                    << "can be written by other users";
    QTest::newRow("world-writable like /tmp") << "world-writable like /tmp"
                                              << "can be written by other users";
    QTest::newRow("relative") << "relative"
                              << "XDG_RUNTIME_DIR (runtime) is not an absolute path";
    QTest::newRow("symbolic link") << "symbolic link"
                                   << "is a symbolic link or not a folder";
    QTest::newRow("symbolic link with a slash") << "symbolic link with a slash"
                                                << "is a symbolic link or not a folder";
    QTest::newRow("private folder a link") << "private folder a link"
                                           << "/krtusb is a symbolic link or not a folder";
    QTest::newRow("private folder shared") << "private folder shared"
                                           << "/krtusb can be written by other users";
    QTest::newRow("state file a link") << "state file a link"
                                       << "/krtusb/state is a symbolic link";
}

void TestKrtusbFiles::unsafeRuntimeFolderIsRefused()
{
    QFETCH(QString, arrangement);
    QFETCH(QString, expected);
    qunsetenv("KRTUSB_STATE");
    const QString elsewhere = m_files->folder() + "/elsewhere";
    // A folder that would be acceptable by itself, so where a link leads to it the refusal can be
    // due to nothing but the link.
    QVERIFY(makeFolder(elsewhere, 0700));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(arrangeRuntimeFolder(arrangement, m_files->folder(), elsewhere)));
    const uint32_t status = DIO_Write1(0, 5, 0);
    // Provokes the error a second time to get its text, as the C call gives a number only. The
    // runtime folder variable must still be set here.
    const QString message = boardError(KRTUSB_ERR_STATE_ACCESS);
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(status, uint32_t(KRTUSB_ERR_STATE_ACCESS));
    QVERIFY2(message.contains(expected), qPrintable(message));
    QVERIFY2(message.contains("KRTUSB_STATE"), qPrintable(message)); // the way out
    // Whatever the arrangement, nothing may have been written through a link.
    QVERIFY(QDir(elsewhere).isEmpty());
}

// The attack on a root caller that kept a user's runtime folder: the
// folder is swapped for a link, over and over, while the calls run.
void TestKrtusbFiles::folderSwappedForLinkLeadsNowhereElse()
{
    qunsetenv("KRTUSB_STATE");
    const QString runtime = m_files->folder() + "/runtime";
    const QString elsewhere = m_files->folder() + "/elsewhere";
    // Both folders pass the checks when they stand still, so a call that meets the real folder
    // succeeds and a refusal comes from the swapping.
    QVERIFY(makeFolder(runtime, 0700) && makeFolder(runtime + "/krtusb", 0700) && makeFolder(elsewhere, 0700));
    QVERIFY(makeLink(elsewhere, runtime + "/decoy"));
    const QByteArray folder = QFile::encodeName(runtime + "/krtusb");
    const QByteArray decoy = QFile::encodeName(runtime + "/decoy");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        // RENAME_EXCHANGE swaps the two names in one step, so the path always exists, now as the
        // folder and now as the link. A check of the path followed by a separate open could thus
        // see one and use the other.
        while (!stop)
            ::renameat2(AT_FDCWD, folder.constData(), AT_FDCWD, decoy.constData(), RENAME_EXCHANGE);
    });
    int written = 0;
    // Ends early as soon as anything turns up in elsewhere, since the test has then failed.
    for (int round = 0; round < 3000 && QDir(elsewhere).isEmpty(); ++round) {
        try {
            VirtualBoard().writeOutput(0, 0, false); // a fresh board opens the file afresh
            // Counts the calls that got through. The refused ones throw and are expected whenever
            // the link is in place.
            ++written;
        } catch (const BoardError &) { }
    }
    stop = true;
    // The thread must be joined before the checks: they return on failure, and destroying a thread
    // that is still joinable ends the program. It also uses the local names until then.
    swapper.join();
    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY2(QDir(elsewhere).isEmpty(), "a call followed the link out of the runtime folder");
    QVERIFY(written > 0); // the race was run, not refused as a whole
}

void TestKrtusbFiles::lockHeldByStoppedProcessTimesOut()
{
    // Creates the state file, so that there is something to lock, and clears channel 4 as a mark
    // to look for at the end.
    QCOMPARE(DIO_Write1(0, 4, 0), 0u);
    StoppedLockHolder holder(QFile::encodeName(m_files->statePath()));
    QVERIFY(holder.holding());

    QElapsedTimer timer;
    timer.start();
    // Recognisable values, to show below that a failed read does not touch the caller's buffer.
    std::array<uint8_t, 4> bytes{1, 2, 3, 4};
    const uint32_t readStatus = DIO_ReadAll(0, bytes.data());
    const uint32_t writeStatus = DIO_Write1(0, 4, -1);
    // A third call that has to run into the lock, so the time measured covers three waits.
    const QString message = boardError(KRTUSB_ERR_LOCKED);
    const qint64 waited = timer.elapsed();
    // Released before the checks, so that a failing one does not leave the lock held.
    holder.release();

    QCOMPARE(readStatus, uint32_t(KRTUSB_ERR_LOCKED));
    QCOMPARE(writeStatus, uint32_t(KRTUSB_ERR_LOCKED));
    QVERIFY2(message.contains("held by another process"), qPrintable(message));
    // A guard against waiting for the holder, far above the deadline; not a speed figure.
    QVERIFY2(waited < 5000, qPrintable(QString("the calls took %1 ms").arg(waited)));
    QCOMPARE(bytes, (std::array<uint8_t, 4>{1, 2, 3, 4}));
    // Once the holder is gone the board is as it was.
    QCOMPARE(DIO_ReadAll(0, bytes.data()), 0u);
    // 0xFF - 0x10 = 0xEF. The write that timed out would have set channel 4 again and given 0xFF,
    // so this also shows that it was not carried out late.
    QCOMPARE(bytes[0], uint8_t(0xEF));
}

void TestKrtusbFiles::otherConfigurationsBoardIsKept()
{
    QCOMPARE(DIO_Write1(0, 3, 0), 0u); // on the built-in board
    const QByteArray builtInState = m_files->stateBytes();

    m_files->useConfig("device 0\ndevice 1\n");
    QCOMPARE(GetDevices(), 0u);
    const QString problems = everyCallFails(0, KRTUSB_ERR_OTHER_CONFIG);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Neither the reads nor the writes may have changed the other configuration's board.
    QCOMPARE(m_files->stateBytes(), builtInState);
    // Messages name the configuration by its resolved path, so a temporary folder reached through
    // a link would not match as written.
    const QString configFile = QFileInfo(m_files->configPath()).canonicalFilePath();
    QString message = boardError(KRTUSB_ERR_OTHER_CONFIG);
    QVERIFY2(message.contains("holds the board of the built-in board, but this program uses " + configFile),
             qPrintable(message));

    m_files->useBuiltInBoard();
    std::array<uint8_t, 4> bytes{};
    QCOMPARE(DIO_ReadAll(0, bytes.data()), 0u);
    // Channel 3 is still low, 0xFF - 0x08 = 0xF7: the board survived the use of another
    // configuration in between.
    QCOMPARE(bytes[0], uint8_t(0xF7));

    // Taking the board over is a reset, asked for on purpose. The same file
    // through another name is the same configuration.
    m_files->useConfig("device 0\ndevice 1\n");
    VirtualBoard().reset();
    const QString alias = m_files->folder() + "/alias.conf";
    QVERIFY(QFile::link(m_files->configPath(), alias));
    qputenv("KRTUSB_CONFIG", QFile::encodeName(alias));
    // Devices 0 and 1 give the mask 3. An identity taken from the unresolved name would make this
    // 0, as for a foreign board.
    QCOMPARE(GetDevices(), 3u);
    m_files->useBuiltInBoard();
    // The same conflict in the other direction: the file now belongs to the configuration and the
    // program uses the built-in board.
    message = boardError(KRTUSB_ERR_OTHER_CONFIG);
    QVERIFY2(message.contains("holds the board of " + configFile + ", but this program uses the built-in board"),
             qPrintable(message));
}

void TestKrtusbFiles::resetRepairsWhatReadCallsDamaged_data()
{
    const QByteArray good = encoded(Board::builtIn());
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readSays");
    // Whether reset is expected to replace the file.
    QTest::addColumn<bool>("repaired");
    QByteArray flipped = good;
    flipped[100] = 'x';
    QTest::newRow("bad checksum") << flipped << "its checksum does not match" << true;
    QByteArray older = good;
    older[8] = 1;
    QTest::newRow("older version") << older << "another version" << true;
    QByteArray wrongMagic = good;
    // One wrong byte in the magic, with the rest intact, still counts as a damaged state file and
    // not as a foreign one.
    wrongMagic[0] = 'x';
    QTest::newRow("wrong magic") << wrongMagic << "first bytes are not those of a state file" << true;
    // Even a single byte is enough if it is how a state file begins; the next two rows cut within
    // and after the magic.
    QTest::newRow("cut to 1 byte") << good.left(1) << "1 bytes instead of" << true;
    QTest::newRow("cut to 7 bytes") << good.left(7) << "7 bytes instead of" << true;
    QTest::newRow("cut after the magic") << good.left(20) << "20 bytes instead of" << true;
    QTest::newRow("too long") << good + "x"
                              << "it is too long" << true;
    QTest::newRow("only zeros") << QByteArray(good.size(), '\0') << "only zero bytes" << true;
    QTest::newRow("a few zeros") << QByteArray(3, '\0') << "only zero bytes" << true;
    // Zeros count as damage at any length up to kJudgedSize, not just at the size of a state file.
    QTest::newRow("zeros, longer than a state file") << QByteArray(64 * 1024, '\0') << "only zero bytes" << true;
    // One byte past the limit. Such a file is no longer judged to be zeros throughout, so it is
    // left alone.
    QTest::newRow("zeros, beyond what is judged")
        << QByteArray(int(kJudgedSize) + 1, '\0') << "is not a krtusb state file" << false;
    QTest::newRow("text") << QByteArray("someone's notes\n") << "is not a krtusb state file" << false;
    QTest::newRow("zeros, then text") << QByteArray(16, '\0') + "notes"
                                      << "is not a krtusb state file" << false;
    // The first four characters agree with the magic and the rest do not, so a matching start does
    // not suffice when other text follows.
    QTest::newRow("start of the magic, then text") << QByteArray("KRTUnotes") << "is not a krtusb state file" << false;
    // The right length alone does not make a file a state file.
    QTest::newRow("text of a state file's size")
        << QByteArray(good.size(), 'n') << "is not a krtusb state file" << false;
}

// The one rule: a read that calls the file damaged is answered by a reset
// that repairs it; a file that is no state file is refused by both.
void TestKrtusbFiles::resetRepairsWhatReadCallsDamaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readSays);
    QFETCH(bool, repaired);
    m_files->writeState(bytes);
    QCOMPARE(GetDevices(), 0u);
    VirtualBoard board;
    try {
        board.snapshot();
        QFAIL("a bad state file was read");
    } catch (const BoardError &e) {
        // Damaged and foreign files share one status, so the message is what tells them apart.
        QCOMPARE(e.status(), uint32_t(KRTUSB_ERR_STATE_CORRUPT));
        QVERIFY2(QString(e.what()).contains(readSays), e.what());
        // Ties the wording to the behaviour: the message speaks of damage or another version
        // exactly in those rows where reset is to repair the file.
        QCOMPARE(QString(e.what()).contains("damaged") || QString(e.what()).contains("another version"), repaired);
    }
    if (repaired) {
        board.reset();
        QCOMPARE(m_files->stateBytes(), encoded(Board::builtIn()));
        QCOMPARE(GetDevices(), 1u);
    } else {
        try {
            board.reset();
            QFAIL("reset replaced a file that is no state file");
        } catch (const BoardError &e) {
            // Reset must give the same reason as the read did, so the user is not told two
            // different things about one file.
            QVERIFY2(QString(e.what()).contains(readSays), e.what());
        }
        QCOMPARE(m_files->stateBytes(), bytes);
    }
}

// The guiless main sets up a core application without a window system, so the tests also run where
// there is no display.
QTEST_GUILESS_MAIN(TestKrtusbFiles)
#include "tst_krtusb_files.moc"
