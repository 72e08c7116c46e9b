#include "Desktop.h"
#include "InWindowFrame.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"

#include <QAccessible>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// A window with two buttons, the first the one Esc presses.
struct Buttons
{
    TButton *first;
    TButton *second;
};

Buttons addButtons(TForm &form, int *clicks)
{
    auto *first = new TButton(form.ClientArea());
    first->SetBounds(10, 10, 80, 25);
    first->SetCancel(true);
    first->SetOnClick([clicks](QObject *) { ++*clicks; });
    auto *second = new TButton(form.ClientArea());
    second->SetBounds(10, 45, 80, 25);
    return {first, second};
}

} // namespace

// Windows made for the main window on a platform that places no windows:
// they show inside it, as they would on the screen.
class TestInWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm> m_main;
    int m_mainClicks = 0;

    QPoint mainTopLeft() const { return m_main->mapToGlobal(QPoint(0, 0)); }

private slots:
    void initTestCase()
    {
        Application()->SetPlacesWindows(false);
        m_main = std::make_unique<TForm>();
        Application()->SetMainForm(m_main.get());
        m_main->SetBounds(100, 80, 700, 500);
        addButtons(*m_main, &m_mainClicks);
        m_main->Show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    void cleanupTestCase()
    {
        Application()->SetMainForm(nullptr);
        m_main.reset();
    }

    // The whole window stands at the screen place given, kept inside the
    // main window where the place would take it out.
    void standsAtItsScreenPlace_data()
    {
        QTest::addColumn<QPoint>("given");  // from the main window's top-left
        QTest::addColumn<QPoint>("stands"); // (-1, -1): against the right and bottom edges
        QTest::newRow("inside") << QPoint(50, 40) << QPoint(50, 40);
        QTest::newRow("beyond the bottom right") << QPoint(600, 450) << QPoint(-1, -1);
        QTest::newRow("above and left") << QPoint(-300, -20) << QPoint(0, 0);
    }

    void standsAtItsScreenPlace()
    {
        QFETCH(QPoint, given);
        QFETCH(QPoint, stands);
        if (stands == QPoint(-1, -1))
            stands = QPoint(m_main->width() - 220, m_main->height() - 160);
        TForm form(m_main.get());
        form.SetCaption(QStringLiteral("Placed"));
        form.Show();
        QVERIFY(form.InWindow());
        QVERIFY(!form.isWindow());
        form.SetBounds(mainTopLeft().x() + given.x(), mainTopLeft().y() + given.y(), 220, 160);
        QCOMPARE(form.Bounds(), QRect(mainTopLeft() + stands, QSize(220, 160)));
        // The sizes given are the whole window's, frame included.
        QCOMPARE(QSize(form.width(), form.height()), QSize(220, 160).shrunkBy(InWindowFrame::margins(&form)));
        QVERIFY(m_main->rect().contains(QRect(m_main->mapFromGlobal(form.Bounds().topLeft()), form.Bounds().size())));
    }

    void centredOverTheMainWindow()
    {
        TForm form(m_main.get());
        form.SetPosition(Ctl::TPosition::poMainFormCenter);
        form.SetBounds(0, 0, 300, 200);
        form.Show();
        QVERIFY(form.InWindow());
        const QPoint centre = QRect(mainTopLeft(), m_main->size()).center();
        QVERIFY2(
            (form.Bounds().center() - centre).manhattanLength() <= 2,
            qPrintable(QStringLiteral("centre %1,%2").arg(form.Bounds().center().x()).arg(form.Bounds().center().y())));
    }

    // Tab goes round the window's own controls; Esc presses its own
    // cancel button, and in the main window the main window's.
    void keysStayInTheWindow()
    {
        TForm form(m_main.get());
        int clicks = 0;
        const Buttons buttons = addButtons(form, &clicks);
        form.Show();
        buttons.second->FocusTarget()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), buttons.first->FocusTarget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), buttons.second->FocusTarget());
        const int mainClicks = m_mainClicks;
        QTest::keyClick(buttons.second->FocusTarget(), Qt::Key_Escape);
        QCOMPARE(clicks, 1);
        QCOMPARE(m_mainClicks, mainClicks);
        QTest::keyClick(m_main->ClientArea()->findChild<TButton *>()->FocusTarget(), Qt::Key_Escape);
        QCOMPARE(clicks, 1);
        QCOMPARE(m_mainClicks, mainClicks + 1);
    }

    // Activation is holding the keyboard: it comes with Show and goes when
    // the main window's controls take the keys.
    void activationFollowsTheKeyboard()
    {
        TForm form(m_main.get());
        int clicks = 0;
        addButtons(form, &clicks);
        int activated = 0, deactivated = 0;
        form.SetOnActivate([&](QObject *) { ++activated; });
        form.SetOnDeactivate([&](QObject *) { ++deactivated; });
        form.Show();
        QCOMPARE(activated, 1);
        m_main->ClientArea()->findChild<TButton *>()->FocusTarget()->setFocus();
        QCOMPARE(deactivated, 1);
        // The main window's own activation is not the form's.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&form, &deactivate);
        QCOMPARE(deactivated, 1);
    }

    void closeBoxClosesAndShowBringsBack()
    {
        TForm form(m_main.get());
        form.SetCaption(QStringLiteral("Closing"));
        int closes = 0;
        form.SetOnClose([&](QObject *, TCloseAction &) { ++closes; });
        form.Show();
        auto *frame = qobject_cast<InWindowFrame *>(form.parentWidget());
        QVERIFY(frame);
        QTest::mouseClick(frame->findChild<QToolButton *>(), Qt::LeftButton);
        QCOMPARE(closes, 1);
        QVERIFY(!form.isVisible());
        QVERIFY(!frame->isVisible());
        form.Show();
        QVERIFY(form.isVisible());
        QVERIFY(frame->isVisible());
    }

    // Found by caption and Tag, named by its caption as a dialog, and its
    // frame goes with it.
    void foundNamedAndGone()
    {
        auto *form = new TForm(m_main.get());
        form->SetCaption(QStringLiteral("Findable"));
        form->SetTag(7);
        form->Show();
        QCOMPARE(Desktop::findForm(QStringLiteral("Findable"), 7), form);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(form);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::Dialog);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Findable"));
        QPointer<QWidget> frame = form->parentWidget();
        delete form;
        QVERIFY(!Desktop::findForm(QStringLiteral("Findable"), 7));
        QTRY_VERIFY(!frame);
    }

    // A modal window holds the main window back, and a window shown before
    // the main window has nothing to stand in: both keep windows of their own.
    void modalOrEarlyKeepsItsOwnWindow()
    {
        TForm modal(m_main.get());
        QTimer::singleShot(0, &modal, [&] { modal.SetModalResult(mrOk); });
        QCOMPARE(modal.ShowModal(), int(mrOk));
        QVERIFY(!modal.InWindow());
        QVERIFY(modal.isWindow());

        TForm hiddenMain;
        TForm early(&hiddenMain);
        Application()->SetMainForm(&hiddenMain);
        early.Show();
        Application()->SetMainForm(m_main.get());
        QVERIFY(!early.InWindow());
        QVERIFY(early.isWindow());
    }

    void draggedFrame_data()
    {
        QTest::addColumn<int>("grip");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("after");
        const int move = InWindowFrame::Move, left = InWindowFrame::Left, right = InWindowFrame::Right,
                  bottom = InWindowFrame::Bottom;
        // From a 200 x 150 frame at 10, 20 whose inside may not go below 100 x 60.
        QTest::newRow("moved") << move << QPoint(-5, 7) << QRect(5, 27, 200, 150);
        QTest::newRow("right edge out") << right << QPoint(30, 9) << QRect(10, 20, 230, 150);
        QTest::newRow("left edge in") << left << QPoint(40, 0) << QRect(50, 20, 160, 150);
        QTest::newRow("left edge past the minimum") << left << QPoint(150, 0) << QRect(102, 20, 108, 150);
        QTest::newRow("bottom right corner") << (right | bottom) << QPoint(-20, 15) << QRect(10, 20, 180, 165);
        QTest::newRow("bottom past the minimum") << bottom << QPoint(0, -200) << QRect(10, 20, 200, 88);
    }

    void draggedFrame()
    {
        QFETCH(int, grip);
        QFETCH(QPoint, delta);
        QFETCH(QRect, after);
        const QMargins margins(4, 24, 4, 4);
        QCOMPARE(InWindowFrame::dragged(QRect(10, 20, 200, 150), grip, delta, QSize(100, 60), margins), after);
    }

    void gripAt_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("grip");
        QTest::newRow("title bar") << QPoint(100, 12) << int(InWindowFrame::Move);
        QTest::newRow("left edge") << QPoint(1, 80) << int(InWindowFrame::Left);
        QTest::newRow("bottom left corner") << QPoint(2, 148) << (InWindowFrame::Left | InWindowFrame::Bottom);
        QTest::newRow("right edge") << QPoint(198, 60) << int(InWindowFrame::Right);
        QTest::newRow("top border") << QPoint(100, 1) << int(InWindowFrame::None);
        QTest::newRow("inside") << QPoint(100, 80) << int(InWindowFrame::None);
    }

    void gripAt()
    {
        QFETCH(QPoint, point);
        QFETCH(int, grip);
        QCOMPARE(InWindowFrame::gripAt(point, QSize(200, 150), QMargins(4, 24, 4, 4)), grip);
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestInWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inwindow.moc"
