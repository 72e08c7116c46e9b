#pragma once

#include <QString>

// The folders a program keeps the user's files in, and whether it may
// write there.
namespace UserFolders {

// $XDG_CONFIG_HOME, or ~/.config when that is unset, empty or relative (a
// relative setting is invalid and is ignored).
QString configHome();

// True when files can be created in the folder; false also when it does
// not exist or is not a folder.
bool isWritable(const QString &folder);

} // namespace UserFolders
