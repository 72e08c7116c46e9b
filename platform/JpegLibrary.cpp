/*
 * Loads the JPEG library on demand and shares one handle among the live JpegLibrary objects. The
 * constructor counts itself as a user and copies the function table; the destructor of the last
 * user only queues the unload, so an object created before the event loop gets to it reuses the
 * loaded library. One mutex guards handle, count and table.
 */
#include "JpegLibrary.h"

#include "JpegDecoder.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <dlfcn.h>
#include <mutex>
#include <string>

namespace {

std::mutex s_mutex;
void *s_handle = nullptr;
int s_users = 0;
JpegLibrary::Functions s_functions{};

template <class Function> void resolve(Function &function, const char *name)
{
    function = reinterpret_cast<Function>(::dlsym(s_handle, name));
    if (!function)
        throw JpegError(std::string(VARN_JPEG_SONAME " has no ") + name);
}

void load()
{
    s_handle = ::dlopen(VARN_JPEG_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!s_handle)
        throw JpegError(std::string("Cannot load the JPEG library: ") + ::dlerror());
    try {
        resolve(s_functions.stdError, "jpeg_std_error");
        resolve(s_functions.createDecompress, "jpeg_CreateDecompress");
        resolve(s_functions.memSrc, "jpeg_mem_src");
        resolve(s_functions.readHeader, "jpeg_read_header");
        resolve(s_functions.startDecompress, "jpeg_start_decompress");
        resolve(s_functions.readScanlines, "jpeg_read_scanlines");
        resolve(s_functions.finishDecompress, "jpeg_finish_decompress");
        resolve(s_functions.destroyDecompress, "jpeg_destroy_decompress");
    } catch (...) {
        ::dlclose(s_handle);
        s_handle = nullptr;
        throw;
    }
}

void unloadIfUnused()
{
    const std::lock_guard lock(s_mutex);
    // A new user may have arrived since this was queued, or an earlier queued call may have
    // unloaded already, so both are checked again.
    if (s_users == 0 && s_handle) {
        ::dlclose(s_handle);
        s_handle = nullptr;
    }
}

} // namespace

JpegLibrary::JpegLibrary()
{
    const std::lock_guard lock(s_mutex);
    // If load() throws, the count has not gone up yet, and no destructor will run to lower it.
    if (!s_handle)
        load();
    ++s_users;
    m_functions = s_functions;
}

JpegLibrary::~JpegLibrary()
{
    const std::lock_guard lock(s_mutex);
    if (--s_users == 0 && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), unloadIfUnused, Qt::QueuedConnection);
}

bool JpegLibrary::isLoaded()
{
    const std::lock_guard lock(s_mutex);
    return s_handle;
}
