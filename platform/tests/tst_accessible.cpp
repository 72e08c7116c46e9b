// What assistive technology is told about the drawn controls.
#include "AccessibleControl.h"
#include "TApplication.h"
#include "TForm.h"
#include "TGroupBox.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPanel.h"

#include <QAccessibleActionInterface>
#include <QTest>

namespace {
// Qt keeps the returned interface in its own cache, so callers must not delete it. It is null for
// an object that has no interface, and the tests use it without asking.
QAccessibleInterface *faceOf(QObject *object) { return QAccessible::queryAccessibleInterface(object); }
} // namespace

class TestAccessible : public QObject
{
    Q_OBJECT

private slots:
    void withoutAccelerator_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("read");
        QTest::newRow("plain") << "Key"
                               << "Key";
        QTest::newRow("accelerator") << "&Settings"
                                     << "Settings";
        // Two ampersands stand for one literal ampersand, and the space after them is kept.
        QTest::newRow("doubled") << "Save && Exit"
                                 << "Save & Exit";
        // With no character after it the ampersand marks nothing and is dropped; a scan that looks
        // one character ahead must stop here.
        QTest::newRow("trailing") << "End&"
                                  << "End";
    }
    void withoutAccelerator()
    {
        QFETCH(QString, caption);
        QFETCH(QString, read);
        QCOMPARE(AccessibleControl::WithoutAccelerator(caption), read);
    }

    // Drawn controls have their role and the text they show; a window is a
    // frame when it is the main one and a dialog otherwise.
    void rolesAndNames()
    {
        TForm main;
        Application()->SetMainForm(&main);
        // Declared after its owner, so it is destroyed first and the owner does not try to delete
        // a form that lives on the stack.
        TForm other(&main);
        auto *label = new TLabel(main.ClientArea());
        label->SetCaption("VUSB");
        auto *image = new TImage(main.ClientArea());
        auto *group = new TGroupBox(main.ClientArea());
        group->SetCaption("&Outputs");
        auto *plain = new TPanel(main.ClientArea());
        plain->SetCaption("Status");
        main.SetCaption("Board");
        other.SetCaption("Help");

        QCOMPARE(faceOf(&main)->role(), QAccessible::Window);
        QCOMPARE(faceOf(&main)->text(QAccessible::Name), QString("Board"));
        QCOMPARE(faceOf(&other)->role(), QAccessible::Dialog);
        QCOMPARE(faceOf(&other)->text(QAccessible::Name), QString("Help"));
        QCOMPARE(faceOf(label)->role(), QAccessible::StaticText);
        QCOMPARE(faceOf(label)->text(QAccessible::Name), QString("VUSB"));
        // The name is asked for again after a change, so it has to follow the caption and not be a
        // copy from the first query.
        label->SetCaption("VEXT");
        QCOMPARE(faceOf(label)->text(QAccessible::Name), QString("VEXT"));
        QCOMPARE(faceOf(image)->role(), QAccessible::Graphic);
        QVERIFY(!faceOf(image)->text(QAccessible::Name).isEmpty());
        image->setAccessibleName("Polarity");
        QCOMPARE(faceOf(image)->text(QAccessible::Name), QString("Polarity"));
        QCOMPARE(faceOf(group)->role(), QAccessible::Grouping);
        QCOMPARE(faceOf(group)->text(QAccessible::Name), QString("Outputs"));
        QCOMPARE(faceOf(plain)->role(), QAccessible::Pane);
        QCOMPARE(faceOf(plain)->text(QAccessible::Name), QString("Status"));
        // The form is about to go out of scope while the application lives on, so the pointer to
        // it is cleared first.
        Application()->SetMainForm(nullptr);
    }

    // A panel with a click handler is a button: pressed by an assistive tool,
    // or by Space or Enter once Tab reached it; a pointer click does not take
    // the focus from where it was.
    void clickablePanelIsButton()
    {
        TForm form;
        auto *panel = new TPanel(form.ClientArea());
        panel->SetBounds(10, 10, 24, 24);
        int clicks = 0;
        // The handler is what turns the panel's role from Pane into Button, so it is set before
        // the role is read.
        panel->SetOnClick([&](QObject *) { ++clicks; });
        panel->SetTabStop(true);
        QAccessibleInterface *face = faceOf(panel);
        QCOMPARE(face->role(), QAccessible::Button);
        QVERIFY(face->state().focusable);
        // The form is not shown yet: a press through the interface needs neither a visible window
        // nor the focus, and it has run its handler by the time the call returns.
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks, 1);
        // TabFocus lacks the ClickFocus bit, which is how a pointer click leaves the focus alone.
        QCOMPARE(panel->focusPolicy(), Qt::TabFocus);
        form.Show();
        // A widget gets the keyboard focus only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        panel->setFocus(Qt::TabFocusReason);
        QTest::keyClick(panel, Qt::Key_Space);
        QTest::keyClick(panel, Qt::Key_Return);
        // Qt has separate codes for Return and the keypad's Enter, and the latter arrives with
        // KeypadModifier set, which must not count as a modifier that blocks the press. One press
        // from above and three keys make 4.
        QTest::keyClick(panel, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicks, 4);
        // With Ctrl held, Space is another key combination and the count stays at 4.
        QTest::keyClick(panel, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(clicks, 4);
        // Disabled, it does nothing.
        panel->setEnabled(false);
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks, 4);
    }
};

int main(int argc, char **argv)
{
    // Widgets need the application object, so it is made before the tests and, being declared
    // first, destroyed after them.
    TApplication app(argc, argv);
    TestAccessible t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_accessible.moc"
