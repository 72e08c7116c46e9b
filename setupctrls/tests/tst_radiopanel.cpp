/*
 * Tests the panel that is designed on the main window and moves into a highlight's popup when that
 * opens. One group follows a panel through that move: its defaults before it, its parent, anchors,
 * callbacks and focus after it, and the copying of its text lines into the popup's memo. The other
 * group checks which highlights may hold the same panel. Most of the behaviour appears once
 * openPopup has run, so the hosting cases set up panel and highlight first, show the window and
 * then open the popup.
 */
#include "BoardWindow.h"
#include "GuideClasses.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TForm.h"
#include "TMemo.h"
#include "TPopupForm.h"
#include "TRadioButton.h"
#include "TRadioPanel.h"

#include <QTest>

using Ctl::TAnchorKind;
using Ctl::TAnchors;
using Guide::THighlightType;

namespace {

// Two pairs without a common side, so a test can tell whether FinalAnchors has replaced the
// designed anchors.
const TAnchors kLeftTop = TAnchors(TAnchorKind::akLeft) | TAnchorKind::akTop;
const TAnchors kRightBottom = TAnchors(TAnchorKind::akRight) | TAnchorKind::akBottom;

} // namespace

class TestRadioPanel : public QObject
{
    Q_OBJECT

private slots:
    // The panel stands on a bare form with no highlight or popup, so what is read here is its
    // state before any hosting.
    void designedState()
    {
        TForm form;
        auto *panel = new TRadioPanel(form.ClientArea());
        panel->setObjectName("PowerPanel");
        QVERIFY(!panel->Visible());
        QCOMPARE(panel->size(), QSize(194, 100));
        QCOMPARE(panel->Anchors(), kLeftTop);
        QCOMPARE(panel->FinalAnchors(), kLeftTop);
        QCOMPARE(panel->BevelOuter(), Ctl::TBevelCut::bvNone);
        QCOMPARE(panel->MemoHeight(), 58);
        QVERIFY(!panel->RadioEnabled());
        QVERIFY(!panel->Hosted());
        QVERIFY(panel->Caption().isEmpty()); // never taken from the component name
        QCOMPARE(panel->Color(), Colors::clBtnFace);

        // Designed: FinalAnchors is only stored.
        panel->SetFinalAnchors(kRightBottom);
        QCOMPARE(panel->FinalAnchors(), kRightBottom);
        QCOMPARE(panel->Anchors(), kLeftTop);
    }

    // Built into its popup: moved there at (0, 0), visible, anchored by
    // FinalAnchors; its controls keep their places and handlers.
    void hostedState()
    {
        // Declared before the window so that it is in place while the window is built and outlives
        // it.
        ErrorBoxes errors;
        BoardWindow window;
        TRadioPanel *panel = window.addPanel("P", QRect(440, 10, 296, 105), {"Line one", "Line two"});
        panel->SetFinalAnchors(kRightBottom);
        int activations = 0, deactivations = 0;
        QObject *activationSender = nullptr;
        // The panel has no activation of its own: these handlers follow the popup that hosts it,
        // and the sender they get is the popup, not the panel.
        panel->SetOnActivate([&](QObject *sender) {
            ++activations;
            activationSender = sender;
        });
        panel->SetOnDeactivate([&](QObject *) { ++deactivations; });
        auto *radio = new TRadioButton(panel);
        radio->SetBounds(16, 64, 121, 17);
        int radioClicks = 0;
        radio->SetOnClick([&](QObject *) { ++radioClicks; });
        TBoardHighlight *h =
            window.addHighlight("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40), panel);
        QVERIFY(window.show());
        // Showing the main window must not show the panel; it stays hidden until a popup takes it
        // in.
        QVERIFY(!panel->isVisible());

        TPopupForm *popup = openPopup(h);
        QVERIFY(panel->Hosted());
        QCOMPARE(panel->parentWidget(), popup->ClientArea());
        QCOMPARE(panel->pos(), QPoint(0, 0));
        QVERIFY(panel->Visible());
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->Anchors(), kRightBottom);
        QCOMPARE(radio->parentWidget(), panel);
        QCOMPARE(radio->geometry(), QRect(16, 64, 121, 17));
        QVERIFY(radio->isVisible());
        // Checking the button from code runs its click handler, once. This shows that a handler
        // set before the move still works after it.
        radio->SetChecked(true);
        QCOMPARE(radioClicks, 1);
        // The focus goes to a control, never to the panel itself; no control
        // of this panel was a tab stop when the popup opened.
        QTRY_COMPARE(popup->focusWidget(), popup->findChild<TButton *>("DoneButton")->FocusTarget());

        // Activation arrives through the event loop, so the count is waited for. It must be
        // exactly 1 for one opening.
        QTRY_COMPARE(activations, 1);
        QCOMPARE(activationSender, popup);
        window.form->activateWindow();
        QTRY_COMPARE(deactivations, 1);

        // Hosted: FinalAnchors applies at once.
        panel->SetFinalAnchors(kLeftTop);
        QCOMPARE(panel->Anchors(), kLeftTop);

        // Closed and shown again: the same window, the panel unchanged inside.
        popup->Close();
        // Reopening must not build a second popup or move the panel again; both pointers are
        // compared with the first ones.
        openPopup(h);
        QCOMPARE(h->Popup(), popup);
        QCOMPARE(panel->parentWidget(), popup->ClientArea());
        QVERIFY(panel->isVisible());
        QVERIFY(errors.texts.isEmpty());
    }

    void withoutPanelDoneHasFocus()
    {
        BoardWindow window;
        TBoardHighlight *h = window.addHighlight("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40));
        QVERIFY(window.show());
        TPopupForm *popup = openPopup(h);
        QTRY_COMPARE(popup->focusWidget(), popup->findChild<TButton *>("DoneButton")->FocusTarget());
    }

    // The text is copied twice: from the caller's list into the panel, and from the panel into the
    // memo when the popup is built. A change at either source afterwards stays there.
    void linesAreCopied()
    {
        BoardWindow window;
        // The second line is a single space, which must arrive as it is, neither trimmed nor
        // dropped.
        QStringList source{"You can use the provided external power supply.", " "};
        TRadioPanel *panel = window.addPanel("P", QRect(440, 10, 200, 60), source);
        source[0] = "changed";
        QCOMPARE(panel->Lines().at(0), QString("You can use the provided external power supply."));
        TBoardHighlight *h =
            window.addHighlight("H", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40), panel);
        QVERIFY(window.show());
        auto *memo = openPopup(h)->findChild<TMemo *>("StatusMemo");
        QCOMPARE(memo->Lines(), panel->Lines());

        // The popup exists by now, so the panel takes the new text while the memo keeps the old
        // two lines.
        panel->SetLines({"Other text"});
        QCOMPARE(memo->Lines(), QStringList({"You can use the provided external power supply.", " "}));
    }

    // A panel is accepted if it is null, free, already the highlight's own, or held by a highlight
    // with the same title and type. Otherwise the setter keeps the old panel.
    void radioPanelSetter_data()
    {
        // Highlights on one board: A and B linked ("Jumper", settings),
        // C unrelated ("Jumper", options). P1 starts on A, P2 on C.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("panel"); // "P1", "P2", "P3" or "" for none
        QTest::addColumn<QString>("expected");
        QTest::newRow("same panel again") << "A"
                                          << "P1"
                                          << "P1";
        QTest::newRow("none clears although B uses it") << "A"
                                                        << ""
                                                        << "";
        QTest::newRow("linked highlight may share it") << "B"
                                                       << "P1"
                                                       << "P1";
        QTest::newRow("unrelated highlight's panel refused") << "A"
                                                             << "P2"
                                                             << "P1";
        // C has A's title but another type, so it is not linked to A. P1 is refused and C still
        // holds P2.
        QTest::newRow("other kind, same title: refused") << "C"
                                                         << "P1"
                                                         << "P2";
        QTest::newRow("free panel") << "C"
                                    << "P3"
                                    << "P3";
    }

    void radioPanelSetter()
    {
        QFETCH(QString, target);
        QFETCH(QString, panel);
        QFETCH(QString, expected);
        ErrorBoxes errors;
        BoardWindow window;
        // The empty name maps to null, so a row can use "" both to clear the panel and to expect
        // none.
        QHash<QString, TRadioPanel *> panels{{"", nullptr}};
        for (const char *name : {"P1", "P2", "P3"})
            panels[name] = window.addPanel(name, QRect(440, 10, 200, 60));
        QHash<QString, TBoardHighlight *> highlights;
        highlights["A"] =
            window.addHighlight("A", "Jumper", THighlightType::htSettings, QRect(5, 5, 30, 30), panels["P1"]);
        highlights["B"] =
            window.addHighlight("B", "Jumper", THighlightType::htSettings, QRect(50, 5, 30, 30), panels["P1"]);
        highlights["C"] =
            window.addHighlight("C", "Jumper", THighlightType::htOptions, QRect(95, 5, 30, 30), panels["P2"]);
        // The setup already relies on sharing: B was given P1 while A held it.
        QCOMPARE(highlights["B"]->RadioPanel(), panels["P1"]);
        QCOMPARE(highlights["C"]->RadioPanel(), panels["P2"]);

        highlights[target]->SetRadioPanel(panels[panel]);
        QCOMPARE(highlights[target]->RadioPanel(), panels[expected]);
        QCOMPARE(highlights["B"]->RadioPanel(), panels["P1"]); // a change of one never reaches the others
        // Lets pending events run, so that an error box queued by the setter would appear before
        // the check. A refusal is silent.
        QTest::qWait(0);
        QVERIFY(errors.texts.isEmpty());
    }

    // With no parent there are no neighbouring highlights to compare with, and the setter takes
    // the panel. The form owns the panel, and the highlight, declared later, is destroyed before
    // it.
    void panelOnHighlightWithoutParent()
    {
        TForm form;
        auto *panel = new TRadioPanel(form.ClientArea());
        TBoardHighlight lone;
        lone.SetRadioPanel(panel);
        QCOMPARE(lone.RadioPanel(), panel);
    }
};

int main(int argc, char **argv)
{
    // The application and the class registration must be in place before a test creates a form or
    // panel.
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestRadioPanel t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_radiopanel.moc"
