#pragma once

#include <QImage>
#include <QString>

// Encodes a picture as a baseline JFIF file, 8 bits per sample, three
// components; throws std::runtime_error naming the file when that fails.
class JpegWriter
{
public:
    static void write(const QImage &image, const QString &path, int quality);
};
