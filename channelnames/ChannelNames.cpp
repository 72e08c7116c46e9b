/*
 * Moves the channel names between memory, the names file and the registry, using the same key for
 * an index everywhere. Writing loads the file first, changes the keys in the loaded copy and saves
 * that, which keeps the file's other content. saveChanges does this under a folder lock and merges
 * what another window saved meanwhile.
 */
#include "ChannelNames.h"

#include "FolderLock.h"
#include "ProfileFile.h"
#include "RegistryKey.h"
#include "SafeFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace ChannelNames {

namespace {

// Saves take microseconds; a holder this slow is stuck, and the save goes
// on without the lock rather than freezing the program's end.
constexpr std::chrono::milliseconds kLockPatience{2000};

Names namesIn(const ProfileFile &file)
{
    Names names;
    for (int n = 0; n < kCount; ++n)
        names[n] = file.readString(kSection, key(n));
    return names;
}

void writeNames(ProfileFile &file, const Names &names)
{
    for (int n = 0; n < kCount; ++n)
        file.writeString(kSection, key(n), names[n]);
}

} // namespace

QString key(int index) { return QStringLiteral("Signal") + QString::number(index); }

Names readFile(const QString &path)
{
    ProfileFile file(path);
    file.load();
    return namesIn(file);
}

Found readFirst(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (QFileInfo::exists(path))
            return Found{path, readFile(path)};
    }
    return Found{};
}

void readRegistry(const RegistryKey &registryKey, Names &names)
{
    for (int n = 0; n < kCount; ++n)
        names[n] = registryKey.readString(key(n));
}

void writeFile(const QString &path, const Names &names)
{
    const SafeFolder folder(path, SafeFolder::Missing::Create);
    ProfileFile file(path);
    file.load();
    writeNames(file, names);
    file.save();
}

Saved saveChanges(const QString &savePath, const QStringList &readOrder, const Names &baseline, const Names &shown)
{
    const QString folder = QFileInfo(savePath).absolutePath();
    const SafeFolder safeFolder(savePath, SafeFolder::Missing::Create);
    // Taken before the file is loaded and held until return, so the names merged below cannot be
    // outdated by another holder of the lock.
    const FolderLock lock(folder, kLockPatience);

    ProfileFile file(savePath);
    file.load();
    // The save file comes first in the read order; only when it does not
    // exist yet do the names come from a later one.
    const Names current = QFileInfo::exists(savePath) ? namesIn(file) : readFirst(readOrder).names;
    Saved saved;
    // With baseline "A" and "B" now in the file, an untouched "A" keeps "B", while a name changed
    // to "C" is saved as "C".
    for (int n = 0; n < kCount; ++n)
        saved.names[n] = shown[n] != baseline[n] ? shown[n] : current[n];
    writeNames(file, saved.names);

    if (!file.notUnderstood().isEmpty()) {
        saved.keptCopy = unusedPath(folder, QFileInfo(savePath).fileName(), QStringLiteral("bak"));
        saved.whyCopied = file.notUnderstood();
        // Written before the save below replaces the file, from the bytes as loaded.
        safeFolder.createFile(QFileInfo(saved.keptCopy).fileName(), file.loadedBytes());
    }
    file.save();
    return saved;
}

QString unusedPath(const QString &folder, const QString &stem, const QString &extension)
{
    const QString stamped = stem + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    QString path = QDir(folder).filePath(stamped + u'.' + extension);
    // Tries the plain stamped name, then "-2", "-3" and so on. Links are tested separately because
    // exists is false for one whose target is missing.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = QDir(folder).filePath(stamped + u'-' + QString::number(n) + u'.' + extension);
    return path;
}

} // namespace ChannelNames
