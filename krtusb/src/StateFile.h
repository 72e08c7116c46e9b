#pragma once

#include "Board.h"
#include "StateCodec.h"
#include "UniqueFd.h"

#include <chrono>
#include <functional>
#include <utility>
#include <string>
#include <sys/types.h>
#include <vector>

namespace krtusb {

// The board state shared by every process of this user, kept in one small
// file (see StatePath). Every access holds a flock on the file, so a
// read-modify-write from one process never loses another's change. The
// descriptor stays open between calls; it is reopened when the path
// changes, the file is removed or replaced, or the process has forked.
class StateFile
{
public:
    // The stored board; powerOn when the file is new or empty, or was
    // written from an earlier text of the same configuration file. A board
    // of another configuration throws BoardError(KRTUSB_ERR_OTHER_CONFIG).
    Board read(const Board &powerOn);

    // Applies change to the stored board and stores the result under one
    // exclusive lock. When change throws, the file stays as it was.
    void update(const Board &powerOn, const std::function<void(Board &)> &change);

    // Stores powerOn whatever the file holds, unless it is not a state file
    // at all (that is left untouched and reported).
    void reset(const Board &powerOn);

    // How long a call waits for another process's lock, while the file
    // does not change, before it fails with KRTUSB_ERR_LOCKED; the calls
    // themselves take microseconds.
    static constexpr std::chrono::milliseconds kLockDeadline{250};

    // A shorter limit for the calls of the calling thread: a window's thread
    // that must not freeze gives up after `wait` however busy the board is,
    // and tries again later. kLockDeadline and above restore the default.
    static void setThreadLockWait(std::chrono::milliseconds wait);

private:
    void whileLocked(int operation, const std::function<void()> &work);
    // Opens the file as needed and takes the flock.
    void lock(int operation);
    void takeLockWithinDeadline(int operation);
    std::pair<time_t, long> modificationTime() const;
    // The file's first kJudgedSize bytes, or all of it when it is shorter.
    std::vector<uint8_t> readBytes() const;
    Board load(const Board &powerOn) const;
    void store(const Board &board) const;

    UniqueFd m_fd;
    std::string m_path;
    unsigned m_openedAfterForks = 0; // a child of fork() must open its own
    off_t m_lockedSize = 0;          // size of the file when the lock was taken
};

} // namespace krtusb
