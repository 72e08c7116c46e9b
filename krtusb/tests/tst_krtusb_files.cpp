// The configuration file, the state file and where it lives.
#include "BoardError.h"
#include "Checksum.h"
#include "ConfigParser.h"
#include "DeviceCallChecks.h"
#include "StateCodec.h"
#include "TestBoardFiles.h"
#include "VirtualBoard.h"
#include "krtusb/krtusb.h"

#include <QtTest>

#include <array>
#include <sys/stat.h>

using namespace krtusb;

namespace {

// The status and message that parsing throws, or status 0.
std::pair<uint32_t, QString> parseFailure(const QByteArray &text)
{
    try {
        parseBoardConfig(text.toStdString(), "board.conf");
        return {0, {}};
    } catch (const BoardError &e) {
        return {e.status(), QString::fromStdString(e.what())};
    }
}

QByteArray encoded(const Board &board)
{
    const StateBytes bytes = encodeBoard(board);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

} // namespace

class TestKrtusbFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void crcMatchesStandard();
    void configDescribesDevices();
    void configSkipsCommentsBlankLinesAndCarriageReturns();
    void badConfigNamesLine_data();
    void badConfigNamesLine();
    void stateRoundTrips();
    void badStateFileFailsEveryCall_data();
    void badStateFileFailsEveryCall();
    void resetRepairsDamagedStateOnly();
    void missingStateFileIsPowerOn();
    void removedStateFileIsNoticed();
    void stateFileThatIsAFolderFails();
    void defaultStateFolderIsPrivate();
    void sharedStateFolderIsRefused();

private:
    TestBoardFiles *m_files = nullptr;
};

void TestKrtusbFiles::init()
{
    m_files = new TestBoardFiles;
}

void TestKrtusbFiles::cleanup()
{
    delete m_files;
    m_files = nullptr;
}

void TestKrtusbFiles::crcMatchesStandard()
{
    const QByteArray check("123456789");
    QCOMPARE(crc32(reinterpret_cast<const uint8_t *>(check.data()), check.size()), 0xCBF43926u);
    // Long enough for the eight-byte steps, with a tail of three bytes.
    QByteArray pattern;
    for (int i = 0; i < 11 * 256; ++i)
        pattern += char(i);
    QCOMPARE(crc32(reinterpret_cast<const uint8_t *>(pattern.data()), pattern.size()), 0x95856C1Au);
}

void TestKrtusbFiles::configDescribesDevices()
{
    const Board board = parseBoardConfig("device 3\n"
                                         "device 4 pid=0x8020 name=\"Other board\" inputs=0x00F0 loopback=all "
                                         "unplugged fail=read,write\n"
                                         "device 31 pid=32799 name=X loopback=none fail=write\n",
                                         "board.conf");
    QCOMPARE(board.devices[0].has_value(), false);
    QVERIFY(board.devices[3] == Device{});
    const Device &other = *board.devices[4];
    QCOMPARE(other.productId, 0x8020u);
    QCOMPARE(other.name, std::string("Other board"));
    QCOMPARE(other.inputs, uint16_t(0x00F0));
    QCOMPARE(other.loopbackMask, uint16_t(0xFFFF));
    QCOMPARE(other.outputs, uint16_t(0xFFFF));
    QVERIFY(!other.plugged && other.readFault && other.writeFault);
    const Device &last = *board.devices[31];
    QCOMPARE(last.productId, 32799u);
    QVERIFY(last.plugged && !last.readFault && last.writeFault);
    QVERIFY(board.configIdentity != Board::builtIn().configIdentity);
}

void TestKrtusbFiles::configSkipsCommentsBlankLinesAndCarriageReturns()
{
    const Board board = parseBoardConfig("# a board\r\n\r\n   \t\r\n  # indented comment\r\ndevice 1 name=A\r\n",
                                         "board.conf");
    QCOMPARE(board.attachedMask(), 2u);
    QCOMPARE(board.devices[1]->name, std::string("A"));
    QCOMPARE(parseBoardConfig("", "empty").attachedMask(), 0u);
}

void TestKrtusbFiles::badConfigNamesLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown keyword") << QByteArray("device 0\nboard 1\n") << "board.conf:2: unknown keyword 'board'";
    QTest::newRow("index missing") << QByteArray("device\n") << "board.conf:1: device index missing";
    QTest::newRow("index too large") << QByteArray("\n\ndevice 32\n") << "board.conf:3: device index '32'";
    QTest::newRow("negative index") << QByteArray("device -3\n") << "board.conf:1: device index '-3'";
    QTest::newRow("bad product ID") << QByteArray("device 0 pid=80x10\n") << "board.conf:1: product ID '80x10'";
    QTest::newRow("product ID too large") << QByteArray("device 0 pid=0x100000000\n")
                                          << "board.conf:1: product ID '0x100000000'";
    QTest::newRow("name too long") << QByteArray("device 0 name=" + QByteArray(64, 'n') + "\n")
                                   << "board.conf:1: name '" + QString(64, 'n') + "' is longer than 63";
    QTest::newRow("unclosed quote") << QByteArray("device 0 name=\"Open\n") << "board.conf:1: a double quote";
    QTest::newRow("inputs too wide") << QByteArray("device 0 inputs=0x10000\n") << "board.conf:1: inputs '0x10000'";
    QTest::newRow("bad loopback") << QByteArray("device 0 loopback=some\n") << "board.conf:1: loopback 'some'";
    QTest::newRow("bad fault") << QByteArray("device 0 fail=read,sometimes\n")
                               << "board.conf:1: fault 'sometimes'";
    QTest::newRow("unknown setting") << QByteArray("device 0 colour=red\n") << "board.conf:1: unknown setting 'colour'";
    QTest::newRow("bare word") << QByteArray("device 0 broken\n") << "board.conf:1: unknown word 'broken'";
    QTest::newRow("defined twice") << QByteArray("device 4\n# again\ndevice 4 pid=1\n")
                                   << "board.conf:3: device 4 is already defined on line 1";
}

void TestKrtusbFiles::badConfigNamesLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const auto [status, message] = parseFailure(text);
    QCOMPARE(status, uint32_t(KRTUSB_ERR_CONFIG));
    QVERIFY2(message.startsWith(expected), qPrintable(message));

    // Through the device calls: a status, no devices, no crash.
    m_files->useConfig(text);
    QCOMPARE(GetDevices(), 0u);
    const QString problems = everyCallFails(0, KRTUSB_ERR_CONFIG);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestKrtusbFiles::stateRoundTrips()
{
    Board board = parseBoardConfig("device 0\ndevice 17 pid=0xDEADBEEF name=\"Odd one\" inputs=0x1234 "
                                   "loopback=0x0F0F unplugged fail=write\n",
                                   "board.conf");
    board.devices[0]->outputs = 0x5AA5;
    QCOMPARE(decodeBoard(encodeBoard(board), "state"), board);
}

void TestKrtusbFiles::badStateFileFailsEveryCall_data()
{
    const QByteArray good = encoded(Board::builtIn());
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QByteArray flipped = good;
    flipped[40] = char(flipped[40] ^ 0x01); // an output bit of device 0
    QTest::newRow("torn or altered") << flipped << "checksum does not match";
    QTest::newRow("cut short") << good.left(good.size() - 1) << "has 2595 bytes";
    QTest::newRow("too long") << good + QByteArray(1, '\0') << "too long";
    QByteArray version = good;
    version[8] = 2;
    QTest::newRow("other version") << version << "another version";
    QTest::newRow("foreign text") << QByteArray("outputs=all\n") << "not a krtusb state file";
    QTest::newRow("zeros") << QByteArray(good.size(), '\0') << "not a krtusb state file";
}

void TestKrtusbFiles::badStateFileFailsEveryCall()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    m_files->writeState(bytes);
    QCOMPARE(GetDevices(), 0u);
    const QString problems = everyCallFails(0, KRTUSB_ERR_STATE_CORRUPT);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QCOMPARE(m_files->stateBytes(), bytes); // a failed write leaves the file alone

    VirtualBoard board;
    try {
        board.snapshot();
        QFAIL("a bad state file was read");
    } catch (const BoardError &e) {
        QVERIFY2(QString(e.what()).contains(expected), e.what());
        QVERIFY2(QString(e.what()).contains(m_files->statePath()), e.what());
    }
}

void TestKrtusbFiles::resetRepairsDamagedStateOnly()
{
    QByteArray damaged = encoded(Board::builtIn());
    damaged[100] = 'x';
    m_files->writeState(damaged);
    VirtualBoard board;
    board.reset();
    QCOMPARE(m_files->stateBytes(), encoded(Board::builtIn()));
    QCOMPARE(GetDevices(), 1u);

    const QByteArray foreign("someone's notes, not a state file\n");
    m_files->writeState(foreign);
    QVERIFY_THROWS_EXCEPTION(BoardError, board.reset());
    QCOMPARE(m_files->stateBytes(), foreign);
}

void TestKrtusbFiles::missingStateFileIsPowerOn()
{
    m_files->useConfig("device 2 inputs=0x0102\n");
    std::array<uint8_t, 4> buffer{};
    QCOMPARE(DIO_ReadAll(2, buffer.data()), 0u);
    QCOMPARE(buffer, (std::array<uint8_t, 4>{0xFF, 0xFF, 0x02, 0x01}));
    QCOMPARE(DIO_Write1(2, 15, 0), 0u);
    QCOMPARE(QFileInfo(m_files->statePath()).size(), qint64(kStateFileSize));
}

void TestKrtusbFiles::removedStateFileIsNoticed()
{
    QCOMPARE(DIO_Write1(0, 1, 0), 0u);
    std::array<uint8_t, 4> buffer{};
    QCOMPARE(DIO_ReadAll(0, buffer.data()), 0u);
    QCOMPARE(buffer[0], uint8_t(0xFD));
    // The library keeps the file open; it must not go on with the removed one.
    QVERIFY(QFile::remove(m_files->statePath()));
    QCOMPARE(DIO_ReadAll(0, buffer.data()), 0u);
    QCOMPARE(buffer[0], uint8_t(0xFF));
    QCOMPARE(DIO_Write1(0, 2, 0), 0u);
    QVERIFY(QFile::exists(m_files->statePath()));
}

void TestKrtusbFiles::stateFileThatIsAFolderFails()
{
    QVERIFY(QDir(m_files->folder()).mkdir("state"));
    QCOMPARE(DIO_Write1(0, 0, 0), uint32_t(KRTUSB_ERR_STATE_ACCESS));
    QCOMPARE(GetDevices(), 0u);
}

void TestKrtusbFiles::defaultStateFolderIsPrivate()
{
    qunsetenv("KRTUSB_STATE");
    const QString runtime = m_files->folder() + "/runtime";
    QVERIFY(QDir().mkdir(runtime));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const uint32_t status = DIO_Write1(0, 5, 0);
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(status, 0u);
    QCOMPARE(QFileInfo(runtime + "/krtusb/state").size(), qint64(kStateFileSize));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(runtime + "/krtusb").constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
}

void TestKrtusbFiles::sharedStateFolderIsRefused()
{
    qunsetenv("KRTUSB_STATE");
    const QString runtime = m_files->folder() + "/runtime";
    QVERIFY(QDir().mkpath(runtime + "/krtusb"));
    QVERIFY(::chmod(QFile::encodeName(runtime + "/krtusb").constData(), 0777) == 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const uint32_t status = DIO_Write1(0, 5, 0);
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(status, uint32_t(KRTUSB_ERR_STATE_ACCESS));
    QVERIFY(!QFile::exists(runtime + "/krtusb/state"));
}

QTEST_GUILESS_MAIN(TestKrtusbFiles)
#include "tst_krtusb_files.moc"
