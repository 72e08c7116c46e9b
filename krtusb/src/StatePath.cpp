#include "StatePath.h"

#include "BoardError.h"
#include "krtusb/krtusb.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace krtusb {

namespace {

constexpr const char *kDefaultFileName = "state";

// Takes errno before anything else can change it.
std::string errnoText() { return std::strerror(errno); }

std::string joined(const std::string &folder, const std::string &name)
{
    return (folder == "/" ? "" : folder) + "/" + name;
}

// A trailing slash would make the open follow a link in the last place.
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Systems differ in which of these a link gives when O_DIRECTORY and O_NOFOLLOW are combined.
bool isLinkOrNotFolder(int error) { return error == ELOOP || error == ENOTDIR; }

// Why a folder, judged on its open descriptor, may not hold the state
// file: others may write it and plant links, or it belongs to another user
// (root too for a default folder, which must be this user's alone; a
// folder named through KRTUSB_STATE may be root's).
std::optional<std::string> folderProblem(int folder, bool rootMayOwn)
{
    struct stat info;
    if (::fstat(folder, &info) != 0)
        return "cannot be examined: " + errnoText();
    if (info.st_uid != ::geteuid() && !(rootMayOwn && info.st_uid == 0))
        return rootMayOwn
            ? "belongs to another user (uid " + std::to_string(info.st_uid) + "), who is neither you nor root"
            : std::string("belongs to another user");
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return "can be written by other users";
    return std::nullopt;
}

BoardError accessError(const std::string &message) { return BoardError(KRTUSB_ERR_STATE_ACCESS, message); }

} // namespace

StatePath StatePath::fromEnvironment()
{
    StatePath where;
    const char *named = std::getenv(kVariable);
    // An empty variable counts as unset. Here m_kind stays NamedFile and m_privateFolder stays
    // empty, so open() puts the file straight into the base folder.
    if (named && *named) {
        where.m_file = named;
        // "board.bin" gives ".", "/board.bin" gives "/", and "/a/b/board.bin" gives "/a/b".
        const auto slash = where.m_file.rfind('/');
        where.m_base = slash == std::string::npos ? "." : slash == 0 ? "/" : where.m_file.substr(0, slash);
        return where;
    }
    // The /tmp fallback carries the user id in its folder name, so that users sharing /tmp do not
    // collide.
    const char *runtime = std::getenv(kRuntimeVariable);
    if (runtime && *runtime) {
        where.m_kind = Kind::RuntimeFolder;
        where.m_base = withoutTrailingSlashes(runtime);
        where.m_privateFolder = "krtusb";
    } else {
        where.m_kind = Kind::SharedTemporary;
        where.m_base = "/tmp";
        where.m_privateFolder = "krtusb-" + std::to_string(::geteuid());
    }
    where.m_file = joined(joined(where.m_base, where.m_privateFolder), kDefaultFileName);
    return where;
}

UniqueFd StatePath::open() const
{
    const UniqueFd base = openBaseFolder();
    // An invalid descriptor stands for no private folder. Both descriptors must stay open until
    // openat has used one of them.
    const UniqueFd privateFolder = m_privateFolder.empty() ? UniqueFd() : openPrivateFolder(base.get());
    const int folder = privateFolder.valid() ? privateFolder.get() : base.get();
    // Without a slash, npos + 1 wraps to 0 and the whole string is the name; a path ending in a
    // slash gives an empty name.
    const std::string name = m_file.substr(m_file.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..")
        throw accessError(std::string(kVariable) + " (" + m_file + ") names a folder; set it to the path of a file");
    const auto refuse = [&](const std::string &problem) { return accessError("state file " + m_file + " " + problem); };
    // O_NOFOLLOW turns a link into ELOOP, O_NONBLOCK keeps the open from waiting on a special
    // file, and O_CLOEXEC keeps the descriptor, and with it a flock, out of programs started by
    // exec.
    UniqueFd fd(::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600));
    if (!fd.valid())
        throw refuse(errno == ELOOP
                         ? std::string("is a symbolic link; remove it or set ") + kVariable + " to a file of yours"
                         : "cannot be opened: " + errnoText());
    struct stat info;
    if (::fstat(fd.get(), &info) != 0)
        throw refuse("cannot be examined: " + errnoText());
    if (!S_ISREG(info.st_mode))
        throw refuse("is not a regular file");
    return fd;
}

UniqueFd StatePath::openBaseFolder() const
{
    if (m_kind != Kind::RuntimeFolder) {
        // A folder named in KRTUSB_STATE is the person's own choice, links
        // on the way included; the folder reached must be fit for the file.
        UniqueFd fd(::open(m_base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!fd.valid())
            throw accessError("folder " + m_base + " of the state file cannot be opened: " + errnoText());
        if (m_kind == Kind::NamedFile) {
            if (const auto problem = folderProblem(fd.get(), true))
                throw accessError("folder " + m_base + " of the state file " + *problem + "; set " + kVariable
                                  + " to a file in a folder of yours");
        }
        return fd;
    }
    // After su without '-', root keeps the user's runtime folder: only one
    // of the caller's own, as the XDG rules require it, is used.
    const auto refuse = [&](const std::string &problem) {
        return accessError(std::string(kRuntimeVariable) + " (" + m_base + ") " + problem + "; set it to your own "
                           + "runtime folder, or set " + kVariable + " to a file of yours");
    };
    if (m_base.front() != '/')
        throw refuse("is not an absolute path");
    UniqueFd fd(::open(m_base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        throw refuse(isLinkOrNotFolder(errno) ? "is a symbolic link or not a folder"
                                              : "cannot be opened: " + errnoText());
    if (const auto problem = folderProblem(fd.get(), false))
        throw refuse(*problem);
    return fd;
}

UniqueFd StatePath::openPrivateFolder(int base) const
{
    const auto refuse = [&](const std::string &problem) {
        return accessError("state folder " + joined(m_base, m_privateFolder) + " " + problem + "; remove it or set "
                           + kVariable + " to a file of yours");
    };
    if (::mkdirat(base, m_privateFolder.c_str(), 0700) != 0 && errno != EEXIST)
        throw refuse("cannot be created: " + errnoText());
    // In a shared folder such as /tmp someone else may have put it there first.
    UniqueFd fd(::openat(base, m_privateFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid())
        throw refuse(isLinkOrNotFolder(errno) ? "is a symbolic link or not a folder"
                                              : "cannot be opened: " + errnoText());
    if (const auto problem = folderProblem(fd.get(), false))
        throw refuse(*problem);
    return fd;
}

} // namespace krtusb
