/*
 * Builds a whole 24-bit bitmap in memory, 54 header bytes and then the pixel rows, and saves it in
 * one write. encode() lays out the bytes through two small helpers; write() adds the file handling
 * and turns a failure into an exception.
 */
#include "BmpWriter.h"

#include <QFile>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr std::uint32_t fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t pixelsPerMetre = 3780; // 96 per inch

void put16(QByteArray &out, std::uint16_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

// Lowest byte first, whatever the host's byte order: 3780 (0x0EC4) goes out as C4 0E 00 00.
void put32(QByteArray &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

QByteArray BmpWriter::encode(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const auto width = static_cast<std::uint32_t>(rgb.width());
    const auto height = static_cast<std::uint32_t>(rgb.height());
    // Rounds up to a multiple of four: width 5 gives 15 + 3 = 18, masked to 16; width 4 stays at
    // 12.
    const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowBytes * height;
    const std::uint32_t offset = fileHeaderSize + infoHeaderSize;

    QByteArray out;
    out.reserve(static_cast<qsizetype>(offset + pixelBytes));
    out.append("BM", 2);
    put32(out, offset + pixelBytes);
    put32(out, 0);
    put32(out, offset);

    put32(out, infoHeaderSize);
    put32(out, width);
    put32(out, height); // positive: bottom-up
    put16(out, 1);      // planes
    put16(out, 24);     // bits per pixel
    put32(out, 0);      // no compression
    put32(out, pixelBytes);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, 0); // colours used
    put32(out, 0); // important colours

    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (std::uint32_t x = 0; x < width; ++x) {
            // The format stores blue first, then green and red.
            out.append(static_cast<char>(qBlue(row[x])));
            out.append(static_cast<char>(qGreen(row[x])));
            out.append(static_cast<char>(qRed(row[x])));
        }
        out.append(QByteArray(static_cast<qsizetype>(rowBytes - width * 3), '\0'));
    }
    return out;
}

void BmpWriter::write(const QImage &image, const QString &path)
{
    const QByteArray bytes = encode(image);
    QFile file(path);
    // flush() pushes out what QFile has buffered, so a full disk is noticed here and not lost in
    // the destructor.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}
