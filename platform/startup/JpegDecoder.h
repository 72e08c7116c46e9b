#pragma once

#include <QImage>
#include <stdexcept>

class QByteArray;

class JpegError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Decodes a JPEG straight into a 32-bit image with libjpeg. A corrupt or
// truncated file raises JpegError with libjpeg's own message; it never ends
// the process. So does a picture of more than 8192 x 8192 pixels or more
// than 256 progressive scans, which no photograph needs.
class JpegDecoder
{
public:
    static bool looksLikeJpeg(const QByteArray &data);
    static QImage decode(const QByteArray &data);
};
