#pragma once

#include <QString>
#include <array>

class ProfileFile;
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

// Fills names in index order from the registry key. Throws at the first
// value that is not a string or cannot be read; the names before it stay.
void readRegistry(const RegistryKey &key, Names &names);

// Writes all names into the file in one go, creating its folder; other
// content of the file is kept. Throws std::runtime_error
// ("Unable to write to <path>") and then leaves the previous file as it was.
void writeFile(const QString &path, const Names &names);

} // namespace ChannelNames
