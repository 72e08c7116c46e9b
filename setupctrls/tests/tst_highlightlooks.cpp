/*
 * Checks the pixels, names and menu entries that follow from a highlight's kind and title. Some
 * tests tint a plain image directly through HighlightStyle and compare chosen points; others build
 * a BoardWindow, show it so that its highlights paint, and then read the looks they made. The two
 * routes meet where a look built by a shown highlight must equal what tinted() computes. A
 * function ending in _data is a table: Qt Test runs it first and then calls the test of that name
 * once per row.
 */
#include "BoardWindow.h"
#include "GuideClasses.h"
#include "HighlightStyle.h"
#include "HighlightTitle.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"

#include <QTest>

using Guide::THighlightType;

namespace {

// Format_RGB32 images report alpha 255 from pixel(), and qRgb() sets alpha 255 too, so an
// untouched pixel equals this value exactly.
const QRgb kGrey = qRgb(100, 100, 100);

QImage greyImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kGrey);
    return image;
}

enum class Look { Idle, Hot, Focus };

// A look of a highlight of that type, tinted as its first paint does it.
QImage tinted(QImage image, THighlightType type, Look look)
{
    const HighlightStyle &style = HighlightStyle::of(type);
    const float strength = look == Look::Idle ? style.idleStrength
        : look == Look::Hot                   ? style.hotStrength
                                              : style.focusStrength;
    // The image came in by value and QImage copies its pixels on the first write, so the caller's
    // image keeps its own. Focus alone asks for the white core.
    HighlightStyle::tintEllipse(image, strength, style.tint, look == Look::Focus);
    return image;
}

} // namespace

// Registers Look with Qt's meta-type system for use as a table column. The macro has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Look)

class TestHighlightLooks : public QObject
{
    Q_OBJECT

private slots:
    // Tints have red in the lowest byte: 0x00FFFF raises red and green and lowers blue, as the
    // settings pixels in workedExamples_data() show. Focus strength has no column because styles()
    // expects 1.0 for all three kinds.
    void styles_data()
    {
        QTest::addColumn<THighlightType>("type");
        QTest::addColumn<quint32>("tint");
        QTest::addColumn<float>("idle");
        QTest::addColumn<float>("hot");
        QTest::addColumn<QString>("menuCaption");
        QTest::newRow("options") << THighlightType::htOptions << 0xFF0000u << 0.25f << 0.5f << "&Options";
        QTest::newRow("settings") << THighlightType::htSettings << 0x00FFFFu << 0.5f << 0.75f << "&Settings";
        QTest::newRow("calibration") << THighlightType::htCalibration << 0x0000FFu << 0.5f << 0.75f << "&Calibration";
    }

    void styles()
    {
        QFETCH(THighlightType, type);
        QFETCH(quint32, tint);
        QFETCH(float, idle);
        QFETCH(float, hot);
        QFETCH(QString, menuCaption);
        const HighlightStyle &style = HighlightStyle::of(type);
        QCOMPARE(style.tint.value, tint);
        QCOMPARE(style.idleStrength, idle);
        QCOMPARE(style.hotStrength, hot);
        QCOMPARE(style.focusStrength, 1.0f);
        QCOMPARE(QString::fromLatin1(style.menuCaption), menuCaption);
    }

    // A channel becomes old + (tint - old) * weight * strength. At the centre the weight is 0.16,
    // so settings idle gives 100 + 155 * 0.16 * 0.5 = 112.4, stored as 112, and blue 100 - 100 *
    // 0.08 = 92. Pixel (60, 32) is 28 of 32 pixels out, radius 0.875, where the weight is 1: 100 +
    // 155 * 0.5 = 177.5.
    void workedExamples_data()
    {
        QTest::addColumn<int>("grey");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<Look>("look");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("centre idle") << 100 << QPoint(32, 32) << Look::Idle << QColor(112, 112, 92);
        QTest::newRow("radius 0.875 idle, 177.5 to even")
            << 100 << QPoint(60, 32) << Look::Idle << QColor(178, 178, 50);
        QTest::newRow("radius 0.875 focus: white") << 100 << QPoint(60, 32) << Look::Focus << QColor(255, 255, 255);
        QTest::newRow("corner idle") << 100 << QPoint(0, 0) << Look::Idle << QColor(100, 100, 100);
        QTest::newRow("corner hot") << 100 << QPoint(64, 0) << Look::Hot << QColor(100, 100, 100);
        QTest::newRow("corner focus") << 100 << QPoint(64, 64) << Look::Focus << QColor(100, 100, 100);
        // 98 + 157 * 0.5 = 176.5 goes down to 176 while 177.5 goes up to 178; rounding halves up
        // would give 177 here.
        QTest::newRow("176.5 to even") << 98 << QPoint(60, 32) << Look::Idle << QColor(176, 176, 49);
    }

    // A 65 x 65 settings highlight over grey (100, 100, 100): the pure tint,
    // and the looks a real highlight builds from the photograph under it.
    void workedExamples()
    {
        QFETCH(int, grey);
        QFETCH(QPoint, pixel);
        QFETCH(Look, look);
        QFETCH(QColor, expected);
        QImage background(65, 65, QImage::Format_RGB32);
        background.fill(QColor(grey, grey, grey));
        QCOMPARE(QColor(tinted(background, THighlightType::htSettings, look).pixel(pixel)), expected);
        // Only rows whose grey is the picture's own colour can be repeated with a real highlight;
        // for the others the direct tint above is the whole check.
        if (grey != BoardWindow::kPictureColor.red())
            return;

        BoardWindow window;
        TBoardHighlight *h = window.addHighlight("H", "Power", THighlightType::htSettings, QRect(120, 60, 65, 65));
        QVERIFY(window.show());
        const QImage &built = look == Look::Idle ? h->IdleImage() : look == Look::Hot ? h->HotImage() : h->FocusImage();
        QCOMPARE(QColor(built.pixel(pixel)), expected);
        QTRY_COMPARE(lookOf(h), QString("idle"));
    }

    void outsideEllipseUnchanged_data()
    {
        QTest::addColumn<THighlightType>("type");
        QTest::addColumn<Look>("look");
        for (THighlightType type :
             {THighlightType::htOptions, THighlightType::htSettings, THighlightType::htCalibration})
            for (Look look : {Look::Idle, Look::Hot, Look::Focus})
                QTest::addRow("type %d look %d", int(type), int(look)) << type << look;
    }

    // Corners and the ellipse's own boundary (d = 1) keep their pixels; one
    // step inside the boundary is tinted.
    void outsideEllipseUnchanged()
    {
        QFETCH(THighlightType, type);
        QFETCH(Look, look);
        const QImage image = tinted(greyImage(65, 65), type, look);
        // Centre (32, 32), both radii 32. (5, 5) is 27 off on both axes, about 38 pixels from the
        // centre, and (59, 10) is about 35, so both lie outside the ellipse though well within the
        // rectangle.
        for (QPoint p : {QPoint(0, 0), QPoint(64, 0), QPoint(0, 64), QPoint(64, 64), QPoint(0, 32), QPoint(64, 32),
                         QPoint(32, 0), QPoint(32, 64), QPoint(5, 5), QPoint(59, 10)})
            QCOMPARE(image.pixel(p), kGrey);
        for (QPoint p : {QPoint(1, 32), QPoint(32, 63), QPoint(32, 32)})
            QVERIFY(image.pixel(p) != kGrey);
    }

    void ringMeetsInnerDisc_data()
    {
        QTest::addColumn<bool>("whiteCore");
        QTest::addColumn<int>("lowestRingValue");
        QTest::addColumn<int>("highestRingValue");
        // Black under a white tint at strength 1: a channel is 255 * weight.
        // Inner disc 0.16 (41); the ring starts at 0.16 and rises 0.016 a pixel.
        QTest::newRow("idle and hot: no step") << false << 41 << 46;
        // 255 * 0.32 = 81.6 gives 82 where the ring starts, and 255 * 0.352 = 89.8 gives 90 one
        // pixel further out; the walk may stop on either.
        QTest::newRow("focus: doubled ring steps to 0.32") << true << 82 << 90;
    }

    void ringMeetsInnerDisc()
    {
        QFETCH(bool, whiteCore);
        QFETCH(int, lowestRingValue);
        QFETCH(int, highestRingValue);
        QImage image(1001, 1001, QImage::Format_RGB32);
        image.fill(Qt::black);
        HighlightStyle::tintEllipse(image, 1.0f, Colors::clWhite, whiteCore);
        // Walk the middle row from the centre outward to the ring (radius 0.77 lies at x = 115).
        int x = 500;
        // Stops at the first value that is not the inner disc's 41. If no ring is met, x ends at
        // 0, still inside the image, and the range check below fails.
        while (x > 0 && qRed(image.pixel(x, 500)) == 41)
            --x;
        QVERIFY2(x >= 113 && x <= 116, qPrintable(QString("ring begins at x = %1").arg(x)));
        const int firstRing = qRed(image.pixel(x, 500));
        QVERIFY2(firstRing >= lowestRingValue && firstRing <= highestRingValue, qPrintable(QString::number(firstRing)));
    }

    // 41 x 385: the tint reaches near the top and bottom in the middle
    // column, as only an ellipse inscribed in the whole rectangle does.
    void tallHighlightDrawsEllipse()
    {
        // Centre (20, 192), radii 20 and 192. (20, 5) is 187 of 192 up: inside the ellipse but far
        // outside a circle of radius 20. (5, 40) gives 0.75 squared plus 0.79 squared, about 1.19,
        // which is above 1 and so outside.
        const QImage image = tinted(greyImage(41, 385), THighlightType::htOptions, Look::Idle);
        QVERIFY(image.pixel(20, 5) != kGrey);
        QVERIFY(image.pixel(20, 379) != kGrey);
        QVERIFY(image.pixel(2, 192) != kGrey);
        QCOMPARE(image.pixel(0, 192), kGrey);
        QCOMPARE(image.pixel(20, 0), kGrey);
        QCOMPARE(image.pixel(5, 40), kGrey); // beside the narrow top of the ellipse
    }

    void onePixelSpan_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QPoint>("edge");
        QTest::newRow("width 1") << QSize(1, 65) << QPoint(0, 32) << QPoint(0, 0);
        QTest::newRow("height 1") << QSize(65, 1) << QPoint(32, 0) << QPoint(64, 0);
        // With both axes one pixel long there is no edge to look at; the negative point makes
        // onePixelSpan() skip that check.
        QTest::newRow("1 x 1") << QSize(1, 1) << QPoint(0, 0) << QPoint(-1, -1);
    }

    // A one-pixel axis is the centre line: tinted as the middle of the ellipse.
    void onePixelSpan()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, centre);
        QFETCH(QPoint, edge);
        const QImage image = tinted(greyImage(size.width(), size.height()), THighlightType::htSettings, Look::Idle);
        // The centre colour of the 65 x 65 example. A span of 1 has radius 0, so the offset along
        // it must count as 0 and not be divided by the radius.
        QCOMPARE(QColor(image.pixel(centre)), QColor(112, 112, 92));
        if (edge.x() >= 0)
            QCOMPARE(image.pixel(edge), kGrey);
    }

    // An identifier keeps letters, digits and underscores but drops digits that come before the
    // first letter or underscore. The display form loses only its ampersands, so A && B is left
    // with the two spaces that stood around them.
    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("display");
        QTest::newRow("words") << "Power Selection Jumper"
                               << "PowerSelectionJumper"
                               << "Power Selection Jumper";
        QTest::newRow("accelerator") << "&USB Connector"
                                     << "USBConnector"
                                     << "USB Connector";
        QTest::newRow("identifier already") << "LED"
                                            << "LED"
                                            << "LED";
        QTest::newRow("doubled ampersand") << "A && B"
                                           << "AB"
                                           << "A  B";
        QTest::newRow("leading digits and punctuation") << "12. _Filter-2"
                                                        << "_Filter2"
                                                        << "12. _Filter-2";
        QTest::newRow("leading digits kept after letter") << "3D view"
                                                          << "Dview"
                                                          << "3D view";
        QTest::newRow("nothing left") << "12 - 34!"
                                      << ""
                                      << "12 - 34!";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void titles()
    {
        QFETCH(QString, title);
        QFETCH(QString, identifier);
        QFETCH(QString, display);
        QCOMPARE(HighlightTitle::makeIdentifier(title), identifier);
        QCOMPARE(HighlightTitle::display(title), display);

        TBoardHighlight h;
        h.SetTitle("x");
        h.SetTitle(title);
        QCOMPARE(h.IdentTitle(), identifier);
        QCOMPARE(h.DisplayTitle(), display);
    }

    // A look first wanted later shows what lay under the highlight at its
    // first paint, not the state a lower overlapping highlight is in now.
    void laterLooksKeepTheFirstPaintsBackground()
    {
        BoardWindow reference;
        reference.addHighlight("Lower", "Power", THighlightType::htSettings, QRect(20, 20, 65, 65));
        TBoardHighlight *expected =
            reference.addHighlight("Upper", "LED", THighlightType::htOptions, QRect(60, 40, 65, 65));
        QVERIFY(reference.show());

        BoardWindow window;
        TBoardHighlight *lower =
            window.addHighlight("Lower", "Power", THighlightType::htSettings, QRect(20, 20, 65, 65));
        TBoardHighlight *upper = window.addHighlight("Upper", "LED", THighlightType::htOptions, QRect(60, 40, 65, 65));
        QVERIFY(window.show());
        // Lights the lower highlight before the upper one's hot and focus looks are first asked
        // for. Board pixel (80, 52), for example, is on the lower ring, 28 of 32 pixels out, and
        // is (20, 12) in the upper image, so a look built from the present board would differ from
        // the reference.
        QVERIFY(openPopup(lower));
        QVERIFY(lower->Lit());
        QVERIFY(lower->CurrentImage() != lower->IdleImage());
        QCOMPARE(upper->HotImage(), expected->HotImage());
        QCOMPARE(upper->FocusImage(), expected->FocusImage());
    }

    // The looks and the menu entry are made once; a later change of kind
    // rebuilds neither, also for the looks first wanted after it.
    void typeChangeAfterFirstPaintKeepsDrawingAndMenu()
    {
        BoardWindow window;
        TBoardHighlight *h = window.addHighlight("H", "LED", THighlightType::htOptions, QRect(20, 20, 65, 65));
        QVERIFY(window.show());
        const QImage idle = h->IdleImage();
        QTRY_COMPARE(lookOf(h), QString("idle"));

        h->SetHighlightType(THighlightType::htCalibration);
        QCOMPARE(h->IdleImage(), idle);
        QImage photograph(h->size(), QImage::Format_RGB32);
        photograph.fill(BoardWindow::kPictureColor);
        // First request for the hot look, after the change of kind. Calibration would tint with
        // 0x0000FF at 0.75; the options tint at 0.5 has to come out.
        QCOMPARE(h->HotImage(), tinted(photograph, THighlightType::htOptions, Look::Hot));
        QCOMPARE(h->FocusImage(), tinted(photograph, THighlightType::htOptions, Look::Focus));
        QTRY_COMPARE(lookOf(h), QString("idle"));
        QCOMPARE(window.topLevelCaptions(), QStringList({"&File", "&Options", "&Help"}));
        QCOMPARE(window.entryCaptions("&Options"), QStringList{"LED"});
    }
};

// Used in place of QTEST_MAIN because the application has to be a TApplication and the component
// classes are registered before a test builds a BoardWindow. The application comes first since Qt
// allows no widget without one.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestHighlightLooks t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_highlightlooks.moc"
