#include "StatePath.h"

#include "BoardError.h"
#include "krtusb/krtusb.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace krtusb {

StatePath StatePath::fromEnvironment()
{
    const char *explicitFile = std::getenv(kVariable);
    if (explicitFile && *explicitFile)
        return {explicitFile, {}};
    const char *runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtimeDir && *runtimeDir ? std::string(runtimeDir) + "/krtusb"
                                                         : "/tmp/krtusb-" + std::to_string(::getuid());
    return {folder + "/state", folder};
}

void StatePath::preparePrivateFolder() const
{
    if (privateFolder.empty())
        return;
    const auto fail = [this](const std::string &what) {
        return BoardError(KRTUSB_ERR_STATE_ACCESS, "state folder " + privateFolder + " " + what
                                                       + "; remove it or set " + kVariable + " to a file of yours");
    };
    if (::mkdir(privateFolder.c_str(), 0700) != 0 && errno != EEXIST)
        throw fail(std::string("cannot be created: ") + std::strerror(errno));
    // In a shared folder such as /tmp someone else may have put it there first.
    struct stat info;
    if (::lstat(privateFolder.c_str(), &info) != 0)
        throw fail(std::string("cannot be examined: ") + std::strerror(errno));
    if (!S_ISDIR(info.st_mode))
        throw fail("is not a folder");
    if (info.st_uid != ::getuid())
        throw fail("belongs to another user");
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        throw fail("can be written by other users");
}

} // namespace krtusb
