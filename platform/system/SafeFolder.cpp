/*
 * Keeps the folder of a file open and creates or replaces files relative to that descriptor, so a
 * path renamed or relinked afterwards cannot redirect a write. The constructor opens the folder,
 * making missing ones on request, and refuses it when folderProblem() has an objection.
 * replaceFile() then fills a temporary file beside the target and renames it over, while
 * createFile() writes straight to a name that must be free. Failures leave through fail() as
 * std::runtime_error, after what was opened or half written has been cleaned up.
 */
#include "SafeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativeName(const QString &name) { return QFile::encodeName(name); }

QString userName(uid_t uid)
{
    const passwd *entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QStringLiteral("user %1").arg(uid);
}

// The user-private-group scheme: a group of the user's own name that holds
// nobody else. Writable for that group is writable for the user alone.
bool isPrivateGroupOfUser(gid_t gid)
{
    const group *entry = ::getgrgid(gid);
    // A listed member, even the user, makes the group count as shared.
    if (!entry || (entry->gr_mem && entry->gr_mem[0]))
        return false;
    return QString::fromLocal8Bit(entry->gr_name) == userName(::geteuid());
}

// Root is accepted as owner because it can change the user's files anyway.
bool ownedByUserOrRoot(const struct stat &info) { return info.st_uid == ::geteuid() || info.st_uid == 0; }

QString ownerProblem(const struct stat &info, const QString &path)
{
    if (ownedByUserOrRoot(info))
        return QString();
    return QStringLiteral("the folder %1 belongs to %2, who is neither you nor root; run the program as that user, or "
                          "point HOME or XDG_CONFIG_HOME at a folder of yours")
        .arg(path, userName(info.st_uid));
}

} // namespace

// Returns the objection as text, or an empty string for none. It examines the open descriptor, not
// the path, so the answer holds for the very folder later written to.
QString SafeFolder::folderProblem(int folder, const QString &path)
{
    struct stat info;
    if (::fstat(folder, &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("the folder %1 cannot be examined").arg(path);
    if (const QString problem = ownerProblem(info, path); !problem.isEmpty())
        return problem;
    // Mode 0775 passes when the group is the user's private one; 0777 is refused whatever the
    // group, and so is 01777, as the sticky bit is not considered.
    const bool groupMayWrite = (info.st_mode & S_IWGRP) && !isPrivateGroupOfUser(info.st_gid);
    if ((info.st_mode & S_IWOTH) || groupMayWrite)
        return QStringLiteral("other users may write the folder %1 and could put links there; make it writable for "
                              "you alone (chmod go-w)")
            .arg(path);
    return QString();
}

SafeFolder::SafeFolder(const QString &file, Missing missing)
    : m_path(QFileInfo(QFileInfo(file).absoluteFilePath()).absolutePath())
{
    const QString target = QFileInfo(file).absoluteFilePath();
    try {
        if (missing == Missing::Create) {
            openCreating(target);
        } else {
            // Links on the way to the folder are the person's own set-up;
            // the folder reached is what is checked.
            m_fd = ::open(nativeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (m_fd < 0)
                fail(target);
        }
        // Needed in both modes: openCreating() returns without this check when no folder was
        // missing.
        if (const QString problem = folderProblem(m_fd, m_path); !problem.isEmpty())
            fail(target, problem);
    } catch (...) {
        // A constructor that throws gets no destructor call, so the descriptor has to be closed
        // here.
        if (m_fd >= 0)
            ::close(m_fd);
        throw;
    }
}

void SafeFolder::openCreating(const QString &target)
{
    const QString &folder = m_path;
    QStringList missing;
    QString existing = QDir::cleanPath(folder);
    struct stat info;
    // Climbs to the nearest name that exists: with only /home/u/.config present,
    // /home/u/.config/a/b leaves "a", "b" in missing. lstat lets a dangling link count as
    // existing, so the open below fails on it instead of a folder being made in its place.
    while (::lstat(nativeName(existing).constData(), &info) != 0 && errno == ENOENT) {
        missing.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).absolutePath();
    }
    m_fd = ::open(nativeName(existing).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        fail(target);
    if (missing.isEmpty())
        return;
    // Folders made here belong to whoever runs the program: made in another
    // user's folder, they would lock that user out of their own files.
    if (::fstat(m_fd, &info) != 0)
        fail(target);
    if (const QString problem = ownerProblem(info, existing); !problem.isEmpty())
        fail(target, problem);
    QString made = existing;
    for (const QString &name : std::as_const(missing)) {
        made = QDir(made).filePath(name);
        // EEXIST is no failure, as another process may have made the folder meanwhile; the open
        // and check below judge it.
        if (::mkdirat(m_fd, nativeName(name).constData(), 0700) != 0 && errno != EEXIST)
            fail(target);
        // In a folder others may write, someone may have put a link there
        // first; each new folder is checked like any other.
        const int inner = ::openat(m_fd, nativeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Worked out before close(), which may overwrite errno.
        const bool linkOrFile = inner < 0 && (errno == ELOOP || errno == ENOTDIR);
        ::close(m_fd);
        // Stored even when negative, so the constructor's handler does not close the old
        // descriptor a second time.
        m_fd = inner;
        if (m_fd < 0)
            fail(target, linkOrFile ? QStringLiteral("%1 is a symbolic link or not a folder").arg(made) : QString());
        if (const QString problem = folderProblem(m_fd, made); !problem.isEmpty())
            fail(target, problem);
    }
}

SafeFolder::~SafeFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString SafeFolder::pathOf(const QString &name) const { return QDir(m_path).filePath(name); }

void SafeFolder::fail(const QString &path, const QString &why)
{
    const QString message = QStringLiteral("Unable to write to %1").arg(path);
    throw std::runtime_error((why.isEmpty() ? message : message + QStringLiteral(": ") + why).toStdString());
}

void SafeFolder::writeAll(int fd, const QString &path, QByteArrayView data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // write() may take fewer bytes than offered; the loop goes on from what was taken.
        const ssize_t n = ::write(fd, data.data() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(path);
        done += n;
    }
    // Content must be on disk before replaceFile() renames, or a crash could leave the target's
    // name on an incomplete file.
    if (::fsync(fd) != 0)
        fail(path);
}

void SafeFolder::replaceFile(const QString &name, QByteArrayView data) const
{
    const QString path = pathOf(name);
    const QByteArray target = nativeName(name);
    struct stat info;
    bool exists = false;
    // Looks at the link itself, since the rename would replace the link and not the file it points
    // to.
    if (::fstatat(m_fd, target.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode))
            fail(path,
                 QStringLiteral("it is a symbolic link, which was left as it is; remove it, or put the file "
                                "itself there"));
        if (!S_ISREG(info.st_mode))
            fail(path, QStringLiteral("it is not a regular file"));
        exists = true;
    } else if (errno != ENOENT) {
        fail(path);
    }

    // A new file gets what the umask leaves of 0666; until its content is
    // in, a replacement is the writer's alone, then takes the old mode.
    QByteArray temporary;
    int fd = -1;
    // A taken name gets another random suffix; other errors end the attempts at once.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = '.' + target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::openat(m_fd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            fail(path);
    }
    if (fd < 0)
        fail(path);
    try {
        writeAll(fd, path, data);
        // Carries over the permission bits alone, such as 0640; set-user-ID, set-group-ID and
        // sticky bits are dropped.
        if (exists && ::fchmod(fd, info.st_mode & 0777) != 0)
            fail(path);
    } catch (...) {
        ::close(fd);
        ::unlinkat(m_fd, temporary.constData(), 0);
        throw;
    }
    // Closing can report a delayed write error, so it comes before the rename, while the old file
    // is still in place.
    const bool closed = ::close(fd) == 0;
    if (!closed || ::renameat(m_fd, temporary.constData(), m_fd, target.constData()) != 0) {
        ::unlinkat(m_fd, temporary.constData(), 0);
        fail(path);
    }
    // The rename itself reaches the disk with the folder.
    ::fsync(m_fd);
}

void SafeFolder::createFile(const QString &name, QByteArrayView data) const
{
    const QString path = pathOf(name);
    const QByteArray target = nativeName(name);
    // O_EXCL refuses an existing name, links included, so the removals below cannot delete an
    // earlier file.
    const int fd = ::openat(m_fd, target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        fail(path, errno == EEXIST ? QStringLiteral("something of that name is already there") : QString());
    try {
        writeAll(fd, path, data);
    } catch (...) {
        ::close(fd);
        ::unlinkat(m_fd, target.constData(), 0);
        throw;
    }
    if (::close(fd) != 0) {
        ::unlinkat(m_fd, target.constData(), 0);
        fail(path);
    }
}
