/*
 * Checks the three-pin jumper control by painting it into an image and comparing single pixels
 * with the expected colours. The drawing is laid out in an upright frame and then turned to the
 * orientation, so the pixel positions of a turned control follow from the upright ones. Further
 * tests cover the click cycle of the states, the rule that open may be forbidden, the background
 * taken from the parent, and the swap of width and height, which waits for the event loop once the
 * control has been painted.
 */
#include "GuideClasses.h"
#include "JumperDrawing.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TForm.h"
#include "TPanel.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"

#include <QScreen>
#include <QTest>

using Guide::TJumperState;
using Guide::TOrientationType;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);
const QColor kYellow(255, 255, 0);
const QColor kMaroon(128, 0, 0);
// Differs from the four drawing colours above, so a background pixel cannot be mistaken for a part
// of the jumper.
const TColor kPanelColor = TColor::FromRgb(10, 200, 30);

// grab() paints the control even if it was never shown. The fixed format drops the alpha channel,
// so two images can be compared directly.
QImage shown(TThreeJumper &jumper) { return jumper.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QColor at(const QImage &image, int x, int y) { return QColor(image.pixel(x, y)); }

} // namespace

// A radio panel subclass with a class name of its own: not recognised.
class TDerivedRadioPanel : public TRadioPanel
{
    Q_OBJECT
public:
    using TRadioPanel::TRadioPanel;
};

class TestThreeJumper : public QObject
{
    Q_OBJECT

private slots:
    void metrics_data()
    {
        QTest::addColumn<QSize>("upright");
        QTest::addColumn<int>("pinInset");
        QTest::addColumn<int>("pinRadius");
        QTest::addColumn<int>("cx");
        QTest::addColumn<int>("cy");
        QTest::addColumn<int>("capReach");
        QTest::newRow("main window's jumper") << QSize(43, 18) << 10 << 3 << 21 << 9 << 13;
        // The two Hb rows share the width and differ only in height, so only cy and the pin radius
        // change. Halves round to the even number: 2.5 goes down and 3.5 goes up.
        QTest::newRow("Hb 12: 2.5 rounds to 2") << QSize(70, 12) << 16 << 2 << 35 << 6 << 21;
        QTest::newRow("Hb 16: 3.5 rounds to 4") << QSize(70, 16) << 16 << 4 << 35 << 8 << 21;
        // A tall control does not get large pins if it is narrow: the small inset of 5 holds the
        // radius at 1 despite a height of 40.
        QTest::newRow("narrow: inset bounds the radius") << QSize(20, 40) << 5 << 1 << 10 << 20 << 7;
    }

    void metrics()
    {
        QFETCH(QSize, upright);
        QFETCH(int, pinInset);
        QFETCH(int, pinRadius);
        QFETCH(int, cx);
        QFETCH(int, cy);
        QFETCH(int, capReach);
        const JumperDrawing::Metrics m = JumperDrawing::metrics(upright.width(), upright.height());
        QCOMPARE(m.pinInset, pinInset);
        QCOMPARE(m.pinRadius, pinRadius);
        QCOMPARE(m.cx, cx);
        QCOMPARE(m.cy, cy);
        QCOMPARE(m.capReach, capReach);
    }

    // Width 18, Height 43, otLeft, jsRight, default colours, on a radio
    // panel: drawn in a 43 x 18 upright frame and turned a quarter left.
    void mainWindowJumper()
    {
        TRadioPanel panel;
        panel.SetColor(kPanelColor);
        // Declared after its parent, the jumper is destroyed first and leaves the parent's child
        // list. In the opposite order the panel would try to delete an object on the stack.
        TThreeJumper jumper(&panel);
        jumper.SetBounds(64, 8, 18, 43);
        jumper.SetOrientation(TOrientationType::otLeft);
        jumper.SetJumperState(TJumperState::jsRight);
        const QImage image = shown(jumper);
        QCOMPARE(jumper.size(), QSize(18, 43));
        QCOMPARE(jumper.OrientedBitmap().size(), QSize(18, 43));

        // A quarter turn to the left takes the upright point (x, y) to (y, 42 - x). The upright
        // pins at x = 33, 21 and 10 thus land in rows 9, 21 and 32, and the right-hand cap,
        // columns 15 to 42, in rows 0 to 27.
        for (QPoint pin : {QPoint(9, 9), QPoint(9, 21), QPoint(9, 32)})
            QCOMPARE(at(image, pin.x(), pin.y()), kYellow);
        // The cap: the top 28 rows, outlined in black, maroon inside.
        for (int x = 0; x < 18; ++x) {
            QCOMPARE(at(image, x, 0), kBlack);
            QCOMPARE(at(image, x, 27), kBlack);
        }
        for (int y = 0; y < 28; ++y) {
            QCOMPARE(at(image, 0, y), kBlack);
            QCOMPARE(at(image, 17, y), kBlack);
        }
        // (1, 1) and (16, 26) lie directly inside the corners, which shows that the outline is one
        // pixel wide.
        for (QPoint p : {QPoint(4, 15), QPoint(14, 3), QPoint(9, 26), QPoint(1, 1), QPoint(16, 26)})
            QCOMPARE(at(image, p.x(), p.y()), kMaroon);
        // Below the cap: the body with its outline, the panel's colour around it.
        QCOMPARE(at(image, 9, 38), kGrey);
        // The body is one pixel narrower than the cap on each side, so its outline runs in columns
        // 1 and 16, and columns 0 and 17 show the panel.
        QCOMPARE(at(image, 1, 35), kBlack);
        QCOMPARE(at(image, 16, 35), kBlack);
        for (QPoint p : {QPoint(0, 35), QPoint(17, 35), QPoint(0, 42), QPoint(9, 42), QPoint(17, 30)})
            QCOMPARE(at(image, p.x(), p.y()), kPanelColor.ToQColor());
    }

    void freshControlAndFirstClick()
    {
        TForm form;
        TThreeJumper jumper(form.ClientArea());
        QCOMPARE(jumper.size(), QSize(43, 18));
        QCOMPARE(jumper.Orientation(), TOrientationType::otUp);
        QCOMPARE(jumper.JumperState(), TJumperState::jsOpen);
        QImage image = shown(jumper);
        // The right pin sits at width minus inset, 43 - 10 = 33, and not at 32, the mirror image
        // of column 10.
        for (int pinX : {10, 21, 33})
            QCOMPARE(at(image, pinX, 9), kYellow);
        for (QPoint p : {QPoint(4, 9), QPoint(15, 9), QPoint(27, 9), QPoint(38, 9)})
            QCOMPARE(at(image, p.x(), p.y()), kGrey);
        QCOMPARE(at(image, 21, 1), kBlack); // body outline

        // Click() works without a mouse event or a visible window. From open, the first step is to
        // the left.
        jumper.Click();
        QCOMPARE(jumper.JumperState(), TJumperState::jsLeft);
        image = shown(jumper);
        for (QPoint p : {QPoint(4, 9), QPoint(15, 9), QPoint(24, 3), QPoint(1, 16)})
            QCOMPARE(at(image, p.x(), p.y()), kMaroon);
        // The left cap spans columns 0 to 26 and the full height. It covers the left and middle
        // pins and leaves the right one free, so column 27 already shows the body.
        for (QPoint p : {QPoint(0, 9), QPoint(26, 9), QPoint(10, 0), QPoint(10, 17)})
            QCOMPARE(at(image, p.x(), p.y()), kBlack);
        // The pins are drawn over the cap, so all three stay visible.
        for (int pinX : {10, 21, 33})
            QCOMPARE(at(image, pinX, 9), kYellow);
        QCOMPARE(at(image, 27, 9), kGrey);
    }

    void borderStyleNone()
    {
        TForm form;
        TThreeJumper jumper(form.ClientArea());
        jumper.SetBorderStyle(Ctl::TBorderStyle::bsNone);
        jumper.SetJumperState(TJumperState::jsRight);
        const QImage image = shown(jumper);
        // With the cap on the right, starting at column 15, column 8 shows the bare body. Rows 1
        // and 16 are where its outline would run.
        QCOMPARE(at(image, 8, 1), kGrey); // no body outline
        QCOMPARE(at(image, 8, 16), kGrey);
        QCOMPARE(at(image, 15, 9), kBlack); // the cap keeps its outline
        QCOMPARE(at(image, 42, 9), kBlack);
    }

    void colourChangesRepaint()
    {
        TForm form;
        TThreeJumper jumper(form.ClientArea());
        // A closed cap on the left puts all three colours into one image: cap at (4, 3), pin at
        // (21, 9) and body at (38, 9).
        jumper.SetJumperState(TJumperState::jsLeft);
        jumper.SetJumperColor(Colors::clGreen);
        jumper.SetPinColor(Colors::clWhite);
        jumper.SetBaseColor(Colors::clSilver);
        const QImage image = shown(jumper);
        QCOMPARE(at(image, 4, 3), Colors::clGreen.ToQColor());
        QCOMPARE(at(image, 21, 9), QColor(Qt::white));
        QCOMPARE(at(image, 38, 9), Colors::clSilver.ToQColor());
    }

    void background_data()
    {
        QTest::addColumn<int>("parentKind"); // 0 radio panel, 1 plain panel, 2 derived radio panel
        QTest::addColumn<bool>("panelColour");
        QTest::newRow("radio panel: its colour") << 0 << true;
        QTest::newRow("plain panel: button face") << 1 << false;
        // A cast to TRadioPanel would accept this parent as well, so the expected button face pins
        // down a match on the exact class.
        QTest::newRow("derived radio panel: button face") << 2 << false;
    }

    void background()
    {
        QFETCH(int, parentKind);
        QFETCH(bool, panelColour);
        TForm form;
        TCustomPanel *parent = parentKind == 0 ? static_cast<TCustomPanel *>(new TRadioPanel(form.ClientArea()))
            : parentKind == 1                  ? static_cast<TCustomPanel *>(new TPanel(form.ClientArea()))
                                               : new TDerivedRadioPanel(form.ClientArea());
        parent->SetColor(kPanelColor);
        TThreeJumper jumper(parent);
        const QColor expected = panelColour ? kPanelColor.ToQColor() : Colors::clBtnFace.ToQColor();
        // The fresh jumper is open, so no cap covers the corner, and the body starts one pixel
        // further in. Pixel (0, 0) is therefore pure background.
        QCOMPARE(at(shown(jumper), 0, 0), expected);
    }

    void orientationChanges()
    {
        TForm form;
        form.SetBounds(100, 100, 200, 200);
        TThreeJumper jumper(form.ClientArea());
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The first paint matters: only after it does a change between upright and sideways swap
        // width and height.
        QTRY_VERIFY(jumper.Painted());
        QCOMPARE(jumper.size(), QSize(43, 18));

        jumper.SetJumperState(TJumperState::jsLeft);
        jumper.SetOrientation(TOrientationType::otLeft);
        // The swap is not done inside the setter. It stays pending until the event loop runs, so
        // the size is awaited and not read at once.
        QVERIFY(jumper.SwapPending());
        QTRY_COMPARE(jumper.size(), QSize(18, 43));
        QVERIFY(!jumper.SwapPending());
        QTRY_COMPARE(jumper.OrientedBitmap().size(), QSize(18, 43));
        const QImage left = shown(jumper);
        // What reaches the screen is the turned drawing at the new size.
        auto onScreen = [&] {
            // The picture covers the whole form, so the jumper's position is mapped to form
            // coordinates to cut out its area.
            const QRect area(jumper.mapTo(&form, QPoint(0, 0)), jumper.size());
            return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(area);
        };
        QTRY_COMPARE(onScreen(), left);

        jumper.SetOrientation(TOrientationType::otRight);
        // Left and right are both sideways, so there is nothing to swap. The two drawings differ
        // by a half turn, which is the same as mirroring along both axes.
        QVERIFY(!jumper.SwapPending());
        const QImage right = shown(jumper);
        QCOMPARE(jumper.size(), QSize(18, 43));
        QCOMPARE(right, left.mirrored(true, true));

        jumper.SetOrientation(TOrientationType::otDown);
        QTRY_COMPARE(jumper.size(), QSize(43, 18));
    }

    // Before the first paint the stored size already fits the orientation.
    void orientationBeforeFirstPaintKeepsSize()
    {
        TForm form;
        TThreeJumper jumper(form.ClientArea());
        jumper.SetBounds(0, 0, 18, 43);
        // Nothing has been painted yet, so the 18 x 43 given above is taken as already turned.
        // Swapping here would wrongly make it 43 x 18.
        jumper.SetOrientation(TOrientationType::otRight);
        const QImage image = shown(jumper);
        QCOMPARE(jumper.size(), QSize(18, 43));
        QCOMPARE(image.size(), QSize(18, 43));
        QCOMPARE(at(image, 9, 21), kYellow);
    }

    // There is no row for open with open forbidden, because SetAllowOpen(false) moves an open
    // jumper to the left at once.
    void stateCycle_data()
    {
        QTest::addColumn<TJumperState>("from");
        QTest::addColumn<bool>("allowOpen");
        QTest::addColumn<TJumperState>("to");
        QTest::newRow("open, allowed") << TJumperState::jsOpen << true << TJumperState::jsLeft;
        QTest::newRow("left, allowed") << TJumperState::jsLeft << true << TJumperState::jsRight;
        QTest::newRow("right, allowed") << TJumperState::jsRight << true << TJumperState::jsOpen;
        QTest::newRow("left, not allowed") << TJumperState::jsLeft << false << TJumperState::jsRight;
        QTest::newRow("right, not allowed") << TJumperState::jsRight << false << TJumperState::jsLeft;
    }

    // A click advances the state, then fires OnClick, which sees the new state.
    void stateCycle()
    {
        QFETCH(TJumperState, from);
        QFETCH(bool, allowOpen);
        QFETCH(TJumperState, to);
        QCOMPARE(TThreeJumper::NextState(from, allowOpen), to);

        TForm form;
        form.SetBounds(100, 100, 200, 200);
        TThreeJumper jumper(form.ClientArea());
        jumper.SetJumperState(from);
        jumper.SetAllowOpen(allowOpen);
        QCOMPARE(jumper.JumperState(), from);
        QList<TJumperState> seen;
        // Each call adds an entry, so the comparison below also proves that one click fires the
        // event exactly once.
        jumper.SetOnClick([&](QObject *sender) { seen << static_cast<TThreeJumper *>(sender)->JumperState(); });
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(&jumper, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(jumper.JumperState(), to);
        QCOMPARE(seen, QList<TJumperState>{to});
    }

    void openNeedsAllowOpen()
    {
        TThreeJumper jumper;
        QCOMPARE(jumper.JumperState(), TJumperState::jsOpen);
        // Forbidding open changes the current state if it is open. A later request for open is
        // ignored and leaves the state as it was, here jsRight.
        jumper.SetAllowOpen(false);
        QCOMPARE(jumper.JumperState(), TJumperState::jsLeft);
        jumper.SetJumperState(TJumperState::jsRight);
        jumper.SetJumperState(TJumperState::jsOpen);
        QCOMPARE(jumper.JumperState(), TJumperState::jsRight);

        // Allowing open again does not bring back the earlier open state; it has to be set anew.
        jumper.SetAllowOpen(true);
        QCOMPARE(jumper.JumperState(), TJumperState::jsRight);
        jumper.SetJumperState(TJumperState::jsOpen);
        QCOMPARE(jumper.JumperState(), TJumperState::jsOpen);
    }
};

int main(int argc, char **argv)
{
    // The application object has to exist before any control is created. The class registrations
    // run before the first test.
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestThreeJumper t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_threejumper.moc"
