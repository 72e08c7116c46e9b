/*
 * Turns an image into 24-bit RGB rows and feeds them to libjpeg, which writes to a C stream. A
 * fatal libjpeg error calls a handler that must not return, so the handler jumps back into the
 * encoding step; that returns false, and the caller throws. One object owns both the compressor
 * and the stream and releases them on success and on an exception alike.
 */
#include "JpegWriter.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace {

struct ErrorManager
{
    // Must stay the first member, since errorExit casts the library's pointer to it back to the
    // whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr info)
{
    auto *manager = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Everything that setjmp must survive lives outside the function that calls it.
struct Encoder
{
    jpeg_compress_struct info{};
    ErrorManager errors{};
    std::FILE *file = nullptr;

    ~Encoder()
    {
        jpeg_destroy_compress(&info);
        if (file)
            std::fclose(file);
    }
};

bool encode(Encoder &encoder, const QImage &rgb, int quality)
{
    // Create no object with a destructor between here and the jump: longjmp would skip it.
    if (setjmp(encoder.errors.jump))
        return false;
    jpeg_stdio_dest(&encoder.info, encoder.file);
    encoder.info.image_width = static_cast<JDIMENSION>(rgb.width());
    encoder.info.image_height = static_cast<JDIMENSION>(rgb.height());
    encoder.info.input_components = 3;
    encoder.info.in_color_space = JCS_RGB;
    // Reads the colour space set above and resets the density fields, so it has to stand between
    // the two.
    jpeg_set_defaults(&encoder.info);
    jpeg_set_quality(&encoder.info, quality, TRUE);
    encoder.info.write_JFIF_header = TRUE;
    encoder.info.density_unit = 1;
    encoder.info.X_density = 96;
    encoder.info.Y_density = 96;
    jpeg_start_compress(&encoder.info, TRUE);
    while (encoder.info.next_scanline < encoder.info.image_height) {
        // Rows go in one at a time because QImage pads each to four bytes: 5 pixels fill 15 bytes
        // of a 16-byte row.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(encoder.info.next_scanline)));
        jpeg_write_scanlines(&encoder.info, &row, 1);
    }
    jpeg_finish_compress(&encoder.info);
    return true;
}

} // namespace

void JpegWriter::write(const QImage &image, const QString &path, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    Encoder encoder;
    encoder.info.err = jpeg_std_error(&encoder.errors.base);
    encoder.errors.base.error_exit = errorExit;
    jpeg_create_compress(&encoder.info);
    encoder.file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!encoder.file)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + std::strerror(errno));
    if (!encode(encoder, rgb, quality))
        throw std::runtime_error("cannot encode " + path.toStdString() + ": " + encoder.errors.message);
    const bool flushed = std::fflush(encoder.file) == 0 && !std::ferror(encoder.file);
    const bool closed = std::fclose(encoder.file) == 0;
    // Keeps the destructor from closing the stream a second time.
    encoder.file = nullptr;
    if (!flushed || !closed)
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + std::strerror(errno));
}
