/*
 * Tests the popup window that a board highlight opens: the sizes and places of its controls, its
 * window flags, when it closes, its activation callbacks and where it lands on the screen. Some
 * cases feed numbers straight to PopupGeometry; the others fill a fresh BoardWindow, show it, open
 * the popup and read the real widgets. The layout case does both, so the formulas and the built
 * window are held to the same figures. Cases share no state, but they depend on the desktop:
 * pointer position, window activation and the platform's frame all take part.
 */
#include "BoardWindow.h"
#include "GuideClasses.h"
#include "PopupGeometry.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TForm.h"
#include "TMemo.h"
#include "TPanel.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"
#include "TStatusBar.h"

#include <QScreen>
#include <QCursor>
#include <QTest>

using Guide::THighlightType;

namespace {

struct Placed
{
    // placedIn fills these by position and they share one type, so a changed order here would swap
    // rectangles without a compile error.
    QRect status, previous, next, done, memo;
};

// A control that cannot be found gives a null rectangle, so the test fails on a comparison instead
// of crashing on a null pointer.
QRect boundsOf(const QWidget *w) { return w ? w->geometry() : QRect(); }

Placed placedIn(const TPopupForm *popup)
{
    return {boundsOf(popup->PopupStatus()), boundsOf(popup->findChild<TButton *>("PreviousButton")),
            boundsOf(popup->findChild<TButton *>("NextButton")), boundsOf(popup->findChild<TButton *>("DoneButton")),
            boundsOf(popup->findChild<TMemo *>("StatusMemo"))};
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds a slot from the one of
// the same name ending in _data, where there is one. As Q_OBJECT stands in a source file, the
// generated .moc has to be included at the end.
class TestPopupForm : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QSize>("panel"); // empty: no panel, the 194 x 141 window
        QTest::addColumn<int>("memoHeight");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QRect>("status");
        QTest::addColumn<QRect>("previous");
        QTest::addColumn<QRect>("next");
        QTest::addColumn<QRect>("done");
        QTest::addColumn<QRect>("memo");
        // Read upwards from the client height: 214 - 19 puts the status at 195, less 25 puts the
        // buttons at 170, less 6 and the memo's 58 puts the memo at 106, one pixel below the
        // panel's 105. Across, Next is centred, (296 - 58) / 2 = 119, and Done ends 6 from the
        // right, 296 - 6 - 58 = 232.
        QTest::newRow("power panel") << QSize(296, 105) << 58 << QSize(296, 214) << QRect(0, 195, 296, 19)
                                     << QRect(6, 170, 58, 25) << QRect(119, 170, 58, 25) << QRect(232, 170, 58, 25)
                                     << QRect(6, 106, 284, 58);
        // The panel needs a height of 9 + 1 + 58 + 6 + 25 + 19 = 118 and a width of 100, so both
        // are raised to the minimum of 194 x 122. The 4 extra pixels go above the memo, whose top
        // is 14 instead of 10.
        QTest::newRow("small panel enlarged")
            << QSize(100, 9) << 58 << QSize(194, 122) << QRect(0, 103, 194, 19) << QRect(6, 78, 58, 25)
            << QRect(68, 78, 58, 25) << QRect(130, 78, 58, 25) << QRect(6, 14, 182, 58);
        // The memo height has to be 58 in this row, because without a panel the test passes no
        // other value to the popup it builds.
        QTest::newRow("no panel") << QSize() << 58 << QSize(194, 141) << QRect(0, 122, 194, 19) << QRect(6, 97, 58, 25)
                                  << QRect(68, 97, 58, 25) << QRect(130, 97, 58, 25) << QRect(6, 33, 182, 58);
        // The odd width shows the rounding: (201 - 58) / 2 is 71.5 and Next goes to 71. The lower
        // memo still ends 6 above the buttons, so its top is 78 - 6 - 30 = 42.
        QTest::newRow("odd width, other memo")
            << QSize(201, 9) << 30 << QSize(201, 122) << QRect(0, 103, 201, 19) << QRect(6, 78, 58, 25)
            << QRect(71, 78, 58, 25) << QRect(137, 78, 58, 25) << QRect(6, 42, 189, 30);
    }

    // The pure numbers, and the same numbers on a popup built for real.
    void layout()
    {
        QFETCH(QSize, panel);
        QFETCH(int, memoHeight);
        QFETCH(QSize, client);
        QFETCH(QRect, status);
        QFETCH(QRect, previous);
        QFETCH(QRect, next);
        QFETCH(QRect, done);
        QFETCH(QRect, memo);
        // A default QSize is -1 x -1 and so not valid; that is how a row says it has no panel.
        const QSize first =
            panel.isValid() ? PopupGeometry::clientForPanel(panel, memoHeight) : PopupGeometry::kNoPanelSize;
        const PopupGeometry::Layout l = PopupGeometry::layout(first, memoHeight);
        QCOMPARE(l.client, client);
        QCOMPARE(l.status, status);
        QCOMPARE(l.previous, previous);
        QCOMPARE(l.next, next);
        QCOMPARE(l.done, done);
        QCOMPARE(l.memo, memo);

        BoardWindow window;
        TRadioPanel *radio = nullptr;
        if (panel.isValid()) {
            radio = window.addPanel("P", QRect(QPoint(440, 10), panel), {"First line", "Second line"});
            radio->SetMemoHeight(memoHeight);
        }
        TBoardHighlight *h =
            window.addHighlight("H", "&Power Jumper", THighlightType::htCalibration, QRect(20, 20, 40, 40), radio);
        QVERIFY(window.show());
        TPopupForm *popup = openPopup(h);
        QVERIFY(popup);
        // The minimum is the whole window's: the platform's frame counts.
        const QSize frame = popup->OuterSize() - popup->size();
        // With a panel the client size comes from the panel and the frame lies around it. Without
        // one, 194 x 141 is the size of the whole window, so the frame comes off first: a frame of
        // 2 x 24 would leave a client of 192 x 117.
        const PopupGeometry::Layout framed =
            PopupGeometry::layout(panel.isValid() ? first : first - frame, memoHeight, frame);
        QCOMPARE(QSize(popup->ClientWidth(), popup->ClientHeight()), framed.client);
        QCOMPARE(popup->minimumSize(), framed.client); // can grow, never shrink below its first size
        // The table's client sizes hold for a window without a frame. With one, the layout
        // computed from the measured frame is the reference.
        if (frame.isNull())
            QCOMPARE(framed.client, client);
        const Placed placed = placedIn(popup);
        QCOMPARE(placed.status, framed.status);
        QCOMPARE(placed.previous, framed.previous);
        QCOMPARE(placed.next, framed.next);
        QCOMPARE(placed.done, framed.done);
        QCOMPARE(placed.memo, framed.memo);
        // The title was given as "&Power Jumper"; the accelerator mark must not reach the caption.
        QCOMPARE(popup->Caption(), QString("Power Jumper"));
        QCOMPARE(popup->Tag(), 2);
        QCOMPARE(popup->FormStyle(), Ctl::TFormStyle::fsStayOnTop);
        QCOMPARE(popup->BorderStyle(), Ctl::TFormBorderStyle::bsSizeToolWin);
        QCOMPARE(popup->Highlight(), h);

        QVERIFY(popup->findChild<TButton *>("DoneButton")->isVisible());
        auto *statusMemo = popup->findChild<TMemo *>("StatusMemo");
        QVERIFY(statusMemo->ReadOnly());
        QCOMPARE(statusMemo->ScrollBars(), Ctl::TScrollStyle::ssVertical);
        QCOMPARE(statusMemo->Lines(), radio ? QStringList({"First line", "Second line"}) : QStringList());
        if (radio) {
            // The popup shows the panel itself, not a copy: it is taken out of the main window and
            // put at the client area's origin with its size kept.
            QCOMPARE(radio->parentWidget(), popup->ClientArea());
            QCOMPARE(radio->geometry(), QRect(QPoint(0, 0), panel));
            QVERIFY(radio->isVisible());
        }
    }

    // The minimum size is the whole window's: a frame that takes the window
    // past the minimum leaves the client area as the panel needs it.
    void minimumCountsTheFrame_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSize>("expected");
        // The outer size is 244 x 142, past 194 x 122 both ways, so the client keeps its 118
        // although that alone is below 122.
        QTest::newRow("USB connector panel, title bar and borders")
            << QSize(242, 118) << QSize(2, 24) << QSize(242, 118);
        // Here the minimum applies and the frame's share comes off it: 194 - 2 = 192 and 122 - 24
        // = 98.
        QTest::newRow("small panel, enlarged by what the frame leaves")
            << QSize(150, 80) << QSize(2, 24) << QSize(192, 98);
        QTest::newRow("no frame known") << QSize(242, 118) << QSize() << QSize(242, 122);
    }

    void minimumCountsTheFrame()
    {
        QFETCH(QSize, client);
        QFETCH(QSize, frame);
        QFETCH(QSize, expected);
        // The row without a frame holds an invalid size of -1 x -1, which must not enter the sums,
        // so zero stands in for it.
        const PopupGeometry::Layout l = PopupGeometry::layout(client, 58, frame.isValid() ? frame : QSize(0, 0));
        QCOMPARE(l.client, expected);
        // QRect::bottom() is the last pixel row inside the rectangle, hence the - 1 for a status
        // bar flush with the client's lower edge.
        QCOMPARE(l.status.bottom(), expected.height() - 1);
    }

    // A tool window's caption: a close box, and neither an icon nor
    // minimise and maximise boxes.
    void popupHasACloseBoxOnly()
    {
        BoardWindow window;
        TBoardHighlight *h = window.addHighlight("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40));
        QVERIFY(window.show());
        TPopupForm *popup = openPopup(h);
        QVERIFY(popup);
        const Qt::WindowFlags flags = popup->windowFlags();
        // Qt's window types share bits, so the masked value is compared as a whole; a splash
        // screen, for one, also has all the bits of Qt::Tool set.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
        // This hint is two bits, and the plain & fails the test if either of them is set; testFlag
        // would need both.
        QVERIFY(!(flags & Qt::WindowMinMaxButtonsHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    }

    // A popup the pointer was taken into closes once the pointer is on
    // neither it nor its circle, also when no leave reaches it (it opened
    // under the pointer and was never told the pointer came in); one the
    // rule does not hold for stays.
    void hoveredIntoPopupClosesWithoutLeave_data()
    {
        QTest::addColumn<bool>("closeOnLeave");
        QTest::newRow("hovered into") << true;
        QTest::newRow("pinned by a click") << false;
    }

    void hoveredIntoPopupClosesWithoutLeave()
    {
        QFETCH(bool, closeOnLeave);
        BoardWindow window;
        TBoardHighlight *h = window.addHighlight("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40));
        QVERIFY(window.show());
        // The pointer rests outside every window; the popup then comes to
        // lie under it, which no platform reports as the pointer coming in.
        const QPoint resting(700, 500);
        QCursor::setPos(resting);
        TPopupForm *popup = openPopup(h);
        QVERIFY(popup);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // Puts the pointer 20 pixels inside the popup's outer corner. The window system may carry
        // out the move later, so the next line retries.
        popup->MoveOuterTo(resting - QPoint(20, 20));
        QTRY_VERIFY(popup->ContainsScreenPoint(resting));
        // The row's flag is set after pinning, so it is the value in force whatever PinPopup does
        // to it.
        h->PinPopup();
        popup->SetCloseOnLeave(closeOnLeave);
        // Staying open cannot be polled for, so the test waits a fixed time and then looks. This
        // first wait catches a popup that closes with the pointer still inside.
        QTest::qWait(400);
        QVERIFY2(popup->isVisible(), "closed with the pointer still in it");
        // Away to a point outside every window: no leave reaches the popup.
        QCursor::setPos(QPoint(700, 100));
        if (closeOnLeave)
            QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), 5000);
        else {
            QTest::qWait(400);
            QVERIFY(popup->isVisible());
        }
    }

    // Where a window manager minimises the popup all the same, it closes as
    // by its close box and opens again from its highlight.
    void minimisedPopupCloses()
    {
        BoardWindow window;
        TBoardHighlight *h = window.addHighlight("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40));
        QVERIFY(window.show());
        TPopupForm *popup = openPopup(h);
        QVERIFY(popup);
        popup->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!popup->isVisible());
        // The minimised state has to be gone as well, or the popup could come back as an icon when
        // it is next shown.
        QVERIFY(!(popup->windowState() & Qt::WindowMinimized));
        QCOMPARE(openPopup(h), popup);
        QVERIFY(popup->isVisible());
    }

    // Anchors: status and memo follow the window's growth, Next keeps its
    // relative place, Done stays at the right.
    void controlsFollowResize()
    {
        BoardWindow window;
        TBoardHighlight *h = window.addHighlight("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40),
                                                 window.addPanel("P", QRect(440, 10, 296, 105)));
        QVERIFY(window.show());
        TPopupForm *popup = openPopup(h);
        // From 296 x 214 the client grows by 100 both ways. Status and buttons move down by 100,
        // Done also moves from 232 to 332, and the memo grows from 284 x 58 to 384 x 158 with its
        // top left corner fixed.
        popup->SetClientWidth(396);
        popup->SetClientHeight(314);
        const Placed placed = placedIn(popup);
        QCOMPARE(placed.status, QRect(0, 295, 396, 19));
        QCOMPARE(placed.previous, QRect(6, 270, 58, 25));
        QCOMPARE(placed.done, QRect(332, 270, 58, 25));
        QCOMPARE(placed.memo, QRect(6, 106, 384, 158));
        QCOMPARE(placed.next.top(), 270);
    }

    void activationSlots_data()
    {
        QTest::addColumn<bool>("setNotify");
        QTest::addColumn<bool>("setFallback");
        QTest::addColumn<int>("notifyCalls");
        QTest::addColumn<int>("fallbackCalls");
        QTest::newRow("both set: the first only") << true << true << 1 << 0;
        QTest::newRow("second only") << false << true << 0 << 1;
        QTest::newRow("first only") << true << false << 1 << 0;
    }

    // Called on activation with the popup as sender, never on deactivation.
    void activationSlots()
    {
        QFETCH(bool, setNotify);
        QFETCH(bool, setFallback);
        QFETCH(int, notifyCalls);
        QFETCH(int, fallbackCalls);
        BoardWindow window;
        TBoardHighlight *h =
            window.addHighlightWithPanel("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40));
        QVERIFY(window.show());
        TPopupForm *popup = openPopup(h);
        // The popup must be active before the handlers are set; otherwise the activation from
        // opening it could be counted too.
        QTRY_VERIFY(h->PopupActive());
        int notify = 0, fallback = 0;
        // A wrong sender adds 100 instead of 1, so the counts below check the sender along with
        // the number of calls.
        if (setNotify)
            popup->SetOnActivateNotify([&](QObject *sender) { notify += sender == popup ? 1 : 100; });
        if (setFallback)
            popup->SetOnActivateFallback([&](QObject *sender) { fallback += sender == popup ? 1 : 100; });
        window.form->activateWindow();
        QTRY_VERIFY(!h->PopupActive());
        QCOMPARE(notify + fallback, 0);
        popup->activateWindow();
        QTRY_VERIFY(h->PopupActive());
        QCOMPARE(notify, notifyCalls);
        QCOMPARE(fallback, fallbackCalls);
    }

    void keepOnScreen_data()
    {
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        const QSize w(300, 200);
        QTest::newRow("inside") << QPoint(100, 50) << w << QPoint(100, 50);
        QTest::newRow("negative left and top") << QPoint(-20, -1) << w << QPoint(0, 0);
        // 1024 - 300 = 724 and 768 - 200 = 568 are the furthest places at which the window still
        // fits; the row that starts exactly there must not move.
        QTest::newRow("past the right edge") << QPoint(900, 50) << w << QPoint(724, 50);
        QTest::newRow("past the bottom edge") << QPoint(100, 700) << w << QPoint(100, 568);
        QTest::newRow("ends exactly at the edge") << QPoint(724, 568) << w << QPoint(724, 568);
        // A window that cannot fit gets one correction per axis. Starting at 10 it passes the
        // right edge and is moved to end there, 1024 - 1100 = -76; starting at -10 it is moved to
        // 0 and stays there, although it then passes the right edge.
        QTest::newRow("wider than the screen") << QPoint(10, 10) << QSize(1100, 200) << QPoint(-76, 10);
        QTest::newRow("wider, negative left") << QPoint(-10, 10) << QSize(1100, 200) << QPoint(0, 10);
    }

    void keepOnScreen()
    {
        QFETCH(QPoint, topLeft);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(PopupGeometry::keepOnScreen(topLeft, window, QSize(1024, 768)), expected);
    }

    // The panel's place on the main window, moved as far as the board
    // image moved when it centred itself.
    void placedFromPanelAndBoardDisplacement()
    {
        BoardWindow window;
        TBoardHighlight *h =
            window.addHighlightWithPanel("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40));
        QVERIFY(window.show());
        const QPoint displacement = window.board->pos() - BoardWindow::kBoardDesign;
        // If the board had not moved, the comparison below would also pass for a popup that
        // ignores the displacement.
        QVERIFY(!displacement.isNull());
        TPopupForm *popup = openPopup(h);
        QCOMPARE(popup->pos(), QPoint(440, 10) + displacement);
    }

    void placedBelowBoardWithoutPanel()
    {
        BoardWindow window;
        TBoardHighlight *h = window.addHighlight("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40));
        QVERIFY(window.show());
        TPopupForm *popup = openPopup(h);
        const TBoardImage *board = window.board;
        QCOMPARE(popup->pos(), QPoint(board->Left(), board->Top() + board->Height() + 38));
    }

    // Past the screen's right and bottom edges: moved so its frame ends there.
    void keptOnScreenWhole()
    {
        BoardWindow window;
        const QSize screen = window.form->screen()->size();
        // The panel starts 100 pixels before both edges. It is 200 wide, and its popup needs a
        // client height of 60 + 1 + 58 + 6 + 25 + 19 = 169, so the popup would pass both.
        TBoardHighlight *h =
            window.addHighlight("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40),
                                window.addPanel("P", QRect(screen.width() - 100, screen.height() - 100, 200, 60)));
        QVERIFY(window.show());
        TPopupForm *popup = openPopup(h);
        // Retried because the window manager may report the frame only after the window is shown.
        // bottomRight() is the last pixel inside, hence the - 1.
        QTRY_COMPARE(popup->frameGeometry().bottomRight(), QPoint(screen.width() - 1, screen.height() - 1));
    }

    // On a parent that is not a board image the popup sits at the parent's
    // place; Previous and Next do nothing, Done still closes.
    void highlightOnOtherParent()
    {
        BoardWindow window;
        auto *plain = new TPanel(window.form->ClientArea());
        plain->SetBounds(330, 200, 60, 60);
        TRadioPanel *radio = window.addPanel("P", QRect(440, 10, 200, 60));
        auto *h = new TBoardHighlight(plain);
        h->SetTitle("Power");
        h->SetRadioPanel(radio);
        QVERIFY(window.show());
        QTRY_VERIFY(!h->IdleImage().isNull());
        // Without a board image above it the highlight gets no menu, and the main window no
        // Settings entry.
        QVERIFY(!h->BoardMenu());
        QVERIFY(!window.topLevel("&Settings"));

        TPopupForm *popup = openPopup(h);
        // The parent's place is used here, not the panel's (440, 10).
        QCOMPARE(popup->pos(), QPoint(330, 200));
        popup->findChild<TButton *>("NextButton")->Click();
        QVERIFY(popup->isVisible());
        popup->findChild<TButton *>("DoneButton")->Click();
        QVERIFY(!popup->isVisible());
        // Done hides the popup without deleting it; the highlight keeps it for the next opening.
        QCOMPARE(h->Popup(), popup);
    }
};

int main(int argc, char **argv)
{
    // Widgets need the application object, so it comes before the tests, as does the registration
    // of classes. qExec returns the number of failed tests, which becomes the exit code.
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestPopupForm t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_popupform.moc"
