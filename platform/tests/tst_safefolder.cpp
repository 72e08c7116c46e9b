/*
 * Checks on a real temporary directory that SafeFolder writes files without following links,
 * overwriting what it must keep, or working in folders that other users control. init gives each
 * test run a fresh directory and a fixed umask. The tests then set up files, links, owners and
 * modes, attempt a save through refusalOf, and compare both the message and what is left on disk.
 * Steps that need chown run only as root.
 */
#include "SafeFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// The marker keeps a file that cannot be opened from passing for an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The file closes when the helper returns, so the bytes are on disk for the caller's next step.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

mode_t modeOf(const QString &path)
{
    // lstat describes a link itself, not its target. The mask keeps the permission bits with
    // setuid, setgid and sticky, and drops the file type.
    struct stat info
    { };
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// The message of the refusal, or "<written>" when the save went through.
QString refusalOf(const std::function<void()> &save)
{
    try {
        save();
    } catch (const std::runtime_error &e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<written>");
}

// The constructor takes the full path, replaceFile only the bare name. Both run inside this call,
// so refusalOf catches a refusal from either.
void replace(const QString &file, const QByteArray &bytes, SafeFolder::Missing missing = SafeFolder::Missing::Refuse)
{
    SafeFolder(file, missing).replaceFile(QFileInfo(file).fileName(), bytes);
}

} // namespace

class TestSafeFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void replacesAtomicallyKeepingMode();
    void refusesLinksInTheFilesPlace_data();
    void refusesLinksInTheFilesPlace();
    void refusesFoldersOthersMayWrite();
    void refusesAnotherUsersFolder();
    void createsMissingFoldersOnlyInOwnFolders();
    void createFileNeverOverwrites();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSafeFolder::init()
{
    ::umask(022);
    // Replacing the pointer deletes the previous directory with its contents, so no row sees the
    // files of another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestSafeFolder::replacesAtomicallyKeepingMode()
{
    const QString file = m_dir->filePath("names.INI");
    replace(file, "first\n");
    QCOMPARE(bytesOf(file), QByteArray("first\n"));
    QCOMPARE(modeOf(file), mode_t(0644));
    // 0600 differs from the 0644 that a new file gets under umask 022, so the check below tells a
    // kept mode from a default one.
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0600) == 0);
    replace(file, "second\n");
    QCOMPARE(bytesOf(file), QByteArray("second\n"));
    QCOMPARE(modeOf(file), mode_t(0600));
    // No temporary is left beside it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"names.INI"});
}

void TestSafeFolder::refusesLinksInTheFilesPlace_data()
{
    // Each target is a name inside the temporary directory. The test creates "secret" and "sub"
    // but not "nothing-here", which leaves that link dangling.
    QTest::addColumn<QString>("target");
    QTest::newRow("link to a file") << "secret";
    QTest::newRow("dangling link") << "nothing-here";
    QTest::newRow("link to a folder") << "sub";
}

// A link planted as the file is never followed, neither to a file (which
// keeps its bytes) nor to where a file would be made.
void TestSafeFolder::refusesLinksInTheFilesPlace()
{
    QFETCH(QString, target);
    const QString secret = m_dir->filePath("secret");
    writeBytes(secret, "root's own\n");
    QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0600) == 0);
    QVERIFY(QDir(m_dir->path()).mkdir("sub"));
    const QString file = m_dir->filePath("names.INI");
    QVERIFY(QFile::link(m_dir->filePath(target), file));

    const QString message = refusalOf([&] { replace(file, "names\n"); });
    QCOMPARE(message,
             "Unable to write to " + file
                 + ": it is a symbolic link, which was left as it is; remove it, "
                   "or put the file itself there");
    QCOMPARE(bytesOf(secret), QByteArray("root's own\n"));
    QCOMPARE(modeOf(secret), mode_t(0600));
    // The link must survive as well: replacing it with a regular file would also count as a
    // failure.
    QCOMPARE(QFile::symLinkTarget(file), m_dir->filePath(target));
    QVERIFY(!QFileInfo::exists(m_dir->filePath("nothing-here")));
    QVERIFY(QDir(m_dir->filePath("sub")).isEmpty());
}

void TestSafeFolder::refusesFoldersOthersMayWrite()
{
    const QString folder = m_dir->filePath("shared");
    QVERIFY(QDir(m_dir->path()).mkdir("shared"));
    // The sticky bit stops others from removing foreign files but not from adding their own, so a
    // folder like this is refused too.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
    const QString file = folder + "/names.INI";
    const QString message = refusalOf([&] { replace(file, "names\n"); });
    QVERIFY2(message.startsWith("Unable to write to " + file + ": other users may write the folder " + folder),
             qPrintable(message));
    QVERIFY(QDir(folder).isEmpty());

    // The same folder is accepted once only its owner may write, which shows that the mode alone
    // caused the refusal.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
    replace(file, "names\n");
    QCOMPARE(bytesOf(file), QByteArray("names\n"));
}

void TestSafeFolder::refusesAnotherUsersFolder()
{
    if (::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    const QString folder = m_dir->filePath("other");
    QVERIFY(QDir(m_dir->path()).mkdir("other"));
    // Under umask 022 the folder is not writable by others, so the refusal must come from its
    // owner and not from its mode.
    QVERIFY(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) == 0);
    const QString file = folder + "/names.INI";
    const QString message = refusalOf([&] { replace(file, "names\n"); });
    QVERIFY2(message.startsWith("Unable to write to " + file + ": the folder " + folder + " belongs to "),
             qPrintable(message));
    QVERIFY2(message.contains("who is neither you nor root"), qPrintable(message));
    QVERIFY(QDir(folder).isEmpty());
}

void TestSafeFolder::createsMissingFoldersOnlyInOwnFolders()
{
    const QString file = m_dir->filePath("config/relaydesk/names.INI");
    replace(file, "names\n", SafeFolder::Missing::Create);
    QCOMPARE(bytesOf(file), QByteArray("names\n"));
    // Both levels are created, and with 0700 rather than the 0755 that the umask would allow.
    QCOMPARE(modeOf(m_dir->filePath("config")), mode_t(0700));
    QCOMPARE(modeOf(m_dir->filePath("config/relaydesk")), mode_t(0700));

    // Without Create a missing folder is a plain failure.
    const QString elsewhere = m_dir->filePath("missing/names.INI");
    QCOMPARE(refusalOf([&] { replace(elsewhere, "names\n"); }), "Unable to write to " + elsewhere);

    if (::geteuid() != 0)
        return;
    // Made as root in another user's folder, it would lock that user out.
    const QString other = m_dir->filePath("home");
    QVERIFY(QDir(m_dir->path()).mkdir("home"));
    QVERIFY(::chown(QFile::encodeName(other).constData(), kNobody, kNobody) == 0);
    // Several levels are missing here, and the message must name the folder that exists above
    // them, since that is where the first new one would go.
    const QString inOther = other + "/.config/relaydesk/names.INI";
    const QString message = refusalOf([&] { replace(inOther, "names\n", SafeFolder::Missing::Create); });
    QVERIFY2(message.startsWith("Unable to write to " + inOther + ": the folder " + other + " belongs to "),
             qPrintable(message));
    QVERIFY(QDir(other).isEmpty());
}

void TestSafeFolder::createFileNeverOverwrites()
{
    const QString secret = m_dir->filePath("secret");
    writeBytes(secret, "keep\n");
    const QString copy = m_dir->filePath("names.bak");
    QVERIFY(QFile::link(secret, copy));
    // Built outside refusalOf, so the refusal below has to come from createFile and not from the
    // constructor.
    const SafeFolder folder(copy, SafeFolder::Missing::Refuse);
    const QString message = refusalOf([&] { folder.createFile("names.bak", "copy\n"); });
    QCOMPARE(message, "Unable to write to " + copy + ": something of that name is already there");
    QCOMPARE(bytesOf(secret), QByteArray("keep\n"));

    // The refusal does not spoil the object: a free name in the same folder still works.
    folder.createFile("fresh.bak", "copy\n");
    QCOMPARE(bytesOf(m_dir->filePath("fresh.bak")), QByteArray("copy\n"));
}

QTEST_GUILESS_MAIN(TestSafeFolder)
#include "tst_safefolder.moc"
