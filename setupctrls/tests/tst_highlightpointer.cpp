/*
 * Drives highlights with pointer moves, clicks, popup buttons and menu entries, and checks the
 * state that results. Pointing at a highlight lights its group and opens an unpinned popup, which
 * closes when the pointer goes back to the board. A click, a menu entry or a move into the popup
 * pins it, and the entry's check mark goes with the pin. The look is idle when unlit, hot when
 * lit, and focus when the popup is also the active window. Flags are checked at once, while
 * activation and painting come through the event loop and are awaited with QTRY_ macros.
 */
#include "BoardWindow.h"
#include "GuideClasses.h"
#include "HighlightStyle.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TForm.h"
#include "TMenuItem.h"
#include "TPopupForm.h"
#include "TRadioPanel.h"

#include <QAction>
#include <QTest>
#include <QWindow>

using Guide::THighlightType;

namespace {

// Popup() is null until the highlight has opened one, and a closed popup is hidden but kept, so a
// non-null pointer alone does not mean that it shows.
bool popupShown(const TBoardHighlight *h) { return h->Popup() && h->Popup()->isVisible(); }

// Counts how often each watched control is brought to the top.
class RaiseCounter : public QObject
{
public:
    QHash<QObject *, int> counts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends ZOrderChange to a widget that has been restacked. Returning false afterwards
        // lets the event go on to the widget, so counting changes nothing.
        if (event->type() == QEvent::ZOrderChange)
            ++counts[watched];
        return false;
    }
};

} // namespace

class TestHighlightPointer : public QObject
{
    Q_OBJECT

private:
    ErrorBoxes *m_errors = nullptr;

private slots:
    // Qt Test runs init() and cleanup() around each test function, and around each row of one with
    // a table, so texts collected in one row cannot fail the next.
    void init() { m_errors = new ErrorBoxes; }

    void cleanup()
    {
        QVERIFY2(m_errors->texts.isEmpty(), qPrintable(m_errors->texts.join('\n')));
        delete m_errors;
    }

    void enterOpensAndLeavingOntoBoardCloses()
    {
        BoardWindow window;
        TBoardHighlight *h = window.addHighlightWithPanel("H", "Power Selection Jumper", THighlightType::htSettings,
                                                          QRect(20, 20, 65, 65));
        QVERIFY(window.show());
        QTRY_COMPARE(lookOf(h), QString("idle"));

        BoardWindow::pointAt(h);
        QVERIFY(h->Lit());
        QVERIFY(popupShown(h));
        QVERIFY(!h->Pinned());
        // Activation is reported by the window system some time after the popup shows. Once it
        // arrives, the look goes from hot to focus.
        QTRY_VERIFY(h->PopupActive());
        QTRY_COMPARE(lookOf(h), QString("focus"));
        // The popup is open but not pinned, so the entry stays unchecked.
        QVERIFY(!window.entry("&Settings", "Power Selection Jumper")->Checked());

        TPopupForm *popup = h->Popup();
        window.pointToBareBoard();
        QVERIFY(!popup->isVisible());
        QCOMPARE(h->Popup(), popup); // hidden, not destroyed
        QVERIFY(!h->Lit());
        QTRY_COMPARE(lookOf(h), QString("idle"));

        // Entered again, the same window shows.
        BoardWindow::pointAt(h);
        QCOMPARE(h->Popup(), popup);
        QVERIFY(popup->isVisible());
    }

    void leavingIntoPopupPinsUntilThePointerLeavesIt()
    {
        BoardWindow window;
        TBoardHighlight *h = window.addHighlightWithPanel("H", "Power Selection Jumper", THighlightType::htSettings,
                                                          QRect(20, 20, 65, 65));
        QVERIFY(window.show());
        BoardWindow::pointAt(h);
        TPopupForm *popup = h->Popup();
        QVERIFY(popup);

        // The pointer leaves the highlight for the popup. This leave must not close it as a move
        // to the board does; it pins the popup and sets CloseOnLeave, so that the pin lasts only
        // until the pointer leaves the popup as well.
        BoardWindow::pointAt(popup);
        QVERIFY(popup->isVisible());
        QVERIFY(h->Pinned());
        QVERIFY(popup->CloseOnLeave());
        QVERIFY(h->Lit());
        QVERIFY(window.entry("&Settings", "Power Selection Jumper")->Checked());

        window.pointToBareBoard();
        QVERIFY(!popup->isVisible());
        // Cleared with the closing, because the popup is reused: a later pin by click has to
        // survive the pointer leaving.
        QVERIFY(!popup->CloseOnLeave());
        QVERIFY(!h->Lit());
        QVERIFY(!window.entry("&Settings", "Power Selection Jumper")->Checked());
        QTRY_COMPARE(lookOf(h), QString("idle"));
    }

    void pinnedPopupClosesByDoneOrCloseBox_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Done") << false;
        QTest::newRow("close box") << true;
    }

    void pinnedPopupClosesByDoneOrCloseBox()
    {
        QFETCH(bool, closeBox);
        BoardWindow window;
        TBoardHighlight *h = window.addHighlightWithPanel("H", "LED", THighlightType::htOptions, QRect(20, 20, 65, 65));
        // Starts true, so the check below fails if the handler never ran as well as if it ran
        // after the pin.
        bool pinnedWhenClicked = true;
        int clicks = 0;
        h->SetOnClick([&](QObject *) {
            ++clicks;
            pinnedWhenClicked = h->Pinned();
        });
        QVERIFY(window.show());
        BoardWindow::pointAt(h);
        QTest::mouseClick(h, Qt::LeftButton, {}, h->rect().center());
        QCOMPARE(clicks, 1);
        QVERIFY(!pinnedWhenClicked); // OnClick fires before the pin
        QVERIFY(h->Pinned());
        TMenuItem *entry = window.entry("&Options", "LED");
        QVERIFY(entry->Checked());

        // Pinned: leaving the highlight keeps the popup.
        window.pointToBareBoard();
        TPopupForm *popup = h->Popup();
        QVERIFY(popup->isVisible());
        QVERIFY(h->Lit());

        if (closeBox)
            popup->windowHandle()->close();
        else
            popup->findChild<TButton *>("DoneButton")->Click();
        QVERIFY(!popup->isVisible());
        QVERIFY(!entry->Checked());
        QVERIFY(!h->Lit());
        QTRY_COMPARE(lookOf(h), QString("idle"));
    }

    void anotherWindowActiveGivesHotLook()
    {
        BoardWindow window;
        TBoardHighlight *h = window.addHighlightWithPanel("H", "LED", THighlightType::htOptions, QRect(20, 20, 65, 65));
        QVERIFY(window.show());
        BoardWindow::pointAt(h);
        QTRY_COMPARE(lookOf(h), QString("focus"));

        // Only activation moves to the form; the highlight stays lit by its open popup. Focus
        // therefore drops to hot, and returns when the popup is activated again.
        window.form->activateWindow();
        QTRY_VERIFY(!h->PopupActive());
        QTRY_COMPARE(lookOf(h), QString("hot"));

        h->Popup()->activateWindow();
        QTRY_VERIFY(h->PopupActive());
        QTRY_COMPARE(lookOf(h), QString("focus"));
    }

    // Previous and Next walk the entries of one top-level menu as a ring. Settings holds S1, S2,
    // an item without handler and S3: next from S2 and previous from S3 both pass over that item,
    // and next from S3 wraps to S1. C1 is alone in its menu and comes back to itself.
    void previousAndNextWalkOneKind_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next") << "S1"
                              << "NextButton"
                              << "S2";
        QTest::newRow("next skips an entry without handler") << "S2"
                                                             << "NextButton"
                                                             << "S3";
        QTest::newRow("next wraps") << "S3"
                                    << "NextButton"
                                    << "S1";
        QTest::newRow("previous") << "S3"
                                  << "PreviousButton"
                                  << "S2";
        QTest::newRow("previous wraps") << "S1"
                                        << "PreviousButton"
                                        << "S3";
        QTest::newRow("options wrap among options") << "O2"
                                                    << "NextButton"
                                                    << "O1";
        QTest::newRow("single entry reopens") << "C1"
                                              << "PreviousButton"
                                              << "C1";
    }

    void previousAndNextWalkOneKind()
    {
        QFETCH(QString, start);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        BoardWindow window;
        // Settings and options interleaved in paint order.
        const QList<std::pair<QString, THighlightType>> layout{
            {"S1", THighlightType::htSettings}, {"O1", THighlightType::htOptions},
            {"S2", THighlightType::htSettings}, {"O2", THighlightType::htOptions},
            {"S3", THighlightType::htSettings}, {"C1", THighlightType::htCalibration}};
        QHash<QString, TBoardHighlight *> highlights;
        int x = 5;
        for (const auto &[name, type] : layout) {
            highlights[name] = window.addHighlightWithPanel(name, "Part " + name, type, QRect(x, 20, 40, 40));
            x += 45;
        }
        QVERIFY(window.show());
        // Made after show() because the Settings item does not exist before the first paint. Index
        // 2 puts it between S2 and S3.
        auto *foreign = new TMenuItem(window.form);
        foreign->SetCaption("Without handler");
        window.topLevel("&Settings")->Insert(2, foreign);
        QCOMPARE(window.entryCaptions("&Settings"), QStringList({"Part S1", "Part S2", "Without handler", "Part S3"}));

        TBoardHighlight *from = highlights[start];
        TBoardHighlight *to = highlights[expected];
        // Opens and pins the first popup with no pointer move, so nothing but the button decides
        // which highlight is lit afterwards.
        from->MenuEntryClick(from);
        QVERIFY(popupShown(from));
        QVERIFY(from->Pinned());

        from->Popup()->findChild<TButton *>(button)->Click();
        QVERIFY(popupShown(to));
        QVERIFY(to->Pinned());
        QVERIFY(to->Lit());
        QVERIFY(window.entry(HighlightStyle::of(to->HighlightType()).menuCaption, "Part " + expected)->Checked());
        // Moving on has to close and unlight the highlight it came from. In the C1 row that is the
        // target itself, which the loop leaves out.
        for (TBoardHighlight *other : std::as_const(highlights)) {
            if (other == to)
                continue;
            QVERIFY2(!popupShown(other), qPrintable(other->objectName()));
            QVERIFY2(!other->Lit(), qPrintable(other->objectName()));
        }
    }

    // Highlights are linked by the same Title and the same kind. The pointer
    // moves onto the first, away, onto the second and away again.
    void whichHighlightsAreLinked_data()
    {
        QTest::addColumn<QString>("first"); // kind letter, colon, Title
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("panels");      // "shared", "own" or "none" (and no popups)
        QTest::addColumn<QStringList>("entries"); // under Settings, then under Options
        QTest::addColumn<QString>("caption");     // of the first's popup
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("secondShows"); // "its own", "the first's" or no popup
        // Where secondShows is empty no active popup belongs to the second, so its look gets no
        // further than hot.
        QTest::addColumn<QString>("secondLook");
        // Pointing at the second shows the group's popup again, unpinned.
        QTest::newRow("same title and kind")
            << "S:Filter Jumpers"
            << "S:Filter Jumpers"
            << "shared" << QStringList{"Filter Jumpers"} << "Filter Jumpers" << true << "the first's"
            << "focus";
        QTest::newRow("same title, other kind")
            << "S:Header"
            << "O:Header"
            << "own" << QStringList{"Header", "Header"} << "Header" << false << "its own"
            << "focus";
        // Two empty titles of one kind still link and light together, although an empty title
        // makes no menu entry.
        QTest::newRow("empty titles, same kind") << "S:"
                                                 << "S:"
                                                 << "none" << QStringList() << "" << true << ""
                                                 << "hot";
        QTest::newRow("empty titles, other kind") << "S:"
                                                  << "O:"
                                                  << "none" << QStringList() << "" << false << ""
                                                  << "hot";
        // The popup's caption drops the ampersand, so the second finds the
        // first's window as its group's and opens none of its own.
        QTest::newRow("ampersand variants")
            << "O:&USB Connector"
            << "O:USB Connector"
            << "own" << QStringList{"&USB Connector", "USB Connector"} << "USB Connector" << false << ""
            << "hot";
    }

    void whichHighlightsAreLinked()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, panels);
        QFETCH(QStringList, entries);
        QFETCH(QString, caption);
        QFETCH(bool, linked);
        QFETCH(QString, secondShows);
        QFETCH(QString, secondLook);
        BoardWindow window;
        TRadioPanel *shared = panels == "shared" ? window.addPanel("P", QRect(440, 10, 200, 60)) : nullptr;
        auto add = [&](const char *name, const QString &kindAndTitle, const QRect &bounds) {
            const THighlightType type =
                kindAndTitle.startsWith('S') ? THighlightType::htSettings : THighlightType::htOptions;
            const QString title = kindAndTitle.mid(2);
            if (panels == "own")
                return window.addHighlightWithPanel(name, title, type, bounds);
            // shared is null unless the row asks for it, so in the rows with none the highlights
            // have neither a panel nor a popup.
            TBoardHighlight *h = window.addHighlight(name, title, type, bounds, shared);
            h->SetCreatePopup(panels != "none");
            return h;
        };
        TBoardHighlight *a = add("A", first, QRect(20, 20, 40, 40));
        TBoardHighlight *b = add("B", second, QRect(120, 20, 40, 40));
        const bool popups = panels != "none";
        if (shared)
            QCOMPARE(b->RadioPanel(), shared);
        QVERIFY(window.show());
        QCOMPARE(window.entryCaptions("&Settings") + window.entryCaptions("&Options"), entries);
        // Called with true, the list includes b itself: an unlinked b gives a list of one, not an
        // empty one.
        QCOMPARE(b->Linked(true), linked ? QList<TBoardHighlight *>({a, b}) : QList<TBoardHighlight *>({b}));

        BoardWindow::pointAt(a);
        QVERIFY(a->Lit());
        QCOMPARE(b->Lit(), linked); // the group lights together
        // Kept for the second half. Closing only hides the popup, so this pointer later tells
        // whether b showed the same window or made its own.
        TPopupForm *popup = a->Popup();
        if (popups) {
            QVERIFY(popup && popup->isVisible());
            QCOMPARE(popup->Caption(), caption);
            QTRY_VERIFY(a->PopupActive());
            // Activation is passed on to a linked highlight even though the window was opened by
            // a.
            QCOMPARE(b->PopupActive(), linked);
            QTest::mouseClick(a, Qt::LeftButton, {}, a->rect().center());
            QVERIFY(a->Pinned());
            popup->findChild<TButton *>("DoneButton")->Click();
            QVERIFY(!popup->isVisible());
        } else {
            QVERIFY(!popup);
            window.pointToBareBoard();
        }
        QVERIFY(!a->Lit() && !b->Lit());

        BoardWindow::pointAt(b);
        QVERIFY(b->Lit());
        QCOMPARE(a->Lit(), linked);
        if (secondShows == "its own") {
            QVERIFY(b->Popup());
            QVERIFY(b->Popup() != popup);
            QVERIFY(popupShown(b));
        } else {
            QVERIFY(!b->Popup()); // no second popup
        }
        if (popup)
            QCOMPARE(popup->isVisible(), secondShows == "the first's");
        // The first round pinned this popup. Shown again through b it must have lost that pin, or
        // leaving b would not close it.
        if (secondShows == "the first's")
            QVERIFY(!a->Pinned());
        QTRY_COMPARE(lookOf(b), secondLook);

        window.pointToBareBoard();
        QVERIFY(!popupShown(a) && !popupShown(b));
        if (!secondShows.isEmpty())
            QVERIFY(!a->Lit() && !b->Lit()); // the closing popup puts its group out
    }

    // A highlight that opens no popup goes back to its idle look when the
    // pointer leaves, unless its group's popup is still showing.
    void noPopupHighlightUnlightsOnLeave()
    {
        BoardWindow window;
        TBoardHighlight *a =
            window.addHighlightWithPanel("A", "Jumper", THighlightType::htSettings, QRect(20, 20, 40, 40));
        TBoardHighlight *b = window.addHighlight("B", "Jumper", THighlightType::htSettings, QRect(120, 20, 40, 40));
        TBoardHighlight *lone = window.addHighlight("L", "Lone", THighlightType::htOptions, QRect(220, 20, 40, 40));
        // b belongs to a's group and lone to none, while neither opens a popup. What differs when
        // the pointer leaves them therefore comes from a's popup.
        b->SetCreatePopup(false);
        lone->SetCreatePopup(false);
        QVERIFY(window.show());

        BoardWindow::pointAt(lone);
        QVERIFY(lone->Lit());
        QVERIFY(!lone->Popup());
        QTRY_COMPARE(lookOf(lone), QString("hot"));
        window.pointToBareBoard();
        QVERIFY(!lone->Lit());
        QTRY_COMPARE(lookOf(lone), QString("idle"));

        // The group's popup pinned: b stays lit with it until it closes.
        BoardWindow::pointAt(a);
        QTest::mouseClick(a, Qt::LeftButton, {}, a->rect().center());
        // Gives b the same enter and leave that put lone out; with a's popup pinned, b has to stay
        // lit.
        BoardWindow::pointAt(b);
        window.pointToBareBoard();
        QVERIFY(popupShown(a));
        QVERIFY(b->Lit());
        a->DoneClick(nullptr);
        QVERIFY(!b->Lit());
    }

    void setPopupActiveVisitsEachLinkedOnce_data()
    {
        QTest::addColumn<QString>("zOrder"); // L linked, X other
        QTest::addColumn<int>("caller");
        // Ends as H1, H3, H2, H0, H4 from bottom to top. Raising a highlight moves it to the end
        // of the board's child list, so a walk by index over the live list would skip the one that
        // slides into its place, and could meet raised ones again.
        QTest::newRow("interleaved, caller in the middle") << "LXLXL" << 2;
        QTest::newRow("adjacent linked, caller first") << "LLXLLX" << 0;
        QTest::newRow("caller last") << "XLLXL" << 4;
    }

    void setPopupActiveVisitsEachLinkedOnce()
    {
        QFETCH(QString, zOrder);
        QFETCH(int, caller);
        // The window is never shown: stacking is the order of the board's child list, which can be
        // compared without painting.
        BoardWindow window;
        QList<TBoardHighlight *> highlights;
        RaiseCounter counter;
        for (int i = 0; i < zOrder.size(); ++i) {
            const QString title = zOrder[i] == 'L' ? "Jumper" : "Other";
            highlights << window.addHighlight(QString("H%1").arg(i), title, THighlightType::htSettings,
                                              QRect(i * 45, 20, 40, 40));
            highlights.last()->installEventFilter(&counter);
            // Lands between H0 and H1 in the child list; the board owns it.
            if (i == 0)
                new TControl(window.board); // not a highlight: the walk passes it by
        }

        highlights[caller]->SetPopupActive(true, true);
        // Unlinked highlights keep their old order at the bottom. The caller is raised first and
        // the other linked ones after it in their old order, so they end up above it.
        QList<TBoardHighlight *> expectedOrder;
        for (int i = 0; i < zOrder.size(); ++i) {
            // value() gives 0 for a highlight that had no event, so an unlinked one that was
            // raised fails, and so does a linked one raised twice.
            const bool linked = zOrder[i] == 'L';
            // Raising the caller when it is on top already sends no event.
            if (i != caller)
                QCOMPARE(counter.counts.value(highlights[i]), linked ? 1 : 0);
            QCOMPARE(highlights[i]->PopupActive(), linked);
            if (!linked)
                expectedOrder << highlights[i];
        }
        expectedOrder << highlights[caller];
        for (int i = 0; i < zOrder.size(); ++i)
            if (zOrder[i] == 'L' && i != caller)
                expectedOrder << highlights[i];
        QCOMPARE(window.board->findChildren<TBoardHighlight *>(Qt::FindDirectChildrenOnly), expectedOrder);
    }

    void menuEntryOpensAndCloses()
    {
        BoardWindow window;
        TBoardHighlight *h =
            window.addHighlightWithPanel("H", "Output Header", THighlightType::htOptions, QRect(20, 20, 40, 40));
        QVERIFY(window.show());
        TMenuItem *entry = window.entry("&Options", "Output Header");

        // Takes the route of a user's choice: through the QAction and on to the entry's handler.
        entry->Action()->trigger();
        QVERIFY(popupShown(h));
        QVERIFY(h->Pinned());
        QVERIFY(entry->Checked());
        QVERIFY(entry->Action()->isChecked());

        // Qt would flip a checkable action before the handler runs; the mark
        // must follow the handler only, which closes the popup here.
        entry->Action()->trigger();
        QVERIFY(!popupShown(h));
        QVERIFY(!entry->Checked());
        QVERIFY(!entry->Action()->isChecked());
        QVERIFY(!h->Lit());

        // An open but unpinned popup is pinned by its entry.
        BoardWindow::pointAt(h);
        QVERIFY(!h->Pinned());
        // The entry closes only a pinned popup. One that is merely open gets pinned, and the mark
        // follows.
        entry->Action()->trigger();
        QVERIFY(h->Pinned());
        QVERIFY(entry->Checked());
        window.pointToBareBoard();
        QVERIFY(popupShown(h));
    }

    // A handler that leaves the mark alone sees and keeps it as it was.
    void menuMarkFollowsOnlyTheHandler()
    {
        // No menu, form or highlight takes part, so a change of the mark could come only from the
        // item and its QAction. seen starts false and so also proves that the handler ran.
        TMenuItem item;
        item.SetChecked(true);
        bool seen = false;
        item.SetOnClick([&](QObject *) { seen = item.Checked(); });
        item.Action()->trigger();
        QVERIFY(seen);
        QVERIFY(item.Checked());
        QVERIFY(item.Action()->isChecked());
    }
};

// The windows are locals of the test functions, so they are gone before qExec() returns and none
// outlives the application object.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestHighlightPointer t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_highlightpointer.moc"
