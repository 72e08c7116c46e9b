#include "BoardWindow.h"
#include "GuideClasses.h"
#include "HighlightStyle.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TForm.h"
#include "TPopupForm.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

using Guide::THighlightType;

// The looks of highlights at a scale factor match the tint formula applied
// to the photograph's screen pixels where they land, to one level: at a
// fractional scale a control's place falls between screen pixels. The scale
// factor is fixed when a program starts, so each row runs this program again
// with QT_SCALE_FACTOR set and reads what it measured.

namespace {

const char *const kChildVariable = "VARN_TEST_SCALE_CHILD";

struct Placed
{
    const char *name;
    THighlightType type;
    QRect bounds;
};

// Odd sizes and places, so that every fraction of a pixel comes up.
const Placed kHighlights[] = {
    {"Settings", THighlightType::htSettings, QRect(45, 13, 73, 73)},
    {"Options", THighlightType::htOptions, QRect(121, 61, 65, 97)},
    {"Calibration", THighlightType::htCalibration, QRect(203, 33, 49, 49)},
};

QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

int worstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max(
                {worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// The worst difference, over the highlight's place on the window, between
// what the window shows and the tint of the bare photograph there.
int worstShown(TBoardHighlight *h, const QImage &photograph, const Placed &placed, float strength, bool whiteCore)
{
    const qreal ratio = h->devicePixelRatioF();
    const QPointF inWindow = QPointF(h->mapTo(h->window(), QPoint(0, 0))) * ratio;
    // The nearest pixel, halves up, as the painter places an image there.
    const QRect landing(QPoint(int(std::floor(inWindow.x() + 0.5)), int(std::floor(inWindow.y() + 0.5))),
                        h->IdleImage().size());
    QImage expected = photograph.copy(landing);
    HighlightStyle::tintEllipse(expected, strength, HighlightStyle::of(placed.type).tint, whiteCore);
    const QImage shown = rgb(h->window()->grab().toImage()).copy(landing);
    // The look itself stands there pixel for pixel, not resampled.
    if (shown != rgb(h->CurrentImage()))
        return 256;
    return worstDifference(expected, shown);
}

// Run with the scale in force: prints "NAME LOOK WORST" for each of the
// three looks of each highlight, alone on its board: idle, focus (its popup
// open under the pointer) and hot (the main window active again).
int measure()
{
    const QImage noise = noisePicture(BoardWindow::kPictureSize);
    BoardWindow bare;
    loadPicture(*bare.board, noise);
    if (!bare.show())
        return 2;
    const QImage photograph = rgb(bare.form->grab().toImage());
    for (const Placed &p : kHighlights) {
        BoardWindow window;
        loadPicture(*window.board, noise);
        TBoardHighlight *h = window.addHighlightWithPanel(p.name, p.name, p.type, p.bounds);
        if (!window.show() || !QTest::qWaitFor([h] { return &h->CurrentImage() == &h->IdleImage(); }))
            return 2;
        const HighlightStyle &style = HighlightStyle::of(p.type);
        std::printf("%s idle %d\n", p.name, worstShown(h, photograph, p, style.idleStrength, false));
        if (!openPopup(h) || !QTest::qWaitFor([h] { return &h->CurrentImage() == &h->FocusImage(); }))
            return 3;
        std::printf("%s focus %d\n", p.name, worstShown(h, photograph, p, style.focusStrength, true));
        window.form->activateWindow();
        if (!QTest::qWaitFor([h] { return &h->CurrentImage() == &h->HotImage(); }))
            return 4;
        std::printf("%s hot %d\n", p.name, worstShown(h, photograph, p, style.hotStrength, false));
    }
    return 0;
}

} // namespace

class TestHighlightScale : public QObject
{
    Q_OBJECT

private slots:
    void tintsExactAtScale_data()
    {
        QTest::addColumn<QString>("scale");
        for (const char *scale : {"1", "1.25", "1.5", "1.75", "2"})
            QTest::newRow(scale) << QString::fromLatin1(scale);
    }

    void tintsExactAtScale()
    {
        QFETCH(QString, scale);
        // A screen that holds the test window at every scale, so that the
        // pointer and the window stay where the test puts them.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile screens(folder.filePath("screens.json"));
        QVERIFY(screens.open(QIODevice::WriteOnly));
        screens.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 2400, "height": 1800,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName());
        environment.insert("QT_SCALE_FACTOR", scale);
        environment.insert(kChildVariable, "1");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines = QString::fromLatin1(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3 * int(std::size(kHighlights)));
        for (const QString &line : lines)
            QVERIFY2(line.section(' ', 2).toInt() <= 1, qPrintable(line));
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    if (qEnvironmentVariableIsSet(kChildVariable))
        return measure();
    TestHighlightScale t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_highlightscale.moc"
