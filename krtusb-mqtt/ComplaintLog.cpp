/*
 * Limits how often each kind of complaint reaches the log. complain() writes at once when its kind
 * has been quiet for kIntervalMs and otherwise just counts; a timer shared by the kinds then has
 * reportHeldBack() write the counts that no later line carried along.
 */
#include "ComplaintLog.h"

ComplaintLog::ComplaintLog(QObject *parent) : QObject(parent)
{
    m_flush.setSingleShot(true);
    m_flush.setInterval(kIntervalMs);
    connect(&m_flush, &QTimer::timeout, this, &ComplaintLog::reportHeldBack);
}

void ComplaintLog::complain(const QString &kind, const QString &line)
{
    Kind &state = m_kinds[kind];
    if (state.lastWritten.isValid() && state.lastWritten.elapsed() < kIntervalMs) {
        ++state.heldBack;
        // Not restarted while it runs: a steady flood would otherwise put off the report for ever.
        if (!m_flush.isActive())
            m_flush.start();
        return;
    }
    const QString more =
        state.heldBack > 0 ? QStringLiteral(" (%1)").arg(heldBackText(state.heldBack, kind)) : QString();
    StateLog::write(StateLog::Priority::Warning, line + more);
    state.heldBack = 0;
    state.lastWritten.start();
}

void ComplaintLog::reportHeldBack()
{
    bool waiting = false;
    for (auto it = m_kinds.begin(); it != m_kinds.end(); ++it) {
        Kind &state = it.value();
        if (state.heldBack == 0)
            continue;
        // The timer may have been started for another kind, so this one may not be due yet; it
        // waits for another round.
        if (state.lastWritten.elapsed() < kIntervalMs) {
            waiting = true;
            continue;
        }
        StateLog::write(StateLog::Priority::Warning, heldBackText(state.heldBack, it.key()));
        state.heldBack = 0;
        state.lastWritten.start();
    }
    if (waiting)
        m_flush.start();
}

QString ComplaintLog::heldBackText(int count, const QString &kind)
{
    return QStringLiteral("%1 more like it not logged: %2").arg(count).arg(kind);
}
