/*
 * Moves the 32 channel names between an array and a names file, or out of the registry, with the
 * same key for an index in both places.
 */
#include "ChannelNames.h"

#include "ProfileFile.h"
#include "RegistryKey.h"

#include <QDir>
#include <QFileInfo>

namespace ChannelNames {

QString key(int index)
{
    return QStringLiteral("Signal") + QString::number(index);
}

Names readFile(const QString &path)
{
    ProfileFile file(path);
    file.load();
    Names names;
    for (int n = 0; n < kCount; ++n)
        names[n] = file.readString(kSection, key(n));
    return names;
}

void readRegistry(const RegistryKey &registryKey, Names &names)
{
    for (int n = 0; n < kCount; ++n)
        names[n] = registryKey.readString(key(n));
}

void writeFile(const QString &path, const Names &names)
{
    // A folder that cannot be made shows up as the save's own failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ProfileFile file(path);
    // Loaded before the names are set, so that the save keeps the file's other content.
    file.load();
    for (int n = 0; n < kCount; ++n)
        file.writeString(kSection, key(n), names[n]);
    file.save();
}

} // namespace ChannelNames
