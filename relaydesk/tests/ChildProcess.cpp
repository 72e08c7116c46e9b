/*
 * Forks a child to run a piece of work and turns the way it ended into one number, with 255 also
 * standing for a failed fork or wait.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ChildProcess {

namespace {
constexpr uid_t kNobody = 65534;
constexpr int kForkFailed = 255;
} // namespace

int start(const std::function<int()> &work)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work());
    return pid;
}

int wait(int pid)
{
    if (pid < 0)
        return kForkFailed;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return kForkFailed;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

int run(const std::function<int()> &work) { return wait(start(work)); }

bool becomeUnprivileged()
{
    if (::geteuid() != 0)
        return true;
    // The groups go first, because after setuid the process no longer has the right to change
    // them.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
}

} // namespace ChildProcess
