/*
 * Blocks the stop signals in the calling thread and collects them with a timed wait, so no handler
 * runs. The mask belongs to a thread, so the object must be destroyed in the thread that made it.
 */
#include "StopSignals.h"

#include <cerrno>
#include <pthread.h>

namespace krtusb {

StopSignals::StopSignals()
{
    sigemptyset(&m_signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&m_signals, signal);
    ::pthread_sigmask(SIG_BLOCK, &m_signals, &m_previous);
}

StopSignals::~StopSignals() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

int StopSignals::waitFor(std::chrono::milliseconds time) const
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + time;
    // Rounding up keeps a rest of 0.4 ms from becoming 0 and ending the wait early.
    for (auto left = time; left.count() > 0;
         left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now())) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        // 1500 ms becomes 1 s and 500000000 ns, as the nanoseconds must stay below one second.
        const timespec pause{static_cast<time_t>(seconds.count()),
                             static_cast<long>(std::chrono::nanoseconds(left - seconds).count())};
        const int signal = ::sigtimedwait(&m_signals, nullptr, &pause);
        if (signal > 0)
            return signal;
        // EAGAIN: the time is up; EINTR: another signal; both measured again.
    }
    return 0;
}

} // namespace krtusb
