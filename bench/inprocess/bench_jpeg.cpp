// The board photograph decoded by our libjpeg decoder and by the toolkit's
// own JPEG reader, from the same bytes in memory.
#include "JpegDecoder.h"

#include <QFile>
#include <QImage>
#include <QTest>

class BenchJpeg : public QObject
{
    Q_OBJECT

    QByteArray m_photo;

private slots:
    void initTestCase()
    {
        QFile file(QStringLiteral(VARN_BOARD_PHOTO));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        m_photo = file.readAll();
    }

    void decode_data()
    {
        QTest::addColumn<bool>("ours");
        QTest::newRow("JpegDecoder (libjpeg)") << true;
        QTest::newRow("Qt's JPEG reader") << false;
    }

    void decode()
    {
        QFETCH(bool, ours);
        QImage image;
        if (ours) {
            QBENCHMARK {
                image = JpegDecoder::decode(m_photo);
            }
        } else {
            QBENCHMARK {
                image.loadFromData(m_photo, "JPG");
            }
        }
        QCOMPARE(image.size(), QSize(600, 615));
        QCOMPARE(image.format(), QImage::Format_RGB32);
    }
};

QTEST_GUILESS_MAIN(BenchJpeg)
#include "bench_jpeg.moc"
