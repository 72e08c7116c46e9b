// The board guide used without a pointer: through the accessibility
// interface and from the keyboard alone.
#include "BoardWindow.h"
#include "GuideClasses.h"
#include "Messages.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TBoardHighlight.h"
#include "TBoardImage.h"
#include "TButton.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMenuItem.h"
#include "TPopupForm.h"
#include "TRadioButton.h"
#include "TRadioPanel.h"
#include "TThreeJumper.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QTest>

using Guide::THighlightType;
using Guide::TJumperState;

namespace {

QAccessibleInterface *faceOf(QObject *object) { return QAccessible::queryAccessibleInterface(object); }

void press(QObject *object, const QString &action = QAccessibleActionInterface::pressAction())
{
    QAccessibleInterface *face = faceOf(object);
    QVERIFY(face && face->actionInterface());
    QVERIFY(face->actionInterface()->actionNames().contains(action));
    face->actionInterface()->doAction(action);
}

QStringList childNames(QAccessibleInterface *face)
{
    QStringList names;
    for (int i = 0; i < face->childCount(); ++i)
        if (face->child(i)->role() == QAccessible::Button)
            names << face->child(i)->text(QAccessible::Name);
    return names;
}

// A board of four kinds of circle: "Power" with a panel of two radio buttons
// and a jumper kept in step as the guide's main window keeps them, "USB" and
// "Filter" with panels of text, and "Input" drawn twice (linked).
struct Board
{
    Board()
    {
        power = window.addPanel("PowerPanel", QRect(440, 10, 296, 105), {"Power text"});
        usbRadio = radio(power, "USB Powered", 64, 0);
        extRadio = radio(power, "External Powered", 80, 1);
        jumper = new TThreeJumper(power);
        jumper->SetJumperState(TJumperState::jsRight);
        jumper->SetOnClick([this](QObject *) {
            (jumper->JumperState() == TJumperState::jsRight ? usbRadio : extRadio)->SetChecked(true);
        });
        const auto inStep = [this](QObject *) {
            jumper->SetJumperState(usbRadio->Checked() ? TJumperState::jsRight : TJumperState::jsLeft);
        };
        usbRadio->SetOnClick(inStep);
        extRadio->SetOnClick(inStep);
        usbRadio->SetChecked(true);
        powerCircle =
            window.addHighlight("PowerHighlight", "Power", THighlightType::htSettings, QRect(20, 20, 40, 40), power);
        usbCircle =
            window.addHighlightWithPanel("UsbHighlight", "&USB", THighlightType::htOptions, QRect(70, 20, 40, 40));
        inputCircle =
            window.addHighlightWithPanel("InputHighlight", "Input", THighlightType::htOptions, QRect(120, 20, 40, 40));
        inputTwin = window.addHighlight("InputTwin", "Input", THighlightType::htOptions, QRect(120, 80, 40, 40),
                                        inputCircle->RadioPanel());
        filterCircle = window.addHighlightWithPanel("FilterHighlight", "Filter", THighlightType::htSettings,
                                                    QRect(170, 20, 40, 40));
    }

    static TRadioButton *radio(TRadioPanel *panel, const QString &caption, int top, int order)
    {
        auto *r = new TRadioButton(panel);
        r->SetCaption(caption);
        r->SetBounds(16, top, 121, 17);
        r->SetTabOrder(order);
        return r;
    }

    BoardWindow window;
    TRadioPanel *power;
    TRadioButton *usbRadio;
    TRadioButton *extRadio;
    TThreeJumper *jumper;
    TBoardHighlight *powerCircle;
    TBoardHighlight *usbCircle;
    TBoardHighlight *inputCircle;
    TBoardHighlight *inputTwin;
    TBoardHighlight *filterCircle;
};

} // namespace

class TestGuideAccess : public QObject
{
    Q_OBJECT

private slots:
    // Each circle is one button named by title and kind; a linked pair is one.
    void circlesAreNamedButtons()
    {
        Board b;
        QVERIFY(b.window.show());
        QAccessibleInterface *board = faceOf(b.window.board);
        QCOMPARE(board->role(), QAccessible::Graphic);
        QCOMPARE(childNames(board),
                 QStringList({"Power, setting", "USB, information", "Input, information", "Filter, setting"}));
        QVERIFY(b.inputCircle->GroupLead() != b.inputTwin->GroupLead());
        QCOMPARE(faceOf(b.powerCircle)->role(), QAccessible::Button);
        QVERIFY(faceOf(b.powerCircle)->state().focusable);
        QVERIFY(!faceOf(b.inputTwin)->state().focusable || !faceOf(b.inputCircle)->state().focusable);
    }

    // The press action opens and pins the popup and checks its menu entry,
    // the same for every circle, linked ones included.
    void pressOpensAndPins_data()
    {
        QTest::addColumn<QString>("circle");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("entry");
        QTest::newRow("with radio buttons") << "PowerHighlight"
                                            << "&Settings"
                                            << "Power";
        QTest::newRow("text only") << "UsbHighlight"
                                   << "&Options"
                                   << "&USB";
        QTest::newRow("linked pair") << "InputHighlight"
                                     << "&Options"
                                     << "Input";
    }
    void pressOpensAndPins()
    {
        QFETCH(QString, circle);
        QFETCH(QString, menu);
        QFETCH(QString, entry);
        Board b;
        QVERIFY(b.window.show());
        auto *h = b.window.board->findChild<TBoardHighlight *>(circle);
        press(h->GroupLead() ? h : b.inputTwin);
        TPopupForm *popup = b.window.form->findChild<TPopupForm *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->Caption(), h->DisplayTitle());
        QCOMPARE(faceOf(popup)->role(), QAccessible::Dialog);
        QCOMPARE(faceOf(popup)->text(QAccessible::Name), h->DisplayTitle());
        QVERIFY(b.window.entry(menu, entry)->Checked());
        // Focus on a control, never on the panel or the memo.
        QTRY_VERIFY(popup->isActiveWindow());
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY(!qobject_cast<TRadioPanel *>(focus));
        QVERIFY(focus->objectName() != "StatusMemo" && focus->parentWidget()->objectName() != "StatusMemo");
        // Pinned: the pointer leaving the circle leaves it open.
        b.window.pointToBareBoard();
        Messages::send(h, Messages::CM_MOUSELEAVE, 0);
        QVERIFY(popup->isVisible());
    }

    // Opening the power popup puts the focus on its checked radio button,
    // whichever that is.
    void popupFocusesCheckedRadio_data()
    {
        QTest::addColumn<bool>("external");
        QTest::newRow("USB") << false;
        QTest::newRow("external") << true;
    }
    void popupFocusesCheckedRadio()
    {
        QFETCH(bool, external);
        Board b;
        (external ? b.extRadio : b.usbRadio)->SetChecked(true);
        QVERIFY(b.window.show());
        press(b.powerCircle);
        TPopupForm *popup = b.powerCircle->Popup();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), (external ? b.extRadio : b.usbRadio)->FocusTarget());
    }

    // Radio buttons are radio buttons, and every way of checking one keeps
    // exactly one checked and the jumper in step.
    void everyWayOfCheckingKeepsOne_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("pointer") << "pointer";
        QTest::newRow("space key") << "space";
        QTest::newRow("arrow key") << "arrow";
        QTest::newRow("accessible toggle") << "toggle";
        QTest::newRow("accessible press") << "press";
        QTest::newRow("SetChecked") << "code";
        QTest::newRow("jumper") << "jumper";
        QTest::newRow("accessible press on jumper") << "jumperPress";
    }
    void everyWayOfCheckingKeepsOne()
    {
        QFETCH(QString, way);
        Board b;
        QVERIFY(b.window.show());
        press(b.powerCircle);
        QTRY_VERIFY(b.powerCircle->Popup() && b.powerCircle->Popup()->isActiveWindow());
        QWidget *ext = b.extRadio->FocusTarget();
        QAccessibleInterface *extFace = faceOf(ext);
        QCOMPARE(extFace->role(), QAccessible::RadioButton);
        QCOMPARE(extFace->text(QAccessible::Name), QString("External Powered"));
        QVERIFY(faceOf(b.usbRadio->FocusTarget())->state().checked);
        QVERIFY(!extFace->state().checked);
        if (way == "pointer") {
            QTest::mouseClick(ext, Qt::LeftButton);
        } else if (way == "space") {
            ext->setFocus();
            QTest::keyClick(ext, Qt::Key_Space);
        } else if (way == "arrow") {
            QTest::keyClick(b.usbRadio->FocusTarget(), Qt::Key_Down);
        } else if (way == "toggle" || way == "press") {
            press(ext,
                  way == "toggle" ? QAccessibleActionInterface::toggleAction()
                                  : QAccessibleActionInterface::pressAction());
        } else if (way == "code") {
            b.extRadio->SetChecked(true);
        } else if (way == "jumper") {
            b.jumper->Click();
        } else {
            press(b.jumper);
        }
        QVERIFY(b.extRadio->Checked());
        QVERIFY(!b.usbRadio->Checked());
        QVERIFY(extFace->state().checked);
        QVERIFY(!faceOf(b.usbRadio->FocusTarget())->state().checked);
        QCOMPARE(qobject_cast<QAbstractButton *>(ext)->isChecked(), true);
        QCOMPARE(qobject_cast<QAbstractButton *>(b.usbRadio->FocusTarget())->isChecked(), false);
        QVERIFY(b.jumper->JumperState() != TJumperState::jsRight);
        // Checking the checked one again, by any way, leaves it checked.
        press(ext, QAccessibleActionInterface::toggleAction());
        QTest::mouseClick(ext, Qt::LeftButton);
        QVERIFY(b.extRadio->Checked());
        QVERIFY(qobject_cast<QAbstractButton *>(ext)->isChecked());
        QVERIFY(!b.usbRadio->Checked());
    }

    // Tab and Shift+Tab go round the circles in menu order (Settings before
    // Options), once per linked group.
    void tabFollowsMenuOrder()
    {
        Board b;
        QVERIFY(b.window.show());
        b.window.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.window.form));
        const QList<TBoardHighlight *> order{b.powerCircle, b.filterCircle, b.usbCircle, b.inputCircle};
        QCOMPARE(b.window.board->HighlightsInMenuOrder(), order);
        b.powerCircle->setFocus(Qt::TabFocusReason);
        for (int i = 1; i <= order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_COMPARE(QApplication::focusWidget(), order[i % order.size()]);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTRY_COMPARE(QApplication::focusWidget(), order.last());
    }

    // Enter or Space opens and pins; Esc in the popup closes it and gives the
    // focus back to its circle; Esc on the circle closes it too.
    void keysOpenAndClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("escapeOnCircle");
        QTest::newRow("Enter, Esc in popup") << int(Qt::Key_Return) << false;
        QTest::newRow("Space, Esc in popup") << int(Qt::Key_Space) << false;
        QTest::newRow("Enter, Esc on circle") << int(Qt::Key_Return) << true;
    }
    void keysOpenAndClose()
    {
        QFETCH(int, key);
        QFETCH(bool, escapeOnCircle);
        Board b;
        QVERIFY(b.window.show());
        b.window.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.window.form));
        b.powerCircle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b.powerCircle, Qt::Key(key));
        TPopupForm *popup = b.powerCircle->Popup();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isActiveWindow());
        QVERIFY(b.powerCircle->Pinned());
        QTRY_COMPARE(QApplication::focusWidget(), b.usbRadio->FocusTarget());
        QVERIFY(popup->testAttribute(Qt::WA_KeyboardFocusChange));
        if (escapeOnCircle) {
            b.window.form->activateWindow();
            b.powerCircle->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(b.powerCircle->hasFocus());
            QTest::keyClick(b.powerCircle, Qt::Key_Escape);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QTRY_VERIFY(!popup->isVisible());
        QVERIFY(!b.window.entry("&Settings", "Power")->Checked());
        QTRY_COMPARE(QApplication::focusWidget(), b.powerCircle);
    }

    // Esc in the popup of a linked pair returns the focus to the one circle
    // the keyboard reaches, whichever of the two opened it.
    void escapeReturnsToGroupLead()
    {
        Board b;
        QVERIFY(b.window.show());
        TBoardHighlight *lead = b.inputCircle->GroupLead() ? b.inputCircle : b.inputTwin;
        TBoardHighlight *twin = lead == b.inputCircle ? b.inputTwin : b.inputCircle;
        twin->OpenAndPin();
        QVERIFY(twin->Popup());
        TForm *popup = twin->Popup();
        QTRY_VERIFY(popup->isActiveWindow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), lead);
    }

    // The focus ring shows after keyboard use only: a circle focused by the
    // pointer's doing looks as it always did.
    void focusRingOnlyFromKeyboard()
    {
        Board b;
        QVERIFY(b.window.show());
        b.window.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b.window.form));
        const QImage plain = b.filterCircle->grab().toImage();
        b.filterCircle->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(b.filterCircle->hasFocus());
        QCOMPARE(b.filterCircle->grab().toImage(), plain);
        b.powerCircle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b.powerCircle, Qt::Key_Tab);
        QTRY_VERIFY(b.filterCircle->hasFocus());
        QVERIFY(b.filterCircle->grab().toImage() != plain);
    }

    // On a board its window cannot hold, the circle Tab reaches scrolls
    // into view, wherever it lies.
    void focusedCircleScrollsIntoView()
    {
        Board b;
        auto *header = new TLabel(b.window.form->ClientArea());
        header->SetAlign(Ctl::TAlign::alTop);
        header->SetAutoSize(false);
        header->SetHeight(30);
        auto *low =
            b.window.addHighlightWithPanel("LowHighlight", "Low", THighlightType::htSettings, QRect(250, 150, 40, 40));
        QVERIFY(b.window.show());
        // Every circle painted once (and so in the menu), the window shrinks.
        b.window.form->SetBounds(20, 20, 140, 120);
        QTRY_VERIFY(b.window.form->findChild<QWidget *>("BoardVerticalScroll")
                    && b.window.form->findChild<QWidget *>("BoardVerticalScroll")->isVisible());
        QWidget *client = b.window.form->ClientArea();
        const QRect view(0, header->geometry().bottom() + 1, client->width(), client->height());
        const auto shows = [&](TBoardHighlight *h) {
            return view.contains(QRect(h->mapTo(client, QPoint(0, 0)), h->size()));
        };
        QVERIFY(!shows(low));
        // The window's focus given back, as after a popup closes, moves nothing.
        low->setFocus(Qt::ActiveWindowFocusReason);
        QTest::qWait(20);
        QVERIFY(!shows(low));
        b.powerCircle->setFocus(Qt::ActiveWindowFocusReason);
        low->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(shows(low) || !low->hasFocus());
        QVERIFY(low->hasFocus());
        b.powerCircle->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(shows(b.powerCircle));
        QVERIFY(!shows(low));
    }

    // The jumper names where its cap sits and follows it.
    void jumperSaysItsState()
    {
        Board b;
        QVERIFY(b.window.show());
        QAccessibleInterface *face = faceOf(b.jumper);
        QCOMPARE(face->role(), QAccessible::Button);
        QCOMPARE(face->text(QAccessible::Name), QString("Jumper: middle and right pins joined"));
        b.extRadio->SetChecked(true);
        QCOMPARE(face->text(QAccessible::Name), QString("Jumper: left and middle pins joined"));
        b.jumper->setAccessibleName("Jumper: external powered");
        QCOMPARE(face->text(QAccessible::Name), QString("Jumper: external powered"));
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    GuideClasses::registerAll();
    TestGuideAccess t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_guideaccess.moc"
