/*
 * Tests the main window through its real layout, with a new form for each test. Tests that need
 * only the loaded components work on the form unshown, while those on menus, popups and the help
 * window first show it and let idle work run. Components are looked up by object name, and input
 * goes through handlers, inner Qt widgets or key events. The power tests check that jumper and
 * radio buttons agree after each action.
 */
#include "GuideClasses.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "THelpForm.h"
#include "TLabel.h"
#include "TMainForm.h"
#include "TMainMenu.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "TPicture.h"
#include "TPopupForm.h"
#include "TRadioButton.h"
#include "TRadioPanel.h"
#include "TSetupSupporter.h"
#include "TTechForm.h"
#include "TThreeJumper.h"

#include "IdleLoop.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

using Guide::TJumperState;

namespace {

// Takes only the direct entries of the item, in menu order, so a submenu's own entries need a
// second call on that submenu.
QStringList captionsOf(const TMenuItem *item)
{
    QStringList captions;
    for (int i = 0; i < item->Count(); ++i)
        captions.append(item->Items(i)->Caption());
    return captions;
}

} // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data slots, which
// supply the rows for the test of the same name.
class TestMainForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMainForm> m_form;

    // The search covers all descendants of the form, so it still finds controls that now sit in a
    // popup. A missing name or a wrong type aborts the whole run, which is why callers use the
    // result unchecked.
    template <class T> T *part(const char *name) const
    {
        T *found = m_form->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s in the main window", name);
        return found;
    }

    // Call this before using the menus, the help and support windows or a popup.
    void showAndSettle()
    {
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        IdleLoop::run(250); // first paint, the idle build, and the help window's tick
    }

    // Takes the menu route to a popup, with the highlight passed as its own sender. Tests check
    // the returned pointer for null before they read from it.
    TPopupForm *openPopup(const char *highlight)
    {
        auto *h = part<TBoardHighlight>(highlight);
        h->MenuEntryClick(h);
        return h->Popup();
    }

    // The user's click on a radio button, as opposed to checking it from code.
    static void userClick(TRadioButton *radio) { qobject_cast<QAbstractButton *>(radio->FocusTarget())->click(); }

private slots:
    // Runs before every test and every data row, so no row inherits a jumper position from the one
    // before. Each begins as designed, with the jumper in jsRight and USB power checked.
    void init()
    {
        m_form.reset(TForm::Create<TMainForm>());
        Application()->SetMainForm(m_form.get());
    }

    // The application outlives the form, so its main-form pointer and its idle handler are cleared
    // before the form is deleted. The idle handler captured a pointer to this form's supporter and
    // would otherwise be left dangling.
    void cleanup()
    {
        Application()->SetMainForm(nullptr);
        Application()->SetOnIdle({});
        m_form.reset();
    }

    // Reads the form straight after creation, without showing it, so these values come from the
    // layout and not from idle work.
    void layoutAsDesigned()
    {
        auto *image = part<TBoardImage>("BoardImage1");
        QCOMPARE(image->geometry(), QRect(142, 2, 600, 615));
        QCOMPARE(image->First(), part<TBoardHighlight>("FilterHighlight"));
        QCOMPARE(image->Picture()->Width(), 600);
        QCOMPARE(image->Picture()->Height(), 615);
        // The panel's name is the failure message, since the line number would be the same for all
        // seven.
        for (const char *name :
             {"PowerPanel", "USBPanel", "DataPanel", "LEDPanel", "DCINPanel", "InputPanel", "FilterPanel"})
            QVERIFY2(!part<TRadioPanel>(name)->Visible(), name);
        QCOMPARE(part<TRadioPanel>("DataPanel")->Lines(),
                 (QStringList{"The relay outputs are on this  50-pin header.", " "}));
        QCOMPARE(part<TBoardHighlight>("USBHighlight")->Title(), QString("&USB Connector"));
        QCOMPARE(part<TThreeJumper>("BusPowerJumper")->JumperState(), TJumperState::jsRight);
        QVERIFY(part<TRadioButton>("BusPowerRadio")->Checked());
        QVERIFY(!part<TRadioButton>("ExtPowerRadio")->Checked());
    }

    // Captions are compared as whole lists, so a missing, extra or reordered entry fails. The two
    // entries under Settings and the five under Options match the seven highlights whose popups
    // are tested below.
    void menusAfterTheFirstPaint()
    {
        showAndSettle();
        const TMenuItem *bar = m_form->Menu()->Items();
        QCOMPARE(captionsOf(bar), (QStringList{"&File", "&Settings", "&Options", "&Help"}));
        QCOMPARE(captionsOf(bar->Items(1)), (QStringList{"Power Selection Jumper", "Filter Jumpers"}));
        QCOMPARE(captionsOf(bar->Items(2)),
                 (QStringList{"&USB Connector", "External Power Plug", "Output Header", "LED", "Input Header"}));
        QCOMPARE(bar->Items(1)->objectName(), QString("Settings1"));
        QCOMPARE(bar->Items(1)->Items(0)->objectName(), QString("PowerSelectionJumper1"));
    }

    void headerAndHelpWindowOnceAtStart()
    {
        showAndSettle();
        auto *header = part<TLabel>("HeaderLabel");
        QCOMPARE(header->Caption(), QString("USB-VARN-16 Series Settings Program"));
        THelpForm *help = part<TSetupSupporter>("SetSup")->HelpForm();
        QVERIFY(help->isVisible());
        // Closing only hides the window: the same pointer is used below to show it again from the
        // menu handler.
        help->Close();
        IdleLoop::run(250);
        QVERIFY(!help->isVisible()); // later idle moments do not show it again
        m_form->Howtousethisprogram1Click(m_form.get());
        QVERIFY(help->isVisible());
    }

    // The handler shows the window the supporter holds and creates none itself, so a second click
    // must leave the count at one.
    void technicalSupportTwiceShowsOneWindow()
    {
        m_form->TechnicalSupport1Click(m_form.get()); // before the build: nothing happens
        showAndSettle();
        m_form->TechnicalSupport1Click(m_form.get());
        m_form->TechnicalSupport1Click(m_form.get());
        const auto supportWindows = m_form->findChildren<TTechForm *>();
        QCOMPARE(supportWindows.size(), 1);
        QVERIFY(supportWindows.first()->isVisible());
    }

    void usbPopupShowsItsText()
    {
        showAndSettle();
        TPopupForm *popup = openPopup("USBHighlight");
        QVERIFY(popup && popup->isVisible());
        // The popup's caption has no ampersand, although the highlight's title is "&USB Connector"
        // with its shortcut mark.
        QCOMPARE(popup->Caption(), QString("USB Connector"));
        QCOMPARE(popup->findChild<TMemo *>("StatusMemo")->Lines(),
                 QStringList{"The USB connector on this board is a USB type B socket."});
    }

    void powerPopupKeepsJumperAndRadiosInStep()
    {
        showAndSettle();
        TPopupForm *popup = openPopup("PowerHighlight");
        auto *jumper = part<TThreeJumper>("BusPowerJumper");
        // An open popup holds the real jumper from the main layout, not a copy, so the main form's
        // handlers still act on it.
        QCOMPARE(jumper->window(), popup);
        QCOMPARE(popup->ClientWidth(), 296);
        QCOMPARE(popup->ClientHeight(), 214);
        // The first click goes from jsRight to jsLeft and checks external power; the second
        // returns to jsRight and USB power.
        jumper->Click();
        QCOMPARE(jumper->JumperState(), TJumperState::jsLeft);
        QVERIFY(part<TRadioButton>("ExtPowerRadio")->Checked());
        QVERIFY(!part<TRadioButton>("BusPowerRadio")->Checked());
        jumper->Click();
        QCOMPARE(jumper->JumperState(), TJumperState::jsRight);
        QVERIFY(part<TRadioButton>("BusPowerRadio")->Checked());
    }

    // Each row gives the action, the starting side and the expected end. The jumper state travels
    // as an int and is compared as one. The last two rows click a button that is already checked,
    // which must change nothing.
    void powerSelectionTable_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("startExternal");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("usbChecked");
        QTest::newRow("jumper in jsRight") << "jumper" << false << int(TJumperState::jsLeft) << false;
        QTest::newRow("jumper in jsLeft") << "jumper" << true << int(TJumperState::jsRight) << true;
        QTest::newRow("External Powered") << "external" << false << int(TJumperState::jsLeft) << false;
        QTest::newRow("USB Powered") << "usb" << true << int(TJumperState::jsRight) << true;
        QTest::newRow("checked USB Powered again") << "usb" << false << int(TJumperState::jsRight) << true;
        QTest::newRow("checked External Powered again") << "external" << true << int(TJumperState::jsLeft) << false;
    }

    // Runs on the unshown form, as no popup is needed for the two sides to follow each other. For
    // "jumper in jsLeft", the click on the external button first moves the jumper to jsLeft, then
    // the jumper's own click brings it to jsRight with USB checked.
    void powerSelectionTable()
    {
        QFETCH(QString, action);
        QFETCH(bool, startExternal);
        QFETCH(int, state);
        QFETCH(bool, usbChecked);
        auto *jumper = part<TThreeJumper>("BusPowerJumper");
        auto *usb = part<TRadioButton>("BusPowerRadio");
        auto *external = part<TRadioButton>("ExtPowerRadio");
        // USB power is the designed start, so only the external start needs a click.
        if (startExternal)
            userClick(external);
        // Confirms the starting position, so that a failure in the setup is not taken for one in
        // the action.
        QCOMPARE(jumper->JumperState(), startExternal ? TJumperState::jsLeft : TJumperState::jsRight);

        if (action == "jumper")
            jumper->Click();
        else
            userClick(action == "usb" ? usb : external);
        QCOMPARE(int(jumper->JumperState()), state);
        QCOMPARE(usb->Checked(), usbChecked);
        QCOMPARE(external->Checked(), !usbChecked);
    }

    // The layout is measured for the window font's narrow 8-point letters:
    // each short text fits its popup's box whole, and every caption its
    // control.
    void popupTextsAndCaptionsFit_data()
    {
        QTest::addColumn<QString>("highlight");
        QTest::addColumn<bool>("textFits");
        QTest::newRow("USB Connector") << "USBHighlight" << true;
        QTest::newRow("External Power Plug") << "DCINHighlight" << true;
        QTest::newRow("Output Header") << "DataHighlight" << true;
        QTest::newRow("LED") << "LedHighlight" << true;
        QTest::newRow("Input Header") << "InputHighlight" << true;
        QTest::newRow("Filter Jumpers") << "FilterHighlight" << true;
        // Two paragraphs in a box of four lines: made to scroll.
        QTest::newRow("Power Selection Jumper") << "PowerHighlight" << false;
    }

    void popupTextsAndCaptionsFit()
    {
        QFETCH(QString, highlight);
        QFETCH(bool, textFits);
        showAndSettle();
        TPopupForm *popup = openPopup(highlight.toLatin1());
        QVERIFY(popup && popup->isVisible());
        // Lets pending layout events finish before the scroll range is read.
        QCoreApplication::processEvents();
        auto *text = qobject_cast<QPlainTextEdit *>(popup->findChild<TMemo *>("StatusMemo")->FocusTarget());
        // A scroll bar maximum of 0 means the whole text is in view. The comparison works both
        // ways: a short text that scrolls fails, and so does the long power text if it stops
        // scrolling.
        QCOMPARE(text->verticalScrollBar()->maximum() == 0, textFits);
        for (const TButton *button : popup->findChildren<TButton *>()) {
            // A caption needs 8 pixels beyond its text width: a button 75 pixels wide takes a
            // caption of at most 67.
            const QFontMetrics metrics = button->fontMetrics();
            QVERIFY2(metrics.horizontalAdvance(button->Caption()) + 8 <= button->Width(),
                     qPrintable(button->Caption()));
        }
        // The inner button's size hint is used here instead of the bare text width, so the room
        // the style needs around the caption counts too.
        for (TRadioButton *radio : popup->findChildren<TRadioButton *>())
            QVERIFY2(radio->FocusTarget()->sizeHint().width() <= radio->Width(), qPrintable(radio->Caption()));
        for (const TLabel *label : popup->findChildren<TLabel *>())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->Caption()) <= label->Width(),
                     qPrintable(label->Caption()));
    }

    // The power pair as a group: the arrow keys move to the other button
    // and check it, so the jumper follows; Tab reaches only the checked one.
    void powerRadiosFromTheKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("startExternal");
        QTest::addColumn<QString>("focusedFirst");
        QTest::addColumn<bool>("usbChecked");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("focusedAfter");
        // Short local names keep the rows readable; the states are ints, like the column.
        const int jsLeft = int(TJumperState::jsLeft), jsRight = int(TJumperState::jsRight);
        // With only two buttons in the group, Down and Up both lead from USB to the external
        // button, one directly and one by wrapping round.
        QTest::newRow("Down on USB Powered")
            << int(Qt::Key_Down) << false << "BusPowerRadio" << false << jsLeft << "ExtPowerRadio";
        QTest::newRow("Up on USB Powered wraps")
            << int(Qt::Key_Up) << false << "BusPowerRadio" << false << jsLeft << "ExtPowerRadio";
        QTest::newRow("Right on External Powered wraps")
            << int(Qt::Key_Right) << true << "ExtPowerRadio" << true << jsRight << "BusPowerRadio";
        QTest::newRow("Left on External Powered")
            << int(Qt::Key_Left) << true << "ExtPowerRadio" << true << jsRight << "BusPowerRadio";
        // Tab moves the focus but not the choice: USB stays checked, the jumper stays in jsRight
        // and the focus lands on PreviousButton.
        QTest::newRow("Tab from USB Powered passes the unchecked button")
            << int(Qt::Key_Tab) << false << "BusPowerRadio" << true << jsRight << "PreviousButton";
        QTest::newRow("Shift+Tab from Previous, USB Powered checked")
            << int(Qt::Key_Backtab) << false << "PreviousButton" << true << jsRight << "BusPowerRadio";
        QTest::newRow("Shift+Tab from Previous, External Powered checked")
            << int(Qt::Key_Backtab) << true << "PreviousButton" << false << jsLeft << "ExtPowerRadio";
    }

    void powerRadiosFromTheKeyboard()
    {
        QFETCH(int, key);
        QFETCH(bool, startExternal);
        QFETCH(QString, focusedFirst);
        QFETCH(bool, usbChecked);
        QFETCH(int, state);
        QFETCH(QString, focusedAfter);
        showAndSettle();
        // The help window came up while the form settled; it is hidden before the popup is made
        // active.
        part<TSetupSupporter>("SetSup")->HelpForm()->SetVisible(false);
        TPopupForm *popup = openPopup("PowerHighlight");
        popup->activateWindow();
        // Qt reports a focus widget only for the active window, so the key must wait until the
        // popup is active.
        QVERIFY(QTest::qWaitForWindowActive(popup));
        auto *usb = part<TRadioButton>("BusPowerRadio");
        auto *external = part<TRadioButton>("ExtPowerRadio");
        if (startExternal)
            userClick(external);
        // Focus is set after the optional click, so the key starts from the control named in the
        // row. It goes to the inner Qt widget, which is also what the final check compares.
        part<TControl>(focusedFirst.toLatin1())->FocusTarget()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(usb->Checked(), usbChecked);
        QCOMPARE(external->Checked(), !usbChecked);
        QCOMPARE(int(part<TThreeJumper>("BusPowerJumper")->JumperState()), state);
        QCOMPARE(QApplication::focusWidget(), part<TControl>(focusedAfter.toLatin1())->FocusTarget());
    }

    void startOpensAndPinsTheFilterPopup()
    {
        showAndSettle();
        THelpForm *help = part<TSetupSupporter>("SetSup")->HelpForm();
        help->StartButtonClick(help);
        QVERIFY(!help->isVisible());
        auto *filter = part<TBoardHighlight>("FilterHighlight");
        QVERIFY(filter->Popup() && filter->Popup()->isVisible());
        QVERIFY(filter->Pinned());
        // Entry 1 of the Settings menu is "Filter Jumpers"; its check mark must show that the
        // popup is pinned.
        QVERIFY(m_form->Menu()->Items()->Items(1)->Items(1)->Checked());
    }

    void exitClosesTheProgram()
    {
        showAndSettle();
        openPopup("LedHighlight");
        // The timer holds the exit command back until exec is running, because a quit requested
        // before the event loop starts would not end it. The LED popup is left open to show that
        // it does not keep the program alive.
        QTimer::singleShot(0, m_form.get(), [this] { m_form->Exit2Click(m_form.get()); });
        QCOMPARE(Application()->exec(), 0);
        QVERIFY(!m_form->isVisible());
    }
};

// Written out instead of using a Qt Test macro, because the tests need a TApplication and both
// class registrations before init creates the first form. One application object serves all the
// tests.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestMainForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainform.moc"
