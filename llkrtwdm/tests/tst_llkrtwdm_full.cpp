/*
 * Checks that a complete library is bound once and that GetNumCards passes on its answer. The
 * binding is process-wide, so its state carries over between the test functions.
 */
#include "LLKRTWDM.h"

#include <QtTest>

// The stand-in library that exports every entry point is on the search path.
class TestDriverFull : public QObject
{
    Q_OBJECT

private slots:
    void bindsAllEntriesOnce()
    {
        // Holds only while nothing in this process has loaded the library, so this test must run
        // first.
        QVERIFY(!LLKRTWDM::DriverAvailable());
        LLKRTWDM::LoadDriverLibrary();
        QVERIFY(LLKRTWDM::DriverAvailable());
        for (std::string_view name : LLKRTWDM::kEntryNames)
            QVERIFY2(LLKRTWDM::EntryFound(name), name.data());
        QCOMPARE(LLKRTWDM::LibraryLoads(), 1);

        LLKRTWDM::LoadDriverLibrary();
        QCOMPARE(LLKRTWDM::LibraryLoads(), 1);
        QVERIFY(LLKRTWDM::DriverAvailable());
    }

    void getNumCardsAsksTheLibrary()
    {
        LLKRTWDM::LoadDriverLibrary();
        qputenv("FAKE_KRTWDM_CARDS", "3");
        QCOMPARE(LLKRTWDM::GetNumCards(), 3);
        // Even a negative count comes back unchanged.
        qputenv("FAKE_KRTWDM_CARDS", "-2");
        QCOMPARE(LLKRTWDM::GetNumCards(), -2);
    }
};

QTEST_APPLESS_MAIN(TestDriverFull)
#include "tst_llkrtwdm_full.moc"
