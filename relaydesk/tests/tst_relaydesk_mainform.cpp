// The main window against the virtual board: start-up, clicks, the poll,
// keyboard switching and what screen readers are told, and the channel
// names in the names file and the registry file.
#include "ProfileFile.h"
#include "SelectionAnswer.h"
#include "StandardClasses.h"
#include "StoppedLockHolder.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TPanel.h"
#include "TStatusBar.h"
#include "TestSandbox.h"
#include "Unit1.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSessionManager>
#include <QTest>
#include <csignal>
#include <cstddef>
#include <krtusb/krtusb.h>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <sys/resource.h>

namespace {

// Drives the real main window against a virtual board described by a text in a sandbox, and checks
// both ends: what the window shows and what the board holds. Each test prepares the board, the
// names file or the registry file first, then builds the window, because the window reads them
// while it starts. Polls are made by calling the timer's handler directly, and switching is waited
// for until SwitchPending is false. Names are saved by destroyForm, which is why tests of the
// files call it before they look. Channels 0 to 15 are outputs and 16 to 31 inputs throughout.
const QByteArray kUserRegHeader = "WINE REGISTRY Version 2\n\n[Software\\\\KORVEL\\\\VARNSignals] 1700000000\n";

// Output 12 is bit 4 of byte 1. A one means de-energized, so a board just powered on gives true
// for all 16 outputs. The shift binds tighter than the &, so the bit is moved down before it is
// masked.
bool outputIsOne(const std::array<std::uint8_t, 4> &bytes, int output) { return bytes[output / 8] >> (output % 8) & 1; }

} // namespace

// Qt Test calls init before and cleanup after each test, and for tests with a table around each
// row. No board state, file or window is therefore carried over, and the tests can run alone or in
// any order.
class TestMainForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layoutRowsAndTabOrder();
    void onlyDeviceNeedsNoSelection();
    void selectedDeviceIsUsed();
    void leavingSelectionEndsWithoutTouchingNames();
    void clickWritesTaggedOutput_data();
    void clickWritesTaggedOutput();
    void pollPaintsFromReading_data();
    void pollPaintsFromReading();
    void failingReadKeepsColoursAndRecovers_data();
    void failingReadKeepsColoursAndRecovers();
    void heldBoardNeverStallsTheWindow();
    void keyboardSwitchesEveryOutput();
    void panelsTellNameAndState();
    void outputPanelsAreButtons_data();
    void outputPanelsAreButtons();
    void nameBoxesReadBeforeFocus();
    void namesSurviveRestart();
    void namesFileWithoutSectionHidesRegistry();
    void registryFallback_data();
    void registryFallback();
    void unwritableNamesFile_data();
    void unwritableNamesFile();
    void unreadableNamesFileKeepsNamesInRecoveryFile_data();
    void unreadableNamesFileKeepsNamesInRecoveryFile();
    void notUnderstoodNamesFileIsCopiedBeforeSave();
    void sessionEndSavesNames();

private:
    TForm1 *createForm();
    void destroyForm();
    TPanel *panel(const QString &name) const;
    TEdit *edit(int index) const;
    void tick();

    // Declared before the window so that it is destroyed after it, the same order cleanup uses.
    std::unique_ptr<TestSandbox> m_sandbox;
    std::unique_ptr<TForm1> m_form;
};

void TestMainForm::init() { m_sandbox = std::make_unique<TestSandbox>(); }

// The window goes first, while the board and files it works with still exist. This also runs after
// a failed test, which may have left its window open.
void TestMainForm::cleanup()
{
    m_form.reset();
    m_sandbox.reset();
}

// The new window is built before reset deletes the one it replaces. A test that restarts the
// program must therefore call destroyForm first, or the second window would start before the first
// has saved its names.
TForm1 *TestMainForm::createForm()
{
    m_form.reset(TForm::Create<TForm1>(NamesFileLocation(m_sandbox->namesFile())));
    return m_form.get();
}

// What the program does at its end: the destruction event, then the window goes.
void TestMainForm::destroyForm()
{
    // The names are saved in this event, so it has to run while the window and its name boxes
    // still exist.
    m_form->DoDestroy();
    m_form.reset();
}

// A wrong panel name ends the whole run with a message that tells the name, instead of a crash on
// a null pointer in some later line.
TPanel *TestMainForm::panel(const QString &name) const
{
    auto *found = m_form->findChild<TPanel *>(name);
    if (!found)
        qFatal("no panel %s", qPrintable(name));
    return found;
}

// The index is the channel number: Edit3 names output 3, Edit23 names input 23 - 16 = 7.
TEdit *TestMainForm::edit(int index) const { return m_form->findChild<TEdit *>(QStringLiteral("Edit%1").arg(index)); }

// Runs one poll at once, so a test decides when the board is read and need not wait for a timer.
// The window is passed as the sender.
void TestMainForm::tick() { m_form->Timer1Timer(m_form.get()); }

void TestMainForm::layoutRowsAndTabOrder()
{
    createForm();
    for (int k = 0; k < 8; ++k) {
        // Rows are numbered from the bottom up: channel 0 of a column is at y = 200 and channel 7
        // at 200 - 168 = 32.
        const int y = 200 - 24 * k;
        struct Expected
        {
            QString name;
            int x;
            TColor color;
            Ctl::TBevelCut inner;
            int bevelWidth;
        };
        // The colours are those of a board at rest: outputs de-energized, hence lime, and inputs
        // low, hence red. The raised inner bevel makes only the outputs look like push buttons.
        const Expected panels[] = {
            {QStringLiteral("outPanelA%1").arg(k), 47, Colors::clLime, Ctl::TBevelCut::bvRaised, 2},
            {QStringLiteral("outPanelB%1").arg(k), 184, Colors::clLime, Ctl::TBevelCut::bvRaised, 2},
            {QStringLiteral("inPanelA%1").arg(k), 40, Colors::clRed, Ctl::TBevelCut::bvNone, 1},
            {QStringLiteral("inPanelB%1").arg(k), 192, Colors::clRed, Ctl::TBevelCut::bvNone, 1},
        };
        for (const Expected &e : panels) {
            const TPanel *p = panel(e.name);
            QCOMPARE(p->geometry(), QRect(e.x, y, 24, 24));
            QVERIFY2(p->Color() == e.color, qPrintable(e.name));
            QCOMPARE(p->BevelOuter(), Ctl::TBevelCut::bvRaised);
            QCOMPARE(p->BevelInner(), e.inner);
            QCOMPARE(p->BevelWidth(), e.bevelWidth);
        }
        // The tag is the output number a click switches, so column B has to start at 8. A wrong
        // tag would switch another relay than the one shown.
        QCOMPARE(panel(QStringLiteral("outPanelA%1").arg(k))->Tag(), k);
        QCOMPARE(panel(QStringLiteral("outPanelB%1").arg(k))->Tag(), 8 + k);
        QCOMPARE(edit(k)->geometry(), QRect(73, y + 2, 88, 21));
        QCOMPARE(edit(24 + k)->geometry(), QRect(217, y + 2, 88, 21));
    }

    // Keyboard focus, from the window round to it again: the input names
    // first, then each output's panel followed by its name, nothing else.
    QList<QWidget *> expected;
    for (int n = 16; n < 32; ++n)
        expected.append(edit(n)->FocusTarget());
    for (int n = 0; n < 16; ++n)
        expected << panel(QStringLiteral("outPanel%1%2").arg(n < 8 ? 'A' : 'B').arg(n % 8)) << edit(n)->FocusTarget();
    QList<QWidget *> chain;
    // Qt's focus chain is a ring, so the walk ends when it is back at the window. Widgets that Tab
    // does not stop at are in the ring too and are filtered out.
    for (QWidget *w = m_form->nextInFocusChain(); w != m_form.get(); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain.append(w);
    QCOMPARE(chain, expected);
}

void TestMainForm::onlyDeviceNeedsNoSelection()
{
    // Stands ready to answer a device selection with index 1. None may appear, since with one
    // board there is nothing to choose.
    SelectionAnswer answer(1);
    createForm();
    // Lets the event loop run for a moment, so that a selection that opens late would still be
    // noticed.
    QTest::qWait(20);
    QVERIFY(!answer.seen());
    QVERIFY(!m_form->Terminating());
    QCOMPARE(m_form->DrivenDevice()->index, 0);
    QCOMPARE(m_form->findChild<TStatusBar *>()->PermanentText(),
             QStringLiteral("Virtual board: device 0, USB-VARN-16"));
}

void TestMainForm::selectedDeviceIsUsed()
{
    m_sandbox->useBoard("device 1 pid=0x8010\ndevice 3 pid=0x801F\n");
    // Two boards the program can drive, at indices that are neither 0 nor adjacent, so that a line
    // number mistaken for a device index shows.
    SelectionAnswer answer(3);
    // The selection opens and closes within this call, so the answer has to be set up before it.
    createForm();
    QVERIFY(answer.seen());
    QCOMPARE(m_form->DrivenDevice()->index, 3);

    QTest::mouseClick(panel(QStringLiteral("outPanelA1")), Qt::LeftButton);
    // The click only starts the switching; the write is finished while the event loop runs.
    // Reading the board without this wait could still find the old state.
    QTRY_VERIFY(!m_form->SwitchPending());
    QVERIFY(!outputIsOne(m_sandbox->readDevice(3), 1));
    // The board that was not chosen must keep its output as it was.
    QVERIFY(outputIsOne(m_sandbox->readDevice(1), 1));
}

void TestMainForm::leavingSelectionEndsWithoutTouchingNames()
{
    m_sandbox->useBoard("device 1 pid=0x8010\ndevice 3 pid=0x801F\n");
    const QByteArray names = "[names]\nSignal0=Pump\nSignal1=Fan\n";
    m_sandbox->writeFile(m_sandbox->namesFile(), names);
    // Index -1 leaves the selection without choosing a board.
    SelectionAnswer answer(-1);
    createForm();
    QVERIFY(answer.seen());
    QVERIFY(m_form->Terminating());
    QCOMPARE(edit(0)->Text(), QString()); // the names were not loaded
    // The name boxes are empty at this point. Saving them as at a normal end would wipe out the
    // user's names, so the file must come out byte for byte the same.
    destroyForm();
    QCOMPARE(m_sandbox->fileBytes(m_sandbox->namesFile()), names);
    QVERIFY(m_sandbox->boxes.isEmpty());
}

// First and last panel of both columns: enough to show a wrong offset of column B or an output
// counted in the wrong direction.
void TestMainForm::clickWritesTaggedOutput_data()
{
    QTest::addColumn<QString>("panelName");
    QTest::addColumn<int>("output");
    QTest::newRow("outPanelA0") << "outPanelA0" << 0;
    QTest::newRow("outPanelA7") << "outPanelA7" << 7;
    QTest::newRow("outPanelB0") << "outPanelB0" << 8;
    QTest::newRow("outPanelB7") << "outPanelB7" << 15;
}

void TestMainForm::clickWritesTaggedOutput()
{
    QFETCH(QString, panelName);
    QFETCH(int, output);
    createForm()->Show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    TPanel *clicked = panel(panelName);

    QTest::mouseClick(clicked, Qt::LeftButton);
    QTRY_VERIFY(!m_form->SwitchPending());
    QVERIFY(clicked->Color() == Colors::clRed);
    const auto bytes = m_sandbox->readDevice(0);
    // Reads the board itself and not the colours: the clicked output must be the only zero among
    // the 16.
    for (int other = 0; other < 16; ++other)
        QCOMPARE(outputIsOne(bytes, other), other != output);

    // A second click goes back, so a click toggles the output and does not merely energize it.
    QTest::mouseClick(clicked, Qt::LeftButton);
    QTRY_VERIFY(!m_form->SwitchPending());
    QVERIFY(clicked->Color() == Colors::clLime);
    QVERIFY(outputIsOne(m_sandbox->readDevice(0), output));
}

// The row names are the four bytes the board returns. In the second row outputs 1 to 15 are
// energized, which leaves 0x01 0x00, and the input word 0x0080 arrives low byte first as 0x80
// 0x00, so input 7 is channel 23.
void TestMainForm::pollPaintsFromReading_data()
{
    QTest::addColumn<QByteArray>("board");
    QTest::addColumn<QList<int>>("energized");
    QTest::addColumn<QList<int>>("limeChannels"); // 0..15 outputs, 16..31 inputs
    QTest::newRow("0xFF 0xFF 0x00 0x00") << QByteArray("device 0\n") << QList<int>()
                                         << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    QTest::newRow("0x01 0x00 0x80 0x00") << QByteArray("device 0 inputs=0x0080\n")
                                         << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}
                                         << QList<int>{0, 16 + 7};
}

void TestMainForm::pollPaintsFromReading()
{
    QFETCH(QByteArray, board);
    QFETCH(QList<int>, energized);
    QFETCH(QList<int>, limeChannels);
    m_sandbox->useBoard(board);
    createForm();
    // Writes a zero, which energizes the output, straight to the board. The window does not learn
    // of it until the next poll.
    for (int output : energized)
        QCOMPARE(DIO_Write1(0, output, 0), quint32(KRTUSB_OK));
    // The opposite of what the poll must show, so that every panel has to change.
    QList<TPanel *> panels;
    // The order of the four stems matters: it makes the list index equal to the channel number
    // used in limeChannels.
    for (const QString &stem : {QStringLiteral("outPanelA"), QStringLiteral("outPanelB"), QStringLiteral("inPanelA"),
                                QStringLiteral("inPanelB")})
        for (int k = 0; k < 8; ++k)
            panels.append(panel(stem + QString::number(k)));
    for (int n = 0; n < 32; ++n)
        panels[n]->SetColor(limeChannels.contains(n) ? Colors::clRed : Colors::clLime);

    tick();
    for (int n = 0; n < 32; ++n)
        QVERIFY2(panels[n]->Color() == (limeChannels.contains(n) ? Colors::clLime : Colors::clRed),
                 qPrintable(panels[n]->objectName()));
    QCOMPARE(m_form->findChild<TStatusBar *>()->SimpleText(), QString());
}

void TestMainForm::failingReadKeepsColoursAndRecovers_data()
{
    QTest::addColumn<QByteArray>("failingBoard");
    QTest::addColumn<QString>("status");
    QTest::newRow("read fault") << QByteArray("device 0 fail=read\n")
                                << "Device 0 does not answer: the board did not complete the transfer.";
    QTest::newRow("unplugged") << QByteArray("device 0 unplugged\n")
                               << "No board attached at device 0: plug USB-VARN-16 in again.";
}

void TestMainForm::failingReadKeepsColoursAndRecovers()
{
    QFETCH(QByteArray, failingBoard);
    QFETCH(QString, status);
    createForm()->Show();
    TStatusBar *statusLine = m_form->findChild<TStatusBar *>();
    QTest::mouseClick(panel(QStringLiteral("outPanelA0")), Qt::LeftButton);
    QTRY_VERIFY(!m_form->SwitchPending());
    // Output 12 is switched behind the window's back, output 0 through it. Both colours must
    // survive the failure, wherever the change came from; output 12 is panel B4, since 12 - 8 = 4.
    QCOMPARE(DIO_Write1(0, 12, 0), quint32(KRTUSB_OK));
    tick();
    QVERIFY(panel(QStringLiteral("outPanelA0"))->Color() == Colors::clRed);
    QVERIFY(panel(QStringLiteral("outPanelB4"))->Color() == Colors::clRed);

    m_sandbox->useBoard(failingBoard);
    // Two failing polls in a row: the second must neither drop the message nor repaint the panels
    // from a reading that never came.
    tick();
    tick();
    QCOMPARE(statusLine->SimpleText(), status);
    QVERIFY(panel(QStringLiteral("outPanelA0"))->Color() == Colors::clRed);
    QVERIFY(panel(QStringLiteral("outPanelB4"))->Color() == Colors::clRed);
    // A lime output and a red input are checked as well, so painting every panel in one colour on
    // failure would be caught.
    QVERIFY(panel(QStringLiteral("outPanelA1"))->Color() == Colors::clLime);
    QVERIFY(panel(QStringLiteral("inPanelA0"))->Color() == Colors::clRed);

    // Attached again: powered on afresh, every output de-energized.
    m_sandbox->useBoard("device 0 inputs=0x0001\n");
    // One good poll is enough to clear the message and to show the new state, in which the two
    // outputs are off again and input 0 is high.
    tick();
    QCOMPARE(statusLine->SimpleText(), QString());
    QVERIFY(panel(QStringLiteral("outPanelA0"))->Color() == Colors::clLime);
    QVERIFY(panel(QStringLiteral("outPanelB4"))->Color() == Colors::clLime);
    QVERIFY(panel(QStringLiteral("inPanelA0"))->Color() == Colors::clLime);
    QVERIFY(m_sandbox->boxes.isEmpty());
}

// Another process holds the board's state file (stopped, so it never lets
// go): the poll gives up at once and skips the tick, so the window's
// event loop stays on time; after a second the status line says the board
// is busy, and the first poll after the holder is gone clears it.
void TestMainForm::heldBoardNeverStallsTheWindow()
{
    createForm()->Show();
    TStatusBar *statusLine = m_form->findChild<TStatusBar *>();
    // One good poll while the board is still free; the lock is taken only after it.
    tick();
    StoppedLockHolder holder(QFile::encodeName(qEnvironmentVariable("KRTUSB_STATE")));
    QVERIFY(holder.holding());

    // A probe timer every 5 ms: its longest gap is the longest the event
    // loop was kept from running, the poll's ticks (every 100 ms) included.
    QElapsedTimer clock;
    clock.start();
    qint64 lastProbe = 0;
    qint64 longestGap = 0;
    QTimer probe;
    // Keeps the longest time between two probes. If it fires at 5, 10 and 40 ms, the gap is 30 ms.
    // The variables are captured by reference, so both timers are stopped before the results are
    // read.
    connect(&probe, &QTimer::timeout, this, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastProbe);
        lastProbe = clock.elapsed();
    });
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [this] { tick(); });
    probe.start(5);
    poll.start(100);
    QString earlyStatus;
    // Taken well before the full second has passed: a board held for a short time must not make a
    // message flash up.
    QTimer::singleShot(600, this, [&] { earlyStatus = statusLine->SimpleText(); });
    // About 16 polls, with some 600 ms to spare after the second at which the message is due.
    QTest::qWait(1600);
    probe.stop();
    poll.stop();
    // Read before the lock is released, because the next poll after that clears the text.
    const QString busyStatus = statusLine->SimpleText();
    holder.release();

    // Far below the 250 ms a call would wait without the limit, far above
    // the 25 ms it waits with it: not a speed figure, a frozen window.
    QVERIFY2(longestGap < 150, qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(longestGap)));
    QCOMPARE(earlyStatus, QString());
    QCOMPARE(busyStatus, QStringLiteral("Device 0 is busy: another program holds the board; close it or try later."));
    tick();
    QCOMPARE(statusLine->SimpleText(), QString());
}

void TestMainForm::keyboardSwitchesEveryOutput()
{
    createForm()->Show();
    // Key presses go to the widget with the focus, and there is none until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    const auto pressSwitchKey = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
    };
    for (int output = 0; output < 16; ++output) {
        edit(output)->FocusTarget()->setFocus();
        // Alternates the main Return key and the Enter key of the number pad, which Qt reports as
        // two different keys; both have to switch.
        pressSwitchKey(output % 2 ? Qt::Key_Enter : Qt::Key_Return);
        QTRY_VERIFY(!m_form->SwitchPending());
        const auto bytes = m_sandbox->readDevice(0);
        // Outputs stay energized as the loop goes on, so after output 2 the zeros are 0, 1 and 2
        // and the first byte is 0xF8. This also shows that no earlier output was switched back.
        for (int other = 0; other < 16; ++other)
            QCOMPARE(outputIsOne(bytes, other), other > output);
    }
    edit(7)->FocusTarget()->setFocus();
    pressSwitchKey(Qt::Key_Return);
    QTRY_VERIFY(!m_form->SwitchPending());
    QVERIFY(outputIsOne(m_sandbox->readDevice(0), 7));
    // An input's name box has no output to switch; typing in it is left alone.
    edit(16)->FocusTarget()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Door"));
    pressSwitchKey(Qt::Key_Return);
    QCOMPARE(edit(16)->Text(), QStringLiteral("Door"));
    // Only output 7 was switched back, which leaves 0x80 in the first byte. Any output switched by
    // the key press in the input's box would change it.
    QCOMPARE(m_sandbox->readDevice(0)[0], std::uint8_t(0x80));
}

// Every output panel is a button that switches its output, pressed through
// the accessibility interface or with Space or Enter once Tab reached it.
void TestMainForm::outputPanelsAreButtons_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("accessible press") << "press";
    QTest::newRow("Space") << "space";
    QTest::newRow("Enter") << "enter";
}

void TestMainForm::outputPanelsAreButtons()
{
    QFETCH(QString, way);
    m_sandbox->writeFile(m_sandbox->namesFile(), "[names]\nSignal3=Valve A\n");
    createForm()->Show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    for (int output = 0; output < 16; ++output) {
        TPanel *p = panel(QStringLiteral("outPanel%1%2").arg(output < 8 ? 'A' : 'B').arg(output % 8));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(p);
        QCOMPARE(face->role(), QAccessible::Button);
        QVERIFY(face->state().focusable);
        // Assistive tools ask the interface, not the widget, so both must give the same text.
        QCOMPARE(face->text(QAccessible::Name), p->accessibleName());
        if (way == "press") {
            QVERIFY(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
            face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            // Tab from the name box before it comes back to the panel.
            (output ? edit(output - 1)->FocusTarget() : edit(31)->FocusTarget())->setFocus(Qt::TabFocusReason);
            // Real Tab presses prove that a keyboard user gets to the panel. Output 0 is reached
            // from Edit31 because the input names come first in the focus order.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), p);
            QTest::keyClick(p, way == "space" ? Qt::Key_Space : Qt::Key_Return);
        }
        QTRY_VERIFY(!m_form->SwitchPending());
        const auto bytes = m_sandbox->readDevice(0);
        for (int other = 0; other < 16; ++other)
            QCOMPARE(outputIsOne(bytes, other), other > output);
        // The name already tells the new state although no poll was made: finishing the switch
        // updates it.
        QVERIFY(face->text(QAccessible::Name).endsWith(QStringLiteral(", energized")));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(panel(QStringLiteral("outPanelA3")))->text(QAccessible::Name),
             QStringLiteral("Output 3, Valve A, energized"));
}

// An assistive tool that comes after the window was built reads every name
// box without focusing it.
void TestMainForm::nameBoxesReadBeforeFocus()
{
    m_sandbox->writeFile(m_sandbox->namesFile(), "[names]\nSignal3=Valve A\nSignal23=Door\n");
    createForm()->Show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The line edit inside a name box is created only when needed. Without this check the test
    // could pass merely because the editors were there from the start.
    QVERIFY(!edit(3)->HasEditor());
    // Acts like a screen reader that starts now: the window has to create the missing editors in
    // response, without moving the focus.
    QAccessible::setActive(true);
    // One output and one input name box; Edit23 belongs to input 7.
    for (const int n : {3, 23}) {
        QVERIFY(edit(n)->HasEditor());
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(edit(n)->Editor());
        QCOMPARE(face->role(), QAccessible::EditableText);
        QVERIFY(face->textInterface());
        QCOMPARE(face->textInterface()->text(0, face->textInterface()->characterCount()),
                 n == 3 ? QStringLiteral("Valve A") : QStringLiteral("Door"));
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(edit(3)->Editor())->text(QAccessible::Name),
             QStringLiteral("Name of output 3"));
    // This setting holds for the whole process, so it is put back for the tests that follow.
    QAccessible::setActive(false);
}

void TestMainForm::panelsTellNameAndState()
{
    // Bit 7 of the input word is input 7, whose name is stored as Signal23.
    m_sandbox->useBoard("device 0 inputs=0x0080\n");
    m_sandbox->writeFile(m_sandbox->namesFile(), "[names]\nSignal3=Valve A\nSignal23=Door\n");
    createForm();
    QCOMPARE(DIO_Write1(0, 3, 0), quint32(KRTUSB_OK));
    tick();
    QCOMPARE(panel(QStringLiteral("outPanelA3"))->accessibleName(), QStringLiteral("Output 3, Valve A, energized"));
    // Output 8 has no name, so the text goes straight from the number to the state.
    QCOMPARE(panel(QStringLiteral("outPanelB0"))->accessibleName(), QStringLiteral("Output 8, de-energized"));
    QCOMPARE(panel(QStringLiteral("inPanelA7"))->accessibleName(), QStringLiteral("Input 7, Door, high"));
    QCOMPARE(panel(QStringLiteral("inPanelB7"))->accessibleName(), QStringLiteral("Input 15, low"));

    // A click is told at once; a name typed since shows with the next poll.
    QTest::mouseClick(panel(QStringLiteral("outPanelA3")), Qt::LeftButton);
    QTRY_VERIFY(!m_form->SwitchPending());
    // The direct write above had energized output 3 and the poll had shown it, so this click
    // switches it off.
    QCOMPARE(panel(QStringLiteral("outPanelA3"))->accessibleName(), QStringLiteral("Output 3, Valve A, de-energized"));
    edit(15)->SetText(QStringLiteral("Heater"));
    // Typing alone does not change what a panel tells; the poll puts the text together again from
    // the name box and the colour.
    tick();
    QCOMPARE(panel(QStringLiteral("outPanelB7"))->accessibleName(), QStringLiteral("Output 15, Heater, de-energized"));

    // The name boxes, as the focused line edit inside them tells it.
    QCOMPARE(edit(3)->Editor()->accessibleName(), QStringLiteral("Name of output 3"));
    QCOMPARE(edit(3)->Editor()->accessibleDescription(), QStringLiteral("Ctrl+Enter switches output 3"));
    QCOMPARE(edit(16)->Editor()->accessibleName(), QStringLiteral("Name of input 0"));
}

void TestMainForm::namesSurviveRestart()
{
    // Longer than the names file gives back: after the restart only the first 2047 characters are
    // expected.
    const QString longName(3000, QLatin1Char('x'));
    createForm();
    edit(0)->SetText(QStringLiteral("Pump"));
    edit(15)->SetText(QStringLiteral("Café heater"));
    edit(16)->SetText(longName);
    edit(31)->SetText(QStringLiteral("Door switch"));
    destroyForm();

    // Reads the file with the profile reader and not through a window, so an error made alike in
    // saving and loading would still show.
    ProfileFile file(m_sandbox->namesFile());
    file.load();
    QCOMPARE(file.readString(QStringLiteral("names"), QStringLiteral("Signal0")), QStringLiteral("Pump"));
    // All 32 keys are written, empty names included. The line break in front and the equals sign
    // behind keep Signal1 from being found in Signal10.
    for (int n = 0; n < 32; ++n)
        QVERIFY(m_sandbox->fileBytes(m_sandbox->namesFile()).contains(QStringLiteral("\nSignal%1=").arg(n).toUtf8()));

    createForm();
    QCOMPARE(edit(0)->Text(), QStringLiteral("Pump"));
    QCOMPARE(edit(1)->Text(), QString());
    QCOMPARE(edit(15)->Text(), QStringLiteral("Café heater"));
    QCOMPARE(edit(16)->Text(), longName.left(2047));
    QCOMPARE(edit(31)->Text(), QStringLiteral("Door switch"));
    QVERIFY(m_sandbox->boxes.isEmpty());
}

// The registry counts only while there is no names file. A file that exists but lacks the [names]
// section still hides it, so the box stays empty.
void TestMainForm::namesFileWithoutSectionHidesRegistry()
{
    m_sandbox->writeUserReg(kUserRegHeader + "\"Signal0\"=\"From registry\"\n");
    m_sandbox->writeFile(m_sandbox->namesFile(), "[other]\nSignal0=Elsewhere\n");
    createForm();
    QCOMPARE(edit(0)->Text(), QString());
    destroyForm();
    ProfileFile file(m_sandbox->namesFile());
    file.load();
    // Saving adds the [names] section and keeps sections of others as they were.
    QCOMPARE(file.readString(QStringLiteral("other"), QStringLiteral("Signal0")), QStringLiteral("Elsewhere"));
    QVERIFY(file.hasSection(QStringLiteral("names")));
}

// Values are read in order from Signal0, and the first bad one ends the reading: names before it
// stay, and a good one after it, such as the "Lamp" in Signal3, is not loaded.
void TestMainForm::registryFallback_data()
{
    QTest::addColumn<QByteArray>("userReg");
    QTest::addColumn<QStringList>("names"); // Signal0 .. Signal3
    QTest::addColumn<QStringList>("boxes");
    // Two details are tested here: the lower-case signal1 still fills the second box, and the
    // expandable string is taken as it stands, with %HOME% not replaced. The doubled backslash of
    // the file becomes a single one.
    const QByteArray strings = "\"Signal0\"=\"Valve\"\n\"signal1\"=str(2):\"%HOME%\\\\bin\"\n";
    QTest::newRow("strings only") << kUserRegHeader + strings + "\"Signal3\"=\"Lamp\"\n"
                                  << QStringList{"Valve", "%HOME%\\bin", "", "Lamp"} << QStringList();
    QTest::newRow("a number") << kUserRegHeader + strings + "\"Signal2\"=dword:00000001\n\"Signal3\"=\"Lamp\"\n"
                              << QStringList{"Valve", "%HOME%\\bin", "", ""}
                              << QStringList{"Invalid data type for 'Signal2'"};
    QTest::newRow("a string list") << kUserRegHeader + strings + "\"Signal2\"=hex(7):41,00,00,00,00,00\n"
                                   << QStringList{"Valve", "%HOME%\\bin", "", ""}
                                   << QStringList{"Invalid data type for 'Signal2'"};
    // The type is right this time, but 4g is not a hexadecimal byte, so the message speaks of the
    // data and not of the type.
    QTest::newRow("unreadable data") << kUserRegHeader + strings + "\"Signal2\"=hex(2):4g,00\n\"Signal3\"=\"Lamp\"\n"
                                     << QStringList{"Valve", "%HOME%\\bin", "", ""}
                                     << QStringList{"Failed to get data for 'Signal2'"};
    QTest::newRow("other key only") << QByteArray(
        "WINE REGISTRY Version 2\n\n[Software\\\\KORVEL\\\\Other] 1\n\"Signal0\"=\"X\"\n")
                                    << QStringList{"", "", "", ""} << QStringList();
    // An empty value means that no registry file is written at all; its absence is normal and
    // gives no message.
    QTest::newRow("no registry file") << QByteArray() << QStringList{"", "", "", ""} << QStringList();
}

void TestMainForm::registryFallback()
{
    QFETCH(QByteArray, userReg);
    QFETCH(QStringList, names);
    QFETCH(QStringList, boxes);
    if (!userReg.isEmpty())
        m_sandbox->writeUserReg(userReg);
    createForm();
    QTest::qWait(10); // the error display is queued
    QCOMPARE(m_sandbox->boxes, boxes);
    for (int n = 0; n < names.size(); ++n)
        QCOMPARE(edit(n)->Text(), names[n]);
    // A bad registry value costs names but does not end the program.
    QVERIFY(!m_form->Terminating());

    // Read once: after this run the names file holds them, and the registry is left as it was.
    destroyForm();
    ProfileFile file(m_sandbox->namesFile());
    file.load();
    for (int n = 0; n < names.size(); ++n)
        QCOMPARE(file.readString(QStringLiteral("names"), QStringLiteral("Signal%1").arg(n)), names[n]);
    // Compared byte for byte. In the row without a registry file this also shows that the program
    // has not written one.
    QCOMPARE(m_sandbox->fileBytes(m_sandbox->filePath(QStringLiteral("user.reg"))), userReg);
}

void TestMainForm::unwritableNamesFile_data()
{
    QTest::addColumn<bool>("sizeLimited");
    // The old file exists; writing its replacement stops at a file-size limit.
    QTest::newRow("write fails") << true;
    // The folder cannot be created, since a regular file stands in its place.
    QTest::newRow("folder cannot be made") << false;
}

void TestMainForm::unwritableNamesFile()
{
    QFETCH(bool, sizeLimited);
    const QString path =
        sizeLimited ? m_sandbox->namesFile() : m_sandbox->filePath(QStringLiteral("plain/relaydesk.INI"));
    const QByteArray old = "[names]\nSignal0=Old\n";
    // In the second case the old content goes into a regular file called "plain", exactly where
    // the path above needs a folder.
    m_sandbox->writeFile(sizeLimited ? path : m_sandbox->filePath(QStringLiteral("plain")), old);

    // Built here and not with createForm, because the path differs from the sandbox's usual one in
    // the second case.
    m_form.reset(TForm::Create<TForm1>(NamesFileLocation(path)));
    edit(0)->SetText(QStringLiteral("New"));
    edit(1)->SetText(QStringLiteral("A name long enough to pass the size limit"));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the file-size limit sends SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error that the program can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (sizeLimited) {
        // The old file has 20 bytes, so the limit is 28; the second name alone has 41 characters.
        // Only the soft limit is lowered, because a lowered hard limit could not be raised again
        // without privileges.
        const rlimit limited{static_cast<rlim_t>(old.size() + 8), saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    destroyForm();
    // Put back before the first comparison: a failing QCOMPARE leaves the function, and the limit
    // would then stay on for all later tests and their output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(m_sandbox->boxes, QStringList{QStringLiteral("Unable to write to %1").arg(path)});
    // Either way the old bytes must be intact: a failed save may not leave a half-written file
    // behind.
    if (sizeLimited)
        QCOMPARE(m_sandbox->fileBytes(path), old);
    else
        QCOMPARE(m_sandbox->fileBytes(m_sandbox->filePath(QStringLiteral("plain"))), old);
}

void TestMainForm::unreadableNamesFileKeepsNamesInRecoveryFile_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name typed") << "Pump";
    // Nothing to keep: no recovery file, and nothing to tell.
    QTest::newRow("nothing typed") << "";
}

// A names file that cannot be read is left alone; the names typed in that
// run go to a recovery file, and the person is told where at the end.
void TestMainForm::unreadableNamesFileKeepsNamesInRecoveryFile()
{
    QFETCH(QString, typed);
    // Reading a folder as a file fails for root as well, which removing the read permission would
    // not achieve.
    QVERIFY(QDir().mkdir(m_sandbox->namesFile())); // a folder in the file's place
    createForm();
    edit(3)->SetText(typed);
    destroyForm();

    QVERIFY(QFileInfo(m_sandbox->namesFile()).isDir());
    const QDir sandbox(QFileInfo(m_sandbox->namesFile()).absolutePath());
    // Part of the recovery file's name varies, so it is searched for by pattern; exactly one may
    // be there.
    const QStringList recovered = sandbox.entryList({QStringLiteral("relaydesk-recovered-*.INI")}, QDir::Files);
    if (typed.isEmpty()) {
        QVERIFY(recovered.isEmpty());
        QVERIFY(m_sandbox->boxes.isEmpty());
        return;
    }
    QCOMPARE(recovered.size(), 1);
    const QString recoveryFile = sandbox.filePath(recovered.first());
    // Read back with the program's own reader: the recovery file has the format of a normal names
    // file, so it can take its place.
    QCOMPARE(ChannelNames::readFile(recoveryFile)[3], typed);
    QCOMPARE(m_sandbox->boxes.size(), 1);
    QVERIFY2(m_sandbox->boxes.first().contains(recoveryFile), qPrintable(m_sandbox->boxes.first()));
}

// A names file with bytes the reader could only guess at is copied, as it
// was, before the save replaces it; the person is told where the copy is.
void TestMainForm::notUnderstoodNamesFileIsCopiedBeforeSave()
{
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    const QByteArray original("[names]\nSignal0=Pump\n\0\x01 written by something else\nSignal1=Fan\n", 52);
    m_sandbox->writeFile(m_sandbox->namesFile(), original);
    createForm();
    // The lines before the odd bytes are still understood, so the user sees the names that could
    // be read.
    QCOMPARE(edit(0)->Text(), QStringLiteral("Pump"));
    edit(1)->SetText(QStringLiteral("Valve"));
    destroyForm();

    const QDir sandbox(QFileInfo(m_sandbox->namesFile()).absolutePath());
    const QStringList copies = sandbox.entryList({QStringLiteral("relaydesk.INI-*.bak")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    // The copy has the bytes as they were on disk, the zero byte included, and not a version
    // written again from what the reader made of them.
    QCOMPARE(m_sandbox->fileBytes(sandbox.filePath(copies.first())), original);
    const ChannelNames::Names saved = ChannelNames::readFile(m_sandbox->namesFile());
    QCOMPARE(saved[0], QStringLiteral("Pump"));
    QCOMPARE(saved[1], QStringLiteral("Valve"));
    QCOMPARE(m_sandbox->boxes.size(), 1);
    QVERIFY2(m_sandbox->boxes.first().contains(sandbox.filePath(copies.first())), qPrintable(m_sandbox->boxes.first()));
}

// The session manager may end the program without a normal close once it
// asked for the data: the names are saved at its request.
void TestMainForm::sessionEndSavesNames()
{
    m_sandbox->writeFile(m_sandbox->namesFile(), "[names]\nSignal0=Pump\n");
    createForm();
    // Changed after loading, so the save has to take the names from the boxes and not from what
    // was read.
    edit(1)->SetText(QStringLiteral("Fan"));
    // Only the signal is wanted; the window's handler does not touch the manager.
    alignas(QSessionManager) std::byte manager[sizeof(QSessionManager)]{};
    // The handler runs inside the emit, so the file can be read right after it. Neither
    // destroyForm nor the event loop has a part in the save.
    emit qApp->commitDataRequest(*reinterpret_cast<QSessionManager *>(manager));
    const ChannelNames::Names saved = ChannelNames::readFile(m_sandbox->namesFile());
    QCOMPARE(saved[0], QStringLiteral("Pump"));
    QCOMPARE(saved[1], QStringLiteral("Fan"));
}

// Written out instead of using QTEST_MAIN, which would create a plain QApplication. The
// application object comes first because no widget may exist without one, and the classes are
// registered before any test builds a window. qExec returns the number of failures, so the exit
// status is zero only if everything passed.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    TestMainForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_relaydesk_mainform.moc"
