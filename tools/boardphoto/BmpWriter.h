#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Device-independent bitmap, 24 bits per pixel, BITMAPINFOHEADER, rows stored
// bottom-up and padded to four bytes.
class BmpWriter
{
public:
    static QByteArray encode(const QImage &image);
    // Throws std::runtime_error naming the file when it cannot be written.
    static void write(const QImage &image, const QString &path);
};
