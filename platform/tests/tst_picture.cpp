/*
 * Tests JPEG decoding and the picture class that loads through it, using images made in memory by
 * pattern and encoded. Good data must match the toolkit's own reader; damaged, oversized or
 * many-scan data must raise an error with a clear message. Some inputs are built by altering an
 * encoded file's bytes, and one is written with libjpeg directly because it needs its own scan
 * script. The file tests check that devices, folders and pipes are refused.
 */
#include "JpegDecoder.h"
#include "TApplication.h"
#include "TPicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include <jpeglib.h>

namespace {

// The largest values are 63 * 4 = 252, 47 * 5 = 235 and (63 + 47) * 2 = 220, so no channel wraps
// and the gradients stay smooth.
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

// A baseline JPEG whose frame header claims another size.
QByteArray withClaimedSize(QByteArray jpeg, int width, int height)
{
    // FF C0 opens the baseline frame header. Two length bytes and one precision byte follow, so
    // height sits at offsets 5 and 6 and width at 7 and 8, high byte first: 20000 is 0x4E20,
    // stored as 4E 20.
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    return jpeg;
}

// A valid progressive grey JPEG that refines every coefficient one bit per
// scan: 64 x 11 = 704 scans, each a pass over the whole picture.
QByteArray manyScanJpeg()
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Given a null buffer and size zero, jpeg_mem_dest allocates the memory itself and leaves it
    // to the caller to free.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    std::vector<jpeg_scan_info> scans;
    for (int k = 0; k < 64; ++k) {
        for (int al = 10; al >= 0; --al) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.Ss = k;
            scan.Se = k;
            // Ah is the bit position reached by the previous scan, zero for the first. Each
            // coefficient thus goes through the pairs 0/10, 10/9, 9/8 and so on to 1/0, which
            // makes 11 scans.
            scan.Ah = al == 10 ? 0 : al + 1;
            scan.Al = al;
            scans.push_back(scan);
        }
    }
    // libjpeg keeps this pointer and does not copy the script, so it is set only once the vector
    // has stopped growing, and the vector must outlive the compression.
    info.scan_info = scans.data();
    info.num_scans = int(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(16);
    for (int x = 0; x < 16; ++x)
        row[size_t(x)] = static_cast<unsigned char>(x * 16);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // The QByteArray takes its own copy, so the buffer can be freed afterwards.
    const QByteArray data(reinterpret_cast<const char *>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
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
        // Both images need the same pixel format, or the comparison would fail for a reason other
        // than the pixels.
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
        // Byte 3 is the code of the first marker after the two-byte start marker.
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
        // A failed load must leave the picture empty, not holding a partly decoded image.
        QVERIFY(!picture.HasGraphic());
    }

    void hostileJpegsFailBeforeTheWork_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        // Would take 1.6 GB and a decode of 400 million pixels of nothing.
        QTest::newRow("20000 x 20000 pixels")
            << withClaimedSize(encoded(pattern(), "JPG"), 20000, 20000) << "image too large (20000 x 20000)";
        // The file is well formed, as manyScanJpegIsValid shows with the toolkit's reader, so only
        // the limit on scans can reject it.
        QTest::newRow("704 scans") << manyScanJpeg() << "more than 256 scans";
    }

    void hostileJpegsFailBeforeTheWork()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        try {
            JpegDecoder::decode(data);
            QFAIL("no error raised");
        } catch (const JpegError &e) {
            // The whole text is compared, so a failure for some other reason does not pass as the
            // expected refusal.
            QCOMPARE(QString::fromUtf8(e.what()), "Invalid JPEG image: " + reason);
        }
    }

    void manyScanJpegIsValid() { QCOMPARE(QImage::fromData(manyScanJpeg(), "JPG").size(), QSize(16, 16)); }

    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("endless device") << "/dev/zero";
        QTest::newRow("folder") << "/";
        // Not a path but a word that the test recognises: it then creates a real pipe in its own
        // temporary folder.
        QTest::newRow("pipe without a writer") << "fifo";
    }

    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, path);
        QTemporaryDir folder;
        if (path == "fifo") {
            // The pipe gets an ordinary picture name, so the refusal must come from the kind of
            // file and not from its extension.
            path = folder.filePath("board.jpg");
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        TPicture picture;
        try {
            picture.LoadFromFile(path);
            QFAIL("no error raised");
        } catch (const PictureError &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("Cannot open picture %1: not a regular file").arg(path));
        }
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
        // BMP stores pixels without loss, so an exact match can be expected here.
        QCOMPARE(picture.Image().pixel(10, 5), pattern().pixel(10, 5));
        picture.Clear();
        QVERIFY(!picture.HasGraphic());
        // One report from the load and one from Clear().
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
