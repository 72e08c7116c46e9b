#include "JpegDecoder.h"

#include "FreshPages.h"

#include <QByteArray>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

namespace {

// Hostile headers must not make us allocate or work without bound: a
// picture of 8192 x 8192 pixels is far larger than any board photograph.
constexpr unsigned long long kMaxPixels = 8192ULL * 8192ULL;
constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;
// A progressive file of many tiny scans costs a full pass over the
// picture each; real files have about ten.
constexpr int kMaxScans = 256;

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void stopDecoding(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    std::longjmp(manager->jump, 1);
}

[[noreturn]] void errorExit(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    stopDecoding(info);
}

void emitMessage(j_common_ptr info, int level)
{
    // A negative level is a warning about corrupt data. libjpeg would carry
    // on and fill what is missing, which hides a damaged file and, for a
    // large picture, costs a whole decode for nothing.
    if (level < 0)
        errorExit(info);
}

void checkScanCount(j_common_ptr info)
{
    const auto *decompressor = reinterpret_cast<j_decompress_ptr>(info);
    if (decompressor->input_scan_number > kMaxScans) {
        auto *manager = reinterpret_cast<ErrorManager *>(info->err);
        std::snprintf(manager->message, sizeof manager->message, "more than %d scans", kMaxScans);
        stopDecoding(info);
    }
}

void outputMessage(j_common_ptr) { }

} // namespace

bool JpegDecoder::looksLikeJpeg(const QByteArray &data)
{
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

namespace {

// Kept apart from decode() so that no C++ object lives in the frame that
// setjmp returns to twice; the image belongs to the caller.
bool runDecoder(jpeg_decompress_struct &info, ErrorManager &errors, jpeg_progress_mgr &progress, const QByteArray &data,
                QImage &image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    progress.progress_monitor = checkScanCount;
    info.progress = &progress;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (static_cast<unsigned long long>(info.image_width) * info.image_height > kMaxPixels) {
        std::snprintf(errors.message, sizeof errors.message, "image too large (%u x %u)", info.image_width,
                      info.image_height);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);

    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "image too large (%u x %u)", info.output_width,
                      info.output_height);
        return false;
    }
    FreshPages::populate(image.constBits(), image.sizeInBytes());
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

QImage JpegDecoder::decode(const QByteArray &data)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = errorExit;
    errors.base.emit_message = emitMessage;
    errors.base.output_message = outputMessage;

    jpeg_progress_mgr progress{};
    QImage image;
    const bool ok = runDecoder(info, errors, progress, data, image);
    jpeg_destroy_decompress(&info);
    if (!ok)
        throw JpegError(std::string("Invalid JPEG image: ") + errors.message);
    return image;
}
