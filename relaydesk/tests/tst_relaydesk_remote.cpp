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

#include <QTest>
#include <memory>

class TestRelaydeskRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void remoteBoardIsDrivenAndItsLossTold();

private:
    void clickOutput(int output);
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

void TestRelaydeskRemote::clickOutput(int output)
{
    const QString name =
        QStringLiteral("outPanel%1%2").arg(output < 8 ? QStringLiteral("A") : QStringLiteral("B")).arg(output % 8);
    QTest::mouseClick(m_form->findChild<TPanel *>(name), Qt::LeftButton);
}

void TestRelaydeskRemote::remoteBoardIsDrivenAndItsLossTold()
{
    TestHost hostB("B", "device 0 name=USB-VARN-16 serial=BOARD-B\n");
    QVERIFY(hostB.startBridge(*m_broker, "krtusb/BOARD-B"));
    const QString url = QStringLiteral("mqtt://127.0.0.1:%1/krtusb/BOARD-B").arg(m_broker->port());
    m_sandbox = std::make_unique<TestSandbox>();
    m_sandbox->useBoard(QStringLiteral("remote 0 %1\n").arg(url).toUtf8());
    m_form.reset(TForm::Create<TForm1>(NamesFileLocation(m_sandbox->namesFile())));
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

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    StandardClasses::registerAll();
    TestRelaydeskRemote test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_relaydesk_remote.moc"
