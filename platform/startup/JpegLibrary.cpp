/*
 * Loads the codec for its first holder and counts the holders; the last one to go queues the
 * unloading. One mutex guards the library, the count and the table of functions.
 */
#include "JpegLibrary.h"

#include "JpegDecoder.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMetaObject>
#include <mutex>
#include <string>

namespace {

std::mutex s_mutex;
QLibrary s_library(QStringLiteral(VARN_JPEG_NAME), VARN_JPEG_VERSION);
int s_users = 0;
// Its pointers are valid only while the library is loaded.
JpegLibrary::Functions s_functions{};

template <class Function> void resolve(Function &function, const char *name)
{
    function = reinterpret_cast<Function>(s_library.resolve(name));
    if (!function)
        throw JpegError(std::string(VARN_JPEG_SONAME " has no ") + name);
}

void load()
{
    if (!s_library.load())
        throw JpegError("Cannot load the JPEG library: " + s_library.errorString().toStdString());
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
        // Leaves isLoaded() false, so the next holder starts afresh instead of using a half-filled
        // table.
        s_library.unload();
        throw;
    }
}

void unloadIfUnused()
{
    const std::lock_guard lock(s_mutex);
    // A new holder may have arrived since this call was queued, so the count is checked again.
    if (s_users == 0 && s_library.isLoaded())
        s_library.unload();
}

} // namespace

JpegLibrary::JpegLibrary()
{
    const std::lock_guard lock(s_mutex);
    if (!s_library.isLoaded())
        load();
    // Counted only after load() succeeds: a constructor that throws gets no destructor call to
    // take the count back.
    ++s_users;
    m_functions = s_functions;
}

JpegLibrary::~JpegLibrary()
{
    const std::lock_guard lock(s_mutex);
    // Runs in the application object's thread, whichever thread drops the last holder.
    if (--s_users == 0 && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), unloadIfUnused, Qt::QueuedConnection);
}

bool JpegLibrary::isLoaded()
{
    const std::lock_guard lock(s_mutex);
    return s_library.isLoaded();
}
