#pragma once

#include <chrono>
#include <csignal>

namespace krtusb {

// Holds SIGINT, SIGTERM and SIGHUP back for its lifetime, so that a command
// that has switched something on can switch it off again before it ends,
// whenever the signal arrives. The signals' earlier mask comes back when it
// is destroyed; a signal that was waited for is taken, not delivered.
class StopSignals
{
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // Waits until the time is up (returns 0) or a stop signal arrives
    // (returns its number).
    int waitFor(std::chrono::milliseconds time) const;

private:
    sigset_t m_signals;
    sigset_t m_previous;
};

} // namespace krtusb
