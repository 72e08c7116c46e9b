#include "StateFile.h"

#include "BoardError.h"
#include "StatePath.h"
#include "krtusb/krtusb.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace krtusb {

namespace {

// Takes errno before anything else can change it.
BoardError accessError(const std::string &path, const char *what)
{
    const int error = errno;
    return BoardError(KRTUSB_ERR_STATE_ACCESS, "state file " + path + " " + what + ": " + std::strerror(error));
}

// What setThreadLockWait set for this thread.
thread_local std::chrono::milliseconds threadLockWait = StateFile::kLockDeadline;

// Counts the forks this process descends through, so that a descriptor
// opened before one is told apart without asking the kernel for the pid at
// every call.
std::atomic<unsigned> forkCount{0};
[[maybe_unused]] const bool forksCounted =
    (::pthread_atfork(nullptr, nullptr, [] { forkCount.fetch_add(1, std::memory_order_relaxed); }), true);

} // namespace

void StateFile::setThreadLockWait(std::chrono::milliseconds wait) { threadLockWait = std::min(wait, kLockDeadline); }

Board StateFile::read(const Board &powerOn)
{
    Board board;
    whileLocked(LOCK_SH, [&] { board = load(powerOn); });
    return board;
}

void StateFile::update(const Board &powerOn, const std::function<void(Board &)> &change)
{
    whileLocked(LOCK_EX, [&] {
        Board board = load(powerOn);
        change(board);
        store(board);
    });
}

void StateFile::reset(const Board &powerOn)
{
    whileLocked(LOCK_EX, [&] {
        // The same judgement as every read: what a read calls damaged is
        // replaced, any other file that is no state file is left alone.
        if (const std::vector<uint8_t> bytes = readBytes(); !bytes.empty()) {
            try {
                decodeBoard(bytes, static_cast<uint64_t>(m_lockedSize), m_path);
            } catch (const ReplaceableState &) {
            } catch (const BoardError &e) {
                throw BoardError(e.status(), std::string(e.what()) + " and was left as it is");
            }
        }
        store(powerOn);
        if (::ftruncate(m_fd.get(), kStateFileSize) != 0)
            throw accessError(m_path, "cannot be truncated");
    });
}

void StateFile::whileLocked(int operation, const std::function<void()> &work)
{
    lock(operation);
    try {
        work();
    } catch (...) {
        ::flock(m_fd.get(), LOCK_UN);
        throw;
    }
    ::flock(m_fd.get(), LOCK_UN);
}

void StateFile::lock(int operation)
{
    const StatePath where = StatePath::fromEnvironment();
    // Two rounds are enough unless someone keeps replacing the file.
    for (int round = 0; round < 3; ++round) {
        // A forked child shares the parent's open file, and with it the
        // parent's lock: it must have its own.
        const unsigned forks = forkCount.load(std::memory_order_relaxed);
        if (!m_fd.valid() || m_path != where.file() || m_openedAfterForks != forks) {
            m_fd.reset();
            m_path = where.file();
            m_fd = where.open();
            m_openedAfterForks = forks;
        }
        takeLockWithinDeadline(operation);
        struct stat info;
        if (::fstat(m_fd.get(), &info) != 0)
            throw accessError(m_path, "cannot be examined");
        if (info.st_nlink > 0) {
            m_lockedSize = info.st_size;
            return;
        }
        // Removed or replaced since it was opened: use what is there now.
        m_fd.reset();
    }
    errno = EAGAIN;
    throw accessError(m_path, "keeps being replaced");
}

void StateFile::takeLockWithinDeadline(int operation)
{
    // flock cannot wait with a limit: try again and again, sleeping a little
    // longer each time. A holder that is stopped or hung leaves the file as
    // it is; while writers keep changing it the board is busy, not stuck,
    // and the wait goes on. A free file is taken at once, without the clock.
    if (::flock(m_fd.get(), operation | LOCK_NB) == 0)
        return;
    const auto start = std::chrono::steady_clock::now();
    auto deadline = start + kLockDeadline;
    auto lastChange = modificationTime();
    std::chrono::microseconds pause(20);
    while (::flock(m_fd.get(), operation | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            throw accessError(m_path, "cannot be locked");
        const auto now = std::chrono::steady_clock::now();
        if (threadLockWait < kLockDeadline && now >= start + threadLockWait) {
            throw BoardError(KRTUSB_ERR_LOCKED,
                             "state file " + m_path
                                 + " is held by another process; this thread "
                                   "waits at most "
                                 + std::to_string(threadLockWait.count()) + " ms and tries again later");
        }
        if (const auto changed = modificationTime(); changed != lastChange) {
            lastChange = changed;
            deadline = now + kLockDeadline;
        } else if (now >= deadline) {
            throw BoardError(KRTUSB_ERR_LOCKED,
                             "state file " + m_path + " has been held by another process for more than "
                                 + std::to_string(kLockDeadline.count())
                                 + " ms without a change; a program that uses the board may be stopped (Ctrl+Z) "
                                   "or hung");
        }
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(1));
    }
}

std::pair<time_t, long> StateFile::modificationTime() const
{
    struct stat info;
    if (::fstat(m_fd.get(), &info) != 0)
        throw accessError(m_path, "cannot be examined");
    return {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

std::vector<uint8_t> StateFile::readBytes() const
{
    std::vector<uint8_t> bytes(std::min(kJudgedSize, static_cast<std::size_t>(m_lockedSize)));
    const std::size_t wanted = bytes.size();
    std::size_t size = 0;
    while (size < wanted) {
        const ssize_t n = ::pread(m_fd.get(), bytes.data() + size, wanted - size, static_cast<off_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw accessError(m_path, "cannot be read");
        if (n == 0)
            break;
        size += static_cast<std::size_t>(n);
    }
    bytes.resize(size);
    return bytes;
}

Board StateFile::load(const Board &powerOn) const
{
    const std::vector<uint8_t> bytes = readBytes();
    if (bytes.empty())
        return powerOn;
    Board board = decodeBoard(bytes, static_cast<uint64_t>(m_lockedSize), m_path);
    // Another configuration's board is kept: taking it over is the person's choice.
    if (board.configSource != powerOn.configSource)
        throw BoardError(KRTUSB_ERR_OTHER_CONFIG,
                         "state file " + m_path + " holds the board of " + board.configText()
                             + ", but this program uses " + powerOn.configText());
    // The same file edited describes the board afresh.
    if (board.configIdentity != powerOn.configIdentity)
        return powerOn;
    return board;
}

void StateFile::store(const Board &board) const
{
    const StateBytes bytes = encodeBoard(board);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(m_fd.get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw accessError(m_path, "cannot be written");
        done += static_cast<std::size_t>(n);
    }
}

} // namespace krtusb
