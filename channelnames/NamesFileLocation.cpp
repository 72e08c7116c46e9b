/*
 * Turns an executable path and a configuration folder into a save path, a read order and a
 * recovery folder, all settled in the constructor.
 */
#include "NamesFileLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

NamesFileLocation::NamesFileLocation(const QString &executablePath, const QString &configHome,
                                     const FolderCheck &canWriteFolder)
{
    const QFileInfo beside(besideExecutable(executablePath));
    const QString programFolder = beside.absolutePath();
    const QString perUser = QDir(configHome).filePath(QStringLiteral("relaydesk/") + beside.fileName());
    // The installed check comes first, so canWriteFolder is not even asked about an installed
    // program's folder.
    const bool keepBeside = !isInstalledProgramFolder(programFolder) && canWriteFolder(programFolder);
    m_savePath = keepBeside ? beside.absoluteFilePath() : perUser;
    m_readOrder = QStringList{m_savePath};
    if (!keepBeside)
        m_readOrder.append(beside.absoluteFilePath());
    // The per-user folder serves for recovery even when saves go beside the program.
    m_recoveryFolder = QFileInfo(perUser).absolutePath();
}

// The other two members are initialised from m_savePath, which must therefore stay declared first.
NamesFileLocation::NamesFileLocation(const QString &onlyFile)
    : m_savePath(QFileInfo(onlyFile).absoluteFilePath()), m_readOrder{m_savePath},
      m_recoveryFolder(QFileInfo(m_savePath).absolutePath())
{ }

NamesFileLocation NamesFileLocation::forThisProgram()
{
    return NamesFileLocation(QCoreApplication::applicationFilePath(), UserFolders::configHome());
}

QString NamesFileLocation::besideExecutable(const QString &executablePath)
{
    const QFileInfo program(executablePath);
    // completeBaseName drops only the last suffix: "desk.v2.exe" gives "desk.v2.INI".
    return QDir(program.path()).filePath(program.completeBaseName() + QStringLiteral(".INI"));
}

bool NamesFileLocation::isInstalledProgramFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.fileName() == QStringLiteral("bin")
        && QFileInfo(QDir(folder).filePath(QStringLiteral("../share"))).isDir();
}
