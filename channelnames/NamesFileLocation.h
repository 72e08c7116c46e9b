#pragma once

#include "UserFolders.h"

#include <QString>
#include <QStringList>
#include <functional>

// Where the channel names are kept. The names file beside the program is
// its path with the extension replaced by ".INI"; the per-user one is
// "relaydesk/<that name>" in the user's configuration folder.
//
// Saves go beside the program when it runs from a build tree or a folder
// the user unpacked and that folder can be written; an installed program
// (one in a folder named "bin" next to a "share" folder, as every install
// prefix is laid out) never writes there, not even as root, and saves into
// the per-user file. Start-up reads the first of the two that exists: the
// file saves go to, then the one beside the program, so names an
// administrator put beside an installed program are read until the user's
// own file holds them. Chosen once, so that start-up and shut-down agree.
class NamesFileLocation
{
public:
    using FolderCheck = std::function<bool(const QString &folder)>;

    NamesFileLocation(const QString &executablePath, const QString &configHome,
                      const FolderCheck &canWriteFolder = &UserFolders::isWritable);
    // One file that is read and saved, with recovery files beside it.
    explicit NamesFileLocation(const QString &onlyFile);

    // For the running program and the user's configuration folder.
    static NamesFileLocation forThisProgram();

    // The file saves go to.
    const QString &savePath() const { return m_savePath; }
    // The files start-up reads, in order: the first that exists counts.
    const QStringList &readOrder() const { return m_readOrder; }
    // Where the names of a run that could not read its names file are kept.
    const QString &recoveryFolder() const { return m_recoveryFolder; }

    static QString besideExecutable(const QString &executablePath);
    // True for a folder named "bin" whose parent holds a "share" folder.
    static bool isInstalledProgramFolder(const QString &folder);

private:
    QString m_savePath;
    QStringList m_readOrder;
    QString m_recoveryFolder;
};
