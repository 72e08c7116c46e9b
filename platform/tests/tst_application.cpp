#include "IdleDetector.h"
#include "StartupMarks.h"
#include "SystemDialogs.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TTimer.h"

#include "IdleLoop.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>
#include <stdexcept>

class TestApplication : public QObject
{
    Q_OBJECT

    QStringList m_boxes;

    // A theme of one icon, named like the test program's desktop entry.
    static void installTestIconTheme(const QTemporaryDir &icons)
    {
        QVERIFY(icons.isValid());
        QImage square(16, 16, QImage::Format_RGB32);
        square.fill(Qt::red);
        QVERIFY(QDir(icons.path()).mkpath("test/16x16/apps"));
        QFile index(icons.filePath("test/index.theme"));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=test\nDirectories=16x16/apps\n[16x16/apps]\nSize=16\n");
        index.close();
        QVERIFY(square.save(icons.filePath("test/16x16/apps/varn-test-program.png")));
        QIcon::setThemeSearchPaths({icons.path()});
        QIcon::setThemeName("test");
    }

private slots:
    void init()
    {
        m_boxes.clear();
        SystemDialogs::setBoxHandler([this](const SystemDialogs::Request &r) {
            m_boxes.append(r.text);
            return SystemDialogs::Answer::Ok;
        });
    }

    void cleanup() { SystemDialogs::setBoxHandler({}); }

    // The idle moment that completes the first frame ends with the frame
    // sent to the display; the program's idle work, which may be long
    // (the board guide builds three windows), must not run ahead of that.
    void idleWorkWaitsForTheMomentAfterTheFirstFrame()
    {
        // Counts the idle moments after the main form's first paint.
        struct Moments : QObject, StartupMarks
        {
            bool painted = false;
            int afterPaint = 0;
            void await(const char *, QWidget *) override { }
            void idleMoment() override { afterPaint += painted ? 1 : 0; }
            bool eventFilter(QObject *, QEvent *event) override
            {
                painted = painted || event->type() == QEvent::Paint;
                return false;
            }
        } moments;
        TForm form;
        form.ClientArea()->installEventFilter(&moments);
        Application()->SetMainForm(&form);
        Application()->SetStartupMarks(&moments);
        std::optional<int> onIdleAt, workAt;
        Application()->SetOnIdle([&](QObject *, bool &) {
            onIdleAt = moments.afterPaint;
            Application()->SetOnIdle({});
        });
        Application()->WhenIdle(&form, [&] { workAt = moments.afterPaint; });
        form.Show();
        QVERIFY(IdleLoop::runUntil([&] { return onIdleAt && workAt; }));
        // The first moment after the paint completed the frame; both ran at the next.
        QCOMPARE(*onIdleAt, 2);
        QCOMPARE(*workAt, 2);
        Application()->SetStartupMarks(nullptr);
        Application()->SetMainForm(nullptr);
    }

    // A control made from layout data is sized once, when the data is
    // applied, not first by its defaults; only the control being made is.
    void controlMadeLoadingWaitsForLoaded()
    {
        TForm form;
        TLabel *label = nullptr;
        TLabel *inner = nullptr;
        {
            const TControl::MakeLoading loading;
            label = new TLabel(form.ClientArea());
            inner = new TLabel(label);
        }
        // A label made outside the scope is sized by its defaults at once.
        const auto *sizedAtOnce = new TLabel(form.ClientArea());
        QVERIFY(sizedAtOnce->height() > 0);
        QCOMPARE(inner->size(), sizedAtOnce->size());
        const QSize unsized = label->size();
        QVERIFY(unsized != sizedAtOnce->size());
        const QString caption = QStringLiteral("A longer caption than the default size holds");
        label->SetCaption(caption);
        QCOMPARE(label->size(), unsized);
        label->Loaded();
        QCOMPARE(label->height(), sizedAtOnce->height());
        QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(caption));
    }

    void idleWaitsForTheMainFormsFirstPaint()
    {
        TForm form;
        Application()->SetMainForm(&form);
        int idles = 0;
        Application()->SetOnIdle([&](QObject *sender, bool &) {
            QCOMPARE(sender, Application());
            ++idles;
            Application()->SetOnIdle({}); // the handler unhooks itself, as the supporter does
        });
        IdleLoop::run(50);
        QCOMPARE(idles, 0);
        form.Show();
        IdleLoop::run(100);
        QCOMPARE(idles, 1);
        IdleLoop::run(50);
        QCOMPARE(idles, 1);
        // Cleared, the idle event is off the loop, not run for nothing at every pass.
        QVERIFY(!Application()->findChild<IdleDetector *>()->isActive());
        Application()->SetMainForm(nullptr);
    }

    // A control that covers the whole client area (a board larger than the
    // window, say) leaves the client area nothing to paint: the window's
    // first frame still counts.
    void idleFollowsAFirstFrameThatCoversTheClientArea()
    {
        TForm form;
        auto *cover = new QWidget(form.ClientArea());
        cover->setAttribute(Qt::WA_OpaquePaintEvent);
        cover->setAutoFillBackground(true);
        form.SetBounds(0, 0, 300, 200);
        cover->setGeometry(-10, -10, 400, 300);
        cover->show();
        Application()->SetMainForm(&form);
        int idles = 0;
        Application()->SetOnIdle([&](QObject *, bool &) {
            ++idles;
            Application()->SetOnIdle({});
        });
        form.Show();
        IdleLoop::run(100);
        QCOMPARE(idles, 1);
        Application()->SetMainForm(nullptr);
    }

    // The themed icon is looked up only once the main window has painted:
    // searching the theme must not delay its first frame. Then the idle
    // moments stop, as nothing is left to do at them.
    void windowIconFollowsTheFirstPaint()
    {
        const QTemporaryDir icons;
        installTestIconTheme(icons);
        TForm form;
        Application()->SetMainForm(&form);
        Application()->SetDesktopIdentity("varn-test-program");
        QCOMPARE(QGuiApplication::desktopFileName(), QString("varn-test-program"));
        IdleLoop::run(50);
        QVERIFY(QApplication::windowIcon().isNull());
        form.Show();
        IdleLoop::run(100);
        QVERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(!form.windowIcon().isNull());
        QVERIFY(!Application()->findChild<IdleDetector *>()->isActive());
        Application()->SetMainForm(nullptr);
        QApplication::setWindowIcon(QIcon());
    }

    // A window shown before there is a main form (an error at start) gets
    // the icon at the first idle moment.
    void windowIconWithoutAMainForm()
    {
        const QTemporaryDir icons;
        installTestIconTheme(icons);
        Application()->SetDesktopIdentity("varn-test-program");
        IdleLoop::run(50);
        QVERIFY(!QApplication::windowIcon().isNull());
        QApplication::setWindowIcon(QIcon());
    }

    // The box a window focuses as it opens makes its line edit at the first
    // idle moment, after the window is up; a key typed before that still
    // lands in it, and a key the line edit leaves goes on to the window once.
    void openingFocusMakesTheLineEditWhenIdle()
    {
        TForm form;
        auto *box = new TEdit(form.ClientArea());
        box->SetText(QStringLiteral("Name"));
        int windowKeys = 0;
        struct KeyCounter : QObject
        {
            int &count;
            explicit KeyCounter(int &c) : count(c) { }
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::KeyPress;
                return false;
            }
        } counter(windowKeys);
        form.ClientArea()->installEventFilter(&counter);

        form.Show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(box->hasFocus());
        QVERIFY(!box->HasEditor());
        QTest::keyClick(box, Qt::Key_S);
        QVERIFY(box->HasEditor());
        QCOMPARE(box->Text(), QStringLiteral("Names"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        QCOMPARE(windowKeys, 1);

        TForm second;
        auto *idleBox = new TEdit(second.ClientArea());
        idleBox->SetText(QStringLiteral("Pump"));
        second.Show();
        QVERIFY(QTest::qWaitForWindowActive(&second));
        QVERIFY(!idleBox->HasEditor());
        QVERIFY(IdleLoop::runUntil([&] { return idleBox->HasEditor(); }));
        QCOMPARE(QApplication::focusWidget(), idleBox->Editor());
        QCOMPARE(idleBox->Editor()->selectedText(), QString());
    }

    // A maximised window shows at its final size at once; shown first and
    // maximised afterwards, it would appear at its restored size for a frame.
    void maximisedBeforeItShows()
    {
        TForm form;
        form.SetBounds(10, 10, 300, 200);
        form.SetWindowState(Ctl::TWindowState::wsMaximized);
        struct ShowWatch : QObject
        {
            std::optional<Qt::WindowStates> stateAtShow;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show && !stateAtShow)
                    stateAtShow = static_cast<QWidget *>(watched)->windowState();
                return false;
            }
        } watch;
        form.installEventFilter(&watch);
        form.Show();
        QVERIFY(watch.stateAtShow);
        QVERIFY(watch.stateAtShow->testFlag(Qt::WindowMaximized));
    }

    // A form with an owner takes its own native window, and the owner's
    // controls stay drawn in the owner's: a native window of their own sits
    // at a rounded device offset and, at a fractional scale, does not get
    // its last row of pixels from the window's image.
    void ownedFormLeavesTheOwnersControlsWithoutNativeWindows_data()
    {
        QTest::addColumn<bool>("ownedByPanel");
        QTest::newRow("owned by the form") << false;
        QTest::newRow("owned by a panel on it") << true;
    }

    void ownedFormLeavesTheOwnersControlsWithoutNativeWindows()
    {
        QFETCH(bool, ownedByPanel);
        TForm owner;
        owner.SetBounds(10, 10, 300, 200);
        auto *panel = new TPanel(owner.ClientArea());
        panel->SetBounds(10, 10, 200, 100);
        (new TLabel(panel))->SetCaption(QStringLiteral("Power"));
        owner.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        TForm owned(ownedByPanel ? static_cast<QWidget *>(panel) : &owner);
        owned.SetBounds(320, 10, 200, 100);
        owned.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&owned));
        QVERIFY(owned.internalWinId());

        for (const QWidget *control : owner.findChildren<QWidget *>())
            if (!control->isWindow())
                QVERIFY2(!control->internalWinId(), qPrintable(control->metaObject()->className()));
    }

    void repeatedFaultsCollapseWhileTheBoxIsOpen()
    {
        TTimer timer;
        timer.SetInterval(5);
        int ticks = 0;
        bool failing = true;
        timer.SetOnTimer([&](QObject *) {
            ++ticks;
            if (failing)
                throw std::runtime_error("The device does not answer");
        });
        SystemDialogs::setBoxHandler([&](const SystemDialogs::Request &r) {
            m_boxes.append(r.text);
            QTest::qWait(60); // the box stays open while the timer keeps failing
            failing = false;
            return SystemDialogs::Answer::Ok;
        });
        QTRY_COMPARE(m_boxes, QStringList{"The device does not answer"});
        QTest::qWait(60);
        QVERIFY(ticks > 5);
        QCOMPARE(m_boxes.size(), 1);
    }

    void distinctErrorsAreAllShown()
    {
        TApplication::guard([] { throw std::runtime_error("first"); });
        TApplication::guard([] { throw std::logic_error("second"); });
        QTRY_COMPARE(m_boxes, (QStringList{"first", "second"}));
    }

    void closingTheMainFormEndsTheLoop()
    {
        TForm form;
        Application()->SetMainForm(&form);
        form.Show();
        QTimer::singleShot(0, &form, &TForm::Close);
        QCOMPARE(Application()->exec(), 0);
        QVERIFY(!form.isVisible());
        Application()->SetMainForm(nullptr);
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
