#pragma once

#include "Board.h"
#include "BoardError.h"

#include <ctime>
#include <optional>
#include <string>
#include <sys/types.h>

namespace krtusb {

// The power-on board as the configuration file named by KRTUSB_CONFIG
// describes it (the built-in board when the variable is unset or empty).
// The parsed file, or its error, is kept until the file changes.
class ConfigSource
{
public:
    static constexpr const char *kVariable = "KRTUSB_CONFIG";

    // Throws BoardError(KRTUSB_ERR_CONFIG) when the file is missing or bad.
    const Board &current();
    // Counts the loads of a file: the same board at the same address with
    // the same count is the same configuration as before.
    unsigned loads() const { return m_loads; }

    // The file in use, or a note that the built-in board is used.
    static std::string description();

private:
    struct FileStamp
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        timespec modified{};
        bool operator==(const FileStamp &other) const;
    };

    void load(const std::string &path, const FileStamp &stamp);

    std::string m_path;
    FileStamp m_stamp;
    Board m_board;
    std::optional<BoardError> m_error;
    unsigned m_loads = 0;
};

} // namespace krtusb
