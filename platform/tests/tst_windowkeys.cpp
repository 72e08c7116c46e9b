/*
 * Puts real forms on screen, sends them key presses and checks which control has the focus, what
 * was typed and which button was clicked. Each test builds its own form, adds controls to its
 * client area and waits until the window is active before it sends keys. Keys go to whatever
 * widget has the focus at that moment, and the outcome is compared with the FocusTarget() of the
 * expected control.
 */
#include "TApplication.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TListBox.h"
#include "TMemo.h"
#include "TRadioButton.h"
#include "TabOrder.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

// Returns null for a class name that is not listed, which the caller checks before using the
// control.
TControl *makeControl(const QString &className, QWidget *parent)
{
    if (className == "TMemo")
        return new TMemo(parent);
    if (className == "TButton")
        return new TButton(parent);
    if (className == "TEdit")
        return new TEdit(parent);
    if (className == "TRadioButton")
        return new TRadioButton(parent);
    if (className == "TLabel")
        return new TLabel(parent);
    if (className == "TListBox")
        return new TListBox(parent);
    return nullptr;
}

} // namespace

// Controls and keys on a window that is on screen.
class TestWindowKeys : public QObject
{
    Q_OBJECT

    static bool showAndActivate(TForm &form)
    {
        form.Show();
        // QApplication::focusWidget() is null until one of the program's windows is active, so
        // sending keys right after Show() could fail. The result is false if activation times out.
        return QTest::qWaitForWindowActive(&form);
    }

private slots:
    // A window can get controls while it is already on screen (the
    // installed-cards window does); they must show at once.
    void controlsMadeOnAShownWindowShow_data()
    {
        QTest::addColumn<QString>("className");
        for (const char *name : {"TMemo", "TButton", "TEdit", "TRadioButton", "TLabel", "TListBox"})
            QTest::newRow(name) << QString(name);
    }

    void controlsMadeOnAShownWindowShow()
    {
        QFETCH(QString, className);
        TForm form;
        QVERIFY(showAndActivate(form));
        // Qt does not show a child by itself when its parent is already visible, so the control
        // has to do this when it is created.
        TControl *control = makeControl(className, form.ClientArea());
        QVERIFY(control);
        QVERIFY(control->isVisible());
        QVERIFY(control->FocusTarget()->isVisible());
    }

    // Tab in a memo moves on instead of typing a tab; Enter presses the
    // focused button, not the window's default one.
    void tabLeavesAMemo()
    {
        TForm form;
        auto *memo = new TMemo(form.ClientArea());
        memo->SetText("text");
        auto *button = new TButton(form.ClientArea());
        button->SetTop(100);
        QVERIFY(showAndActivate(form));
        memo->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Unchanged text shows that the key was not also typed into the memo on its way.
        QCOMPARE(memo->Text(), QString("text"));
        QCOMPARE(QApplication::focusWidget(), button->FocusTarget());
    }

    // Tab follows the tab order, not the order the controls were made in:
    // from the last box it wraps to the first control.
    void tabFollowsTheTabOrder()
    {
        TForm form;
        auto *memo = new TMemo(form.ClientArea());
        auto *list = new TListBox(form.ClientArea());
        auto *button = new TButton(form.ClientArea());
        list->SetTop(100);
        button->SetTop(200);
        // The numbers reverse the order of creation, so a walk in creation order would fail. They
        // are set before TabOrder::apply, whose result becomes the initial focus before the form
        // is shown.
        button->SetTabOrder(0);
        list->SetTabOrder(1);
        memo->SetTabOrder(2);
        form.SetInitialFocus(TabOrder::apply(form.ClientArea()));
        QVERIFY(showAndActivate(form));
        QCOMPARE(QApplication::focusWidget(), button->FocusTarget());
        // The focus starts on the button (0), then goes to list (1), memo (2), back to the button
        // and on to the list. Shift+Tab from there must return to the button.
        const QList<TControl *> expected{list, memo, button, list};
        for (TControl *next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next->FocusTarget());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), button->FocusTarget());
    }

    void enterPressesTheFocusedButton_data()
    {
        // Qt has separate codes for the main Return key and the Enter key of the number pad.
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        TForm form;
        QStringList clicked;
        auto addButton = [&](const QString &name, int top) {
            auto *button = new TButton(form.ClientArea());
            button->SetTop(top);
            // The name is captured by value because the argument is a temporary that is gone by
            // the time of the click.
            button->SetOnClick([&clicked, name](QObject *) { clicked.append(name); });
            return button;
        };
        addButton("default", 0)->SetDefault(true);
        TButton *focused = addButton("focused", 40);
        QVERIFY(showAndActivate(form));
        focused->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Comparing the whole list also rules out a second click or one on the default button.
        QCOMPARE(clicked, QStringList{"focused"});
    }
};

// A main of its own is needed because the controls run under TApplication, which QTEST_MAIN would
// not create.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestWindowKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowkeys.moc"
