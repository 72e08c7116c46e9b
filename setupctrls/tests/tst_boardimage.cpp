/*
 * Tests how a board image sizes, places, draws and scrolls its picture, and how it answers the
 * message that opens the first highlight. The placement and drawing rules are checked as static
 * functions against tables of numbers, then on live boards, in part by comparing pixels. Noise
 * pictures make a shift of a single pixel show up as a difference. Tests that depend on the window
 * system wait for exposure and then poll, since moves and repaints arrive later.
 */
#include "BoardWindow.h"
#include "GuideClasses.h"
#include "Messages.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMenuItem.h"
#include "TPicture.h"
#include "TPopupForm.h"

#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <optional>

using Guide::THighlightType;

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestBoardImage : public QObject
{
    Q_OBJECT

private slots:
    void centredPosition_data()
    {
        QTest::addColumn<QSize>("parent");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QPoint>("expected");
        // Half the difference on each axis: (1032 - 600) / 2 = 216, and (746 - 615) / 2 = 65.5,
        // cut to 65.
        QTest::newRow("main window") << QSize(1032, 746) << QSize(600, 615) << QPoint(216, 65);
        // (400 - 615) / 2 is -107.5 and must become -107; rounding down would give -108.
        QTest::newRow("parent smaller: negative, truncated toward zero")
            << QSize(500, 400) << QSize(600, 615) << QPoint(-50, -107);
        QTest::newRow("same size") << QSize(600, 615) << QSize(600, 615) << QPoint(0, 0);
        // Differences of 1 and -1 both halve to 0, so an odd pixel moves the image in neither
        // direction.
        QTest::newRow("odd difference") << QSize(601, 614) << QSize(600, 615) << QPoint(0, 0);
    }

    void centredPosition()
    {
        QFETCH(QSize, parent);
        QFETCH(QSize, image);
        QFETCH(QPoint, expected);
        QCOMPARE(TBoardImage::CentredPosition(parent, image), expected);
    }

    // A board its window cannot hold scrolls below the header line along
    // the axis it overflows: at either end of a bar its first and its last
    // rows or columns show, and the wheel moves it; one that fits stays
    // centred with no bar.
    void boardTooLargeScrolls_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<bool>("horizontal");
        // The picture is 300 by 200 and the header takes 30 rows, so a window 200 high is too low
        // and one 250 wide is too narrow.
        QTest::newRow("fits") << QSize(420, 340) << false << false;
        QTest::newRow("too low") << QSize(420, 200) << true << false;
        QTest::newRow("too narrow") << QSize(250, 340) << false << true;
        QTest::newRow("too small both ways") << QSize(250, 200) << true << true;
    }

    void boardTooLargeScrolls()
    {
        QFETCH(QSize, window);
        QFETCH(bool, vertical);
        QFETCH(bool, horizontal);
        BoardWindow w;
        auto *header = new TLabel(w.form->ClientArea());
        header->SetAlign(Ctl::TAlign::alTop);
        // With auto-sizing off, the label keeps the height of 30 set next.
        header->SetAutoSize(false);
        header->SetHeight(30);
        header->SetCaption("Header");
        w.form->SetBounds(20, 20, window.width(), window.height());
        QVERIFY(w.show());
        TBoardImage *board = w.board;
        auto *down = w.form->findChild<QScrollBar *>("BoardVerticalScroll");
        auto *across = w.form->findChild<QScrollBar *>("BoardHorizontalScroll");
        // A bar that was never created counts the same as a hidden one, so the test does not
        // depend on when bars are made.
        QCOMPARE(down && down->isVisible(), vertical);
        QCOMPARE(across && across->isVisible(), horizontal);
        if (!vertical && !horizontal) {
            // Centring uses the window's outer size, so the expected position comes from OuterSize
            // and not from the client area.
            QCOMPARE(board->pos(), TBoardImage::CentredPosition(w.form->OuterSize(), board->size()));
            return;
        }
        // QRect's bottom is the last row inside the rectangle, so the board's first free row is
        // one further down.
        const int headerBottom = header->geometry().bottom();
        if (vertical) {
            QCOMPARE(board->y(), headerBottom + 1);
            // At the end of the bar the board's last row must line up with the bar's last row;
            // neither may stop short or overshoot.
            down->setValue(down->maximum());
            QCOMPARE(board->geometry().bottom(), down->geometry().bottom());
            // Back to the top first, so that the wheel has room to scroll and any movement comes
            // from the wheel alone.
            down->setValue(0);
            // An angle delta of -120 is one notch towards the user, which scrolls down and so
            // moves the board up, to a smaller y.
            QWheelEvent turn(QPointF(5, 5), board->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(board, &turn);
            QVERIFY2(board->y() < headerBottom + 1, "the wheel did not scroll the board");
        }
        if (horizontal) {
            QCOMPARE(board->x(), 0);
            across->setValue(across->maximum());
            QCOMPARE(board->geometry().right(), across->geometry().right());
        }
        // A scrolled board may lie under the header, but then the header must fill its own
        // background or the picture would show through the text.
        QVERIFY2(!header->geometry().intersects(board->geometry()) || header->autoFillBackground(),
                 "the header line does not hide the board passing under it");
    }

    void drawRect_data()
    {
        QTest::addColumn<QSize>("control");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("center");
        QTest::addColumn<QRect>("expected");
        // The picture overhangs evenly: (100 - 120) / 2 = -10, so ten columns are cut off at each
        // side.
        QTest::newRow("center, 20 px wider")
            << QSize(100, 50) << QSize(120, 50) << false << true << QRect(-10, 0, 120, 50);
        // (100 - 105) / 2 is -2.5 and truncates to -2, leaving two columns cut on the left and
        // three on the right.
        QTest::newRow("center, 5 px wider")
            << QSize(100, 50) << QSize(105, 50) << false << true << QRect(-2, 0, 105, 50);
        // Spare room is 40 by 19, and half of it, cut to whole pixels, gives the offset 20, 9.
        QTest::newRow("center, smaller") << QSize(100, 50) << QSize(60, 31) << false << true << QRect(20, 9, 60, 31);
        QTest::newRow("stretch wins over center")
            << QSize(100, 50) << QSize(120, 70) << true << true << QRect(0, 0, 100, 50);
        QTest::newRow("neither: top left")
            << QSize(100, 50) << QSize(120, 70) << false << false << QRect(0, 0, 120, 70);
    }

    // The pure rule, and the picture as a real image draws it.
    void drawRect()
    {
        QFETCH(QSize, control);
        QFETCH(QSize, picture);
        QFETCH(bool, stretch);
        QFETCH(bool, center);
        QFETCH(QRect, expected);
        QCOMPARE(TBoardImage::DrawRectFor(control, picture, stretch, center), expected);

        TBoardImage board;
        // Auto-sizing must be off before the bounds are set, otherwise the board would take the
        // picture's size and not the control size of the row.
        board.SetAutoSize(false);
        board.SetBounds(0, 0, control.width(), control.height());
        board.SetStretch(stretch);
        board.SetCenter(center);
        const QImage image = noisePicture(picture);
        loadPicture(board, image);
        QCOMPARE(board.DrawRect(), expected);
        // A stretched picture is resampled, so its pixels no longer match the source one to one
        // and only the rectangle is checked.
        if (!stretch) {
            const QImage shown = board.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Only the part inside the control can be grabbed. In the row 20 px wider this starts
            // at 0, 0, which must show the picture's pixel 10, 0.
            const QRect visible = expected & QRect(QPoint(0, 0), control);
            const QPoint p = visible.topLeft();
            QCOMPARE(shown.pixel(p), image.pixel(p - expected.topLeft()));
        }
    }

    void sameValueWriteDoesNothing_data()
    {
        // The current column holds each property's value on a new board; the test writes that
        // value first and its opposite second.
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<bool>("current");
        QTest::newRow("Stretch") << QByteArray("Stretch") << false;
        QTest::newRow("Center") << QByteArray("Center") << false;
        QTest::newRow("Scale") << QByteArray("Scale") << true;
        QTest::newRow("Transparent") << QByteArray("Transparent") << false;
    }

    // Re-running the picture rules re-applies the picture's size; while
    // loading, nothing else does.
    void sameValueWriteDoesNothing()
    {
        QFETCH(QByteArray, property);
        QFETCH(bool, current);
        TBoardImage board;
        loadPicture(board, noisePicture(QSize(50, 40)));
        QCOMPARE(board.size(), QSize(50, 40));
        // Loading lets the 10 by 10 bounds stand although the board auto-sizes, so a return to 50
        // by 40 reveals that the picture rules ran again.
        board.BeginLoading();
        board.SetBounds(0, 0, 10, 10);

        // setProperty returns true only for a declared property that accepts the value, so a
        // misspelt name in the table fails here.
        QVERIFY(board.setProperty(property, current));
        QCOMPARE(board.size(), QSize(10, 10));
        // The opposite value is a real change: the rules run and the board takes the picture's 50
        // by 40 again.
        QVERIFY(board.setProperty(property, !current));
        QCOMPARE(board.property(property).toBool(), !current);
        QCOMPARE(board.size(), QSize(50, 40));
    }

    void autoSizeAndAspect()
    {
        TBoardImage board;
        // Aspect is height divided by width, and stands at 1.0 until a picture has been loaded.
        QCOMPARE(board.Aspect(), 1.0);
        QCOMPARE(board.size(), QSize(0, 0)); // auto-sized to the empty picture
        board.SetBounds(5, 6, 70, 80);
        // An auto-sized board accepts the new position but keeps the picture's size, which is 0 by
        // 0 while there is none.
        QCOMPARE(board.geometry(), QRect(5, 6, 0, 0));

        loadPicture(board, noisePicture(QSize(600, 615)));
        QCOMPARE(board.geometry(), QRect(5, 6, 600, 615));
        QCOMPARE(board.Aspect(), 615.0 / 600.0);

        board.Picture()->Clear();
        // Clearing the picture keeps the last ratio, 1.025, and does not return it to 1.0.
        QCOMPARE(board.Aspect(), 615.0 / 600.0);
        board.SetBounds(5, 6, 70, 80);
        QCOMPARE(board.geometry(), QRect(5, 6, 0, 0));

        board.SetAutoSize(false);
        board.SetBounds(5, 6, 70, 80);
        QCOMPARE(board.size(), QSize(70, 80));
    }

    void pictureWriteCopies()
    {
        TBoardImage source;
        const QImage image = noisePicture(QSize(40, 30));
        loadPicture(source, image);
        TBoardImage board;
        board.SetPicture(source.Picture());
        QCOMPARE(board.size(), QSize(40, 30));
        QCOMPARE(board.Aspect(), 0.75);
        // Emptying the source afterwards shows that the board holds its own picture; a shared one
        // would now be empty too.
        source.Picture()->Clear();
        QCOMPARE(board.Picture()->Image(), image);
    }

    void opaqueWhenPictureCovers_data()
    {
        QTest::addColumn<QSize>("picture"); // empty: no picture
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<bool>("opaque");
        // The control is 100 by 50 in all rows. A picture 90 wide leaves ten columns bare and one
        // 49 high leaves a row bare, so neither may count as opaque unless stretched.
        QTest::newRow("same size") << QSize(100, 50) << false << false << true;
        QTest::newRow("larger") << QSize(120, 60) << false << false << true;
        QTest::newRow("narrower") << QSize(90, 50) << false << false << false;
        QTest::newRow("lower") << QSize(100, 49) << false << false << false;
        QTest::newRow("smaller, stretched") << QSize(90, 40) << true << false << true;
        QTest::newRow("transparent") << QSize(100, 50) << true << true << false;
        QTest::newRow("no picture") << QSize() << true << false << false;
    }

    // Covered completely, the image spares the toolkit clearing under it.
    void opaqueWhenPictureCovers()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, stretch);
        QFETCH(bool, transparent);
        QFETCH(bool, opaque);
        TBoardImage board;
        board.SetAutoSize(false);
        board.SetBounds(0, 0, 100, 50);
        board.SetStretch(stretch);
        board.SetTransparent(transparent);
        // A default QSize is invalid, which marks the row that loads nothing.
        if (picture.isValid())
            loadPicture(board, noisePicture(picture));
        // With this attribute Qt does not clear the widget before painting, so claiming it with a
        // bare strip would leave stale pixels there.
        QCOMPARE(board.testAttribute(Qt::WA_OpaquePaintEvent), opaque);
        QCOMPARE(board.Picture()->Transparent(), picture.isValid() && transparent);
    }

    // The main window's image: 600 x 615, Stretch on, AutoSize off.
    void drawsPhotographPixelForPixel()
    {
        const QImage photo = noisePicture(QSize(600, 615));
        TBoardImage board;
        board.SetAutoSize(false);
        board.SetBounds(0, 0, 600, 615);
        board.SetStretch(true);
        loadPicture(board, photo);
        // The grab is converted to RGB32 because QImage equality also needs matching formats. The
        // sizes are equal, so Stretch must not alter a single pixel.
        QCOMPARE(board.grab().toImage().convertToFormat(QImage::Format_RGB32), photo);
    }

    void centresInShownWindowAndKeepsDesignPosition()
    {
        // The form is declared before the board so that the board, its descendant, is destroyed
        // first; in the other order the form would delete an object on the stack.
        TForm form;
        form.SetBounds(0, 0, 780, 700);
        TBoardImage board(form.ClientArea());
        board.SetAutoSize(false);
        board.SetBounds(142, 2, 600, 615);
        board.SetStretch(true);
        loadPicture(board, noisePicture(QSize(600, 615)));
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Centred by the window's outer size, frame and all, not its client area.
        auto centred = [&form] {
            const QSize outer = form.frameGeometry().size();
            return QPoint((outer.width() - 600) / 2, (outer.height() - 615) / 2);
        };
        // Centring follows showing and resizing with a delay, so the position is polled.
        QTRY_COMPARE(board.pos(), centred());
        // Centring moves the widget but must leave the design position alone, or the coordinates
        // set above would be lost.
        QCOMPARE(board.DesignLeft(), 142);
        QCOMPARE(board.DesignTop(), 2);

        form.SetBounds(0, 0, 760, 690);
        QTRY_COMPARE(board.pos(), centred());
        QCOMPARE(board.DesignLeft(), 142);
        QCOMPARE(board.DesignTop(), 2);

        // Switched off, the image stays where the last paint put it.
        const QPoint last = board.pos();
        board.SetCenterOnForm(false);
        form.SetBounds(0, 0, 700, 680);
        // Requests a paint and gives it time to run, so that a board still centring itself would
        // have moved by the comparison.
        board.update();
        QTest::qWait(50);
        QCOMPARE(board.pos(), last);
    }

    // What reaches the screen: the picture where the image stands after
    // centring, not where it stood when the paint began.
    void drawnWhereItStandsOnScreen()
    {
        TForm form;
        form.SetBounds(20, 20, 500, 400);
        TBoardImage board(form.ClientArea());
        board.SetBounds(3, 4, 10, 10);
        const QImage photo = noisePicture(QSize(300, 200));
        loadPicture(board, photo);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Waits until centring has moved the board off its design position; the screen rectangle
        // below is worked out from the new one.
        QTRY_VERIFY(board.pos() != QPoint(3, 4));
        const QPoint topLeft = board.mapTo(&form, QPoint(0, 0));
        // Reads the screen rather than grabbing the widget, because a widget grab renders the
        // board afresh and would look right wherever it stood.
        auto onScreen = [&] {
            return form.screen()
                ->grabWindow(form.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32)
                .copy(QRect(topLeft, photo.size()));
        };
        QTRY_COMPARE(onScreen(), photo);
    }

    // Centred before its window paints: moved in its own paint, it would
    // miss that frame, and the window would show without the picture until
    // the next paint.
    void alreadyCentredAtItsFirstPaint()
    {
        TForm form;
        form.SetBounds(20, 20, 500, 400);
        TBoardImage board(form.ClientArea());
        board.SetBounds(3, 4, 10, 10);
        loadPicture(board, noisePicture(QSize(300, 200)));
        // An event filter sees the paint before the board does, so the recorded position is the
        // one the board had before any of its own paint code ran.
        struct FirstPaint : QObject
        {
            std::optional<QPoint> at;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                // Only the first paint is kept; later ones could show a position corrected too
                // late. Returning false lets the event go on to the board.
                if (event->type() == QEvent::Paint && !at)
                    at = static_cast<QWidget *>(watched)->pos();
                return false;
            }
        } firstPaint;
        // Installed before Show, or the first paint could pass unrecorded.
        board.installEventFilter(&firstPaint);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(firstPaint.at);
        QCOMPARE(*firstPaint.at, TBoardImage::CentredPosition(form.frameGeometry().size(), board.size()));
        QCOMPARE(board.DesignLeft(), 3);
        QCOMPARE(board.DesignTop(), 4);
    }

    // An aligned image cannot move: it is drawn where alignment keeps it,
    // without painting again and again.
    void alignedImageSettles()
    {
        TForm form;
        form.SetBounds(20, 20, 500, 400);
        TBoardImage board(form.ClientArea());
        board.SetAutoSize(false);
        board.SetStretch(true);
        // Top alignment fixes the position and takes the width from the form, leaving only the
        // height to be set.
        board.SetAlign(Ctl::TAlign::alTop);
        board.SetHeight(100);
        const QImage photo = noisePicture(QSize(480, 100));
        loadPicture(board, photo);
        // A board that tried to centre in each paint and asked for another would keep this count
        // rising.
        struct PaintCounter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        board.installEventFilter(&counter);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::qWait(200);
        // A few paints from showing the window are normal, so the limit allows up to four; the
        // count is printed on failure.
        QVERIFY2(counter.paints < 5, qPrintable(QString::number(counter.paints)));
        QCOMPARE(board.pos(), QPoint(0, 0));
        const QImage onScreen = form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        // The width comes from alignment and may differ from 480, so the photo is scaled to the
        // board's actual size before comparing.
        QCOMPARE(onScreen.copy(QRect(board.mapTo(&form, QPoint(0, 0)), board.size())), photo.scaled(board.size()));
    }

    void openFirstHighlightWithoutFirstDoesNothing()
    {
        BoardWindow window;
        TBoardHighlight *h =
            window.addHighlightWithPanel("H", "Filter Jumpers", THighlightType::htSettings, QRect(20, 20, 65, 65));
        QVERIFY(window.show());
        // The message returns 0 here and also when a highlight is opened, so the checks that
        // follow tell the two cases apart.
        QCOMPARE(Messages::send(window.board, Messages::WM_OPENFIRSTHIGHLIGHT), 0);
        QVERIFY(!h->Lit());
        QVERIFY(!h->Popup());
        QVERIFY(!window.entry("&Settings", "Filter Jumpers")->Checked());
    }

    void openFirstHighlightOpensAndPins()
    {
        // Created before the window, so that errors raised while it is built and destroyed are
        // collected as well.
        ErrorBoxes errors;
        BoardWindow window;
        // This highlight is added before the one that is expected to open, so picking by order of
        // creation would open the wrong one.
        window.addHighlightWithPanel("Other", "Power Selection Jumper", THighlightType::htSettings,
                                     QRect(100, 20, 65, 65));
        TBoardHighlight *first =
            window.addHighlightWithPanel("First", "Filter Jumpers", THighlightType::htSettings, QRect(20, 20, 65, 65));
        window.board->SetFirst(first);
        // The menu entries exist only once the highlights have painted, so the window must be
        // shown before an entry is looked up.
        QVERIFY(window.show());

        QCOMPARE(Messages::send(window.board, Messages::WM_OPENFIRSTHIGHLIGHT), 0);
        QVERIFY(first->Popup());
        QVERIFY(first->Popup()->isVisible());
        QVERIFY(first->Pinned());
        QVERIFY(first->Lit());
        QVERIFY(window.entry("&Settings", "Filter Jumpers")->Checked());
        // The state has changed by now but the repaint comes later, so the look is polled.
        QTRY_COMPARE(lookOf(first), QString("focus"));
        QVERIFY(errors.texts.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before any widget is created, and both sets of classes are
    // registered before the first test builds a window.
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestBoardImage t;
    // qExec returns the number of failed tests, so the process exits with 0 only when none failed.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_boardimage.moc"
