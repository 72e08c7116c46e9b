#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <functional>

// A real event loop for tests that need idle moments: QTest's waiting never
// lets the loop block, so it never reaches one.
namespace IdleLoop {

// Runs the loop until done() holds or the time is up; returns done().
inline bool runUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Runs the loop for a while.
inline void run(int ms)
{
    runUntil([] { return false; }, ms);
}

} // namespace IdleLoop
