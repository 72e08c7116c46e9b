#pragma once

#include <QString>
#include <functional>

// Where the channel names are kept: beside the program (its path with the
// extension replaced by ".INI") when the program's folder can be written,
// otherwise in the user's configuration folder under "relaydesk". Chosen
// once, so that start-up reads the file that shut-down writes.
class NamesFileLocation
{
public:
    using FolderCheck = std::function<bool(const QString &folder)>;

    NamesFileLocation(const QString &executablePath, const QString &configHome,
                      const FolderCheck &canWriteFolder = &isWritableFolder);

    // For the running program and $XDG_CONFIG_HOME (default ~/.config).
    static NamesFileLocation forThisProgram();

    const QString &path() const { return m_path; }

    static QString besideExecutable(const QString &executablePath);
    // True when files can be created in the folder; false also when it
    // does not exist or is not a folder.
    static bool isWritableFolder(const QString &folder);

private:
    QString m_path;
};
