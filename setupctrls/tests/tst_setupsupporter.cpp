/*
 * Runs the setup supporter against a small host window and checks the windows, header label, File
 * menu entry and messages that come out of it. Most tests set the supporter's options, call
 * BuildWindows and then inspect the result. The idle tests enter through AppIdle instead and
 * follow the timer that shows the help window later. The environment variable FAKE_KRTWDM_CARDS
 * sets the card count and is put in place before the build that reads it. Message boxes go to a
 * handler that keeps them in a list, which is emptied before each test.
 */
#include "LLKRTWDM.h"
#include "SupporterTestWindow.h"
#include "SupporterTexts.h"
#include "SystemDialogs.h"
#include "TApplication.h"
#include "TButton.h"
#include "THelpForm.h"
#include "THiddenTimerWindow.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TPCIForm.h"
#include "TPanel.h"
#include "TRichEdit.h"
#include "TTechForm.h"

#include "IdleLoop.h"

#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

// The stand-in driver library is on the loader's search path; it reports
// FAKE_KRTWDM_CARDS cards.
class TestSetupSupporter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so a box left over from
    // one row cannot satisfy a check in the next. Answering Ok at once keeps a box from waiting
    // for a user.
    void init()
    {
        boxes.clear();
        SystemDialogs::setBoxHandler([this](const SystemDialogs::Request &r) {
            boxes.append(r);
            return SystemDialogs::Answer::Ok;
        });
    }

    // The handler captures this test object, so it is taken out again once the row is done.
    void cleanup() { SystemDialogs::setBoxHandler({}); }

    // Must run first: the driver binding lasts for the whole process.
    void shippedSettingsBuildNoCardsWindow()
    {
        SupporterTestWindow w;
        w.supporter->BuildWindows();

        // The search stops at direct children: a label nested inside another control of the client
        // area would not count as the header.
        auto *header = w.form->ClientArea()->findChild<TLabel *>("HeaderLabel", Qt::FindDirectChildrenOnly);
        QVERIFY(header);
        QCOMPARE(header->Caption(), QString("USB-VARN-16 Series Settings Program"));
        QCOMPARE(header->Align(), Ctl::TAlign::alTop);
        QCOMPARE(header->Alignment(), Ctl::TAlignment::taCenter);
        QCOMPARE(header->FontSize(), 18);
        QVERIFY(header->FontStyle().testFlag(Ctl::TFontStyle::fsBold));
        QCOMPARE(header->FontColor(), Colors::clBlack);
        QCOMPARE(header->FontName(), QString("Tahoma"));

        QVERIFY(w.supporter->HelpForm());
        QVERIFY(w.supporter->TechForm());
        // No card string handler is set here, and that alone decides that there is no cards
        // window. The top menu item then holds a single entry, and the driver library is not even
        // loaded.
        QVERIFY(!w.supporter->PCIForm());
        QCOMPARE(w.topItem(0)->Count(), 1);
        QCOMPARE(LLKRTWDM::LibraryLoads(), 0);
        QVERIFY(!LLKRTWDM::DriverAvailable());
    }

    void helpWindow()
    {
        SupporterTestWindow w;
        w.supporter->BuildWindows();
        THelpForm *help = w.supporter->HelpForm();
        QCOMPARE(help->objectName(), QString("HelpForm"));
        QCOMPARE(help->parentWidget(), w.form.get());
        QCOMPARE(help->Caption(), QString("Instructions for Settings utility"));
        QCOMPARE(help->FormStyle(), Ctl::TFormStyle::fsStayOnTop);
        QCOMPARE(help->Position(), Ctl::TPosition::poMainFormCenter);
        QVERIFY(!help->isVisible());

        QCOMPARE(help->HelpLabel()->Caption(), QString("How to use this program"));
        QCOMPARE(help->HelpLabel()->FontSize(), 12);
        QVERIFY(help->HelpLabel()->FontStyle().testFlag(Ctl::TFontStyle::fsBold));
        // The control parses the RTF document, so the comparison sees the visible text, with the
        // paragraph mark after the title as a plain line feed.
        const QString text = help->HelpRich()->PlainText();
        QVERIFY2(text.startsWith("KORVEL USB-VARN-16 Series Settings Program\n"), qPrintable(text));
        QVERIFY(text.contains("Note: Make sure to set the jumpers"));
        QVERIFY(!text.contains("To see a list of"));
        QVERIFY(help->HelpRich()->ReadOnly());
        QCOMPARE(help->HelpRich()->Color(), TColor::FromRgb(221, 221, 221));

        // The offscreen screen is 800 x 600: no scaling.
        QCOMPARE(QSize(help->ClientWidth(), help->ClientHeight()), QSize(305, 138));
        // The heights add up to the client height: 24 for the label, 73 for the text, a gap of 8,
        // 25 for the button and 8 below it make 138. The button is centred: (305 - 173) / 2 = 66.
        QCOMPARE(help->HelpRich()->geometry(), QRect(0, 24, 305, 73));
        QCOMPARE(help->StartButton()->geometry(), QRect(66, 105, 173, 25));
        QCOMPARE(help->StartButton()->Caption(), QString("Start"));
        QVERIFY(help->StartButton()->Default());
        QVERIFY(help->StartButton()->Cancel());
    }

    void helpWindowGrowsWithTheScreenAndKeepsItsLayout()
    {
        TForm owner;
        // The screen size is passed in, so the result does not depend on the screen the test runs
        // on. The factor is 1024 / 800 = 1.28: 305 becomes 390.4, rounded to 390, and 138 becomes
        // 176.64, rounded to 177.
        THelpForm help(&owner, SupporterTexts::helpDocument({}), QSize(1024, 768));
        QCOMPARE(QSize(help.ClientWidth(), help.ClientHeight()), QSize(390, 177));
        help.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        // Only the text area takes up the growth. Label, button and gaps keep their sizes, which
        // leaves 177 - 24 - 8 - 25 - 8 = 112 rows.
        QCOMPARE(help.HelpRich()->geometry(), QRect(0, 24, 390, 112));
        QCOMPARE(help.StartButton()->size(), QSize(173, 25));
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge
        // that must stay 8 above the client's bottom.
        QCOMPARE(help.StartButton()->geometry().bottom() + 1, 177 - 8);
        // The 217 columns left beside the button cannot be halved evenly, hence the tolerance of
        // one pixel.
        QVERIFY(qAbs(help.StartButton()->geometry().center().x() - 390 / 2) <= 1);
        QCOMPARE(help.HelpLabel()->width(), 390);
    }

    void supportWindow()
    {
        SupporterTestWindow w;
        // The phone text goes into the memo while the window is built, so it is set before
        // BuildWindows.
        w.supporter->SetCallHow("weekdays 8-5 at 555-0100");
        w.supporter->BuildWindows();
        TTechForm *tech = w.supporter->TechForm();
        QCOMPARE(tech->objectName(), QString("TechForm"));
        QCOMPARE(tech->Caption(), QString("Technical Support"));
        QCOMPARE(tech->FormStyle(), Ctl::TFormStyle::fsStayOnTop);
        QVERIFY(!tech->isVisible());
        QCOMPARE(QSize(tech->ClientWidth(), tech->ClientHeight()), QSize(305, 122));
        QCOMPARE(tech->TechMemo()->geometry(), QRect(0, 0, 305, 89));
        QCOMPARE(tech->CloseButton()->geometry(), QRect(116, 97, 73, 25));
        QCOMPARE(tech->TechMemo()->Lines(),
                 SupporterTexts::supportText("KORVEL", "weekdays 8-5 at 555-0100").split("\r\n"));
        // The text has two line breaks in a row, so the split gives two paragraphs with an empty
        // line between them.
        QCOMPARE(tech->TechMemo()->Lines().size(), 3);

        tech->Show();
        // Focus arrives only with an active window, and possibly a little later, so the test waits
        // for both before sending the key. Escape goes to the form and must still close it.
        QVERIFY(QTest::qWaitForWindowActive(tech));
        QTRY_COMPARE(QApplication::focusWidget(), tech->CloseButton()->FocusTarget());
        QTest::keyClick(tech, Qt::Key_Escape);
        QVERIFY(!tech->isVisible());
    }

    // fileItem is the index of the top item that gets the new entry, or -1 if none does. The
    // caption has to match "&File" exactly, with ampersand and letter case, and the first match
    // wins.
    void menuEntry_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("fileItem");
        QTest::newRow("second item") << QStringList{"&Edit", "&File"} << 1;
        QTest::newRow("first of two") << QStringList{"&File", "&File"} << 0;
        QTest::newRow("letter case differs") << QStringList{"&file", "File"} << -1;
        QTest::newRow("no menu") << QStringList{} << -1;
    }

    void menuEntry()
    {
        QFETCH(QStringList, captions);
        QFETCH(int, fileItem);
        qputenv("FAKE_KRTWDM_CARDS", "1");
        SupporterTestWindow w(captions);
        w.supporter->SetUseCardNameB(true);
        w.supporter->SetCardNameB("PCI-B");
        // Setting this handler is what makes the supporter build the cards window and the menu
        // entry.
        w.supporter->SetOnGetCardString([](QObject *, int) { return QString("card"); });
        w.supporter->BuildWindows();

        // The cards window must exist even in the rows without a matching menu; only the entry is
        // left out there.
        QVERIFY(w.supporter->PCIForm());
        for (int i = 0; i < captions.size(); ++i) {
            TMenuItem *top = w.topItem(i);
            // The new entry goes in front of the existing one: the File item then has two entries
            // and Exit stays last.
            QCOMPARE(top->Count(), i == fileItem ? 2 : 1);
            QCOMPARE(top->Items(top->Count() - 1)->Caption(), QString("E&xit"));
        }
        if (fileItem < 0)
            return;
        TMenuItem *entry = w.topItem(fileItem)->Items(0);
        QCOMPARE(entry->objectName(), QString("DisplayPCI"));
        QCOMPARE(entry->Caption(), QString("Display PCI-B Cards Installed"));
        QCOMPARE(entry->parent(), w.topItem(fileItem));

        // The build has already shown the cards window, so it is hidden first; otherwise the click
        // would prove nothing.
        w.supporter->PCIForm()->SetVisible(false);
        entry->Click();
        QVERIFY(w.supporter->PCIForm()->isVisible());
    }

    // Empty descriptions are dropped from the list, and if none remains the result reads as if no
    // card were installed. The text "unused" would turn up in the memo if the handler were asked
    // although the count is zero or negative.
    void cardsWindow_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("header");
        const QString found = "USB-VARN-16 Series Settings Program";
        const QString none = "No USB-VARN-16 Series Card Found";
        QTest::newRow("three, one empty")
            << QByteArray("3") << QStringList{"A", "", "C"} << QStringList{"A", "C"} << found;
        QTest::newRow("all empty") << QByteArray("3") << QStringList{"", "", ""} << QStringList{"No Card Found"}
                                   << none;
        QTest::newRow("no card") << QByteArray("0") << QStringList{"unused"} << QStringList{"No Card Found"} << none;
        QTest::newRow("negative count") << QByteArray("-1") << QStringList{"unused"} << QStringList{"No Card Found"}
                                        << none;
    }

    void cardsWindow()
    {
        QFETCH(QByteArray, count);
        QFETCH(QStringList, descriptions);
        QFETCH(QStringList, lines);
        QFETCH(QString, header);
        // The rows change the count within one process, so the number has to be read afresh for
        // each build even though the library stays bound.
        qputenv("FAKE_KRTWDM_CARDS", count);
        SupporterTestWindow w;
        QList<int> asked;
        w.supporter->SetOnGetCardString([&](QObject *sender, int index) {
            // QVERIFY leaves its function with a plain return, which does not compile in a lambda
            // that returns a string, so a wrong sender is reported by throwing.
            if (sender != w.supporter)
                throw std::runtime_error("wrong sender");
            asked.append(index);
            return descriptions.value(index);
        });
        w.supporter->BuildWindows();

        TPCIForm *cards = w.supporter->PCIForm();
        QVERIFY(cards);
        QVERIFY(LLKRTWDM::DriverAvailable());
        QCOMPARE(cards->objectName(), QString("PCIForm"));
        QCOMPARE(cards->Caption(), QString("USB-VARN-16 Cards installed"));
        QVERIFY(cards->isVisible());
        QVERIFY(!w.supporter->HelpForm()->isVisible());
        QCOMPARE(cards->PCIMemo()->Lines(), lines);
        QCOMPARE(cards->PCIMemo()->FontSize(), 10);
        QCOMPARE(QSize(cards->ClientWidth(), cards->ClientHeight()), QSize(305, 122));
        QCOMPARE(cards->PCIMemo()->geometry(), QRect(0, 0, 305, 89));
        QCOMPARE(cards->CloseButton()->geometry(), QRect(115, 97, 73, 25));
        // The handler is asked once per reported card, including those whose description turns out
        // empty. A count of -1 gives no calls.
        QCOMPARE(asked.size(), qMax(0, count.toInt()));
        QCOMPARE(w.form->ClientArea()->findChild<TLabel *>("HeaderLabel")->Caption(), header);

        // The window is read again after the click, so closing must hide it and not delete it.
        cards->CloseButton()->Click();
        QVERIFY(!cards->isVisible());
    }

    void helpCardParagraphOnlyWithCardList()
    {
        // With zero cards the paragraph still appears: it depends on the handler being set, not on
        // a card being found.
        qputenv("FAKE_KRTWDM_CARDS", "0");
        SupporterTestWindow w;
        w.supporter->SetOnGetCardString([](QObject *, int) { return QString(); });
        w.supporter->BuildWindows();
        QVERIFY(w.supporter->HelpForm()->HelpRich()->PlainText().contains(
            "To see a list of USB-VARN-16 cards installed, click \"Display USB-VARN-16 Cards Installed\" under the "
            "File menu."));
    }

    void startOpensTheFirstBoardImageOnly()
    {
        SupporterTestWindow w;
        // Controls before it that are no board image are passed over.
        auto *panel = new TPanel(w.form->ClientArea());
        // Qt keeps sibling widgets in stacking order, so lower() puts the panel ahead of its
        // siblings in the child list.
        panel->lower();
        auto *second = new RecordingBoardImage(w.form->ClientArea());
        w.supporter->BuildWindows();
        THelpForm *help = w.supporter->HelpForm();
        help->Show();

        // Start hides the help window and sends one message, with both parameters zero, to the
        // first board image; the second must get nothing.
        help->StartButton()->Click();
        QVERIFY(!help->isVisible());
        QCOMPARE(w.board->received.size(), 1);
        QCOMPARE(w.board->received[0].Msg, Messages::WM_OPENFIRSTHIGHLIGHT);
        QCOMPARE(w.board->received[0].WParam, 0);
        QCOMPARE(w.board->received[0].LParam, 0);
        QVERIFY(second->received.isEmpty());
    }

    void escapeAndEnterActAsStart_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void escapeAndEnterActAsStart()
    {
        QFETCH(int, key);
        SupporterTestWindow w;
        Application()->SetMainForm(w.form.get());
        // Declared after w, the guard runs before w is destroyed, so the application does not keep
        // a pointer to a dead form. It also runs when a failed check returns early.
        auto restore = qScopeGuard([] { Application()->SetMainForm(nullptr); });
        w.form->Show();
        w.supporter->BuildWindows();
        THelpForm *help = w.supporter->HelpForm();
        help->Show();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTRY_COMPARE(QApplication::focusWidget(), help->StartButton()->FocusTarget());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QVERIFY(!help->isVisible());
        // Exactly one message: the key must not trigger Start twice, although the button has the
        // focus and is also the default and cancel button.
        QCOMPARE(w.board->received.size(), 1);
    }

    void idleBuildsOnceAndTheTimerShowsHelpOnce()
    {
        SupporterTestWindow w;
        Application()->SetMainForm(w.form.get());
        auto restore = qScopeGuard([] { Application()->SetMainForm(nullptr); });
        TSetupSupporter *supporter = w.supporter;
        Application()->SetOnIdle([supporter](QObject *sender, bool &done) { supporter->AppIdle(sender, done); });
        w.form->Show();
        QVERIFY(IdleLoop::runUntil([&] { return supporter->HelpForm() != nullptr; }));
        // AppIdle takes itself out of the idle hook once it has built the windows. The help window
        // is still hidden at this point and appears only when the timer fires.
        QVERIFY(!Application()->OnIdle());
        QVERIFY(!supporter->HelpForm()->isVisible());
        QTRY_VERIFY(supporter->HelpForm()->isVisible());

        supporter->HelpForm()->SetVisible(false);
        // The condition is never true, so the loop simply runs to its limit. That gives a
        // repeating timer the time to show the window again, or a second build the time to add
        // another label or form.
        IdleLoop::runUntil([] { return false; }, 350);
        QVERIFY(!supporter->HelpForm()->isVisible());
        QCOMPARE(w.form->ClientArea()->findChildren<TLabel *>("HeaderLabel").size(), 1);
        QCOMPARE(w.form->findChildren<THelpForm *>().size(), 1);
        QVERIFY(boxes.isEmpty());
    }

    void refusedTimerReachesTheErrorDisplay()
    {
        THiddenTimerWindow::SetRefuseTimersForTesting(true);
        auto restore = qScopeGuard([] { THiddenTimerWindow::SetRefuseTimersForTesting(false); });
        SupporterTestWindow w;
        bool done = true;
        // AppIdle is called inside the application's guard, which carries the failure to the box
        // handler.
        TApplication::guard([&] { w.supporter->AppIdle(Application(), done); });

        QTRY_COMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QString("Not enough timers available"));
        // The windows and the header are in place although the timer was refused; what is lost is
        // the automatic showing of the help window.
        QVERIFY(w.supporter->HelpForm());
        QVERIFY(w.supporter->TechForm());
        QCOMPARE(w.form->ClientArea()->findChild<TLabel *>("HeaderLabel")->Caption(),
                 QString("USB-VARN-16 Series Settings Program"));
        QTest::qWait(250);
        QVERIFY(!w.supporter->HelpForm()->isVisible());
    }

private:
    QList<SystemDialogs::Request> boxes;
};

int main(int argc, char **argv)
{
    // Widgets need an application object, so it is created first, and being declared first it is
    // also destroyed last.
    TApplication app(argc, argv);
    TestSetupSupporter test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_setupsupporter.moc"
