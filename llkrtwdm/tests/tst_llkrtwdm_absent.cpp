/*
 * Checks that a library that cannot be loaded leaves the binding empty: no load is counted, no
 * name is found, and GetNumCards throws instead of calling through a null pointer.
 */
#include "LLKRTWDM.h"

#include <QtTest>

// No driver library on the loader's search path.
class TestDriverAbsent : public QObject
{
    Q_OBJECT

private slots:
    void staysUnavailableAndNeverCallsAnEmptyEntry()
    {
        LLKRTWDM::LoadDriverLibrary();
        QVERIFY(!LLKRTWDM::DriverAvailable());
        QCOMPARE(LLKRTWDM::LibraryLoads(), 0);
        for (std::string_view name : LLKRTWDM::kEntryNames)
            QVERIFY2(!LLKRTWDM::EntryFound(name), name.data());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, LLKRTWDM::GetNumCards());

        // A repeated attempt must fail just as quietly.
        LLKRTWDM::LoadDriverLibrary();
        QVERIFY(!LLKRTWDM::DriverAvailable());
    }
};

QTEST_APPLESS_MAIN(TestDriverAbsent)
#include "tst_llkrtwdm_absent.moc"
