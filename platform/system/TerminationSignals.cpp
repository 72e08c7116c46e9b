/*
 * Carries a signal out of its handler and into the event loop through a pipe: the constructor
 * opens the pipe before it installs noteSignal, whose one byte wakes the notifier, and readSignals
 * then calls the handler. The pipe is file-level state because a signal handler is given no
 * object; -1 in it also marks that no instance exists.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};
int pipeEnds[2] = {-1, -1};
struct sigaction previous[kSignals.size()];

extern "C" void noteSignal(int signal)
{
    // The signal can land between a failed call and its caller's look at errno, which write may
    // change.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request to end; dropping this one is fine.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> handler, QObject *parent)
    : QObject(parent), m_handler(std::move(handler))
{
    if (pipeEnds[0] >= 0)
        throw std::logic_error("TerminationSignals: only one instance at a time");
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Unable to watch for termination signals: no pipe could be made");
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    struct sigaction action
    { };
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &previous[i]);
        // An ignored signal stays ignored: nohup, and a shell starting a
        // program in the background, ask for that.
        if (previous[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals()
{
    // The old handling comes back before the pipe closes, or a late signal would write to a closed
    // descriptor.
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void TerminationSignals::readSignals()
{
    unsigned char number = 0;
    // The pipe does not block, so read returns -1 once it is empty and the loop ends.
    while (::read(pipeEnds[0], &number, 1) == 1)
        m_handler(number);
}
