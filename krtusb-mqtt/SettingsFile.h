#pragma once

#include "BridgeSettings.h"

#include <QString>
#include <stdexcept>

// The configuration file: "key = value" lines; '#' at the start of a line
// or after a blank starts a comment; blank lines are ignored. Unknown keys and bad values are refused with the
// file and line, so that a typing error never goes unnoticed.
namespace SettingsFile {

struct Error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The file the bridge reads when no --config is given.
QString defaultPath();

// Applies the lines of `text` (read from `path`, named in messages) to
// `settings`.
void apply(const QString &text, const QString &path, BridgeSettings &settings);

// Reads the file and applies it. A file that holds a password and that
// group or others can read is refused: the password would be theirs too.
void load(const QString &path, BridgeSettings &settings);

} // namespace SettingsFile
