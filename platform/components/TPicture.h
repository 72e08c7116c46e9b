#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <stdexcept>

class QByteArray;

class PictureError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A picture: empty, or one graphic (a bitmap or a JPEG image) held as a
// 32-bit image. Every change raises OnChange.
class TPicture : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Empty, Bitmap, Jpeg };

    explicit TPicture(QObject *parent = nullptr);

    Kind GraphicKind() const { return m_kind; }
    bool HasGraphic() const { return m_kind != Kind::Empty; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage &Image() const { return m_image; }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }

    // Loads a JPEG (decoded with libjpeg) or a bitmap; raises PictureError
    // naming the file when it cannot be read or decoded.
    void LoadFromFile(const QString &path);
    void LoadFromData(const QByteArray &data, const QString &nameForErrors);
    void Assign(const TPicture *other);
    void Clear();

    void SetOnChange(std::function<void()> handler) { m_onChange = std::move(handler); }

private:
    void set(Kind kind, const QImage &image);

    Kind m_kind = Kind::Empty;
    QImage m_image;
    bool m_transparent = false;
    std::function<void()> m_onChange;
};
