#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QtTest>
#include <csignal>

class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalReachesTheLoop_data();
    void signalReachesTheLoop();
};

void TestTerminationSignals::signalReachesTheLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignoredBefore");
    QTest::newRow("TERM") << SIGTERM << false;
    QTest::newRow("HUP") << SIGHUP << false;
    QTest::newRow("INT") << SIGINT << false;
    // As under nohup: the program must live on.
    QTest::newRow("HUP ignored before") << SIGHUP << true;
    QTest::newRow("INT ignored before") << SIGINT << true;
}

// The handler runs on the event loop, never inside the signal handler, and
// the signal handling before the object returns with it.
void TestTerminationSignals::signalReachesTheLoop()
{
    QFETCH(int, signal);
    QFETCH(bool, ignoredBefore);
    const auto before = std::signal(signal, ignoredBefore ? SIG_IGN : SIG_DFL);
    QList<int> received;
    {
        const TerminationSignals watcher([&](int number) { received.append(number); });
        QCOMPARE(::raise(signal), 0);
        QVERIFY(received.isEmpty()); // not from inside the signal handler
        QTest::qWait(50);
        QCOMPARE(received, ignoredBefore ? QList<int>{} : QList<int>{signal});
    }
    QVERIFY(std::signal(signal, before) == (ignoredBefore ? SIG_IGN : SIG_DFL));
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
