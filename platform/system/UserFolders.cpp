#include "UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

QString UserFolders::configHome()
{
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        return QDir::home().filePath(QStringLiteral(".config"));
    return configHome;
}

bool UserFolders::isWritable(const QString &folder)
{
    // The kernel's answer, which also covers read-only file systems and
    // the rights of the user running the program.
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}
