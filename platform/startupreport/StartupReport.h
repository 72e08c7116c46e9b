#pragma once

#include "StartupMarks.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>

// Start-up timing for the benchmarks, alive only when VARN_BENCH_REPORT
// names a file (or is 1 for standard error). A mark is taken at the first
// idle moment (the queue empty, paints included) after its window painted,
// so a paint that changes things and asks for another is part of the frame.
// Each is written as "<mark> monotonic-ns=<CLOCK_MONOTONIC> cpu-ns=<process
// CPU time>"; the first, "first-frame", belongs to the first window painted.
// After the mark named by VARN_BENCH_UNTIL (default first-frame) the program
// quits, unless VARN_BENCH_STAY is 1: then it stays until it is ended.
class StartupReport : public QObject, public StartupMarks
{
public:
    // The report when VARN_BENCH_REPORT asks for one, else null. Made right
    // after the application object, which owns it and hands it the marks.
    static StartupReport *createIfAsked(QObject *application);

    void await(const char *mark, QWidget *window) override;
    void idleMoment() override;

private:
    struct Pending
    {
        QString mark;
        QPointer<QWidget> window; // null until the first window paints
        bool painted = false;
    };

    explicit StartupReport(QObject *application);

    void awaitPaint(const QString &mark, QWidget *window);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void write(const QString &line) const;

    const QString m_path;
    const QString m_until;
    const bool m_stay;
    std::deque<Pending> m_pending;
};
