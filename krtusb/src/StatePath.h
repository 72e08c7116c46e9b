#pragma once

#include "UniqueFd.h"

#include <string>

namespace krtusb {

// Where the board state lives: $KRTUSB_STATE when set, otherwise
// $XDG_RUNTIME_DIR/krtusb/state, otherwise /tmp/krtusb-<uid>/state.
// The default folders are opened without following links and checked on
// the open descriptor, so that nobody can swap them between check and use.
class StatePath
{
public:
    static constexpr const char *kVariable = "KRTUSB_STATE";
    static constexpr const char *kRuntimeVariable = "XDG_RUNTIME_DIR";

    static StatePath fromEnvironment();

    // The state file's path, for messages.
    const std::string &file() const { return m_file; }

    // Opens the state file for reading and writing, creating it (mode 0600)
    // and its private folder (mode 0700) when missing. A symbolic link in
    // place of the file or a default folder, a runtime folder that is not
    // an absolute path to a folder of this user alone, a private folder
    // others can reach, and a folder named through KRTUSB_STATE that
    // belongs to neither this user nor root or that others may write all
    // throw BoardError(KRTUSB_ERR_STATE_ACCESS).
    UniqueFd open() const;

private:
    enum class Kind { NamedFile, RuntimeFolder, SharedTemporary };

    UniqueFd openBaseFolder() const;
    UniqueFd openPrivateFolder(int base) const;

    Kind m_kind = Kind::NamedFile;
    std::string m_file;
    std::string m_base;          // the folder opened first
    std::string m_privateFolder; // inside m_base; empty for a named file
};

} // namespace krtusb
