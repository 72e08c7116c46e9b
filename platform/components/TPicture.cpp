#include "TPicture.h"

#include "JpegDecoder.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

TPicture::TPicture(QObject *parent) : QObject(parent) { }

namespace {

// Far above any picture the programs show; a larger file is not one.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

[[noreturn]] void cannotOpen(const QString &path, const QString &why)
{
    throw PictureError(
        QCoreApplication::translate("TPicture", "Cannot open picture %1: %2").arg(path, why).toStdString());
}

} // namespace

void TPicture::LoadFromFile(const QString &path)
{
    // A device or a pipe named in place of a file would block the open or
    // never end the read.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        cannotOpen(path, QCoreApplication::translate("TPicture", "not a regular file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannotOpen(path, file.errorString());
    if (file.size() > kMaxFileSize)
        cannotOpen(path, QCoreApplication::translate("TPicture", "larger than 64 MiB"));
    // Only what the file holds: a read sized by the limit reserves all of it.
    LoadFromData(file.read(file.size()), path);
}

void TPicture::LoadFromData(const QByteArray &data, const QString &nameForErrors)
{
    if (JpegDecoder::looksLikeJpeg(data)) {
        try {
            set(Kind::Jpeg, JpegDecoder::decode(data));
        } catch (const JpegError &e) {
            throw PictureError(QStringLiteral("%1: %2").arg(nameForErrors, QString::fromUtf8(e.what())).toStdString());
        }
        return;
    }
    // The bitmap reader is the toolkit's own: with the format fixed and no
    // guessing, the reader does not load every image plugin to ask it first.
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!data.startsWith("BM") || !reader.read(&image))
        throw PictureError(
            QCoreApplication::translate("TPicture", "%1: not a JPEG image or a bitmap, or the file is damaged")
                .arg(nameForErrors)
                .toStdString());
    set(Kind::Bitmap, image.convertToFormat(QImage::Format_RGB32));
}

void TPicture::Assign(const TPicture *other)
{
    if (other)
        set(other->m_kind, other->m_image);
    else
        Clear();
}

void TPicture::Clear() { set(Kind::Empty, QImage()); }

void TPicture::set(Kind kind, const QImage &image)
{
    m_kind = kind;
    m_image = image;
    if (m_onChange)
        m_onChange();
}
