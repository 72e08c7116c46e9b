/*
 * Checks that a library lacking one export counts as loaded but not as available, and that a
 * further attempt loads it again.
 */
#include "LLKRTWDM.h"

#include <QtTest>

// The stand-in library on the search path lacks RelOutPortDWord.
class TestDriverPartial : public QObject
{
    Q_OBJECT

private slots:
    void oneMissingNameMakesTheLibraryUnavailable()
    {
        LLKRTWDM::LoadDriverLibrary();
        QCOMPARE(LLKRTWDM::LibraryLoads(), 1);
        QVERIFY(LLKRTWDM::EntryFound("GetNumCards"));
        QVERIFY(LLKRTWDM::EntryFound("RelInPortDWord"));
        QVERIFY(!LLKRTWDM::EntryFound("RelOutPortDWord"));
        QVERIFY(!LLKRTWDM::DriverAvailable());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, LLKRTWDM::GetNumCards());
    }

    void aLaterCallTriesAgain()
    {
        // An earlier test may already have loaded the library in this process, so only the
        // increase is checked, for example from 1 to 2.
        const int before = LLKRTWDM::LibraryLoads();
        LLKRTWDM::LoadDriverLibrary();
        QCOMPARE(LLKRTWDM::LibraryLoads(), before + 1);
        QVERIFY(!LLKRTWDM::DriverAvailable());
    }
};

QTEST_APPLESS_MAIN(TestDriverPartial)
#include "tst_llkrtwdm_partial.moc"
