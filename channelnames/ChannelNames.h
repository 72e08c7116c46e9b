#pragma once

#include <QString>
#include <QStringList>
#include <array>

class RegistryKey;

// The 32 channel names (outputs 0 to 15, then inputs 0 to 15) in the names
// file, section "names", keys "Signal0" to "Signal31", and in the read-only
// registry key that older installations filled.
namespace ChannelNames {

inline constexpr int kCount = 32;
using Names = std::array<QString, kCount>;

inline const QString kSection = QStringLiteral("names");
inline const QString kRegistryKey = QStringLiteral("Software\\KORVEL\\VARNSignals");

QString key(int index);

// The names in a names file; missing keys or a missing section give empty
// names. Throws std::runtime_error when the file cannot be read.
Names readFile(const QString &path);

// The first of the files that exists, and the names it holds; an empty
// path when none exists. Throws std::runtime_error when that file cannot
// be read.
struct Found
{
    QString path;
    Names names;
};
Found readFirst(const QStringList &paths);

// Fills names in index order from the registry key. Throws at the first
// value that is not a string or cannot be read; the names before it stay.
void readRegistry(const RegistryKey &key, Names &names);

// Writes all names into the file in one go, creating its folder; other
// content of the file is kept. Throws std::runtime_error
// ("Unable to write to <path>", with the reason of a refusal: see
// SafeFolder) and then leaves the previous file as it was.
void writeFile(const QString &path, const Names &names);

// What a save did beyond writing the names.
struct Saved
{
    // The names as the file holds them now.
    Names names;
    // A copy of the file as it was, kept because the reader could not
    // understand all of it; empty when none was needed.
    QString keptCopy;
    QString whyCopied;
};

// Saves the names that differ from `baseline` (what this window read or
// last saved) into `savePath`; every other name keeps what the files hold
// at this moment (the first existing of `readOrder`, which starts with
// `savePath`, read again with the folder locked), so that a save never undoes what another window saved.
// All 32 keys are written. Before a file the reader did not fully
// understand is replaced, a copy of it is kept beside it. Throws
// std::runtime_error when the files cannot be read or written; the file
// is then left as it was.
Saved saveChanges(const QString &savePath, const QStringList &readOrder, const Names &baseline, const Names &shown);

// A path in `folder` named stem, a time stamp and `extension` that no file
// has yet.
QString unusedPath(const QString &folder, const QString &stem, const QString &extension);

} // namespace ChannelNames
