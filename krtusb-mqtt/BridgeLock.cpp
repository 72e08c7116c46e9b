/*
 * Holds an exclusive lock on a file named after the board ID for as long as the object lives. The
 * constructor does not wait for the lock; if it fails, m_fd stays -1 and m_problem has the reason,
 * so the owner must ask held().
 */
#include "BridgeLock.h"

#include "Topics.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The folder libkrtusb keeps its state file in.
QString stateFolder()
{
    // This variable names the state file itself, so /run/x/state gives /run/x.
    const QString named = qEnvironmentVariable("KRTUSB_STATE");
    if (!named.isEmpty())
        return QFileInfo(named).absolutePath();
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("krtusb"));
    return QStringLiteral("/tmp/krtusb-%1").arg(::geteuid());
}

} // namespace

BridgeLock::BridgeLock(const QString &boardId)
{
    const QString path =
        QDir(stateFolder()).filePath(QStringLiteral("krtusb-mqtt-%1.lock").arg(Topics::safeWord(boardId)));
    const QByteArray name = QFile::encodeName(path);
    // O_CREAT makes the file but not its folder. O_CLOEXEC matters because a descriptor inherited
    // by another program would keep the lock alive.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_problem =
            QStringLiteral("cannot open the lock file %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_problem = errno == EWOULDBLOCK
            ? QStringLiteral("another krtusb-mqtt already serves board %1 on this host (it holds %2)")
                  .arg(boardId, path)
            : QStringLiteral("cannot lock %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return;
    }
    m_fd = fd;
}

BridgeLock::~BridgeLock()
{
    // Closing the descriptor releases the lock; the file itself stays.
    if (m_fd >= 0)
        ::close(m_fd);
}
