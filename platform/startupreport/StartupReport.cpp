/*
 * Queues the marks still to be timed and matches them to paint events seen through a filter on the
 * application object. awaitPaint adds a mark, eventFilter notes when the window of the front mark
 * has painted, and the next idleMoment removes that mark and writes its line. Marks are therefore
 * written in the order they were awaited, and the filter is installed only while the queue holds
 * something.
 */
#include "StartupReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {
qint64 clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

StartupReport *StartupReport::createIfAsked(QObject *application)
{
    return qEnvironmentVariableIsEmpty("VARN_BENCH_REPORT") ? nullptr : new StartupReport(application);
}

StartupReport::StartupReport(QObject *application)
    : QObject(application), m_path(qEnvironmentVariable("VARN_BENCH_REPORT")),
      m_until(qEnvironmentVariable("VARN_BENCH_UNTIL", QStringLiteral("first-frame"))),
      m_stay(qEnvironmentVariableIntValue("VARN_BENCH_STAY") == 1)
{
    awaitPaint(QStringLiteral("first-frame"), nullptr);
}

void StartupReport::await(const char *mark, QWidget *window) { awaitPaint(QString::fromLatin1(mark), window); }

void StartupReport::awaitPaint(const QString &mark, QWidget *window)
{
    if (m_pending.empty())
        QCoreApplication::instance()->installEventFilter(this);
    m_pending.push_back({mark, window});
}

bool StartupReport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint || m_pending.empty() || !watched->isWidgetType())
        return false;
    // Only the front mark is looked at: a window queued further back must paint again once its own
    // mark is in front.
    Pending &next = m_pending.front();
    QWidget *window = static_cast<QWidget *>(watched)->window();
    // Once painted is set, a window destroyed before the idle moment is not replaced by the next
    // one that paints.
    if (!next.window && !next.painted)
        next.window = window;
    if (window == next.window)
        next.painted = true;
    return false;
}

void StartupReport::idleMoment()
{
    if (m_pending.empty() || !m_pending.front().painted)
        return;
    // Copied because pop_front destroys the entry.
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

void StartupReport::write(const QString &line) const
{
    const bool toStderr = m_path == QLatin1String("1");
    FILE *out = stderr;
    if (!toStderr) {
        // Never through a link planted in the report's place.
        const int fd =
            ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        out = fd < 0 ? nullptr : ::fdopen(fd, "a");
        // fdopen takes the descriptor over and fclose then closes it; close is needed only where
        // fdopen failed.
        if (!out && fd >= 0)
            ::close(fd);
    }
    if (!out)
        return;
    std::fprintf(out, "%s\n", line.toUtf8().constData());
    if (!toStderr)
        std::fclose(out);
}
