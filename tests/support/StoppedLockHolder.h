#pragma once

#include <QByteArray>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// Another process that holds an exclusive flock on a file and is stopped
// (Ctrl+Z), so it never lets go until this object goes and kills it.
class StoppedLockHolder
{
public:
    explicit StoppedLockHolder(const QByteArray &path)
    {
        m_pid = ::fork();
        if (m_pid == 0) {
            // A group of its own, so that stopping it never leaves an orphaned
            // group with a stopped member, which the kernel would send SIGHUP.
            ::setpgid(0, 0);
            const int fd = ::open(path.constData(), O_RDWR);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            ::raise(SIGSTOP);
            ::_exit(0);
        }
        int status = 0;
        m_holding = m_pid > 0 && ::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
    }
    ~StoppedLockHolder() { release(); }
    StoppedLockHolder(const StoppedLockHolder &) = delete;
    StoppedLockHolder &operator=(const StoppedLockHolder &) = delete;

    // True once the holder has the lock and is stopped.
    bool holding() const { return m_holding; }

    void release()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        m_holding = false;
    }

private:
    pid_t m_pid = -1;
    bool m_holding = false;
};
