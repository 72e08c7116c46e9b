#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// A folder that the files a program keeps for a person may be written
// into, opened once and checked on its open descriptor so that nobody can
// swap it between the check and the writes. It must belong to the running
// user or to root, and nobody else may write it (a group of the user's own
// name without other members excepted). A run as root with HOME or
// XDG_CONFIG_HOME left pointing at another user's folder is refused, as is
// a folder where another user could plant links.
//
// Files in it are never written through a symbolic link: a link in a
// file's place is refused and left as it is. Every failure throws
// std::runtime_error("Unable to write to <file>"), followed by the reason
// for a refusal (naming the folder or the file).
class SafeFolder
{
public:
    enum class Missing { Refuse, Create };

    // Opens the folder that holds `file` (which is named in messages). With Missing::Create, folders
    // that do not exist yet are made (mode 0700) inside the last existing
    // one, which must then belong to the user or root.
    SafeFolder(const QString &file, Missing missing);
    ~SafeFolder();
    SafeFolder(const SafeFolder &) = delete;
    SafeFolder &operator=(const SafeFolder &) = delete;

    // Replaces the file named `name` atomically with data: a temporary in
    // this folder (O_NOFOLLOW | O_EXCL), fsync, rename over the old file.
    // The file keeps its permissions; a new one gets 0666 less the umask.
    // A failure leaves the old file as it was.
    void replaceFile(const QString &name, QByteArrayView data) const;

    // Writes data into a new file named `name`; fails when anything,
    // a link included, is already there.
    void createFile(const QString &name, QByteArrayView data) const;

private:
    // Why a folder, given its open descriptor, may not hold the user's
    // files; empty when it may.
    static QString folderProblem(int folder, const QString &path);

    QString pathOf(const QString &name) const;
    [[noreturn]] static void fail(const QString &path, const QString &why = QString());
    static void writeAll(int fd, const QString &path, QByteArrayView data);
    void openCreating(const QString &target);

    QString m_path;
    int m_fd = -1;
};
