/*
 * Keeps a hash from the caller's timer numbers to toolkit timer ids, which starting and stopping
 * update and each tick searches backwards to call the callback.
 */
#include "THiddenTimerWindow.h"

#include <QTimerEvent>

namespace {
bool &refuseTimers()
{
    static bool refuse = false;
    return refuse;
}
} // namespace

THiddenTimerWindow::THiddenTimerWindow(TimerProc proc, QObject *parent) : QObject(parent), m_proc(std::move(proc)) { }

THiddenTimerWindow::~THiddenTimerWindow()
{
    for (int systemId : std::as_const(m_systemIds))
        killTimer(systemId);
}

bool THiddenTimerWindow::SetTimer(int timerId, int intervalMs)
{
    // Stopped first, or the insert below would overwrite the old id and leave that timer running;
    // a refused start therefore still ends the old timer.
    KillTimer(timerId);
    const int systemId = refuseTimers() ? 0 : startTimer(intervalMs);
    if (systemId == 0)
        return false;
    m_systemIds.insert(timerId, systemId);
    return true;
}

void THiddenTimerWindow::KillTimer(int timerId)
{
    const auto it = m_systemIds.constFind(timerId);
    if (it == m_systemIds.constEnd())
        return;
    killTimer(it.value());
    m_systemIds.erase(it);
}

void THiddenTimerWindow::SetRefuseTimersForTesting(bool refuse) { refuseTimers() = refuse; }

void THiddenTimerWindow::timerEvent(QTimerEvent *event)
{
    // 0 stands for no match, so usable timer numbers are nonzero.
    const int timerId = m_systemIds.key(event->timerId(), 0);
    if (timerId != 0 && m_proc)
        m_proc(timerId);
}
