// The device selection window against the virtual board.
#include "DetectUnit.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TButton.h"
#include "TListBox.h"
#include "TMemo.h"
#include "TestSandbox.h"

#include <QTest>
#include <QTimer>
#include <memory>

namespace {

const QString kDevicesFound = QStringLiteral("Select the device you want to work with and click Go.");
const QString kNoDevicesFound =
    QStringLiteral("No compatible devices found; your device may not be installed, or may not be installed properly. "
                   "Click Redetect to check again.");

// Every kind of line: both ends of the product-ID window and their
// neighbours, an empty index, empty names, and devices beyond index 7.
const QByteArray kMixedBoard = "device 0 pid=0x800F name=Below\n"
                               "device 1 pid=0x8010 name=First\n"
                               "device 2 pid=0x801F name=\"Last one\"\n"
                               "device 3 pid=0x8020 name=Above\n"
                               "device 4 pid=0 name=Zero\n"
                               "device 6 pid=0x8010 name=\"\"\n"
                               "device 7 pid=0x8020 name=\"\"\n"
                               "device 8 pid=0x8010 name=Eight\n"
                               "device 31 pid=0x8011 name=Last\n";

using Selection = std::unique_ptr<TDetectForm>;

// The caller owns the window, so a test's window is gone before cleanup() takes the sandbox away.
Selection createSelection() { return Selection(TForm::Create<TDetectForm>()); }

} // namespace

// Each test starts from a sandbox of its own holding the mixed board, and a test that needs
// another board replaces it. CompatibleSlots is not part of a form, so its values are those of the
// latest scan.
class TestDetectForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scanListsIndicesZeroToSeven();
    void noCompatibleDevice_data();
    void noCompatibleDevice();
    void goOnEachLine_data();
    void goOnEachLine();
    void redetectDeselectsAndReplacesStatus();
    void modalResults();

private:
    std::unique_ptr<TestSandbox> m_sandbox;
};

// Runs before every test and every data row, so the recorded beeps and boxes start from nothing
// each time.
void TestDetectForm::init()
{
    m_sandbox = std::make_unique<TestSandbox>();
    m_sandbox->useBoard(kMixedBoard);
}

void TestDetectForm::cleanup() { m_sandbox.reset(); }

void TestDetectForm::scanListsIndicesZeroToSeven()
{
    const Selection form = createSelection();
    QCOMPARE(form->DeviceList->Items(),
             QStringList({
                 "0: Below <not for this sample>",
                 "1: First",
                 "2: Last one",
                 "3: Above <not for this sample>",
                 "4: Zero <not for this sample>",
                 "5: <no device at this index>",
                 "6: ",
                 "7:  <not for this sample>",
             }));
    // Products 0x8010 and 0x801F are inside the window, 0x800F and 0x8020 just outside. Index 6
    // counts as compatible although its name is empty.
    const std::array<bool, 8> expected{false, true, true, false, false, false, true, false};
    QCOMPARE(CompatibleSlots, expected);
    QCOMPARE(form->StatusMemo->Text(), kDevicesFound);
    QCOMPARE(form->DeviceList->ItemIndex(), 0);
    QCOMPARE(form->SelectedIndex, 0);
}

void TestDetectForm::noCompatibleDevice_data()
{
    // The rows differ in why nothing can be chosen: no device, a wrong product, an index past the
    // list, or a device that is unplugged.
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("nothing attached") << QByteArray() << "0: <no device at this index>";
    QTest::newRow("only incompatible devices")
        << QByteArray("device 0 pid=0x8020 name=Other\ndevice 5 pid=0x800F\n") << "0: Other <not for this sample>";
    QTest::newRow("compatible ones beyond 7 only")
        << QByteArray("device 8 pid=0x8010\ndevice 9 unplugged\n") << "0: <no device at this index>";
    QTest::newRow("compatible one unplugged")
        << QByteArray("device 1 pid=0x8010 unplugged\n") << "0: <no device at this index>";
}

void TestDetectForm::noCompatibleDevice()
{
    QFETCH(QByteArray, board);
    QFETCH(QString, firstLine);
    // Must come before the window is created, because creation does the first scan.
    m_sandbox->useBoard(board);
    const Selection form = createSelection();
    QCOMPARE(form->DeviceList->Count(), 8);
    QCOMPARE(form->DeviceList->Items().first(), firstLine);
    QCOMPARE(form->StatusMemo->Text(), kNoDevicesFound);
    QCOMPARE(CompatibleSlots, (std::array<bool, 8>{}));
    // Line 0 is selected whatever it holds; Go refuses it with a beep alone.
    QCOMPARE(form->DeviceList->ItemIndex(), 0);
    form->GoButton->Click();
    QCOMPARE(m_sandbox->beeps, 1);
    // With mrNone no result has been set, so a window shown modally would stay open.
    QCOMPARE(form->ModalResult(), int(mrNone));
    QVERIFY(m_sandbox->boxes.isEmpty());
}

void TestDetectForm::goOnEachLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("refusal"); // empty: the line is chosen
    const QString drives = QStringLiteral(" is not a board this program can drive (product ID %1; it drives 0x8010 "
                                          "to 0x801F).");
    QTest::newRow("line 0") << 0 << "Below at index 0" + drives.arg("0x800F");
    QTest::newRow("line 1") << 1 << QString();
    QTest::newRow("line 2") << 2 << QString();
    QTest::newRow("line 3") << 3 << "Above at index 3" + drives.arg("0x8020");
    QTest::newRow("line 4") << 4 << "Zero at index 4" + drives.arg("0x0000");
    QTest::newRow("line 5") << 5
                            << "Nothing is attached at index 5: select the line of a compatible device, then click Go.";
    QTest::newRow("line 6") << 6 << QString();
    // A device without a name is called "The device" in the refusal, so that the sentence still
    // has a subject.
    QTest::newRow("line 7") << 7 << "The device at index 7" + drives.arg("0x8020");
    // Line -1 clears the selection.
    QTest::newRow("no line") << -1 << "No line is selected: select the line of a compatible device, then click Go.";
}

void TestDetectForm::goOnEachLine()
{
    QFETCH(int, line);
    QFETCH(QString, refusal);
    const bool chosen = refusal.isEmpty();
    const Selection form = createSelection();
    form->DeviceList->SetItemIndex(line);
    form->GoButton->Click();
    QCOMPARE(m_sandbox->beeps, chosen ? 0 : 1);
    QCOMPARE(form->ModalResult(), chosen ? int(mrOk) : int(mrNone));
    // A refused line leaves the index at 0, so ModalResult has to be checked before SelectedIndex
    // is used.
    QCOMPARE(form->SelectedIndex, chosen ? line : 0);
    // The bell may be muted: the window says why as well.
    QCOMPARE(form->StatusMemo->Text(), chosen ? kDevicesFound : refusal);
    if (chosen) {
        QCOMPARE(form->SelectedDevice.index, line);
        // mid(3) drops the index, colon and space: "2: Last one" becomes "Last one", and "6: "
        // becomes an empty name. This relies on the index having one digit.
        QCOMPARE(form->SelectedDevice.name, form->DeviceList->Items().at(line).mid(3).toLatin1());
    }
}

void TestDetectForm::redetectDeselectsAndReplacesStatus()
{
    const Selection form = createSelection();
    form->DeviceList->SetItemIndex(2);
    // Text that the user typed into the memo must not survive the next scan.
    form->StatusMemo->SetText(QStringLiteral("typed by the user\nover two lines"));
    // A device plugged in after the first scan shows only after Redetect.
    m_sandbox->useBoard(kMixedBoard + "device 5 pid=0x8012 name=Late\n");
    // Changing the board alone does not touch the list, which still shows the earlier scan.
    QCOMPARE(form->DeviceList->Items().at(5), QStringLiteral("5: <no device at this index>"));

    form->DetectButton->Click();
    QCOMPARE(form->DeviceList->Items().at(5), QStringLiteral("5: Late"));
    QVERIFY(CompatibleSlots[5]);
    QCOMPARE(form->DeviceList->Count(), 8);
    QCOMPARE(form->DeviceList->ItemIndex(), -1);
    QCOMPARE(form->StatusMemo->Text(), kDevicesFound);
    form->GoButton->Click();
    QCOMPARE(m_sandbox->beeps, 1);

    // With every device gone, the status has to change back to the message for an empty board.
    m_sandbox->useBoard(QByteArray());
    form->DetectButton->Click();
    QCOMPARE(form->StatusMemo->Text(), kNoDevicesFound);
}

void TestDetectForm::modalResults()
{
    // Two compatible devices: the one whose line is selected is returned.
    for (const int line : {2, 6}) {
        const Selection form = createSelection();
        // ShowModal() does not return until the window is closed, so the answer is queued
        // beforehand and runs once the modal event loop is turning.
        QTimer::singleShot(0, form.get(), [&form, line] {
            form->DeviceList->SetItemIndex(line);
            form->GoButton->Click();
        });
        QCOMPARE(form->ShowModal(), int(mrOk));
        QCOMPARE(form->SelectedIndex, line);
        QVERIFY(!form->isVisible());
    }

    // Closed with the window's own close command: Cancel, nothing chosen.
    const Selection form = createSelection();
    QTimer::singleShot(0, form.get(), [&form] {
        form->DeviceList->SetItemIndex(1);
        form->Close();
    });
    QCOMPARE(form->ShowModal(), int(mrCancel));
    QCOMPARE(form->SelectedIndex, 0);
}

int main(int argc, char **argv)
{
    // The application object comes before any window, and the classes are registered before a test
    // creates a form, the same order as in the program itself.
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    TestDetectForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_relaydesk_detect.moc"
