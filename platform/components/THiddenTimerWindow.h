#pragma once

#include <QHash>
#include <QObject>
#include <functional>

// A hidden window that only receives timer ticks. Timers are numbered by the
// caller; starting a number that runs already replaces that timer, as the
// platform's window timers do.
class THiddenTimerWindow : public QObject
{
    Q_OBJECT

public:
    // Receives every tick with the number of its timer. It runs inside the
    // toolkit's event delivery, so it must not throw.
    using TimerProc = std::function<void(int timerId)>;

    explicit THiddenTimerWindow(TimerProc proc, QObject *parent = nullptr);
    ~THiddenTimerWindow() override;

    // False when the system refuses the timer.
    bool SetTimer(int timerId, int intervalMs);
    void KillTimer(int timerId);

    // Makes every later SetTimer fail, as a system out of timers would.
    static void SetRefuseTimersForTesting(bool refuse);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    TimerProc m_proc;
    QHash<int, int> m_systemIds; // caller's number -> toolkit timer id
};
