/*
 * Tests the calibration run of the setup supporter: StartCalibration begins it, and each timer
 * tick makes one pass that raises OnBeginCalib, asks OnGetCalibString for every channel and writes
 * the answers into the host's displays. Most tests call TimerTick themselves to get one pass at a
 * known moment, then let the event loop run when the real timer matters. Message boxes go to a
 * handler that records them and gives the answer the test has chosen, so failure, retry and cancel
 * can be played through without a user.
 */
#include "SystemDialogs.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "THiddenTimerWindow.h"
#include "TMemo.h"
#include "TPanel.h"
#include "TSetupSupporter.h"

#include <QScopeGuard>
#include <QtTest>
#include <memory>

namespace {

// What a host keeps for one calibration display, with lines for four channels.
struct HostDisplay
{
    explicit HostDisplay(QWidget *parent)
        : lines(new TMemo(parent)), button(new TButton(parent)), hidden(new TPanel(parent))
    {
        // The runner replaces lines that exist and does not add any, so a display needs one per
        // channel; a missing line makes the pass throw.
        lines->SetLines({"", "", "", ""});
        button->SetCaption("Start");
    }

    // Hands out functions instead of pointers: each call reads the member anew, so a test can swap
    // or null an object after registering the display. They capture this, so the HostDisplay must
    // outlive the calls.
    TCalibDisplay places()
    {
        return {[this] { return lines; }, [this] { return button; }, [this]() -> TControl * { return hidden; }};
    }

    TMemo *lines;
    TButton *button;
    TPanel *hidden;
};

} // namespace

class TestCalibrationRunner : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test and each data row, so counters, boxes and the supporter
    // start fresh. The preset answer is Cancel, which ends a failed run unless the test chooses
    // Retry.
    void init()
    {
        form = std::make_unique<TForm>();
        supporter = new TSetupSupporter(form.get());
        supporter->SetChannels(4);
        beginCount = 0;
        supporter->SetOnBeginCalib([this](QObject *sender) {
            QCOMPARE(sender, supporter);
            ++beginCount;
        });
        boxes.clear();
        answer = SystemDialogs::Answer::Cancel;
        SystemDialogs::setBoxHandler([this](const SystemDialogs::Request &r) {
            boxes.append(r);
            return answer;
        });
    }

    // The form goes first, taking the supporter with it, while the handler is still installed; a
    // box raised during teardown is then recorded and not shown.
    void cleanup()
    {
        form.reset();
        SystemDialogs::setBoxHandler({});
    }

    void passWritesEveryDisplay()
    {
        HostDisplay a(form->ClientArea()), b(form->ClientArea());
        supporter->AddCalibDisplay(a.places());
        supporter->AddCalibDisplay(b.places());
        QList<int> channels;
        supporter->SetOnGetCalibString([&](QObject *, quint8 channel, bool &itsAllBad) {
            channels.append(channel);
            // One channel clearing the flag is enough: with three of four left bad, the pass still
            // counts as good and raises no box.
            if (channel == 2)
                itsAllBad = false;
            return QString("reading %1").arg(channel * 10);
        });
        supporter->StartCalibration();
        supporter->TimerTick();

        const QStringList expected{"Channel 0\treading 0", "Channel 1\treading 10", "Channel 2\treading 20",
                                   "Channel 3\treading 30"};
        QCOMPARE(a.lines->Lines(), expected);
        QCOMPARE(b.lines->Lines(), expected);
        QVERIFY(!a.hidden->Visible());
        QVERIFY(!b.hidden->Visible());
        QVERIFY(boxes.isEmpty());
        QVERIFY(supporter->Calibrating());
        // Two displays are registered, yet each channel is asked once per pass and the answer is
        // written to both.
        QCOMPARE(channels, (QList<int>{0, 1, 2, 3}));

        // The run goes on by itself, one OnBeginCalib per pass.
        QTRY_VERIFY(beginCount >= 3);
        // Holds if each pass reads all four channels after its OnBeginCalib: three passes give 12
        // readings, the one ticked by hand included.
        QCOMPARE(channels.size(), 4 * beginCount);
    }

    void runnerUsesTheObjectsTheHostHoldsNow()
    {
        HostDisplay host(form->ClientArea());
        supporter->AddCalibDisplay(host.places());
        supporter->SetOnGetCalibString([](QObject *, quint8, bool &itsAllBad) {
            itsAllBad = false;
            return QString("ok");
        });
        // The memo is swapped after the display was registered, so a runner that had stored the
        // pointer would write into the old one.
        TMemo *first = host.lines;
        host.lines = new TMemo(form->ClientArea());
        // A fifth line beyond the four channels has to come through the pass unchanged.
        host.lines->SetLines({"", "", "", "", "five"});
        supporter->StartCalibration();
        supporter->TimerTick();
        QCOMPARE(first->Lines(), QStringList({"", "", "", ""}));
        QCOMPARE(host.lines->Lines().value(3), QString("Channel 3\tok"));
        QCOMPARE(host.lines->Lines().value(4), QString("five"));

        // A display whose host holds nothing at the moment is passed over.
        host.lines = nullptr;
        // The button stays set, so this display is only partly there when the next pass reaches
        // it.
        host.hidden = nullptr;
        supporter->TimerTick();
        QVERIFY(boxes.isEmpty());
    }

    void buttonsShowStopWhileRunning()
    {
        HostDisplay host(form->ClientArea());
        supporter->AddCalibDisplay(host.places());
        int starts = 0, stops = 0;
        supporter->SetOnStartButtonClick([&](QObject *) { ++starts; });
        supporter->SetOnStopButtonClick([&](QObject *sender) {
            // The sender is the button, not the supporter, and the run has already ended when the
            // handler is called.
            QCOMPARE(sender, host.button);
            QVERIFY(!supporter->Calibrating());
            ++stops;
        });
        supporter->StartCalibration();
        QCOMPARE(host.button->Caption(), QString("Stop"));

        host.button->Click();
        QCOMPARE(stops, 1);
        QVERIFY(!supporter->Calibrating());
        QCOMPARE(host.button->Caption(), QString("Start"));
        // The same button now raises the start event, which by itself does not begin a run; that
        // is left to the host.
        host.button->Click();
        QCOMPARE(starts, 1);
        QCOMPARE(stops, 1);
        // The test does not enter the event loop, so no timer tick arrives. A count above 0 would
        // mean that starting or clicking made a pass of its own.
        QCOMPARE(beginCount, 0);
    }

    void totalFailure_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("changeButtons");
        QTest::newRow("retry") << true << true;
        QTest::newRow("cancel") << false << true;
        QTest::newRow("cancel, buttons left alone") << false << false;
    }

    // The handler leaves the flag untouched for all channels, which is what makes the pass a total
    // failure. The rows then differ in the answer to the box and in whether the supporter may
    // change the host's button.
    void totalFailure()
    {
        QFETCH(bool, retry);
        QFETCH(bool, changeButtons);
        HostDisplay host(form->ClientArea());
        supporter->AddCalibDisplay(host.places());
        supporter->SetChangeButtons(changeButtons);
        int starts = 0;
        supporter->SetOnStartButtonClick([&](QObject *) { ++starts; });
        supporter->SetOnGetCalibString([](QObject *, quint8, bool &) { return QString("no reading"); });
        // A caption of the host's own shows whether the supporter touched the button: with
        // ChangeButtons off it must survive both the start and the end of the run.
        host.button->SetCaption("Host's own");
        supporter->StartCalibration();
        QCOMPARE(host.button->Caption(), changeButtons ? QString("Stop") : QString("Host's own"));
        answer = retry ? SystemDialogs::Answer::Retry : SystemDialogs::Answer::Cancel;
        supporter->TimerTick();

        QCOMPARE(boxes.size(), 1);
        const SystemDialogs::Request &box = boxes[0];
        QCOMPARE(box.text,
                 QString("Total A/D failure. The card may not be installed, or it may be installed at a "
                         "different base address."));
        QCOMPARE(box.caption, QString("Total A/D failure"));
        QCOMPARE(box.icon, SystemDialogs::Icon::Warning);
        QCOMPARE(box.buttons, SystemDialogs::Buttons::RetryCancel);
        QCOMPARE(box.defaultButton, 1);
        QVERIFY(box.foregroundTopmost);
        // Retry keeps the run alive and Cancel ends it, and the state is already settled when
        // TimerTick returns.
        QCOMPARE(supporter->Calibrating(), retry);

        if (retry) {
            QCOMPARE(host.button->Caption(), QString("Stop"));
            // The run goes on to a second pass, which fails again; Cancel now ends it, so both
            // branches finish idle.
            answer = SystemDialogs::Answer::Cancel;
            QTRY_COMPARE(beginCount, 2);
            // No polling needed: the pass raises its count and its box within the same tick.
            QCOMPARE(boxes.size(), 2);
        } else {
            QCOMPARE(host.button->Caption(), changeButtons ? QString("Start") : QString("Host's own"));
            host.button->Click();
            // With ChangeButtons off, a click does not reach OnStartButtonClick either.
            QCOMPARE(starts, changeButtons ? 1 : 0);
            // A pass that must not come cannot be polled for, hence the fixed wait with the event
            // loop running.
            QTest::qWait(250);
            QCOMPARE(beginCount, 1);
        }
        QVERIFY(!supporter->Calibrating());
    }

    // The missing handler is noticed inside the pass, after OnBeginCalib has been raised, so the
    // count is 1. The run then ends in full: button caption back, hidden control visible again,
    // and no second box from a later tick.
    void missingOnGetCalibString()
    {
        HostDisplay host(form->ClientArea());
        supporter->AddCalibDisplay(host.places());
        supporter->StartCalibration();
        supporter->TimerTick();

        QCOMPARE(beginCount, 1);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Error: calibration begun, but OnGetCalibString isn't assigned."));
        QCOMPARE(boxes[0].caption, QString("OnGetCalibString Not Assigned"));
        QCOMPARE(boxes[0].icon, SystemDialogs::Icon::Warning);
        QCOMPARE(boxes[0].buttons, SystemDialogs::Buttons::Ok);
        QVERIFY(boxes[0].foregroundTopmost);
        QVERIFY(!supporter->Calibrating());
        QCOMPARE(host.button->Caption(), QString("Start"));
        QVERIFY(host.hidden->Visible());
        QTest::qWait(250);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(beginCount, 1);
    }

    // Asking the channels does not depend on having a place to show them: a host may collect the
    // readings itself. Three channels give 0, 1 and 2.
    void emptyDisplayListStillAsksEveryChannel()
    {
        QList<int> channels;
        supporter->SetChannels(3);
        supporter->SetOnGetCalibString([&](QObject *, quint8 channel, bool &itsAllBad) {
            channels.append(channel);
            itsAllBad = false;
            return QString();
        });
        supporter->StartCalibration();
        supporter->TimerTick();
        QCOMPARE(channels, (QList<int>{0, 1, 2}));
        QVERIFY(boxes.isEmpty());
    }

    void ticksDoNothingWhileIdle()
    {
        // The handler is assigned so that its absence cannot be what keeps the tick quiet.
        supporter->SetOnGetCalibString([](QObject *, quint8, bool &) { return QString(); });
        supporter->TimerTick();
        QCOMPARE(beginCount, 0);
        QVERIFY(boxes.isEmpty());
    }

    // A fault in a pass ends that pass only: it reaches the error display
    // and the run goes on.
    void faultInAPassKeepsTheRunGoing()
    {
        HostDisplay host(form->ClientArea());
        // Two lines for four channels: 0 and 1 are written, then channel 2 finds no line and
        // throws.
        host.lines->SetLines({"", ""});
        supporter->AddCalibDisplay(host.places());
        supporter->SetOnGetCalibString([](QObject *, quint8, bool &itsAllBad) {
            itsAllBad = false;
            return QString("ok");
        });
        supporter->StartCalibration();
        // Called directly, the exception comes straight back to the caller, and the lines written
        // before it stay.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, supporter->TimerTick());
        QCOMPARE(host.lines->Lines(), QStringList({"Channel 0\tok", "Channel 1\tok"}));

        // The same fault in a pass started by the timer has no caller to catch it, so it must
        // arrive as an error box.
        QTRY_COMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains("no line for channel 2"), qPrintable(boxes[0].text));
        QVERIFY(supporter->Calibrating());
        // Counts the pass made by hand and those of the timer; reaching three shows that the timer
        // kept going after faults.
        QTRY_VERIFY(beginCount >= 3);
    }

    void refusedTimerOnRetryReachesTheErrorDisplay()
    {
        supporter->SetOnGetCalibString([](QObject *, quint8, bool &) { return QString(); });
        supporter->StartCalibration();
        // The refusal is a static switch shared by all tests. The guard resets it even when a
        // check below returns early; otherwise later tests would get no timers.
        auto restore = qScopeGuard([] { THiddenTimerWindow::SetRefuseTimersForTesting(false); });
        SystemDialogs::setBoxHandler([this](const SystemDialogs::Request &r) {
            boxes.append(r);
            // Refusal begins inside the first box, after StartCalibration has got its timer, so it
            // is the restart after Retry that fails.
            THiddenTimerWindow::SetRefuseTimersForTesting(true);
            return SystemDialogs::Answer::Retry;
        });
        // The first box is the total failure, the second the error of the refused timer.
        QTRY_COMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].text, QString("Not enough timers available"));
    }

private:
    std::unique_ptr<TForm> form;
    TSetupSupporter *supporter = nullptr;
    int beginCount = 0;
    QList<SystemDialogs::Request> boxes;
    // Read when a box is raised, so a test may change it between passes.
    SystemDialogs::Answer answer = SystemDialogs::Answer::Cancel;
};

// The application object must exist before init() creates the first form.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestCalibrationRunner test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calibrationrunner.moc"
