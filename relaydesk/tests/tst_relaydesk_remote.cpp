// The main window driving a board on another machine: host B (a folder of
// its own, with its bridge) serves its board on a real mosquitto on
// loopback, and this process, host A, names it in its board configuration.
#include "StandardClasses.h"
#include "TApplication.h"
#include "TPanel.h"
#include "TStatusBar.h"
#include "TestBroker.h"
#include "TestHost.h"
#include "TestSandbox.h"
#include "Unit1.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <memory>

class TestRelaydeskRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void remoteBoardIsDrivenAndItsLossTold();
    void stalledBridgeLeavesWindowTurning();

private:
    void clickOutput(int output);
    void clickWithoutWaiting(int output);
    void openWindowOn(const QString &url);
    QString statusLine()
    {
        m_form->Timer1Timer(m_form.get());
        return m_form->findChild<TStatusBar *>()->SimpleText();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestBroker> m_broker;
    std::unique_ptr<TestSandbox> m_sandbox;
    std::unique_ptr<TForm1> m_form;
};

void TestRelaydeskRemote::initTestCase()
{
    const QString missing = TestBroker::missingProgram();
    if (!missing.isEmpty()) {
        qWarning("SKIP: %s is not installed (scripts/install-deps.sh installs it)", qPrintable(missing));
        std::exit(77);
    }
    m_dir = std::make_unique<QTemporaryDir>();
    m_broker = std::make_unique<TestBroker>(m_dir->path());
    QVERIFY(m_broker->start());
}

void TestRelaydeskRemote::cleanupTestCase()
{
    m_form.reset();
    m_sandbox.reset();
    m_broker.reset();
}

void TestRelaydeskRemote::clickWithoutWaiting(int output)
{
    const QString name =
        QStringLiteral("outPanel%1%2").arg(output < 8 ? QStringLiteral("A") : QStringLiteral("B")).arg(output % 8);
    QTest::mouseClick(m_form->findChild<TPanel *>(name), Qt::LeftButton);
}

void TestRelaydeskRemote::clickOutput(int output)
{
    clickWithoutWaiting(output);
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->SwitchPending(), 5000);
}

void TestRelaydeskRemote::openWindowOn(const QString &url)
{
    m_form.reset();
    m_sandbox = std::make_unique<TestSandbox>();
    m_sandbox->useBoard(QStringLiteral("remote 0 %1\n").arg(url).toUtf8());
    m_form.reset(TForm::Create<TForm1>(NamesFileLocation(m_sandbox->namesFile())));
}

void TestRelaydeskRemote::remoteBoardIsDrivenAndItsLossTold()
{
    TestHost hostB("B", "device 0 name=USB-VARN-16 serial=BOARD-B\n");
    QVERIFY(hostB.startBridge(*m_broker, "krtusb/BOARD-B"));
    const QString url = QStringLiteral("mqtt://127.0.0.1:%1/krtusb/BOARD-B").arg(m_broker->port());
    openWindowOn(url);
    QVERIFY(m_form->DrivenDevice());
    QCOMPARE(m_form->findChild<TStatusBar *>()->PermanentText(),
             QStringLiteral("Remote board: device 0, USB-VARN-16, board ID BOARD-B on %1").arg(url));

    clickOutput(3);
    QCOMPARE(statusLine(), QString());
    QCOMPARE(hostB.krtusb({"get", "0", "out", "3"}), "0");

    hostB.killBridge();
    QTRY_COMPARE_WITH_TIMEOUT(
        statusLine(),
        "Device 0 does not answer: the remote board is offline or its broker unreachable (see krtusb list).",
        kSettleMs);
    clickOutput(5);
    QVERIFY(statusLine().startsWith("Output 5 could not be switched: the remote board is offline"));

    // The bridge back: the window carries on without a restart.
    QVERIFY(hostB.startBridge(*m_broker, "krtusb/BOARD-B"));
    QTRY_COMPARE_WITH_TIMEOUT(statusLine(), QString(), kSettleMs);
    clickOutput(5);
    QCOMPARE(statusLine(), QString());
    QCOMPARE(hostB.krtusb({"get", "0", "out", "5"}), "0");
}

void TestRelaydeskRemote::stalledBridgeLeavesWindowTurning()
{
    TestHost hostB("B", "device 0 name=USB-VARN-16 serial=BOARD-S\n");
    QVERIFY(hostB.startBridge(*m_broker, "krtusb/BOARD-S"));
    openWindowOn(QStringLiteral("mqtt://127.0.0.1:%1/krtusb/BOARD-S").arg(m_broker->port()));
    QVERIFY(m_form->DrivenDevice());
    clickOutput(2);
    QCOMPARE(statusLine(), QString());

    // The bridge hangs: the switch waits for an answer that never comes.
    hostB.signalBridge(SIGSTOP);
    const auto resume = qScopeGuard([&] { hostB.signalBridge(SIGCONT); });
    // How late the window's events came: the gap between two ticks of a
    // 10 ms timer, the click's own time included.
    QElapsedTimer sinceTick;
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setInterval(10);
    connect(&ticker, &QTimer::timeout, this, [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
    sinceTick.start();
    ticker.start();
    clickWithoutWaiting(4);
    QVERIFY(m_form->SwitchPending());
    // A second click on the same output while the first waits is ignored.
    clickWithoutWaiting(4);
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->SwitchPending(), 10000);
    ticker.stop();
    QVERIFY2(longestStall < 200, qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longestStall)));
    QCOMPARE(m_form->findChild<TStatusBar *>()->SimpleText(),
             "Output 4 could not be switched: the remote board did not confirm in 2 s; nothing was switched.");
    QCOMPARE(m_form->findChild<TPanel *>("outPanelA4")->Color(), Colors::clLime);

    // The window closed while a switch waits: its end waits for the answer, which goes nowhere.
    clickWithoutWaiting(5);
    QVERIFY(m_form->SwitchPending());
    m_form.reset();
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    TestRelaydeskRemote test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_relaydesk_remote.moc"
