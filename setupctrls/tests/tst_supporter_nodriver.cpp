/*
 * Checks what the supporter builds when the driver library cannot be loaded. This needs a program
 * of its own, because the driver binding lasts for a whole process.
 */
#include "LLKRTWDM.h"
#include "SupporterTestWindow.h"
#include "TApplication.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TPCIForm.h"

#include <QtTest>

// No driver library on the loader's search path.
class TestSupporterNoDriver : public QObject
{
    Q_OBJECT

private slots:
    void cardsWindowShowsNoCard()
    {
        SupporterTestWindow w;
        int asked = 0;
        // Setting the handler asks for the cards window and its menu entry. Both must still
        // appear, but with no driver there is no card to ask about.
        w.supporter->SetOnGetCardString([&](QObject *, int) {
            ++asked;
            return QString("card");
        });
        w.supporter->BuildWindows();

        QVERIFY(!LLKRTWDM::DriverAvailable());
        QCOMPARE(asked, 0);
        QVERIFY(w.supporter->PCIForm());
        QCOMPARE(w.supporter->PCIForm()->PCIMemo()->Lines(), QStringList{"No Card Found"});
        QCOMPARE(w.form->ClientArea()->findChild<TLabel *>("HeaderLabel")->Caption(),
                 QString("No USB-VARN-16 Series Card Found"));
        QCOMPARE(w.topItem(0)->Items(0)->objectName(), QString("DisplayPCI"));
    }
};

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TestSupporterNoDriver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_supporter_nodriver.moc"
