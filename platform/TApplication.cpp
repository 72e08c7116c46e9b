#include "TApplication.h"

#include "SystemDialogs.h"
#include "TForm.h"

#include <QAbstractEventDispatcher>
#include <QIcon>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <deque>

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
// idle moment after its window painted at which no paint of that window is
// still queued, so a paint that moves things and asks for another does not
// count as a finished frame. Each is
// written as "<mark> monotonic-ns=<CLOCK_MONOTONIC> cpu-ns=<process CPU
// time>"; the first, "first-frame", belongs to the first window painted.
// After the mark named by VARN_BENCH_UNTIL (default first-frame) the program
// quits, unless VARN_BENCH_STAY is 1: then it stays until it is ended.
class BenchReport : public QObject
{
public:
    static void startIfAsked(QCoreApplication *application)
    {
        if (!qEnvironmentVariableIsEmpty("VARN_BENCH_REPORT"))
            s_report = new BenchReport(application);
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

    explicit BenchReport(QCoreApplication *application)
        : QObject(application),
          m_path(qEnvironmentVariable("VARN_BENCH_REPORT")),
          m_until(qEnvironmentVariable("VARN_BENCH_UNTIL", QStringLiteral("first-frame"))),
          m_stay(qEnvironmentVariableIntValue("VARN_BENCH_STAY") == 1),
          m_queueEnd(QEvent::registerEventType())
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &BenchReport::onAboutToBlock);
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
        if (window == next.window) {
            next.painted = true;
            m_paintedSinceCandidate = true;
        }
        return false;
    }

    void onAboutToBlock()
    {
        if (m_pending.empty() || !m_pending.front().painted || m_candidate)
            return;
        // A candidate: it holds if what was queued before it paints nothing
        // more. The check goes behind the queued paints (posted at low
        // priority) but ahead of those that work done from now on asks for.
        m_candidate = true;
        m_paintedSinceCandidate = false;
        m_candidateWallNs = clockNs(CLOCK_MONOTONIC);
        m_candidateCpuNs = clockNs(CLOCK_PROCESS_CPUTIME_ID);
        QCoreApplication::postEvent(this, new QEvent(QEvent::Type(m_queueEnd)), Qt::LowEventPriority);
    }

    bool event(QEvent *event) override
    {
        if (event->type() != m_queueEnd)
            return QObject::event(event);
        m_candidate = false;
        if (!m_paintedSinceCandidate)
            takeMark();
        return true;
    }

    void takeMark()
    {
        const QString mark = m_pending.front().mark;
        m_pending.pop_front();
        if (m_pending.empty())
            QCoreApplication::instance()->removeEventFilter(this);
        write(QStringLiteral("%1 monotonic-ns=%2 cpu-ns=%3").arg(mark).arg(m_candidateWallNs).arg(m_candidateCpuNs));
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
    const int m_queueEnd;
    std::deque<Pending> m_pending;
    bool m_candidate = false;
    bool m_paintedSinceCandidate = false;
    qint64 m_candidateWallNs = 0;
    qint64 m_candidateCpuNs = 0;
};

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setQuitOnLastWindowClosed(false);
    BenchReport::startIfAsked(this);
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
    // Finding the themed icon searches the whole icon theme: it waits until
    // the main window is up rather than delaying its first frame.
    m_pendingIconName = desktopFileName;
    if (!m_iconConnected) {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &TApplication::applyPendingIcon);
        m_iconConnected = true;
    }
}

void TApplication::applyPendingIcon()
{
    // A window shown before the main form (an error at start) gets it too.
    if (m_mainForm && !m_mainFormPainted)
        return;
    disconnect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
               &TApplication::applyPendingIcon);
    m_iconConnected = false;
    setWindowIcon(QIcon::fromTheme(m_pendingIconName));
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
}

void TApplication::setOnIdle(TIdleEvent handler)
{
    m_onIdle = std::move(handler);
    auto *dispatcher = QAbstractEventDispatcher::instance();
    if (m_onIdle && !m_idleConnected && dispatcher) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TApplication::onAboutToBlock);
        m_idleConnected = true;
    } else if (!m_onIdle && m_idleConnected) {
        // Deferred: this may run inside the idle handler itself.
        QTimer::singleShot(0, this, [this] {
            if (!m_onIdle && m_idleConnected) {
                disconnect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                           &TApplication::onAboutToBlock);
                m_idleConnected = false;
            }
        });
    }
}

bool TApplication::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && m_mainForm && watched == m_mainForm->ClientArea())
        m_mainFormPainted = true;
    return QApplication::eventFilter(watched, event);
}

void TApplication::onAboutToBlock()
{
    if (!m_mainFormPainted || !m_onIdle)
        return;
    const TIdleEvent handler = m_onIdle; // the handler may clear or replace OnIdle
    bool done = true;
    guard([&] { handler(this, done); });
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
