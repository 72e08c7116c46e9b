/*
 * Checks that an edit box which paints itself until it is used cannot be told from a QLineEdit,
 * and that focus, Tab, a click or a call to Editor() brings a real one with the text and length
 * limit kept. It also checks the timeout that stops an idle cursor from blinking, by counting
 * paints, and the scroll and text helpers by plain numbers. Each method ending in _data supplies
 * the rows for the test of the same name, which runs once per row.
 */
#include "CursorBlinkTimeout.h"
#include "EditBoxText.h"
#include "TEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    // The watched widget is also the parent and deletes a counter still alive when it goes, so a
    // counter on the stack must be declared after its widget. The count belongs to the caller, who
    // can reset it between checks.
    PaintCounter(QWidget *widget, int &count) : QObject(widget), m_count(count) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int &m_count;
};

} // namespace

class TestEdit : public QObject
{
    Q_OBJECT

private slots:
    // Until it is focused the box draws itself; it must look just as the
    // line edit that replaces it, or the name would jump on the first click.
    void idleBoxLooksLikeTheLineEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Qt::LayoutDirection>("windowDirection");
        const auto ltr = Qt::LeftToRight;
        QTest::newRow("empty") << QString() << true << ltr;
        QTest::newRow("short") << QStringLiteral("Pump") << true << ltr;
        QTest::newRow("accents and descenders") << QStringLiteral("Élan, Café, jpqy") << true << ltr;
        QTest::newRow("longer than the box: its end shows")
            << QStringLiteral("A name long enough to pass the box") << true << ltr;
        QTest::newRow("line break and tab") << QStringLiteral("two\nlines\there") << true << ltr;
        QTest::newRow("right-to-left text") << QStringLiteral("مضخة المياه") << true << ltr;
        QTest::newRow("long right-to-left text") << QStringLiteral("مضخة المياه الرئيسية في الطابق") << true << ltr;
        QTest::newRow("disabled") << QStringLiteral("Door switch") << false << ltr;
        QTest::newRow("right-to-left window") << QStringLiteral("Pump") << true << Qt::RightToLeft;
        QTest::newRow("right-to-left window, empty") << QString() << true << Qt::RightToLeft;
    }

    void idleBoxLooksLikeTheLineEdit()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        QFETCH(Qt::LayoutDirection, windowDirection);
        QWidget window;
        window.setLayoutDirection(windowDirection);
        QPushButton focusTaker(&window); // the window focuses its first stop
        focusTaker.setGeometry(0, 60, 20, 20);
        TEdit box(&window);
        box.SetBounds(0, 0, 88, 21);
        box.SetText(text);
        box.setEnabled(enabled);
        QLineEdit reference(&window);
        // Same size and same parent as the box, so font, palette and direction are inherited
        // alike; only the place differs.
        reference.setGeometry(0, 30, 88, 21);
        reference.setText(text);
        reference.setEnabled(enabled);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Without this check the comparison below could pass by setting one line edit against
        // another.
        QVERIFY(!box.HasEditor());
        QCOMPARE(box.grab().toImage(), reference.grab().toImage());
    }

    void editorComesWithTheFirstFocus()
    {
        QWidget window;
        QPushButton focusTaker(&window); // the window focuses its first stop
        TEdit first(&window), second(&window), third(&window);
        for (TEdit *box : {&first, &second, &third})
            box->SetText(QStringLiteral("Name"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!first.HasEditor() && !second.HasEditor() && !third.HasEditor());

        // Reached by Tab, each box's text is selected, as in a line edit made up front.
        first.setFocus(Qt::TabFocusReason);
        QVERIFY(first.HasEditor());
        // Focus ends up on the line edit inside the box, so the Tab keys below go to the focused
        // widget, not to the box.
        QCOMPARE(QApplication::focusWidget(), first.Editor());
        QCOMPARE(first.Editor()->selectedText(), QStringLiteral("Name"));
        QVERIFY(!second.HasEditor());
        for (TEdit *next : {&second, &third}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next->Editor());
            QCOMPARE(next->Editor()->selectedText(), QStringLiteral("Name"));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), second.Editor());
    }

    // The click that makes the line edit also places its cursor.
    void firstClickReachesTheEditor()
    {
        QWidget window;
        TEdit box(&window);
        box.SetText(QStringLiteral("Pump"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Three pixels from the left edge falls before the "P", so the text typed next goes in
        // front; a cursor at the end would give "PumpBig ".
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(3, box.height() / 2));
        QVERIFY(box.HasEditor());
        QVERIFY(box.Editor()->hasFocus());
        QTest::keyClicks(box.Editor(), QStringLiteral("Big "));
        QCOMPARE(box.Text(), QStringLiteral("Big Pump"));
    }

    // A focused box stops blinking its cursor after a while without input
    // (it repaints no more), and blinks again at the next key.
    void cursorStopsBlinkingWhenLeftAlone()
    {
        // Read before the timeout is made, because stopping the blink sets this same hint to 0.
        const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
        // If the platform's cursor did not blink at all, the checks below would prove nothing.
        QVERIFY(flashTime > 0);
        CursorBlinkTimeout timeout(300ms);
        QWidget window;
        QLineEdit edit(&window);
        int paints = 0;
        PaintCounter counter(&edit, paints);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit.setFocus();
        QTRY_VERIFY(timeout.isBlinkStopped());
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
        // Drops the paints from showing and focusing. The wait then covers a full blink cycle, in
        // which a blinking cursor would repaint.
        paints = 0;
        QTest::qWait(flashTime);
        QCOMPARE(paints, 0);
        QTest::keyClick(&edit, Qt::Key_A);
        QVERIFY(!timeout.isBlinkStopped());
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);

        // Without an edit box in focus nothing waits.
        edit.clearFocus();
        QVERIFY(!timeout.isWaiting());
    }

    void textAndLimitKeptAcrossTheEditor()
    {
        TEdit box;
        // The limit cuts both when text is set and when the limit shrinks: "abcdef" becomes "abc"
        // under 3, then "ab" under 2.
        box.SetMaxLength(3);
        box.SetText(QStringLiteral("abcdef"));
        QCOMPARE(box.Text(), QStringLiteral("abc"));
        box.SetMaxLength(2);
        QCOMPARE(box.Text(), QStringLiteral("ab"));
        // Asked for directly, the line edit exists without focus or a shown window, and must take
        // over both the text and the limit.
        QLineEdit *editor = box.Editor();
        QCOMPARE(editor->text(), QStringLiteral("ab"));
        QCOMPARE(editor->maxLength(), 2);
        box.SetText(QStringLiteral("xyz"));
        QCOMPARE(box.Text(), QStringLiteral("xy"));
        box.SetMaxLength(0);
        // 40000 is above the 32767 characters a QLineEdit allows by default.
        box.SetText(QString(40000, u'n'));
        QCOMPARE(box.Text().size(), 40000); // no limit means none, not the toolkit's default
    }

    void displayedTextAndScroll_data()
    {
        QTest::addColumn<int>("naturalWidth");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<int>("cursorX");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<int>("scroll");
        const auto ltr = Qt::LeftToRight, rtl = Qt::RightToLeft;
        // In the left-to-right rows the cursor needs one pixel of its own, so the scroll is
        // cursorX + 1 - lineWidth, but not below 0. In 80 pixels a cursor at 79 gives 0, at 80
        // gives 1 and at 200 gives 121.
        QTest::newRow("fits") << 40 << 80 << 40 << ltr << 0;
        QTest::newRow("fits with the cursor's pixel") << 79 << 80 << 79 << ltr << 0;
        QTest::newRow("cursor's pixel does not fit") << 80 << 80 << 80 << ltr << 1;
        QTest::newRow("much longer") << 200 << 80 << 200 << ltr << 121;
        // A negative scroll moves the text to the right: 80 - 40 leaves 40 pixels spare and 38 are
        // used, so two stay free at the right edge.
        QTest::newRow("right-to-left, fits: to the right edge") << 40 << 80 << 0 << rtl << -38;
        QTest::newRow("right-to-left, longer: its end at the left") << 200 << 80 << 0 << rtl << 0;
    }

    void displayedTextAndScroll()
    {
        QFETCH(int, naturalWidth);
        QFETCH(int, lineWidth);
        QFETCH(int, cursorX);
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(int, scroll);
        QCOMPARE(EditBoxText::scroll(naturalWidth, cursorX, lineWidth, direction), scroll);
        // Does not depend on the row. Line feed, carriage return and U+2028 each become one space
        // while the tab stays, so the length is unchanged.
        QCOMPARE(EditBoxText::displayed(QStringLiteral("a\nb\rc\td\u2028e")), QStringLiteral("a b c\td e"));
    }
};

QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
