// One poll tick of relaydesk's main window against the virtual board's
// built-in device, in a state file of its own.
#include "StandardClasses.h"
#include "TApplication.h"
#include "TStatusBar.h"
#include "Unit1.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

class BenchRelaydesk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_form;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qunsetenv("KRTUSB_CONFIG");
        qputenv("KRTUSB_STATE", QFile::encodeName(m_dir.filePath(QStringLiteral("state"))));
        StandardClasses::registerAll();
        m_form.reset(TForm::Create<TForm1>(NamesFileLocation(m_dir.filePath(QStringLiteral("relaydesk.INI")))));
        m_form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void pollTick()
    {
        // A failed read would return early and time nothing but the status line.
        m_form->Timer1Timer(nullptr);
        const auto *status = m_form->findChild<TStatusBar *>(QStringLiteral("DeviceStatus"));
        QVERIFY(status);
        QVERIFY2(status->SimpleText().isEmpty(), qPrintable(status->SimpleText()));
        QBENCHMARK {
            m_form->Timer1Timer(nullptr);
        }
    }

    void cleanupTestCase() { m_form.reset(); }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    BenchRelaydesk bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_relaydesk.moc"
