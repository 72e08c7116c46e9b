// Fault injection around the names file and the device: a read-only folder,
// a full file system, a kill in the middle of a save, and a device that is
// unplugged and plugged in again while the window polls.
#include "ChannelNames.h"
#include "ChildProcess.h"
#include "NamesFileLocation.h"
#include "ProfileFile.h"
#include "StandardClasses.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TPanel.h"
#include "TStatusBar.h"
#include "TestSandbox.h"
#include "Unit1.h"
#include "VirtualBoard.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <atomic>
#include <csignal>
#include <krtusb/krtusb.h>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// One version of all 32 names; versions differ in every name and in length.
ChannelNames::Names version(int number)
{
    // The number is in each name and also sets its length: version(38) starts with "v38-0-x", as
    // 38 % 37 is 1, and version(0) with "v0-0-". A file mixed from two versions or cut short
    // therefore equals no version.
    ChannelNames::Names names;
    for (int n = 0; n < ChannelNames::kCount; ++n)
        names[n] = QStringLiteral("v%1-%2-").arg(number).arg(n) + QString(number % 37, QLatin1Char('x'));
    return names;
}

// The version number the file holds, or -1 when it is not one whole version.
int versionInFile(const QString &path)
{
    const ChannelNames::Names names = ChannelNames::readFile(path);
    // Takes the number from the first name, "v100002-0-..." giving 100002, then compares all names
    // with that version. Text without a number gives 0, which passes only if the file really holds
    // version 0.
    const int number = names[0].section(u'-', 0, 0).mid(1).toInt();
    return names == version(number) ? number : -1;
}

QStringList folderEntries(const QString &path)
{
    // Hidden entries are listed as well, so a leftover temporary file whose name starts with a dot
    // is seen.
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A child can hand back only its exit status, so it checks its outcome itself and returns one of
// these. kNoUserChange makes the parent skip the test instead of failing it.
enum ChildResult { kAsExpected = 0, kNoFailure = 1, kWrongOutcome = 2, kNoUserChange = 3 };

} // namespace

// The tests put the names file or the board into a bad state and check what survives. Work that
// needs another user, a size limit or a kill runs in a forked child, which has its own copy of the
// window and sandbox objects but shares the files on disk; the parent then judges those files.
class TestRelaydeskFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readOnlyNamesFolderKeepsOldFile();
    void readOnlyProgramFolderKeepsNamesInConfigFolder();
    void fullFileSystemKeepsOldFile();
    void killedSaveLeavesOneWholeVersion();
    void unplugAndReplugWhilePolling();
    void concurrentSavesKeepEveryEdit();
    void twoWindowsKeepEachOthersNames();
    void namesBesideReadOnlyProgramFolderAreKept();

private:
    QString folder(const QString &name) const;
    TEdit *edit(int index) const;
    TPanel *panel(const QString &name) const;

    std::unique_ptr<TestSandbox> m_sandbox;
    std::unique_ptr<TForm1> m_form;
};

void TestRelaydeskFaults::init() { m_sandbox = std::make_unique<TestSandbox>(); }

void TestRelaydeskFaults::cleanup()
{
    // The window may still save names as it ends, so it goes before the folder it saves to.
    m_form.reset();
    m_sandbox.reset();
}

// A folder in the sandbox that any user can reach.
QString TestRelaydeskFaults::folder(const QString &name) const
{
    // The file x need not exist; its path is just a way to get the sandbox's root folder.
    const QString root = QFileInfo(m_sandbox->filePath(QStringLiteral("x"))).absolutePath();
    // QTemporaryDir makes its folder for the owner alone. Without these rights a child that has
    // become another user could not reach anything below it.
    QFile::setPermissions(root,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                              | QFile::ReadGroup | QFile::ExeGroup);
    QDir(root).mkpath(name);
    return QDir(root).filePath(name);
}

TEdit *TestRelaydeskFaults::edit(int index) const
{
    return m_form->findChild<TEdit *>(QStringLiteral("Edit%1").arg(index));
}

TPanel *TestRelaydeskFaults::panel(const QString &name) const
{
    // A mistyped panel name ends the run with that name in the message, instead of a null pointer
    // used by the caller.
    auto *found = m_form->findChild<TPanel *>(name);
    if (!found)
        qFatal("no panel %s", qPrintable(name));
    return found;
}

void TestRelaydeskFaults::readOnlyNamesFolderKeepsOldFile()
{
    const QString names = folder(QStringLiteral("readonly")) + QStringLiteral("/relaydesk.INI");
    const QByteArray old = "[names]\nSignal0=Old\n";
    // Written before the window is created, because the names are read at its start.
    m_sandbox->writeFile(names, old);
    m_form.reset(TForm::Create<TForm1>(NamesFileLocation(names)));
    QCOMPARE(edit(0)->Text(), QStringLiteral("Old"));
    // A save writes the names that differ from those read, so without this edit there would be
    // nothing to write.
    edit(0)->SetText(QStringLiteral("New"));
    const QString readOnly = QFileInfo(names).absolutePath();
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);

    // The program ends as a user who may read the folder but not write it.
    const int result = ChildProcess::run([&] {
        // Permission bits do not stop root, so the child gives up that user first. The parent
        // keeps its own and can restore the folder later.
        if (!ChildProcess::becomeUnprivileged())
            return int(kNoUserChange);
        m_form->DoDestroy();
        // The box is recorded in the child's copy of the sandbox, which the parent cannot see, so
        // it is compared here.
        return m_sandbox->boxes == QStringList{QStringLiteral("Unable to write to %1").arg(names)} ? int(kAsExpected)
                                                                                                   : int(kWrongOutcome);
    });
    // Restored before the skip and the comparisons, since either can leave the function and the
    // sandbox must still be able to delete its folder.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (result == kNoUserChange)
        QSKIP("root cannot become another user here, and root ignores a read-only folder");
    QCOMPARE(result, int(kAsExpected));
    QCOMPARE(m_sandbox->fileBytes(names), old);
    // The failed save must not leave a temporary file beside the old one either.
    QCOMPARE(folderEntries(readOnly), QStringList{QStringLiteral("relaydesk.INI")});
}

void TestRelaydeskFaults::readOnlyProgramFolderKeepsNamesInConfigFolder()
{
    const QString program = folder(QStringLiteral("bin")) + QStringLiteral("/relaydesk");
    const QString configHome = folder(QStringLiteral("config"));
    // The child runs as another user and has to create a folder in here, so others get write
    // permission.
    QFile::setPermissions(configHome,
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadOwner | QFile::WriteOwner
                              | QFile::ExeOwner);
    const QString expected = configHome + QStringLiteral("/relaydesk/relaydesk.INI");

    const int result = ChildProcess::run([&] {
        if (!ChildProcess::becomeUnprivileged())
            return int(kNoUserChange);
        // Built after the change of user, so that the place for saving is settled with that user's
        // rights.
        const NamesFileLocation location(program, configHome);
        if (location.savePath() != expected)
            return int(kWrongOutcome);
        // The test itself does not create config/relaydesk; the folder has to come about on the
        // way to this save.
        ChannelNames::writeFile(location.savePath(), version(1));
        return ChannelNames::readFile(location.savePath()) == version(1) ? int(kAsExpected) : int(kWrongOutcome);
    });
    if (result == kNoUserChange)
        QSKIP("root cannot become another user here, and root ignores a read-only folder");
    QCOMPARE(result, int(kAsExpected));
    // Read again by the parent, which shows that the names are on disk and not just in the child.
    QCOMPARE(versionInFile(expected), 1);
}

void TestRelaydeskFaults::fullFileSystemKeepsOldFile()
{
    const QString names = m_sandbox->namesFile();
    ChannelNames::writeFile(names, version(1));
    const QByteArray old = m_sandbox->fileBytes(names);
    // A trial save in another folder measures how many bytes version 2 takes, without touching the
    // names file under test.
    const QString probe = folder(QStringLiteral("probe")) + QStringLiteral("/relaydesk.INI");
    ChannelNames::writeFile(probe, version(2));
    const rlim_t fullSize = static_cast<rlim_t>(m_sandbox->fileBytes(probe).size());

    // Every size the disk might run out at, from nothing to one byte short.
    for (rlim_t limit = 0; limit < fullSize; limit += 1 + fullSize / 60) {
        // The limit rises in steps that keep the number of children at 60 or fewer: a file of 600
        // bytes gives steps of 11, from 0 to 594. Each limit is set in a child, because a lowered
        // hard limit could not be raised again in the test process.
        const int result = ChildProcess::run([&] {
            // Crossing the limit raises SIGXFSZ, which would end the child. Ignored, it turns into
            // a failed write that the save can report.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limited{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &limited) != 0)
                return int(kWrongOutcome);
            try {
                ChannelNames::writeFile(names, version(2));
            } catch (const std::runtime_error &e) {
                return QString::fromUtf8(e.what()) == QStringLiteral("Unable to write to %1").arg(names)
                    ? int(kAsExpected)
                    : int(kWrongOutcome);
            }
            // Reached when the save claims success although the file cannot have fitted.
            return int(kNoFailure);
        });
        QVERIFY2(result == kAsExpected, qPrintable(QStringLiteral("limit %1: child result %2").arg(limit).arg(result)));
        // Compared byte for byte after each failure, so damage is tied to the limit that caused
        // it.
        QCOMPARE(m_sandbox->fileBytes(names), old);
    }
    // With exactly the bytes it needs, the same save succeeds, which shows that the failures above
    // came from the limit.
    QCOMPARE(ChildProcess::run([&] {
                 std::signal(SIGXFSZ, SIG_IGN);
                 const rlimit limited{fullSize, fullSize};
                 setrlimit(RLIMIT_FSIZE, &limited);
                 ChannelNames::writeFile(names, version(2));
                 return int(kAsExpected);
             }),
             int(kAsExpected));
    QCOMPARE(versionInFile(names), 2);
    // No half-written replacement is left beside the names file.
    const QStringList left = folderEntries(QFileInfo(names).absolutePath());
    // Other sandbox files may lie in this folder, so only entries with the names file's name in
    // theirs are counted.
    QVERIFY2(left.filter(QStringLiteral("relaydesk.INI")).size() == 1, qPrintable(left.join(u' ')));
}

void TestRelaydeskFaults::killedSaveLeavesOneWholeVersion()
{
    const QString names = m_sandbox->namesFile();
    ChannelNames::writeFile(names, version(0));
    // A fixed seed gives the same series of delays in each run, though where in a save the kill
    // lands still depends on the machine.
    QRandomGenerator random(20240611);
    int newest = 0;
    for (int round = 1; round <= 100; ++round) {
        // Each round counts from its own base, round 3 from 300000, so a version number tells
        // which round wrote it.
        const int first = round * 100000;
        const int pid = ChildProcess::start([&] {
            // Saves without end until the kill; the return below just gives the lambda its int
            // result.
            for (int number = first;; ++number)
                ChannelNames::writeFile(names, version(number));
            return 0;
        });
        ::usleep(random.bounded(1000, 30000));
        ::kill(pid, SIGKILL);
        // 137 in numbers: the child was ended by the kill and did not stop by itself earlier.
        QCOMPARE(ChildProcess::wait(pid), 128 + SIGKILL);
        const int found = versionInFile(names);
        // Two outcomes are right: the version from before, if the kill came ahead of the first
        // finished save, or one from this round. A torn file gives -1, which is neither, as newest
        // starts at 0 and takes on accepted versions only.
        QVERIFY2(found == newest || found >= first,
                 qPrintable(QStringLiteral("round %1: version %2 after %3").arg(round).arg(found).arg(newest)));
        newest = found;
    }
    // The saves did run: the kills came in the middle of them, not before.
    QVERIFY(newest >= 100000);
}

void TestRelaydeskFaults::unplugAndReplugWhilePolling()
{
    // 0x0005 sets inputs 0 and 2, so inPanelA0 is expected lime and inPanelA1 red.
    m_sandbox->useBoard("device 0 inputs=0x0005\n");
    m_form.reset(TForm::Create<TForm1>(NamesFileLocation(m_sandbox->namesFile())));
    m_form->Show();
    TStatusBar *status = m_form->findChild<TStatusBar *>();
    krtusb::VirtualBoard board; // another handle on the same board, as the command-line tool has
    const QString unplugged = QStringLiteral("No board attached at device 0: plug USB-VARN-16 in again.");

    for (int cycle = 0; cycle < 100; ++cycle) {
        board.unplug(0);
        m_form->Timer1Timer(m_form.get());
        QCOMPARE(status->SimpleText(), unplugged);
        // A click while the device is away changes nothing on the device, and says so.
        QTest::mouseClick(panel(QStringLiteral("outPanelA%1").arg(cycle % 8)), Qt::LeftButton);
        // The answer arrives through the event loop, and the message compared next is not there
        // before it.
        QTRY_VERIFY(!m_form->SwitchPending());
        const QString notSwitched =
            QStringLiteral("Output %1 could not be switched: no board attached at device 0.").arg(cycle % 8);
        QCOMPARE(status->SimpleText(), notSwitched);
        // No product ID and no name are given, and the next poll has to accept the board as the
        // one driven before.
        board.plug(0, std::nullopt, std::nullopt);
        m_form->Timer1Timer(m_form.get());
        // One good poll clears both the missing board's message and the failed click's.
        QCOMPARE(status->SimpleText(), QString());
        // Plugged in again, the device is powered on: every output de-energized.
        QVERIFY(panel(QStringLiteral("outPanelA%1").arg(cycle % 8))->Color() == Colors::clLime);
        QVERIFY(panel(QStringLiteral("inPanelA0"))->Color() == Colors::clLime);
        QVERIFY(panel(QStringLiteral("inPanelA1"))->Color() == Colors::clRed);
    }

    // The same while another thread pulls the plug at moments of its own.
    std::atomic<bool> done = false;
    // The thread has its own handle and touches nothing of the window, which stays with the main
    // thread.
    std::thread plugger([&] {
        krtusb::VirtualBoard other;
        for (int cycle = 0; cycle < 100; ++cycle) {
            other.unplug(0);
            // The gap grows from 300 to 993 microseconds, so the plug is pulled at changing points
            // of a poll or switch.
            std::this_thread::sleep_for(std::chrono::microseconds(300 + cycle * 7));
            other.plug(0, std::nullopt, std::nullopt);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Set after the last plug, so the board is attached when the polling loop sees it.
        done = true;
    });
    for (int n = 0; !done; ++n) {
        m_form->Timer1Timer(m_form.get());
        // Clicks on rounds 0, 3, 6 and so on, without waiting for the answer, so that polls also
        // run while a switch is pending. Nothing is compared here, since each result depends on
        // timing.
        if (n % 3 == 0)
            QTest::mouseClick(panel(QStringLiteral("outPanelB%1").arg(n % 8)), Qt::LeftButton);
    }
    plugger.join();
    // The last click may still be under way; its write has to be over before the board is reset,
    // or it could change the outputs compared below.
    QTRY_VERIFY(!m_form->SwitchPending());
    board.plug(0, std::nullopt, std::nullopt); // after the last click, which may have come late
    // Output 9 is outPanelB1, so after this write that panel must turn red while its neighbour
    // outPanelB2 stays lime.
    DIO_Write1(KRTUSB_ONLY_DEVICE, 9, 0);
    m_form->Timer1Timer(m_form.get());
    // Polling recovered (a click that failed while the device was away may still be told).
    QVERIFY(status->SimpleText().isEmpty() || status->SimpleText().startsWith(QStringLiteral("Output ")));
    QVERIFY(panel(QStringLiteral("outPanelB1"))->Color() == Colors::clRed);
    QVERIFY(panel(QStringLiteral("outPanelB2"))->Color() == Colors::clLime);
    QVERIFY(m_sandbox->boxes.isEmpty());
}

// Processes saving at the same moment, each with an edit of its own: the
// folder lock and the merge keep every edit.
void TestRelaydeskFaults::concurrentSavesKeepEveryEdit()
{
    const QString names = m_sandbox->namesFile();
    const ChannelNames::Names start = version(0);
    ChannelNames::writeFile(names, start);
    constexpr int kWriters = 8;
    constexpr int kRounds = 30;
    std::vector<int> writers;
    for (int w = 0; w < kWriters; ++w) {
        // All writers are started before the first is waited for, so their saves can overlap.
        writers.push_back(ChildProcess::start([&, w] {
            // As in a window, saved is what this writer last knew of the file and shown what it
            // wants there. They differ in name w alone, so its save has no reason to touch the
            // other writers' names.
            ChannelNames::Names saved = start;
            ChannelNames::Names shown = start;
            for (int round = 1; round <= kRounds; ++round) {
                shown[w] = QStringLiteral("writer %1 round %2").arg(w).arg(round);
                ChannelNames::saveChanges(names, {names}, saved, shown);
                // The names of the others grow stale here, but equally in both sets, so they still
                // do not count as edits.
                saved = shown;
            }
            return 0;
        }));
    }
    for (const int pid : writers)
        QCOMPARE(ChildProcess::wait(pid), 0);
    const ChannelNames::Names result = ChannelNames::readFile(names);
    // Names 0 to 7 must hold their writer's round 30, and the names from 8 on their starting text.
    for (int n = 0; n < ChannelNames::kCount; ++n)
        QCOMPARE(result[n], n < kWriters ? QStringLiteral("writer %1 round %2").arg(n).arg(kRounds) : start[n]);
}

// Two windows on one names file, closed one after the other in processes
// of their own: the later close keeps the name the earlier one saved.
void TestRelaydeskFaults::twoWindowsKeepEachOthersNames()
{
    const QString names = m_sandbox->namesFile();
    m_sandbox->writeFile(names, "[names]\nSignal0=Pump\nSignal1=Fan\n");
    m_form.reset(TForm::Create<TForm1>(NamesFileLocation(names)));
    // Both windows read the file before either saves, so this one still shows Fan for the name the
    // first window changes.
    const std::unique_ptr<TForm1> second(TForm::Create<TForm1>(NamesFileLocation(names)));
    edit(1)->SetText(QStringLiteral("ValveB"));
    second->findChild<TEdit *>(QStringLiteral("Edit2"))->SetText(QStringLiteral("Heater"));

    // The first window is closed in a forked copy, so its save comes from another process, as with
    // two running programs.
    QCOMPARE(ChildProcess::run([&] {
                 m_form->DoDestroy();
                 return 0;
             }),
             0);
    // Fan is still in this window's box but equals what it read, so it is not written, and ValveB
    // stays in the file.
    second->DoDestroy();
    const ChannelNames::Names result = ChannelNames::readFile(names);
    QCOMPARE(result[0], QStringLiteral("Pump"));
    QCOMPARE(result[1], QStringLiteral("ValveB"));
    QCOMPARE(result[2], QStringLiteral("Heater"));
    QVERIFY(m_sandbox->boxes.isEmpty());
}

// Names an administrator put beside a program in a folder the user cannot
// write are read, and the user's changes go to the per-user file, which
// is read first from then on.
void TestRelaydeskFaults::namesBesideReadOnlyProgramFolderAreKept()
{
    const QString bin = folder(QStringLiteral("bin"));
    // The CRLF line ends help the byte comparison at the end: a file that was rewritten in another
    // form would show.
    const QByteArray adminFile = "[names]\r\nSignal0=Admin pump\r\nSignal1=Admin fan\r\n";
    m_sandbox->writeFile(bin + QStringLiteral("/relaydesk.INI"), adminFile);
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString configHome = folder(QStringLiteral("config"));
    QFile::setPermissions(configHome,
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadOwner | QFile::WriteOwner
                              | QFile::ExeOwner);
    const QString perUser = configHome + QStringLiteral("/relaydesk/relaydesk.INI");

    const int result = ChildProcess::run([&] {
        if (!ChildProcess::becomeUnprivileged())
            return int(kNoUserChange);
        const NamesFileLocation location(bin + QStringLiteral("/relaydesk"), configHome);
        // The per-user file does not exist yet, so the names come from the file beside the
        // program.
        const ChannelNames::Found atStart = ChannelNames::readFirst(location.readOrder());
        if (atStart.names[0] != QStringLiteral("Admin pump") || location.savePath() != perUser)
            return int(kWrongOutcome);
        ChannelNames::Names shown = atStart.names;
        shown[1] = QStringLiteral("My fan");
        // The read order goes along because the per-user file is still missing: the unchanged
        // "Admin pump" has to come from the file beside the program.
        ChannelNames::saveChanges(location.savePath(), location.readOrder(), atStart.names, shown);
        const ChannelNames::Found next = ChannelNames::readFirst(location.readOrder());
        // The second read must find the per-user file first, holding the changed name and the
        // administrator's others together.
        return next.path == perUser && next.names == shown ? int(kAsExpected) : int(kWrongOutcome);
    });
    // The folder becomes writable again before the test can be skipped, so that the sandbox can be
    // removed.
    QFile::setPermissions(bin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (result == kNoUserChange)
        QSKIP("root cannot become another user here, and root ignores a read-only folder");
    QCOMPARE(result, int(kAsExpected));
    // The user's save must have left the administrator's file as it was.
    QCOMPARE(m_sandbox->fileBytes(bin + QStringLiteral("/relaydesk.INI")), adminFile);
}

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    // Needed before a test creates a window, as the layout data refers to these classes by name.
    StandardClasses::registerAll();
    TestRelaydeskFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_relaydesk_faults.moc"
