// Which device the main window drives: settled once at start (by the -3
// probe or the selection window) and never another one afterwards, with
// the status line saying what went wrong in a person's words.
#include "SelectionAnswer.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TPanel.h"
#include "TStatusBar.h"
#include "TestSandbox.h"
#include "Unit1.h"
#include "VirtualBoard.h"

#include <QTest>
#include <krtusb/krtusb.h>
#include <memory>

namespace {

// With -2 the test expects the selection window to stay unseen: startupSettlesOneDevice compares
// seen() with selectionLine != kNoWindow.
constexpr int kNoWindow = -2; // the selection window must not appear
constexpr int kCloseWindow = -1;

// Reads the board through the device library and not through the window, so a panel with a wrong
// colour cannot hide a wrong output. A one is the state after power-on, a zero what a first click
// leaves. A read that fails ends the program, as a bool has no room for it.
bool outputIsOne(std::int32_t device, int output)
{
    std::array<std::uint8_t, 4> bytes{};
    if (DIO_ReadAll(device, bytes.data()) != KRTUSB_OK)
        qFatal("device %d does not answer", device);
    // Output 9, for example, is bit 1 of bytes[1].
    return bytes[output / 8] >> (output % 8) & 1;
}

// Applies "unplug 0; plug 3 0x8020 Other; plug 4" to the board, as the
// command-line tool would from another process.
void changeBoard(const QString &steps)
{
    // A handle of its own on the board's shared state. The window is not told of the change and
    // learns of it from its next poll or switch.
    krtusb::VirtualBoard board;
    for (const QString &step : steps.split(u';', Qt::SkipEmptyParts)) {
        // Splitting at the semicolon leaves a blank before the second step; skipping empty parts
        // here drops it, so that word 0 is still the command.
        const QStringList words = step.split(u' ', Qt::SkipEmptyParts);
        const int index = words.at(1).toInt();
        if (words.at(0) == QLatin1String("unplug")) {
            board.unplug(index);
        } else {
            // Both stay empty unless the step names them: "plug 6" passes neither, "plug 3 8020
            // Other" passes both. Base 16 reads 8020 and 0x8020 alike.
            std::optional<std::uint32_t> productId;
            std::optional<std::string> name;
            if (words.size() > 2)
                productId = words.at(2).toUInt(nullptr, 16);
            if (words.size() > 3)
                name = words.at(3).toStdString();
            board.plug(index, productId, name);
        }
    }
}

} // namespace

// Each test lays out a board, creates the window, then changes the board or clicks, and compares
// the status line with what the board itself holds. tick() calls the poll's handler directly, so
// that no test has to wait for the timer.
class TestRelaydeskDevice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startupSettlesOneDevice_data();
    void startupSettlesOneDevice();
    void runtimeKeepsSettledDevice_data();
    void runtimeKeepsSettledDevice();
    void boardPluggedInElsewhereIsFollowed_data();
    void boardPluggedInElsewhereIsFollowed();
    void failedSwitchIsShown();

private:
    void createForm();
    void tick() { m_form->Timer1Timer(m_form.get()); }
    void clickOutput(int output);
    QString statusLine() const { return m_form->findChild<TStatusBar *>()->SimpleText(); }

    // Declared before the window, so that it also outlives the window when the members are
    // destroyed.
    std::unique_ptr<TestSandbox> m_sandbox;
    std::unique_ptr<TForm1> m_form;
};

// Qt Test runs this before each data row too, so no row sees the board or files of the row before.
void TestRelaydeskDevice::init() { m_sandbox = std::make_unique<TestSandbox>(); }

void TestRelaydeskDevice::cleanup()
{
    // The window goes first: its end can still save names and waits for a switch under way, and
    // both need the sandbox's files.
    m_form.reset();
    m_sandbox.reset();
}

void TestRelaydeskDevice::createForm()
{
    // Creating the window settles the device, so the board has to be laid out with useBoard before
    // this call.
    m_form.reset(TForm::Create<TForm1>(NamesFileLocation(m_sandbox->namesFile())));
}

void TestRelaydeskDevice::clickOutput(int output)
{
    // Output 3 is outPanelA3, output 9 is outPanelB1.
    const QString name =
        QStringLiteral("outPanel%1%2").arg(output < 8 ? QStringLiteral("A") : QStringLiteral("B")).arg(output % 8);
    QTest::mouseClick(m_form->findChild<TPanel *>(name), Qt::LeftButton);
    // The click only starts the switch. This wait keeps the event loop running until the board's
    // answer has arrived and the status line can be compared.
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->SwitchPending(), 5000);
}

void TestRelaydeskDevice::startupSettlesOneDevice_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<int>("selectionLine");
    QTest::addColumn<int>("driven"); // -1: none, the program ends
    QTest::addColumn<QList<int>>("attached");
    QTest::newRow("one compatible device") << QByteArray("device 2 name=Only\n") << kNoWindow << 2 << QList<int>{2};
    QTest::newRow("only an incompatible device")
        << QByteArray("device 5 pid=0x8020 name=USB-TOLK-8\n") << kCloseWindow << -1 << QList<int>{5};
    // One compatible device is not enough to skip the window when an incompatible one is attached
    // beside it.
    QTest::newRow("one of each") << QByteArray("device 0\ndevice 5 pid=0x8020\n") << 0 << 0 << QList<int>{0, 5};
    QTest::newRow("two compatible") << QByteArray("device 1\ndevice 3 pid=0x801F\n") << 3 << 3 << QList<int>{1, 3};
}

void TestRelaydeskDevice::startupSettlesOneDevice()
{
    QFETCH(QByteArray, board);
    QFETCH(int, selectionLine);
    QFETCH(int, driven);
    QFETCH(QList<int>, attached);
    m_sandbox->useBoard(board);
    // Has to exist before createForm, because the selection window opens and is answered while the
    // form is being created.
    SelectionAnswer answer(selectionLine);
    createForm();
    QCOMPARE(answer.seen(), selectionLine != kNoWindow);
    if (driven < 0) {
        QVERIFY(m_form->Terminating());
        QVERIFY(!m_form->DrivenDevice());
        return;
    }
    QVERIFY(m_form->DrivenDevice());
    QCOMPARE(m_form->DrivenDevice()->index, driven);
    QVERIFY(m_form->findChild<TStatusBar *>()->PermanentText().contains(QStringLiteral(": device %1, ").arg(driven)));

    clickOutput(1);
    tick();
    // The driven device must have gone to zero and its neighbours must still hold one: with
    // devices 0 and 5 and 0 driven, output 1 reads false on 0 and true on 5.
    for (int device : attached)
        QCOMPARE(outputIsOne(device, 1), device != driven);
    QCOMPARE(statusLine(), QString());
}

void TestRelaydeskDevice::runtimeKeepsSettledDevice_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("other"); // a device that must never be switched; -1: none
    // The other board sits at index 3, where a switch sent to the wrong device would show in its
    // output 4.
    QTest::newRow("unplugged, another board at another index")
        << "unplug 0; plug 3 8020 Other"
        << "No board attached at device 0: plug Mine in again." << 3;
    QTest::newRow("unplugged, another board at its index")
        << "unplug 0; plug 0 8020 Other"
        << "Device 0 is now another board (Other, 0x8020): it is not driven." << -1;
    // Being compatible is not enough: a board with another product ID and name at the settled
    // index is refused as well.
    QTest::newRow("a compatible board at its index")
        << "unplug 0; plug 0 8011 Twin"
        << "Device 0 is now another board (Twin, 0x8011): it is not driven." << -1;
    QTest::newRow("the same device unplugged") << "unplug 0"
                                               << "No board attached at device 0: plug Mine in again." << -1;
}

void TestRelaydeskDevice::runtimeKeepsSettledDevice()
{
    QFETCH(QString, change);
    QFETCH(QString, status);
    QFETCH(int, other);
    m_sandbox->useBoard("device 0 name=Mine\n");
    createForm();
    QCOMPARE(m_form->DrivenDevice()->index, 0);

    changeBoard(change);
    tick();
    QCOMPARE(statusLine(), status);
    // This switch has to fail, and must not be passed on to the other board.
    clickOutput(4);
    if (other >= 0)
        QVERIFY(outputIsOne(other, 4));
    // The failed click is told, also past a poll that finds the same.
    tick();
    QVERIFY(statusLine().startsWith(QStringLiteral("Output 4 could not be switched: ")));

    // A second compatible board beside it changes nothing; the device
    // itself answering again brings the display back.
    changeBoard(QStringLiteral("plug 6; plug 0 8010 Mine"));
    tick();
    // A poll that finds the settled device again clears its own message and the failed click's
    // with it.
    QCOMPARE(statusLine(), QString());
    clickOutput(4);
    QCOMPARE(statusLine(), QString());
    QVERIFY(!outputIsOne(0, 4));
    QVERIFY(outputIsOne(6, 4));
    if (other >= 0)
        QVERIFY(outputIsOne(other, 4));
    QVERIFY(m_sandbox->boxes.isEmpty());
}

void TestRelaydeskDevice::boardPluggedInElsewhereIsFollowed_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("followedTo"); // -1: stays, waiting at its index
    // Device 3 is compatible too, so the serial has to decide: M-1 is now at index 5.
    QTest::newRow("its board ID at another index, beside another compatible board")
        << QByteArray("device 0 name=Mine serial=M-1\n")
        << QByteArray("device 3 serial=OTHER\ndevice 5 name=Mine serial=M-1\n") << 5;
    // Without a serial, the window follows the one compatible board; the 0x8020 board at index 6
    // does not count.
    QTest::newRow("no board ID, the only compatible board")
        << QByteArray("device 0 name=Mine\n") << QByteArray("device 4 name=Mine\ndevice 6 pid=0x8020\n") << 4;
    // Two boards fit equally well, so the window chooses neither and waits at index 0.
    QTest::newRow("no board ID, two compatible boards")
        << QByteArray("device 0 name=Mine\n") << QByteArray("device 4 name=Mine\ndevice 6 name=Mine\n") << -1;
    // The name matches and no other board is there, yet the different serial rules it out.
    QTest::newRow("its board ID is nowhere")
        << QByteArray("device 0 name=Mine serial=M-1\n") << QByteArray("device 4 name=Mine serial=M-2\n") << -1;
}

void TestRelaydeskDevice::boardPluggedInElsewhereIsFollowed()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, followedTo);
    m_sandbox->useBoard(before);
    createForm();
    QCOMPARE(m_form->DrivenDevice()->index, 0);
    // Replaces the whole layout between two polls, so the window sees the board gone from index 0
    // and present elsewhere in a single step.
    m_sandbox->useBoard(after);
    tick();
    if (followedTo < 0) {
        QCOMPARE(statusLine(), QStringLiteral("No board attached at device 0: plug Mine in again."));
        return;
    }
    QCOMPARE(statusLine(), QString());
    QCOMPARE(m_form->DrivenDevice()->index, followedTo);
    QVERIFY(
        m_form->findChild<TStatusBar *>()->PermanentText().contains(QStringLiteral(": device %1, ").arg(followedTo)));
    // The click must reach the new index, not just the text in the status bar.
    clickOutput(2);
    QVERIFY(!outputIsOne(followedTo, 2));
}

void TestRelaydeskDevice::failedSwitchIsShown()
{
    // Writes fail while reads still work, so the poll finds nothing wrong and the message can come
    // from the click alone.
    m_sandbox->useBoard("device 0 fail=write\n");
    createForm();
    TPanel *panel = m_form->findChild<TPanel *>(QStringLiteral("outPanelA3"));
    clickOutput(3);
    const QString failed = QStringLiteral("Output 3 could not be switched: the board did not complete the transfer.");
    QCOMPARE(statusLine(), failed);
    // The panel keeps showing the output as it is, also after the poll; a
    // poll that reads the board without error takes the message away.
    QVERIFY(panel->Color() == Colors::clLime);
    // Unlike in runtimeKeepsSettledDevice, this poll reads the board without error, so the click's
    // message goes.
    tick();
    QVERIFY(panel->Color() == Colors::clLime);
    QCOMPARE(statusLine(), QString());
    clickOutput(3);
    QCOMPARE(statusLine(), failed);

    // With the fault taken away the same click succeeds: the output goes to zero and its panel
    // from lime to red.
    krtusb::VirtualBoard().setFaults(0, false, false);
    clickOutput(3);
    QCOMPARE(statusLine(), QString());
    QVERIFY(panel->Color() == Colors::clRed);
    QVERIFY(!outputIsOne(0, 3));
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    // The form is built from layout data, so its classes are registered before a test creates one.
    StandardClasses::registerAll();
    TestRelaydeskDevice test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_relaydesk_device.moc"
