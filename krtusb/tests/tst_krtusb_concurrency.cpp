// Several processes changing one board at once lose none of each other's changes.
#include "BoardError.h"
#include "TestBoardFiles.h"
#include "VirtualBoard.h"
#include "krtusb/krtusb.h"

#include <QtTest>

#include <array>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 400;
constexpr int kChannelsEach = 4;

int levelAt(int round, int channel) { return (round + channel) % 2; }

uint16_t word(const std::array<uint8_t, 4> &bytes, int firstByte)
{
    return static_cast<uint16_t>(bytes[firstByte] | bytes[firstByte + 1] << 8);
}

// Changes its own four channels round after round and checks after every
// change that all four still hold what it last set: a write by another
// process from a stale copy of the board would undo one of them.
// Outputs go through the device call, inputs through the board's own
// maintenance call. Returns the number of mismatches or failed calls.
int exercise(bool inputs, int firstChannel)
{
    krtusb::VirtualBoard board;
    int faults = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int channel = firstChannel; channel < firstChannel + kChannelsEach; ++channel) {
            const int level = levelAt(round, channel);
            if (inputs) {
                try {
                    board.setInput(0, channel, level);
                } catch (const krtusb::BoardError &) {
                    ++faults;
                }
            } else if (DIO_Write1(0, channel, level ? -1 : 0) != KRTUSB_OK) {
                ++faults;
            }
            std::array<uint8_t, 4> bytes{};
            if (DIO_ReadAll(0, bytes.data()) != KRTUSB_OK) {
                ++faults;
                continue;
            }
            const uint16_t seen = word(bytes, inputs ? 2 : 0);
            for (int own = firstChannel; own < firstChannel + kChannelsEach; ++own) {
                const int expected = own <= channel ? levelAt(round, own) : levelAt(round - 1, own);
                if (round + (own <= channel) > 0 && ((seen >> own) & 1) != expected)
                    ++faults;
            }
        }
    }
    return faults;
}

} // namespace

class TestKrtusbConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void concurrentWritersLoseNothing();
};

void TestKrtusbConcurrency::concurrentWritersLoseNothing()
{
    TestBoardFiles files;
    // Opened before forking: each child must take its own lock, not share this one.
    std::array<uint8_t, 4> bytes{};
    QCOMPARE(DIO_ReadAll(0, bytes.data()), 0u);

    struct Writer
    {
        bool inputs;
        int firstChannel;
    };
    const Writer writers[] = {{false, 0}, {false, 4}, {false, 8}, {false, 12}, {true, 0}, {true, 8}};
    std::vector<pid_t> children;
    for (const Writer &writer : writers) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0)
            ::_exit(std::min(exercise(writer.inputs, writer.firstChannel), 100));
        children.push_back(child);
    }
    // Every child is reaped before anything is judged, so none outlives a failure.
    QStringList failures;
    for (const pid_t child : children) {
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            failures << QString("process %1 did not end normally").arg(child);
        else if (WEXITSTATUS(status) != 0)
            failures << QString("process %1: %2 lost updates or failed calls").arg(child).arg(WEXITSTATUS(status));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("; ")));

    uint16_t expectedOutputs = 0;
    uint16_t expectedInputs = 0;
    for (int channel = 0; channel < 16; ++channel) {
        expectedOutputs |= levelAt(kRounds - 1, channel) << channel;
        if (channel < 4 || (channel >= 8 && channel < 12))
            expectedInputs |= levelAt(kRounds - 1, channel) << channel;
    }
    QCOMPARE(DIO_ReadAll(0, bytes.data()), 0u);
    QCOMPARE(word(bytes, 0), expectedOutputs);
    QCOMPARE(word(bytes, 2), expectedInputs);
}

QTEST_GUILESS_MAIN(TestKrtusbConcurrency)
#include "tst_krtusb_concurrency.moc"
