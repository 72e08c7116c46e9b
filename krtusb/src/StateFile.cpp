#include "StateFile.h"

#include "BoardError.h"
#include "StatePath.h"
#include "krtusb/krtusb.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krtusb {

namespace {

// Takes errno before anything else can change it.
BoardError accessError(const std::string &path, const char *what)
{
    const int error = errno;
    return BoardError(KRTUSB_ERR_STATE_ACCESS, "state file " + path + " " + what + ": " + std::strerror(error));
}

} // namespace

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
        StateBytes bytes;
        const std::size_t size = readBytes(bytes);
        if (size > 0 && !hasStateMagic(std::span(bytes.data(), size)))
            throw BoardError(KRTUSB_ERR_STATE_CORRUPT,
                             "state file " + m_path + " is not a krtusb state file and was left as it is");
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
        if (!m_fd.valid() || m_path != where.file || m_owner != ::getpid())
            open(where.file, where.privateFolder);
        while (::flock(m_fd.get(), operation) != 0) {
            if (errno != EINTR)
                throw accessError(m_path, "cannot be locked");
        }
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

void StateFile::open(const std::string &path, const std::string &privateFolder)
{
    m_fd.reset();
    m_path = path;
    StatePath{path, privateFolder}.preparePrivateFolder();
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600));
    if (!fd.valid())
        throw accessError(path, "cannot be opened");
    struct stat info;
    if (::fstat(fd.get(), &info) != 0)
        throw accessError(path, "cannot be examined");
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        throw accessError(path, "is not a regular file");
    }
    m_fd = std::move(fd);
    m_owner = ::getpid();
}

std::size_t StateFile::readBytes(StateBytes &bytes) const
{
    const std::size_t wanted = std::min(bytes.size(), static_cast<std::size_t>(m_lockedSize));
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
    return size;
}

Board StateFile::load(const Board &powerOn) const
{
    StateBytes bytes;
    const std::size_t size = readBytes(bytes);
    if (size == 0)
        return powerOn;
    const std::span<const uint8_t> stored(bytes.data(), size);
    if (m_lockedSize > static_cast<off_t>(kStateFileSize) && hasStateMagic(stored))
        throw BoardError(KRTUSB_ERR_STATE_CORRUPT, "state file " + m_path + " is damaged: it is too long");
    Board board = decodeBoard(stored, m_path);
    return board.configIdentity == powerOn.configIdentity ? board : powerOn;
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
