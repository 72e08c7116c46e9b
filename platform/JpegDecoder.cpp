#include "JpegDecoder.h"

#include <QByteArray>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    int warnings;
};

[[noreturn]] void errorExit(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void emitMessage(j_common_ptr info, int level)
{
    // A negative level is a warning about corrupt data; libjpeg carries on
    // and fills what is missing, which would hide a damaged file.
    if (level < 0) {
        auto *manager = reinterpret_cast<ErrorManager *>(info->err);
        if (manager->warnings++ == 0)
            (*info->err->format_message)(info, manager->message);
    }
}

void outputMessage(j_common_ptr) {}

} // namespace

bool JpegDecoder::looksLikeJpeg(const QByteArray &data)
{
    return data.size() >= 3 && uchar(data[0]) == 0xFF && uchar(data[1]) == 0xD8 && uchar(data[2]) == 0xFF;
}

namespace {

// Kept apart from decode() so that no C++ object lives in the frame that
// setjmp returns to twice; the image belongs to the caller.
bool runDecoder(jpeg_decompress_struct &info, ErrorManager &errors, const QByteArray &data, QImage &image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);

    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "image too large (%u x %u)", info.output_width,
                      info.output_height);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return errors.warnings == 0;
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

    QImage image;
    const bool ok = runDecoder(info, errors, data, image);
    jpeg_destroy_decompress(&info);
    if (!ok)
        throw JpegError(std::string("Invalid JPEG image: ") + errors.message);
    return image;
}
