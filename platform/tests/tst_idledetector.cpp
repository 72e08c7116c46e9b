#include "IdleDetector.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

namespace {

const QEvent::Type kStep = QEvent::Type(QEvent::registerEventType());

// Logs each step it receives and posts the next one from inside the last,
// as a paint that asks for another paint does.
class Chain : public QObject
{
public:
    QStringList log;
    int remaining = 0;
    int priority = Qt::NormalEventPriority;
    std::function<void()> onStep;

    void start(int steps)
    {
        remaining = steps;
        postNext();
    }

private:
    void postNext()
    {
        if (remaining-- > 0)
            QCoreApplication::postEvent(this, new QEvent(kStep), priority);
    }

    bool event(QEvent *event) override
    {
        if (event->type() != kStep)
            return QObject::event(event);
        log.append(QStringLiteral("step"));
        if (onStep)
            onStep();
        postNext();
        return true;
    }
};

// A loop left alone to block, with nothing of the test's own waking it.
void runUndisturbed(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestIdleDetector : public QObject
{
    Q_OBJECT

private slots:
    void idleComesOnlyOnceEverythingQueuedIsDelivered_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("priority");
        QTest::newRow("nothing queued") << 0 << int(Qt::NormalEventPriority);
        QTest::newRow("one event") << 1 << int(Qt::NormalEventPriority);
        QTest::newRow("events posted from events") << 5 << int(Qt::NormalEventPriority);
        QTest::newRow("low-priority events, as paints are") << 5 << int(Qt::LowEventPriority);
    }

    void idleComesOnlyOnceEverythingQueuedIsDelivered()
    {
        QFETCH(int, steps);
        QFETCH(int, priority);
        IdleDetector detector;
        Chain chain;
        chain.priority = priority;
        connect(&detector, &IdleDetector::idle, &chain, [&] { chain.log.append(QStringLiteral("idle")); });
        detector.setActive(true);
        chain.start(steps);
        runUndisturbed(50);
        QStringList expected(steps, QStringLiteral("step"));
        expected.append(QStringLiteral("idle"));
        QCOMPARE(chain.log, expected);
    }

    // Once per emptied queue, as a message loop that then waits: not again
    // and again while nothing happens, nor for what the handler sends
    // directly, but again once an event arrives.
    void idleComesOncePerEmptiedQueue()
    {
        IdleDetector detector;
        Chain chain;
        int idles = 0;
        connect(&detector, &IdleDetector::idle, &chain, [&] {
            ++idles;
            QEvent direct(kStep);
            QCoreApplication::sendEvent(&chain, &direct);
        });
        detector.setActive(true);
        QTimer::singleShot(40, &chain, [&] { chain.start(1); });
        runUndisturbed(80);
        QCOMPARE(idles, 2);
        QCOMPARE(chain.log.size(), 3); // two sent by the handler, one posted
    }

    void inactiveDetectorTellsNothing()
    {
        IdleDetector detector;
        int idles = 0;
        connect(&detector, &IdleDetector::idle, &detector, [&] { ++idles; });
        runUndisturbed(20);
        QCOMPARE(idles, 0);

        // Switched off while its probe waits in the queue: the step is
        // posted just behind the probe yet delivered ahead of it.
        Chain chain;
        chain.onStep = [&] { detector.setActive(false); };
        detector.setActive(true);
        bool posted = false;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &chain, [&] {
            if (!std::exchange(posted, true))
                chain.start(1);
        });
        runUndisturbed(20);
        QCOMPARE(chain.log.size(), 1);
        QCOMPARE(idles, 0);
        QVERIFY(!detector.isActive());
    }
};

QTEST_GUILESS_MAIN(TestIdleDetector)
#include "tst_idledetector.moc"
