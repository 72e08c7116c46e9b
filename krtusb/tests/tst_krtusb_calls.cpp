// The four device calls as programs make them, against the virtual board.
#include "DeviceCallChecks.h"
#include "FromC.h"
#include "TestBoardFiles.h"
#include "krtusb/krtusb.h"

#include <QtTest>

#include <array>
#include <climits>
#include <cstring>

namespace {

using Bytes = std::array<uint8_t, 4>;

// Differs from the byte values these tests expect of a successful read, so a byte that the call
// skipped stands out.
constexpr uint8_t kUntouched = 0xA5;

// Returns the buffer after a failed read too, so that a test can compare it with untouchedBytes().
Bytes readAll(int32_t index, uint32_t *status = nullptr)
{
    Bytes bytes;
    bytes.fill(kUntouched);
    const uint32_t result = DIO_ReadAll(index, bytes.data());
    if (status)
        *status = result;
    return bytes;
}

Bytes untouchedBytes()
{
    Bytes bytes;
    bytes.fill(kUntouched);
    return bytes;
}

} // namespace

class TestKrtusbCalls : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtInBoardIsOneCompatibleDevice();
    void queryCutsNameToCapacity_data();
    void queryCutsNameToCapacity();
    void queryAcceptsNullPointers();
    void identityIsQueryAndSerialInOneCall_data();
    void identityIsQueryAndSerialInOneCall();
    void indexOutOfRangeFails_data();
    void indexOutOfRangeFails();
    void maskFollowsConfiguration();
    void readLayoutIsOutputsThenInputs();
    void loopbackInputsFollowOutputs();
    void writeTakesAnyNonZeroAsOne_data();
    void writeTakesAnyNonZeroAsOne();
    void writeRejectsBadOutputNumber_data();
    void writeRejectsBadOutputNumber();
    void onlyDeviceIndex_data();
    void onlyDeviceIndex();
    void absentDevicesFail_data();
    void absentDevicesFail();
    void injectedFaultsFailOneDirection();
    void configurationChangePowersBoardOnAfresh();
    void missingConfigurationFails();
    void statusTexts();
    void readAllRefusesNullBuffer();
    void callableFromC();

private:
    TestBoardFiles *m_files = nullptr;
};

// A new folder means a new state file, so the test starts with a freshly powered board. The
// library's board object lives on through the whole run and has to follow the changed path.
void TestKrtusbCalls::init() { m_files = new TestBoardFiles; }

void TestKrtusbCalls::cleanup()
{
    // Removes the temporary folder and clears the environment variables, also after a failed
    // check.
    delete m_files;
    m_files = nullptr;
}

void TestKrtusbCalls::builtInBoardIsOneCompatibleDevice()
{
    QCOMPARE(GetDevices(), 1u);
    QCOMPARE(QueryDeviceInfo(KRTUSB_ONLY_DEVICE, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);

    uint32_t pid = 0;
    uint32_t size = 256;
    char name[256];
    QCOMPARE(QueryDeviceInfo(0, &pid, &size, name, nullptr, nullptr), 0u);
    // One unsigned comparison covers 0x8010 to 0x801F: a smaller product ID wraps round to a huge
    // number and fails as well.
    QVERIFY2(pid - 0x8010u < 16u, qPrintable(QString::number(pid, 16)));
    // Built from the returned size, since the name need not end in a zero.
    QCOMPARE(QByteArray(name, size), QByteArray("USB-VARN-16"));

    // Starts as a failure, so that the 0 checked below must come from the call.
    uint32_t status = 1;
    // Outputs rest at 1, which is de-energized, and inputs at 0.
    QCOMPARE(readAll(0, &status), (Bytes{0xFF, 0xFF, 0x00, 0x00}));
    QCOMPARE(status, 0u);
}

// The name has 11 bytes. Capacity 12 is the smallest that leaves room for the terminator, and 11
// the largest that does not.
void TestKrtusbCalls::queryCutsNameToCapacity_data()
{
    QTest::addColumn<uint32_t>("capacity");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("terminated");
    QTest::newRow("ample room") << 256u << QByteArray("USB-VARN-16") << true;
    QTest::newRow("room for the zero") << 12u << QByteArray("USB-VARN-16") << true;
    QTest::newRow("exact fit") << 11u << QByteArray("USB-VARN-16") << false;
    QTest::newRow("cut") << 5u << QByteArray("USB-V") << false;
    QTest::newRow("no room") << 0u << QByteArray() << false;
}

void TestKrtusbCalls::queryCutsNameToCapacity()
{
    QFETCH(uint32_t, capacity);
    QFETCH(QByteArray, expected);
    QFETCH(bool, terminated);
    char name[300];
    // The filler shows whether the call wrote the byte behind the name.
    std::memset(name, '#', sizeof name);
    uint32_t size = capacity;
    QCOMPARE(QueryDeviceInfo(0, nullptr, &size, name, nullptr, nullptr), 0u);
    QCOMPARE(size, uint32_t(expected.size()));
    QCOMPARE(QByteArray(name, expected.size()), expected);
    // The byte just after the copied part. With capacity 5 this is name[5], which must still be
    // '#', or the call wrote past the capacity it was given.
    QCOMPARE(name[expected.size()], terminated ? '\0' : '#');
}

void TestKrtusbCalls::queryAcceptsNullPointers()
{
    uint32_t pid = 0;
    uint32_t size = 256;
    QCOMPARE(QueryDeviceInfo(0, &pid, &size, nullptr, nullptr, nullptr), 0u);
    QCOMPARE(pid, 0x8010u);
    QCOMPARE(size, 0u); // nothing was written

    // Without a size there is no known capacity, so the name buffer is left alone and the call
    // still succeeds.
    char name[8];
    QCOMPARE(QueryDeviceInfo(0, nullptr, nullptr, name, nullptr, nullptr), 0u);

    // Both start at a value that neither result can have.
    uint32_t dioBytes = 99;
    uint32_t counters = 99;
    QCOMPARE(QueryDeviceInfo(0, nullptr, nullptr, nullptr, &dioBytes, &counters), 0u);
    QCOMPARE(dioBytes, 4u);
    QCOMPARE(counters, 0u);
}

void TestKrtusbCalls::identityIsQueryAndSerialInOneCall_data()
{
    QTest::addColumn<int32_t>("index");
    QTest::addColumn<uint32_t>("capacity");
    QTest::newRow("with a serial number") << 0 << 64u;
    QTest::newRow("without one") << 1 << 64u;
    QTest::newRow("the only device") << int32_t(KRTUSB_ONLY_DEVICE) << 64u;
    QTest::newRow("cut to a small capacity") << 0 << 3u;
}

void TestKrtusbCalls::identityIsQueryAndSerialInOneCall()
{
    QFETCH(int32_t, index);
    QFETCH(uint32_t, capacity);
    m_files->useConfig(index == KRTUSB_ONLY_DEVICE ? "device 4 pid=0x8013 name=Bench serial=B-7\n"
                                                   : "device 0 pid=0x8012 name=Left serial=VA-0001\ndevice 1\n");
    uint32_t pid = 0;
    uint32_t nameSize = capacity;
    char name[64] = {};
    uint32_t serialSize = capacity;
    char serial[64] = {};
    QCOMPARE(KRTUSB_DeviceIdentity(index, &pid, &nameSize, name, &serialSize, serial), 0u);

    uint32_t expectedPid = 0;
    uint32_t expectedNameSize = capacity;
    char expectedName[64] = {};
    QCOMPARE(QueryDeviceInfo(index, &expectedPid, &expectedNameSize, expectedName, nullptr, nullptr), 0u);
    uint32_t expectedSerialSize = capacity;
    char expectedSerial[64] = {};
    QCOMPARE(KRTUSB_DeviceSerial(index, &expectedSerialSize, expectedSerial), 0u);

    QCOMPARE(pid, expectedPid);
    QCOMPARE(QByteArray(name, nameSize), QByteArray(expectedName, expectedNameSize));
    QCOMPARE(QByteArray(serial, serialSize), QByteArray(expectedSerial, expectedSerialSize));
    QCOMPARE(QByteArray(name, sizeof name), QByteArray(expectedName, sizeof expectedName));
    QCOMPARE(QByteArray(serial, sizeof serial), QByteArray(expectedSerial, sizeof expectedSerial));
    QVERIFY(nameSize <= capacity && serialSize <= capacity);
    // Every pointer may be null.
    QCOMPARE(KRTUSB_DeviceIdentity(index, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
}

// The rows lie right beside the valid values: -2 and -4 around the special -3, -1 and 32 around 0
// to 31. The two extremes guard against arithmetic on the index before it is checked.
void TestKrtusbCalls::indexOutOfRangeFails_data()
{
    QTest::addColumn<int32_t>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("-2") << -2;
    QTest::newRow("-4") << -4;
    QTest::newRow("32") << 32;
    QTest::newRow("INT_MIN") << int32_t(INT32_MIN);
    QTest::newRow("INT_MAX") << int32_t(INT32_MAX);
}

void TestKrtusbCalls::indexOutOfRangeFails()
{
    QFETCH(int32_t, index);
    const QString problems = everyCallFails(index, KRTUSB_ERR_BAD_INDEX);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestKrtusbCalls::maskFollowsConfiguration()
{
    // Device 8 is defined but unplugged and must stay out of the mask. Device 31 takes the top
    // bit, and its product ID of 0 must not make it look absent. The mask is 0x80000081.
    m_files->useConfig("device 0\n"
                       "device 7 pid=0x8020 name=Other\n"
                       "device 8 unplugged\n"
                       "device 31 pid=0\n");
    QCOMPARE(GetDevices(), (1u << 0) | (1u << 7) | (1u << 31));

    uint32_t pid = 0;
    uint32_t size = 256;
    char name[256];
    QCOMPARE(QueryDeviceInfo(7, &pid, &size, name, nullptr, nullptr), 0u);
    QCOMPARE(pid, 0x8020u);
    QCOMPARE(QByteArray(name, size), QByteArray("Other"));
}

void TestKrtusbCalls::readLayoutIsOutputsThenInputs()
{
    // Output 3 clears bit 3 of byte 0, 0xFF to 0xF7. Output 12 is bit 4 of byte 1, 0xFF to 0xEF.
    // The inputs 0x8001 follow low byte first, as 0x01 and 0x80.
    m_files->useConfig("device 0 inputs=0x8001\n");
    QCOMPARE(DIO_Write1(0, 3, 0), 0u);
    QCOMPARE(DIO_Write1(0, 12, 0), 0u);
    const Bytes bytes = readAll(0);
    QCOMPARE(bytes, (Bytes{0xF7, 0xEF, 0x01, 0x80}));
    // The same bytes as one word, as a caller may read them: outputs in the low half and inputs in
    // the high half. This holds on a little-endian host.
    uint32_t word;
    std::memcpy(&word, bytes.data(), sizeof word);
    QCOMPARE(word & 0xFFFF, 0xFFFFu & ~((1u << 3) | (1u << 12)));
    QCOMPARE(word >> 16, 0x8001u);
}

void TestKrtusbCalls::loopbackInputsFollowOutputs()
{
    // The mask 0x00FF ties inputs 0 to 7 to the outputs, which start at 1, so the low input byte
    // reads 0xFF instead of the configured 0x00. The high byte keeps its own 0xF0.
    m_files->useConfig("device 0 inputs=0xF000 loopback=0x00FF\n");
    QCOMPARE(readAll(0), (Bytes{0xFF, 0xFF, 0xFF, 0xF0}));
    QCOMPARE(DIO_Write1(0, 2, 0), 0u);
    QCOMPARE(DIO_Write1(0, 9, 0), 0u); // not looped back
    // Output 2 turns both byte 0 and the looped input byte into 0xFB. Output 9 changes byte 1 to
    // 0xFD and leaves the high input byte at 0xF0.
    QCOMPARE(readAll(0), (Bytes{0xFB, 0xFD, 0xFB, 0xF0}));
}

// The expected byte holds outputs 0 to 7, of which only output 0 is written: 0xFE when it is
// energized, 0xFF when not.
void TestKrtusbCalls::writeTakesAnyNonZeroAsOne_data()
{
    QTest::addColumn<int32_t>("value");
    QTest::addColumn<uint8_t>("expectedByte");
    QTest::newRow("0 energizes") << 0 << uint8_t(0xFE);
    QTest::newRow("-1 de-energizes") << -1 << uint8_t(0xFF);
    QTest::newRow("1") << 1 << uint8_t(0xFF);
    QTest::newRow("2") << 2 << uint8_t(0xFF);
    QTest::newRow("INT_MIN") << int32_t(INT32_MIN) << uint8_t(0xFF);
}

void TestKrtusbCalls::writeTakesAnyNonZeroAsOne()
{
    QFETCH(int32_t, value);
    QFETCH(uint8_t, expectedByte);
    // Start from the opposite level so that the write has to change it.
    QCOMPARE(DIO_Write1(0, 0, value ? 0 : -1), 0u);
    // Flipping bit 0 gives the opposite level, 0xFE for an expected 0xFF. This proves that the
    // first write took effect.
    QCOMPARE(readAll(0)[0], uint8_t(expectedByte ^ 1));
    QCOMPARE(DIO_Write1(0, 0, value), 0u);
    QCOMPARE(readAll(0)[0], expectedByte);
}

// Numbers 16 and 31 would still fall inside the 32 bits of a read, where the inputs lie, but they
// name no output.
void TestKrtusbCalls::writeRejectsBadOutputNumber_data()
{
    QTest::addColumn<int32_t>("output");
    QTest::newRow("-1") << -1;
    QTest::newRow("16") << 16;
    QTest::newRow("31") << 31;
}

void TestKrtusbCalls::writeRejectsBadOutputNumber()
{
    QFETCH(int32_t, output);
    QCOMPARE(DIO_Write1(0, output, 0), uint32_t(KRTUSB_ERR_BAD_CHANNEL));
    // A refused write must change no output and no input.
    QCOMPARE(readAll(0), (Bytes{0xFF, 0xFF, 0x00, 0x00}));
}

// An unplugged device does not count towards the single one that -3 needs, while an attached
// device counts whatever its product ID is.
void TestKrtusbCalls::onlyDeviceIndex_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("onlyIndex"); // -1: -3 must be refused
    QTest::newRow("no device") << QByteArray("# nothing attached\n") << -1;
    QTest::newRow("only an unplugged device") << QByteArray("device 0 unplugged\n") << -1;
    QTest::newRow("one device") << QByteArray("device 0 unplugged\ndevice 5 pid=0x8012\n") << 5;
    QTest::newRow("one incompatible device") << QByteArray("device 9 pid=0x1234\n") << 9;
    QTest::newRow("two devices") << QByteArray("device 0\ndevice 5\n") << -1;
}

void TestKrtusbCalls::onlyDeviceIndex()
{
    QFETCH(QByteArray, config);
    QFETCH(int, onlyIndex);
    m_files->useConfig(config);
    const uint32_t probe = QueryDeviceInfo(KRTUSB_ONLY_DEVICE, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (onlyIndex < 0) {
        QCOMPARE(probe, uint32_t(KRTUSB_ERR_NOT_UNIQUE));
        // The probe passed null pointers. This repeats the check with real buffers and for reading
        // and writing too.
        const QString problems = everyCallFails(KRTUSB_ONLY_DEVICE, KRTUSB_ERR_NOT_UNIQUE);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        return;
    }
    QCOMPARE(probe, 0u);
    // Written through -3 and read back through both indexes, which must reach the same device.
    // Output 4 at 0 turns 0xFF into 0xEF.
    QCOMPARE(DIO_Write1(KRTUSB_ONLY_DEVICE, 4, 0), 0u);
    QCOMPARE(readAll(onlyIndex), (Bytes{0xEF, 0xFF, 0x00, 0x00}));
    QCOMPARE(readAll(KRTUSB_ONLY_DEVICE), (Bytes{0xEF, 0xFF, 0x00, 0x00}));
    uint32_t pid = 0;
    QCOMPARE(QueryDeviceInfo(KRTUSB_ONLY_DEVICE, &pid, nullptr, nullptr, nullptr, nullptr), 0u);
    uint32_t expectedPid = 0;
    QCOMPARE(QueryDeviceInfo(onlyIndex, &expectedPid, nullptr, nullptr, nullptr, nullptr), 0u);
    // Compared with the answer for the real index, so the check fits every row, 0x8012 at index 5
    // and 0x1234 at index 9 alike.
    QCOMPARE(pid, expectedPid);
}

void TestKrtusbCalls::absentDevicesFail_data()
{
    QTest::addColumn<int32_t>("index");
    QTest::newRow("unplugged") << 2;
    QTest::newRow("empty slot") << 3;
}

void TestKrtusbCalls::absentDevicesFail()
{
    QFETCH(int32_t, index);
    // Index 2 is defined but unplugged and index 3 has no definition. Both must give the same
    // status, although device 0 is there.
    m_files->useConfig("device 0\ndevice 2 unplugged\n");
    QCOMPARE(GetDevices(), 1u);
    const QString problems = everyCallFails(index, KRTUSB_ERR_NO_DEVICE);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestKrtusbCalls::injectedFaultsFailOneDirection()
{
    // Each device fails in one direction, so the calls in the other direction show that the faults
    // are kept apart.
    m_files->useConfig("device 0 fail=read\ndevice 1 fail=write\n");
    QCOMPARE(QueryDeviceInfo(0, nullptr, nullptr, nullptr, nullptr, nullptr), 0u);
    uint32_t status = 0;
    // A failed read must not touch the buffer, so the filler is still there.
    QCOMPARE(readAll(0, &status), untouchedBytes());
    QCOMPARE(status, uint32_t(KRTUSB_ERR_TRANSFER));
    QCOMPARE(DIO_Write1(0, 0, 0), 0u);

    QCOMPARE(DIO_Write1(1, 0, 0), uint32_t(KRTUSB_ERR_TRANSFER));
    // Output 0 still reads 1, so the failed write did not reach the stored state.
    QCOMPARE(readAll(1, &status), (Bytes{0xFF, 0xFF, 0x00, 0x00}));
    QCOMPARE(status, 0u);
}

void TestKrtusbCalls::configurationChangePowersBoardOnAfresh()
{
    m_files->useConfig("device 0\n");
    QCOMPARE(DIO_Write1(0, 0, 0), 0u);
    QCOMPARE(readAll(0)[0], uint8_t(0xFE));
    // The same path with new contents. The board must start over, so output 0, energized above, is
    // back at 1. The mask 3 stands for devices 0 and 1.
    m_files->useConfig("device 0\ndevice 1\n");
    QCOMPARE(GetDevices(), 3u);
    QCOMPARE(readAll(0)[0], uint8_t(0xFF));
}

void TestKrtusbCalls::missingConfigurationFails()
{
    // The path lies in the test's own folder, where no such file has been written.
    qputenv("KRTUSB_CONFIG", QFile::encodeName(m_files->folder() + "/missing.conf"));
    // This call has no status to return, so a bad configuration shows as an empty mask.
    QCOMPARE(GetDevices(), 0u);
    const QString problems = everyCallFails(0, KRTUSB_ERR_CONFIG);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestKrtusbCalls::statusTexts()
{
    QSet<QByteArray> texts;
    // Relies on the statuses running from 0 without gaps, with KRTUSB_ERR_OTHER_CONFIG last. Move
    // the bound when a status is added behind it.
    for (uint32_t status = KRTUSB_OK; status <= KRTUSB_ERR_OTHER_CONFIG; ++status)
        texts.insert(KRTUSB_StatusText(status));
    // The set drops duplicates, so the count is right only when each status has a text of its own.
    QCOMPARE(texts.size(), int(KRTUSB_ERR_OTHER_CONFIG) + 1);
    // Catches a status without its own case, whose text would be the one given for unknown
    // numbers.
    QVERIFY(!texts.contains(KRTUSB_StatusText(12345)));
}

void TestKrtusbCalls::readAllRefusesNullBuffer()
{
    QCOMPARE(DIO_ReadAll(0, nullptr), uint32_t(KRTUSB_ERR_NULL_POINTER));
}

void TestKrtusbCalls::callableFromC()
{
    QCOMPARE(probeOnlyDeviceFromC(), 0u);
    // Output 8 is bit 0 of the second byte, which makes it 0xFE below.
    QCOMPARE(DIO_Write1(0, 8, 0), 0u);
    Bytes bytes{};
    QCOMPARE(readAllFromC(0, bytes.data()), 0u);
    QCOMPARE(bytes, (Bytes{0xFF, 0xFE, 0x00, 0x00}));
}

// Runs without a graphical session, as the tests need only Qt's core application.
QTEST_GUILESS_MAIN(TestKrtusbCalls)
#include "tst_krtusb_calls.moc"
