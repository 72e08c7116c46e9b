/*
 * Tests how highlights on a board turn into entries of the main menu. Most tests fill a
 * BoardWindow with highlights, show it so that they paint, and then read back the top-level items,
 * their captions, object names and parents. The order of calls matters: menus, taken names and
 * z-order are set up before the window is shown, because showing it is what makes the entries. The
 * later tests follow a single entry through paint timing, a linked pair of highlights, a menu
 * without an owner and a board without a menu.
 */
#include "BoardWindow.h"
#include "GuideClasses.h"
#include "Messages.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TForm.h"
#include "TMainMenu.h"
#include "TMenuItem.h"
#include "TPopupForm.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>

using Guide::THighlightType;

namespace {

// "S:Title", "C:Title", "O:Title": a highlight's kind and title, in paint order.
THighlightType typeOf(const QString &description)
{
    // Needs at least one character, since at(0) has no fallback for an empty string. Any letter
    // other than S or C counts as options, so a mistyped kind gives an options highlight instead
    // of a failure.
    switch (description.at(0).toLatin1()) {
    case 'S':
        return THighlightType::htSettings;
    case 'C':
        return THighlightType::htCalibration;
    default:
        return THighlightType::htOptions;
    }
}

// Places the highlights in one row, in list order. Later siblings lie above earlier ones, so list
// order is also paint order unless a test raises one. To affect the menu's first state this has to
// run before the window is shown.
void addHighlights(BoardWindow &window, const QStringList &descriptions)
{
    int x = 5;
    for (const QString &description : descriptions) {
        // The x position doubles as the name: the first three highlights are H5, H30 and H55. A
        // width of 20 and a step of 25 leave 5 pixels between neighbours, so none overlap. mid(2)
        // drops the kind and the colon, which makes the title of "C:" empty.
        window.addHighlight("H" + QString::number(x), description.mid(2), typeOf(description), QRect(x, 20, 20, 20));
        x += 25;
    }
}

QStringList namesOf(const BoardWindow &window, const QString &topCaption)
{
    QStringList names;
    // A caption that is not in the menu gives an empty list, so a comparison fails with readable
    // output instead of a crash.
    const TMenuItem *top = window.topLevel(topCaption);
    for (int i = 0; top && i < top->Count(); ++i)
        names << top->Items(i)->objectName();
    return names;
}

// How often a widget painted, and the captions its actions had the first time.
class PaintWatch : public QObject
{
public:
    // The filter counts from here on, so the watch has to be made before the widget is first
    // shown.
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;
    QStringList firstPaint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The counter moves only for paint events, because && stops at the type test for others.
        // The filter runs before the widget handles the event, so the captions recorded are those
        // the first paint is about to draw.
        if (event->type() == QEvent::Paint && paints++ == 0)
            for (const QAction *action : static_cast<QWidget *>(watched)->actions())
                firstPaint << action->text();
        // False passes the event on, so the watched widget still paints normally.
        return false;
    }
};

} // namespace

// Qt Test runs each private slot as a test and calls a slot ending in _data first, to supply the
// rows for its namesake. Each run builds its own BoardWindow, so no menu state carries over
// between rows or tests.
class TestHighlightMenus : public QObject
{
    Q_OBJECT

private slots:
    void topLevelOrder_data()
    {
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("highlights");
        QTest::addColumn<QStringList>("expected");
        const QStringList fileHelp{"&File", "&Help"};
        QTest::newRow("settings then options")
            << fileHelp << QStringList{"S:Power", "O:LED"} << QStringList{"&File", "&Settings", "&Options", "&Help"};
        QTest::newRow("options then settings")
            << fileHelp << QStringList{"O:LED", "S:Power"} << QStringList{"&File", "&Settings", "&Options", "&Help"};
        QTest::newRow("all three, reversed") << fileHelp << QStringList{"O:LED", "C:Offset", "S:Power"}
                                             << QStringList{"&File", "&Settings", "&Calibration", "&Options", "&Help"};
        // Options paints first and creates its item; Calibration, arriving later, must still go in
        // front of it rather than at the end.
        QTest::newRow("no Help: calibration before options") << QStringList{"&File"} << QStringList{"O:LED", "C:Offset"}
                                                             << QStringList{"&File", "&Calibration", "&Options"};
        QTest::newRow("no Help: settings first of the three")
            << QStringList{"&File"} << QStringList{"O:LED", "C:Offset", "S:Power"}
            << QStringList{"&File", "&Settings", "&Calibration", "&Options"};
        QTest::newRow("no Help: options at the end")
            << QStringList{"&File", "&Edit"} << QStringList{"O:LED"} << QStringList{"&File", "&Edit", "&Options"};
        // "Help" without the ampersand is not taken for the "&Help" item, so the new item goes to
        // the end, as it does in a menu without Help.
        QTest::newRow("captions compared exactly")
            << QStringList{"&File", "Help"} << QStringList{"S:Power"} << QStringList{"&File", "Help", "&Settings"};
        QTest::newRow("empty title: item without entry")
            << fileHelp << QStringList{"C:"} << QStringList{"&File", "&Calibration", "&Help"};
    }

    void topLevelOrder()
    {
        QFETCH(QStringList, menu);
        QFETCH(QStringList, highlights);
        QFETCH(QStringList, expected);
        BoardWindow window(menu);
        addHighlights(window, highlights);
        QVERIFY(window.show());
        QCOMPARE(window.topLevelCaptions(), expected);
        for (const QString &description : highlights) {
            const QString top = description.startsWith('S') ? "&Settings"
                : description.startsWith('C')               ? "&Calibration"
                                                            : "&Options";
            // No row has two highlights of one kind, so each top-level item holds exactly one
            // entry, or none when the description is only the two characters "C:".
            QCOMPARE(window.entryCaptions(top),
                     description.size() > 2 ? QStringList{description.mid(2)} : QStringList{});
            QCOMPARE(window.topLevel(top)->parent(), window.form);
            QVERIFY(!window.topLevel(top)->OnClick());
        }
    }

    void names_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("highlights");
        QTest::addColumn<QString>("topCaption");
        QTest::addColumn<QString>("topName");
        QTest::addColumn<QStringList>("entryNames");
        QTest::newRow("words") << QStringList{} << QStringList{"S:Power Selection Jumper"} << "&Settings"
                               << "Settings1" << QStringList{"PowerSelectionJumper1"};
        // The taken name differs from Settings1 only in case and still blocks it, so the number
        // moves on to 2. Power1 is free and stays.
        QTest::newRow("owner holds Settings1") << QStringList{"settings1"} << QStringList{"S:Power"} << "&Settings"
                                               << "Settings2" << QStringList{"Power1"};
        QTest::newRow("same identifier") << QStringList{} << QStringList{"O:LED", "O:L.E.D"} << "&Options"
                                         << "Options1" << QStringList{"LED1", "LED2"};
        QTest::newRow("ampersand variants: two entries")
            << QStringList{} << QStringList{"O:&USB Connector", "O:USB Connector"} << "&Options"
            << "Options1" << QStringList{"USBConnector1", "USBConnector2"};
        // Neither title leaves anything usable for a name: digits alone do not count. Both fall
        // back to Highlight and are told apart by number.
        QTest::newRow("no identifier left")
            << QStringList{"Calibration1"} << QStringList{"C:12 - 34", "C:%"} << "&Calibration"
            << "Calibration2" << QStringList{"Highlight1", "Highlight2"};
    }

    void names()
    {
        QFETCH(QStringList, taken);
        QFETCH(QStringList, highlights);
        QFETCH(QString, topCaption);
        QFETCH(QString, topName);
        QFETCH(QStringList, entryNames);
        BoardWindow window;
        // The form owns the new menu items, so a plain child object with the name is enough to
        // occupy it.
        for (const QString &name : taken)
            (new QObject(window.form))->setObjectName(name);
        addHighlights(window, highlights);
        QVERIFY(window.show());
        QCOMPARE(window.topLevel(topCaption)->objectName(), topName);
        QCOMPARE(namesOf(window, topCaption), entryNames);
        // The index pairs names with highlights, which holds because all highlights of a row are
        // of one kind and enter the same menu in list order.
        for (int i = 0; i < entryNames.size(); ++i) {
            QCOMPARE(window.form->findChild<TMenuItem *>(entryNames[i])->Caption(), highlights[i].mid(2));
            QVERIFY(!window.form->findChild<TMenuItem *>(entryNames[i])->Checked());
        }
    }

    // Entries follow the order of the highlights' first paint, which is
    // their z-order, not the order they were made in.
    void entriesFollowFirstPaint()
    {
        BoardWindow window;
        addHighlights(window, {"O:First made", "O:Second made", "O:Third made", "S:Settings"});
        // H5 is "First made", the highlight at x = 5. Raised to the top, it paints last and so
        // becomes the third entry.
        window.board->findChild<TBoardHighlight *>("H5")->raise();
        QVERIFY(window.show());
        QCOMPARE(window.entryCaptions("&Options"), QStringList({"Second made", "Third made", "First made"}));
    }

    // The highlights the first frame shows are entered before it is
    // painted: entered from their own paint, they changed the menu bar
    // during the frame, and the bar painted a second time. One that does
    // not show enters at its own first paint.
    void menuBarPaintedOnceWithTheEntries()
    {
        BoardWindow window;
        TBoardHighlight *shown = window.addHighlight("Shown", "Power", THighlightType::htSettings, QRect(5, 5, 30, 30));
        TBoardHighlight *hidden =
            window.addHighlight("Hidden", "Offset", THighlightType::htCalibration, QRect(50, 5, 30, 30));
        // An explicit hide before the form is shown keeps this highlight hidden when the form
        // appears, so it does not paint in the first frame.
        hidden->hide();
        auto *bar = window.form->findChild<QMenuBar *>();
        QVERIFY(bar);
        PaintWatch watch(bar);
        window.form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(window.form));
        // The idle image serves as the sign that the visible highlight has painted.
        QTRY_VERIFY(!shown->IdleImage().isNull());
        // A second paint would have been asked for by now: let it come.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(watch.paints, 1);
        // Settings is already there at the first paint, while Calibration is missing because its
        // only highlight is hidden.
        QCOMPARE(watch.firstPaint, QStringList({"&File", "&Settings", "&Help"}));
        QCOMPARE(window.entryCaptions("&Settings"), QStringList{"Power"});
        QVERIFY(!window.topLevel("&Calibration"));

        hidden->show();
        QTRY_VERIFY(window.topLevel("&Calibration"));
        QCOMPARE(window.entryCaptions("&Calibration"), QStringList{"Offset"});
        QCOMPARE(window.topLevelCaptions(), QStringList({"&File", "&Settings", "&Calibration", "&Help"}));
    }

    // A linked group has one entry, bound to the highlight that painted
    // first; it still closes the group's popup wherever that lives.
    void linkedGroupSharesOneEntry()
    {
        BoardWindow window;
        TBoardHighlight *a =
            window.addHighlight("A", "Filter Jumpers", THighlightType::htSettings, QRect(5, 5, 30, 30));
        TBoardHighlight *b =
            window.addHighlight("B", "Filter Jumpers", THighlightType::htSettings, QRect(50, 5, 30, 30));
        QVERIFY(window.show());
        QCOMPARE(window.entryCaptions("&Settings"), QStringList{"Filter Jumpers"});
        TMenuItem *entry = window.entry("&Settings", "Filter Jumpers");

        // The popup is opened from b, the one the entry is not bound to, so closing it through the
        // entry has to work across the group.
        Messages::send(b, Messages::CM_MOUSEENTER);
        QVERIFY(b->Popup());
        QVERIFY(!a->Popup());
        b->Click();
        QVERIFY(entry->Checked());
        // Triggering the checked entry closes the popup but keeps the object, which is why
        // b->Popup() can still be asked for its visibility.
        entry->Action()->trigger();
        QVERIFY(!b->Popup()->isVisible());
        QVERIFY(!entry->Checked());
        QVERIFY(!a->Lit() && !b->Lit());
    }

    // A menu that no component owns holds its new items itself.
    void menuWithoutOwner()
    {
        BoardWindow window;
        TMainMenu loose;
        auto *help = new TMenuItem(&loose);
        help->SetCaption("&Help");
        loose.Items()->Add(help);
        // The menu is swapped before the window is shown, so the entries go into this one.
        window.board->SetMenu(&loose);
        window.addHighlight("H", "Power", THighlightType::htSettings, QRect(5, 5, 30, 30));
        QVERIFY(window.show());
        QCOMPARE(loose.Items()->Count(), 2);
        // Settings is inserted ahead of Help, at index 0. With no owner, the menu is the parent of
        // both the item and its entry, and both numbers start at 1.
        TMenuItem *settings = loose.Items()->Items(0);
        QCOMPARE(settings->Caption(), QString("&Settings"));
        QCOMPARE(settings->parent(), &loose);
        QCOMPARE(settings->objectName(), QString("Settings1"));
        QCOMPARE(settings->Items(0)->objectName(), QString("Power1"));
        QCOMPARE(settings->Items(0)->parent(), &loose);
    }

    void boardWithoutMenuMakesNoEntries()
    {
        BoardWindow window;
        window.board->SetMenu(nullptr);
        TBoardHighlight *h = window.addHighlight("H", "Power", THighlightType::htSettings, QRect(5, 5, 30, 30));
        QVERIFY(window.show());
        QCOMPARE(window.topLevelCaptions(), QStringList({"&File", "&Help"}));
        QVERIFY(!h->BoardMenu());
        // With no entry to click, the handler is called directly; it must open and pin the popup
        // without an entry to check.
        h->MenuEntryClick(h);
        QVERIFY(h->Popup() && h->Popup()->isVisible());
        QVERIFY(h->Pinned());
    }
};

int main(int argc, char **argv)
{
    // Qt needs the application object before any widget is made, so it comes before the tests
    // build their windows.
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestHighlightMenus t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_highlightmenus.moc"
