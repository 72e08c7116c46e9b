/*
 * Supplies the power-on board from the file that an environment variable names, and rereads it
 * only when needed. Each call of current() looks up the variable and stats the file; load() runs
 * when the path or the stamp differs from the last one. A failed load is stored as well, so later
 * calls throw the same error without opening the file again.
 */
#include "ConfigSource.h"

#include "BoardError.h"
#include "ConfigParser.h"
#include "UniqueFd.h"
#include "krtusb/krtusb.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace krtusb {

namespace {

// Larger files are surely not a board description.
constexpr off_t kMaxConfigSize = 1 << 20;

const char *configPathFromEnvironment()
{
    const char *path = std::getenv(ConfigSource::kVariable);
    return path && *path ? path : nullptr;
}

BoardError configError(const std::string &path, const std::string &what)
{
    return BoardError(KRTUSB_ERR_CONFIG, "cannot read the board configuration " + path + ": " + what);
}

std::string readWholeFile(int fd, off_t size, const std::string &path)
{
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    // A read may return fewer bytes than asked for, so it is repeated. If the file shrank since
    // its size was taken, the text is cut to what was read.
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw configError(path, std::strerror(errno));
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    return text;
}

} // namespace

bool ConfigSource::FileStamp::operator==(const FileStamp &other) const
{
    // Compared field by field because timespec is a C struct without an equality operator.
    return device == other.device && inode == other.inode && size == other.size
        && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

const Board &ConfigSource::current()
{
    const char *path = configPathFromEnvironment();
    if (!path) {
        // Static, so the reference has the same address on every call, which callers compare to
        // detect a change.
        static const Board builtIn = Board::builtIn();
        return builtIn;
    }
    FileStamp stamp;
    struct stat info;
    if (::stat(path, &info) == 0)
        stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    else
        stamp.size = -(errno + 1); // a different failure is a different stamp
    if (m_path != path || !(m_stamp == stamp))
        load(path, stamp);
    if (m_error)
        throw *m_error;
    return m_board;
}

std::string ConfigSource::description()
{
    const char *path = configPathFromEnvironment();
    return path ? path : std::string("none (") + kVariable + " is not set: one built-in USB-VARN-16 at index 0)";
}

void ConfigSource::load(const std::string &path, const FileStamp &stamp)
{
    // Path and stamp are recorded before the attempt, so a failure is remembered too. The stamp
    // predates the read, so a later change to the file shows up as a difference on the next call.
    m_path = path;
    m_stamp = stamp;
    m_error.reset();
    ++m_loads;
    try {
        // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, which the
        // regular-file test then refuses.
        const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
        struct stat info;
        if (!fd.valid() || ::fstat(fd.get(), &info) != 0)
            throw configError(path, std::strerror(errno));
        if (!S_ISREG(info.st_mode))
            throw configError(path, "not a regular file");
        if (info.st_size > kMaxConfigSize)
            throw configError(path, "larger than 1 MiB");
        const std::string text = readWholeFile(fd.get(), info.st_size, path);
        m_board = parseBoardConfig(text, path);
        // One file reached by two names is one configuration.
        const std::unique_ptr<char, decltype(&std::free)> canonical(::realpath(path.c_str(), nullptr), &std::free);
        m_board.setConfigFile(canonical ? canonical.get() : path);
    } catch (const BoardError &e) {
        // The board of an earlier load may still be in m_board; the stored error keeps current()
        // from returning it.
        m_error = e;
    }
}

} // namespace krtusb
