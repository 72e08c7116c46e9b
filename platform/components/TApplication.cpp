#include "TApplication.h"

#include "AppStyle.h"
#include "CursorBlinkTimeout.h"
#include "IdleDetector.h"
#include "SystemDialogs.h"
#include "TForm.h"

#include <QIcon>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <deque>
#include <utility>

namespace {
// A fault that repeats must not bury the desktop in boxes.
constexpr int kMaxPendingErrors = 3;

qint64 clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Start-up timing for the benchmarks, alive only when VARN_BENCH_REPORT
// names a file (or is 1 for standard error). A mark is taken at the first
// idle moment (the queue empty, paints included) after its window painted,
// so a paint that changes things and asks for another is part of the frame.
// Each is written as "<mark> monotonic-ns=<CLOCK_MONOTONIC> cpu-ns=<process
// CPU time>"; the first, "first-frame", belongs to the first window painted.
// After the mark named by VARN_BENCH_UNTIL (default first-frame) the program
// quits, unless VARN_BENCH_STAY is 1: then it stays until it is ended.
class BenchReport : public QObject
{
public:
    static bool startIfAsked(QCoreApplication *application, IdleDetector *idleMoments)
    {
        if (!qEnvironmentVariableIsEmpty("VARN_BENCH_REPORT"))
            s_report = new BenchReport(application, idleMoments);
        return s_report;
    }

    static void mark(const char *name, QWidget *window)
    {
        if (s_report && window)
            s_report->await(QString::fromLatin1(name), window);
    }

private:
    struct Pending
    {
        QString mark;
        QPointer<QWidget> window; // null until the first window paints
        bool painted = false;
    };

    BenchReport(QCoreApplication *application, IdleDetector *idleMoments)
        : QObject(application),
          m_path(qEnvironmentVariable("VARN_BENCH_REPORT")),
          m_until(qEnvironmentVariable("VARN_BENCH_UNTIL", QStringLiteral("first-frame"))),
          m_stay(qEnvironmentVariableIntValue("VARN_BENCH_STAY") == 1)
    {
        connect(idleMoments, &IdleDetector::idle, this, &BenchReport::onIdle);
        await(QStringLiteral("first-frame"), nullptr);
    }

    ~BenchReport() override { s_report = nullptr; }

    void await(const QString &mark, QWidget *window)
    {
        if (m_pending.empty())
            QCoreApplication::instance()->installEventFilter(this);
        m_pending.push_back({mark, window});
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_pending.empty() || !watched->isWidgetType())
            return false;
        Pending &next = m_pending.front();
        QWidget *window = static_cast<QWidget *>(watched)->window();
        if (!next.window && !next.painted)
            next.window = window;
        if (window == next.window)
            next.painted = true;
        return false;
    }

    void onIdle()
    {
        if (m_pending.empty() || !m_pending.front().painted)
            return;
        const QString mark = m_pending.front().mark;
        m_pending.pop_front();
        if (m_pending.empty())
            QCoreApplication::instance()->removeEventFilter(this);
        write(QStringLiteral("%1 monotonic-ns=%2 cpu-ns=%3")
                  .arg(mark)
                  .arg(clockNs(CLOCK_MONOTONIC))
                  .arg(clockNs(CLOCK_PROCESS_CPUTIME_ID)));
        if (mark == m_until && !m_stay)
            QCoreApplication::exit(0);
    }

    void write(const QString &line) const
    {
        const bool toStderr = m_path == QLatin1String("1");
        FILE *out = toStderr ? stderr : std::fopen(QFile::encodeName(m_path).constData(), "a");
        if (!out)
            return;
        std::fprintf(out, "%s\n", line.toUtf8().constData());
        if (!toStderr)
            std::fclose(out);
    }

    static inline BenchReport *s_report = nullptr;
    const QString m_path;
    const QString m_until;
    const bool m_stay;
    std::deque<Pending> m_pending;
};

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv), m_idleMoments(new IdleDetector(this))
{
    setQuitOnLastWindowClosed(false);
    setStyle(new AppStyle);
    // Ten seconds, as the common desktops wait before a cursor stops blinking.
    new CursorBlinkTimeout(std::chrono::seconds(10), this);
    // The report's marks come first at an idle moment, before OnIdle's work.
    m_benchReport = BenchReport::startIfAsked(this, m_idleMoments);
    connect(m_idleMoments, &IdleDetector::idle, this, &TApplication::onIdleMoment);
    m_idleMoments->setActive(m_benchReport);
}

void TApplication::reportMark(const char *mark, QWidget *window) { BenchReport::mark(mark, window); }

TApplication::~TApplication() = default;

TApplication *TApplication::instance() { return static_cast<TApplication *>(QCoreApplication::instance()); }

void TApplication::preferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

void TApplication::setDesktopIdentity(const QString &desktopFileName)
{
    setDesktopFileName(desktopFileName);
    // Finding the themed icon searches the whole icon theme: it waits for
    // the main window to be up rather than delaying its first frame.
    whenIdle(this, [this, desktopFileName] { setWindowIcon(QIcon::fromTheme(desktopFileName)); });
}

void TApplication::whenIdle(QObject *context, std::function<void()> work)
{
    m_idleWork.push_back({context, std::move(work)});
    updateIdleListening();
}

bool TApplication::idleWorkDue() const { return !m_idleWork.empty() && (!m_mainForm || m_mainFormPainted); }

void TApplication::runIdleWork()
{
    // Work may add work; that waits for the next idle moment.
    const std::vector<IdleWork> due = std::exchange(m_idleWork, {});
    for (const IdleWork &item : due)
        if (item.context)
            guard(item.work);
    updateIdleListening();
}

TForm *TApplication::MainForm() const { return m_mainForm; }

void TApplication::setMainForm(TForm *form)
{
    if (m_mainForm)
        m_mainForm->ClientArea()->removeEventFilter(this);
    m_mainForm = form;
    m_mainFormPainted = false;
    // The client area covers the whole window, so the form itself may never
    // be asked to paint; its client area always is.
    if (form)
        form->ClientArea()->installEventFilter(this);
    updateIdleListening();
}

void TApplication::setOnIdle(TIdleEvent handler)
{
    m_onIdle = std::move(handler);
    updateIdleListening();
}

void TApplication::updateIdleListening()
{
    m_idleMoments->setActive(m_benchReport || (m_onIdle && m_mainFormPainted) || idleWorkDue());
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_mainForm && watched == m_mainForm->ClientArea() && !m_mainFormPainted) {
        m_mainFormPainted = true;
        updateIdleListening();
    }
    return QApplication::eventFilter(watched, event);
}

void TApplication::onIdleMoment()
{
    if (m_mainFormPainted && m_onIdle) {
        const TIdleEvent handler = m_onIdle; // the handler may clear or replace OnIdle
        bool done = true;
        guard([&] { handler(this, done); });
    }
    // After the program's own idle work: its header line and help window
    // matter more to the user than a taskbar icon.
    if (idleWorkDue())
        runIdleWork();
}

int TApplication::Run()
{
    const int result = exec();
    if (m_mainForm) {
        TForm *form = m_mainForm;
        guard([&] { form->DoDestroy(); });
        delete form;
    }
    return result;
}

void TApplication::Terminate() { QMetaObject::invokeMethod(this, &QCoreApplication::quit, Qt::QueuedConnection); }

void TApplication::handleException(const std::exception &error) { handleError(QString::fromUtf8(error.what())); }

void TApplication::handleError(const QString &text)
{
    if (m_pendingErrors.size() >= kMaxPendingErrors || m_pendingErrors.contains(text))
        return;
    m_pendingErrors.append(text);
    if (m_pendingErrors.size() == 1 && !m_showingError)
        QTimer::singleShot(0, this, &TApplication::showPendingErrors);
}

void TApplication::showPendingErrors()
{
    m_showingError = true;
    while (!m_pendingErrors.isEmpty()) {
        SystemDialogs::Request box;
        box.text = m_pendingErrors.first();
        box.caption = applicationDisplayName();
        box.icon = SystemDialogs::Icon::Error;
        SystemDialogs::messageBox(box);
        m_pendingErrors.removeFirst();
    }
    m_showingError = false;
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        handleException(e);
    } catch (...) {
        handleError(QStringLiteral("Unknown error"));
    }
    return false;
}
