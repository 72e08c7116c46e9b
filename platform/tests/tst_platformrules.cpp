/*
 * Checks the rules that the platform layer promises to the forms built on it: component names,
 * class recognition, rounding, font fallback, outlines, repaints, anchors and alignment.
 * Table-driven checks come in pairs: a slot ending in _data fills rows, and the slot of the same
 * name runs once per row and reads it with QFETCH. Each slot builds its own objects, so the checks
 * share nothing but the application object. main creates that object before the tests run, because
 * widgets and fonts depend on it.
 */
#include "ComponentNames.h"
#include "ControlGeometry.h"
#include "FontFamilies.h"
#include "Numeric.h"
#include "PixelOutline.h"
#include "TApplication.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TLabel.h"
#include "TPanel.h"

#include <QFontDatabase>
#include <QPainter>
#include <QTest>

using Ctl::TAlign;
using Ctl::TAnchorKind;
using Ctl::TAnchors;

// A class derived from a platform class: recognition by name must not see it.
class TDerivedPanel : public TPanel
{
    Q_OBJECT
public:
    using TPanel::TPanel;
};

class TestPlatformRules : public QObject
{
    Q_OBJECT

private slots:
    void uniqueNames_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList{} << "Settings"
                              << "Settings1";
        QTest::newRow("taken") << QStringList{"Settings1"} << "Settings"
                               << "Settings2";
        QTest::newRow("case ignored") << QStringList{"SETTINGS1", "settings2"} << "Settings"
                                      << "Settings3";
        // The number is the smallest free one counted from 1, not one past the highest in use:
        // with only LED2 taken, the answer is LED1.
        QTest::newRow("smallest free") << QStringList{"LED2"} << "LED"
                                       << "LED1";
        QTest::newRow("other stems") << QStringList{"Options1"} << "Settings"
                                     << "Settings1";
    }

    void uniqueNames()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, stem);
        QFETCH(QString, expected);
        QObject owner;
        for (const QString &name : existing)
            (new QObject(&owner))->setObjectName(name);
        QCOMPARE(ComponentNames::unique(&owner, stem), expected);
    }

    void namesOfNestedComponentsCount()
    {
        QObject owner;
        // The name sits on a grandchild of the owner. A search of direct children alone would miss
        // it and hand out Settings1 a second time.
        auto *menu = new QObject(&owner);
        (new QObject(menu))->setObjectName("Settings1");
        QCOMPARE(ComponentNames::unique(&owner, "Settings"), QString("Settings2"));
    }

    void classRecognition_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("derived");
        QTest::newRow("exact") << "TPanel" << true << false;
        QTest::newRow("case ignored") << "tpanel" << true << false;
        // For an object of the derived class only its own name matches; "TPanel" must give false
        // for it although it inherits from TPanel. The two flags of a row are the answers for the
        // plain and the derived object.
        QTest::newRow("derived by its own name") << "TDerivedPanel" << false << true;
        QTest::newRow("base class name") << "TCustomPanel" << false << false;
        QTest::newRow("prefix") << "TPane" << false << false;
    }

    void classRecognition()
    {
        QFETCH(QString, className);
        QFETCH(bool, panel);
        QFETCH(bool, derived);
        TPanel plain;
        TDerivedPanel sub;
        // Kept in a variable because constData points into this array, which must outlive the
        // three calls below.
        const QByteArray name = className.toLatin1();
        QCOMPARE(ComponentNames::isClass(&plain, name.constData()), panel);
        QCOMPARE(ComponentNames::isClass(&sub, name.constData()), derived);
        QVERIFY(!ComponentNames::isClass(nullptr, name.constData()));
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // A tie goes to the even neighbour, so 0.5 gives 0 while 1.5 gives 2, and 2.5 also gives
        // 2. These halves are exact in binary, so they really are ties.
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("177.5") << 177.5 << 178;
        // 41 / 4.5 is about 9.11, which is no tie and simply goes to the nearest integer.
        QTest::newRow("9.11") << 41 / 4.5 << 9;
        QTest::newRow("3.5") << 3.5 << 4;
    }

    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(Numeric::roundHalfEven(value), expected);
    }

    void divisionTruncates()
    {
        // Minus 2.5 is cut towards zero to -2; rounding down would give -3.
        QCOMPARE(Numeric::divTrunc(-5, 2), -2);
        QCOMPARE(Numeric::divTrunc(5, 2), 2);
    }

    // A family the system lacks goes straight to the default one; the
    // control still names what the layout asked for.
    void fontFamilies()
    {
        const QString fallback = QApplication::font().family();
        // value(0) yields an empty string when the system has no families, so the next check ends
        // the test before the name is used.
        const QString installed = QFontDatabase::families().value(0);
        QVERIFY(!installed.isEmpty());
        // When the first installed family is itself the default, the list holds it once, not
        // twice. That case is left to the check below.
        if (installed.compare(fallback, Qt::CaseInsensitive) != 0)
            QCOMPARE(FontFamilies::forName(installed), QStringList({installed, fallback}));
        QCOMPARE(FontFamilies::forName(fallback), QStringList{fallback});
        QCOMPARE(FontFamilies::forName(QStringLiteral("No Such Family 1861")), QStringList{fallback});

        TLabel label;
        label.SetFontName(QStringLiteral("No Such Family 1861"));
        // The requested name and the font in use are kept apart: FontName returns the request
        // unchanged, while the widget's font carries only the fallback.
        QCOMPARE(label.FontName(), QStringLiteral("No Such Family 1861"));
        QCOMPARE(label.font().families(), QStringList{fallback});
    }

    // The window face the layouts are measured for is drawn in its stand-in
    // of close metrics, on every window, also those built without layout.
    void windowFaceHasItsStandIn()
    {
        if (!QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")))
            QSKIP("Liberation Sans is not installed (scripts/install-deps.sh installs it)");
        const QString fallback = QApplication::font().family();
        QCOMPARE(FontFamilies::forName(QStringLiteral("MS Sans Serif")), QStringList({"Liberation Sans", fallback}));
        // The lookup of the window face ignores case, so a layout may spell it either way.
        QCOMPARE(FontFamilies::forName(QStringLiteral("ms sans serif")), QStringList({"Liberation Sans", fallback}));
        TForm form;
        QCOMPARE(form.ClientArea()->font().families().value(0), QString("Liberation Sans"));
        QCOMPARE(form.font().pointSize(), 8);
    }

    // Frames are filled edge by edge; they must cover the pixels the pen
    // drew: lines from corner to corner, or a rectangle one pixel larger
    // than its size.
    void outlineEdgesCoverWhatAPenDraws_data()
    {
        QTest::addColumn<QRect>("rect");
        // In a 2 by 2 ring the border is the whole area, so all four pixels must be filled.
        QTest::newRow("smallest bevel ring") << QRect(0, 0, 2, 2);
        QTest::newRow("panel") << QRect(3, 4, 24, 24);
        QTest::newRow("tall and thin") << QRect(5, 1, 3, 30);
        QTest::newRow("group box") << QRect(0, 6, 40, 20);
    }

    void outlineEdgesCoverWhatAPenDraws()
    {
        QFETCH(QRect, rect);
        // The canvas has room for every row even when it is one pixel larger: the group box then
        // reaches x = 40 of 48, and the tall one y = 31 of 40.
        const auto canvas = [] {
            QImage image(48, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            return image;
        };
        const auto filled = [&](const QRect &outline) {
            QImage image = canvas();
            QPainter p(&image);
            for (const QRect &edge : PixelOutline::edges(outline))
                p.fillRect(edge, Qt::black);
            return image;
        };

        QImage lines = canvas();
        QImage drawnRect = canvas();
        {
            // The inner block ends both painters before the images are compared.
            QPainter p(&lines);
            p.setPen(Qt::black);
            // The corners of a QRect are its last pixels inside: for the panel row, topRight is x
            // = 3 + 24 - 1 = 26. The four lines therefore stay within the rectangle.
            p.drawLine(rect.topLeft(), rect.topRight());
            p.drawLine(rect.topLeft(), rect.bottomLeft());
            p.drawLine(rect.bottomLeft(), rect.bottomRight());
            p.drawLine(rect.topRight(), rect.bottomRight());
            QPainter q(&drawnRect);
            q.setPen(Qt::black);
            q.drawRect(rect);
        }
        QCOMPARE(filled(rect), lines);
        // drawRect with a one pixel pen reaches one column and one row further, to x = 27 for the
        // panel row, so the matching outline is one larger in width and height.
        QCOMPARE(filled(rect.adjusted(0, 0, 1, 1)), drawnRect);
        // An outline without width must fill nothing, even though its height is 5.
        QCOMPARE(filled(QRect(4, 4, 0, 5)), canvas());
    }

    // A repaint of part of a group box (a blinking cursor inside it) may
    // leave out the frame and caption it does not reach, but what it covers
    // must come out as a whole paint would.
    void groupBoxPartialRepaint_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::newRow("inside, as a cursor") << QRect(40, 40, 6, 12);
        QTest::newRow("on the left lines") << QRect(0, 30, 3, 20);
        QTest::newRow("on the bottom lines") << QRect(50, 96, 20, 4);
        QTest::newRow("on the caption") << QRect(20, 0, 10, 6);
        QTest::newRow("everything") << QRect(0, 0, 185, 105);
    }

    void groupBoxPartialRepaint()
    {
        QFETCH(QRect, area);
        TGroupBox box;
        box.SetCaption(QStringLiteral("Relay / FET Outputs"));
        QImage whole(box.size(), QImage::Format_RGB32), part(box.size(), QImage::Format_RGB32);
        // Both images start in the same loud colour, so a pixel that the partial paint wrongly
        // leaves out keeps magenta and differs from the whole paint.
        whole.fill(Qt::magenta);
        part.fill(Qt::magenta);
        box.render(&whole);
        // The target offset equals the top left of the region, so the part lands at the same
        // coordinates as in the whole image. Without it the two copies below would show different
        // places.
        box.render(&part, area.topLeft(), QRegion(area));
        QCOMPARE(part.copy(area), whole.copy(area));
    }

    void anchors_data()
    {
        QTest::addColumn<int>("anchors");
        QTest::addColumn<QRect>("expected");
        // A 58 x 25 control at (232, 170) in a 296 x 214 area that grows to 396 x 314.
        const int left = int(TAnchorKind::akLeft), top = int(TAnchorKind::akTop);
        // The area grows by 100 both ways. Right and bottom anchors shift the control by 100, to
        // (332, 270); opposite anchors together stretch it, 58 to 158 and 25 to 125. With no
        // horizontal anchor the centre keeps its proportion: 261 * 396 / 296 is about 349, less
        // half the width, 29, gives 320.
        const int right = int(TAnchorKind::akRight), bottom = int(TAnchorKind::akBottom);
        QTest::newRow("left top") << (left | top) << QRect(232, 170, 58, 25);
        QTest::newRow("right bottom") << (right | bottom) << QRect(332, 270, 58, 25);
        QTest::newRow("all four") << (left | top | right | bottom) << QRect(232, 170, 158, 125);
        QTest::newRow("bottom only keeps its relative place") << bottom << QRect(320, 270, 58, 25);
    }

    void anchors()
    {
        QFETCH(int, anchors);
        QFETCH(QRect, expected);
        const QRect moved = ControlGeometry::anchored(QRect(232, 170, 58, 25), QSize(296, 214), QSize(396, 314),
                                                      TAnchors::fromInt(anchors));
        QCOMPARE(moved, expected);
    }

    void alignment()
    {
        // The device selection window: buttons on the right, a status box
        // at the bottom, the list in what is left.
        const QList<ControlGeometry::Aligned> controls{{TAlign::alRight, QRect(0, 0, 89, 10)},
                                                       {TAlign::alClient, QRect(0, 0, 1, 1)},
                                                       {TAlign::alBottom, QRect(0, 0, 10, 57)},
                                                       {TAlign::alNone, QRect(5, 5, 7, 7)}};
        // The bottom control is placed before the right one although it comes later in the list:
        // it takes the full width of 321 and leaves 169 - 57 = 112 in height. The right one then
        // leaves 321 - 89 = 232 in width for the client. Results keep the order of the input, and
        // alNone keeps its rectangle.
        const QList<QRect> placed = ControlGeometry::align(QRect(0, 0, 321, 169), controls);
        QCOMPARE(placed[2], QRect(0, 112, 321, 57));
        QCOMPARE(placed[0], QRect(232, 0, 89, 112));
        QCOMPARE(placed[1], QRect(0, 0, 232, 112));
        QCOMPARE(placed[3], QRect(5, 5, 7, 7));
    }

    // A control on a control is told of its parent's new size by the
    // parent; one on any other widget watches it. A control moved on
    // follows its new parent only.
    void controlsFollowTheirParent_data()
    {
        QTest::addColumn<bool>("parentIsControl");
        QTest::addColumn<bool>("moved");
        QTest::newRow("on a widget") << false << false;
        QTest::newRow("on a control") << true << false;
        QTest::newRow("moved from a control to a widget") << false << true;
        QTest::newRow("moved from a widget to a control") << true << true;
    }

    void controlsFollowTheirParent()
    {
        QFETCH(bool, parentIsControl);
        QFETCH(bool, moved);
        QWidget window;
        window.resize(600, 400);
        auto *const widget = new QWidget(&window);
        auto *const control = new TPanel(&window);
        QWidget *const parent = parentIsControl ? control : widget;
        QWidget *const other = parentIsControl ? widget : control;
        widget->setGeometry(0, 0, 300, 200);
        control->SetBounds(0, 0, 300, 200);
        window.show(); // a hidden widget's resize reaches its children only when it is shown

        // In the moved rows both controls start on the other widget, so that SetParent has an
        // earlier parent to let go of.
        auto *header = new TLabel(moved ? other : parent);
        auto *panel = new TPanel(moved ? other : parent);
        if (moved) {
            header->SetParent(parent);
            panel->SetParent(parent);
        }
        header->SetAlign(TAlign::alTop);
        QCOMPARE(header->Width(), 300);
        QCOMPARE(header->Top(), 0);
        // In the 300 by 200 parent this leaves 50 pixels to the right and 30 below, the margins
        // which the anchors must hold.
        panel->SetBounds(200, 150, 50, 20);
        panel->SetAnchors(TAnchors(TAnchorKind::akRight) | TAnchorKind::akBottom);

        // In the moved rows this is the former parent. A control still following it would change
        // here, the header to a width of 100.
        other->resize(100, 100);
        QCOMPARE(header->Width(), 300);
        QCOMPARE(panel->geometry(), QRect(200, 150, 50, 20));
        parent->resize(500, 200);
        QCOMPARE(header->Width(), 500);
        parent->resize(400, 260);
        // At 400 by 260 the kept margins put the right edge at 350 and the bottom at 230, hence
        // the corner (300, 210). The resize to 500 in between must leave no trace in the result.
        QCOMPARE(panel->geometry(), QRect(300, 210, 50, 20));
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestPlatformRules test;
    // qExec returns the number of failed checks, so the process exits with 0 only when all pass.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platformrules.moc"
