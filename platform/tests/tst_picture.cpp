#include "JpegDecoder.h"
#include "TApplication.h"
#include "TPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

namespace {

QImage pattern()
{
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    return image;
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}

} // namespace

class TestPicture : public QObject
{
    Q_OBJECT

private slots:
    void decodesLikeTheToolkitsReader()
    {
        const QByteArray jpeg = encoded(pattern(), "JPG");
        QVERIFY(JpegDecoder::looksLikeJpeg(jpeg));
        const QImage ours = JpegDecoder::decode(jpeg);
        QImage theirs = QImage::fromData(jpeg, "JPG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(ours.size(), QSize(64, 48));
        QCOMPARE(ours, theirs);
    }

    void damagedFilesRaiseErrors_data()
    {
        QTest::addColumn<QByteArray>("data");
        const QByteArray jpeg = encoded(pattern(), "JPG");
        QTest::newRow("truncated") << jpeg.left(jpeg.size() / 2);
        QTest::newRow("header only") << jpeg.left(20);
        QTest::newRow("start marker only") << QByteArray("\xFF\xD8\xFF", 3);
        QByteArray corrupt = jpeg;
        for (int i = 200; i < 260 && i < corrupt.size(); ++i)
            corrupt[i] = char(0xFF);
        QTest::newRow("corrupt scan") << corrupt;
        QByteArray badHeader = jpeg;
        badHeader[3] = char(0x01);
        QTest::newRow("bad marker") << badHeader;
    }

    void damagedFilesRaiseErrors()
    {
        QFETCH(QByteArray, data);
        QVERIFY_THROWS_EXCEPTION(JpegError, JpegDecoder::decode(data));
    }

    void pictureNamesTheFileItCannotRead_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("truncated jpeg") << encoded(pattern(), "JPG").left(100);
        QTest::newRow("not a picture") << QByteArray("hello");
        QTest::newRow("truncated bitmap") << encoded(pattern(), "BMP").left(40);
        QTest::newRow("empty") << QByteArray();
    }

    void pictureNamesTheFileItCannotRead()
    {
        QFETCH(QByteArray, data);
        TPicture picture;
        try {
            picture.LoadFromData(data, "photo.jpg");
            QFAIL("no error raised");
        } catch (const PictureError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).startsWith("photo.jpg: "), e.what());
        }
        QVERIFY(!picture.HasGraphic());
    }

    void missingFileIsAnError()
    {
        TPicture picture;
        QVERIFY_THROWS_EXCEPTION(PictureError, picture.LoadFromFile("/nonexistent/board.jpg"));
    }

    void loadsBitmapsAndReportsChanges()
    {
        TPicture picture;
        int changes = 0;
        picture.SetOnChange([&] { ++changes; });
        picture.LoadFromData(encoded(pattern(), "BMP"), "p.bmp");
        QCOMPARE(picture.GraphicKind(), TPicture::Kind::Bitmap);
        QCOMPARE(picture.Image().pixel(10, 5), pattern().pixel(10, 5));
        picture.Clear();
        QVERIFY(!picture.HasGraphic());
        QCOMPARE(changes, 2);
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestPicture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picture.moc"
