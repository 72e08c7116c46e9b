/*
 * Tests reading and writing of INI profile files, down to the bytes left on disk. A test puts the
 * bytes it needs into a fresh temporary folder, loads a ProfileFile from them, and compares the
 * values it reads or the file after a save. Control runs from load through readString and
 * writeString, which work in memory, to save, which writes the file. Files that cannot be read or
 * written end in std::runtime_error with the path in its text, while names that would not survive
 * a round trip are refused by writeString with std::invalid_argument. The exact comparison of
 * bytes matters because other programs use the same files.
 */
#include "ProfileFile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A file that cannot be opened gives an empty array, so a comparison with expected content fails
// without a check of its own.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the content if the file exists. The file is flushed and closed on return, so a profile
// can load it right afterwards. A failed check is recorded for the running test but returns from
// this helper alone.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Returns the text of the error that save throws, or a null string if it succeeds, so that the
// message can be compared. An exception of another type passes through.
QString messageOfSave(const ProfileFile &profile)
{
    try {
        profile.save();
    } catch (const std::runtime_error &error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

// Limits the size of files this process writes, so that writing fails even
// for root, who ignores permission bits.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        // Writing beyond the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored, the write fails with an error instead, and that is the case under test.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        // Just the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler: with the default handler in place and the limit
        // still low, a longer write would end the process.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    // A copy would restore the limit a second time, possibly while another object still needs its
    // own.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

// Collects the special cases of reading in one file. It is a byte array because its lines differ
// in encoding: Signal9 holds the Windows-1252 bytes FC and 80, Signal10 the UTF-8 pair C3 9F. The
// literal of Signal10 is split because a hex escape takes in every hex digit after it, so the
// letter e would become part of \x9f. Section Other comes first and has a Signal0 too, to catch a
// search that ignores sections.
const QByteArray windowsFixture = "; channel names\r\n"
                                  "[Other]\r\n"
                                  "Signal0=not this one\r\n"
                                  "\r\n"
                                  "[  Names  ]\r\n"
                                  "  SIGNAL0  =  Pump one  \r\n"
                                  "Signal1=\"  quoted  \"\r\n"
                                  "Signal2='single'\r\n"
                                  "Signal3=\"mismatched'\r\n"
                                  "Signal4=\r\n"
                                  "Signal5=\"\r\n"
                                  "; Signal6=commented out\r\n"
                                  "Signal7\r\n"
                                  "Signal8=first=second\r\n"
                                  "Signal8=duplicate\r\n"
                                  "Signal9=M\xfcller \x80\r\n"
                                  "Signal10=Stra\xc3\x9f"
                                  "e\r\n"
                                  "\r\n"
                                  "[Last]\r\n"
                                  "Key=value\r\n";

// The text in one of the encodings a profile file may have on disk, with its
// byte order mark.
QByteArray inEncoding(const QString &text, const QString &encoding)
{
    // QStringEncoder writes no byte order mark unless told to, so it is put in front by hand: FF
    // FE for little-endian, FE FF for big-endian.
    if (encoding == "utf-16le")
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE)(text);
    if (encoding == "utf-16be")
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringEncoder::Utf16BE)(text);
    // Other names, such as the 8-bit of the table, give UTF-8 without a mark.
    return text.toUtf8();
}

} // namespace

class TestProfileFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void roundTripOf32Names();
    void readRules_data();
    void readRules();
    void valuesAreCutTo2047Characters();
    void missingFileAndMissingSection();
    void writeKeepsEverythingElse();
    void encodingsAndLineEnds_data();
    void encodingsAndLineEnds();
    void notUnderstoodFiles_data();
    void notUnderstoodFiles();
    void utf16FileCutShortStillSavesReadably();
    void newFileAndNewSection();
    void unreadableFileThrows_data();
    void unreadableFileThrows();
    void invalidNamesAreRefused_data();
    void invalidNamesAreRefused();
    void saveIntoFolderThatIsAFileThrows();
    void failedSaveLeavesOldFileIntact();

private:
    // Replacing the pointer deletes the former folder together with its files.
    std::unique_ptr<QTemporaryDir> folder;
};

void TestProfileFile::init()
{
    // Qt Test calls init before each test function and each table row, so no file of one run is
    // seen by the next.
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestProfileFile::roundTripOf32Names()
{
    const QString path = folder->filePath("relay.INI");
    QStringList names;
    for (int n = 0; n < 32; ++n)
        names << QStringLiteral("Channel %1").arg(n);
    // These values are easily damaged on the way: an empty one, one beyond Latin-1, and one with
    // the characters that split entries, open comments and enclose section names.
    names[3] = QString();
    names[5] = QStringLiteral("Pumpe Süd ✓ Δ 日本");
    names[7] = QStringLiteral("a=b; [c]");

    ProfileFile written(path);
    // The file does not exist yet; load accepts that and leaves the profile empty.
    written.load();
    for (int n = 0; n < 32; ++n)
        written.writeString("names", QStringLiteral("Signal%1").arg(n), names[n]);
    written.save();

    const QByteArray bytes = fileBytes(path);
    // A new file starts directly with its section line, without a blank line or a byte order mark
    // before it.
    QVERIFY(bytes.startsWith("[names]\nSignal0=Channel 0\nSignal1=Channel 1\n"));
    QVERIFY(bytes.contains(QStringLiteral("Signal5=Pumpe Süd ✓ Δ 日本\n").toUtf8()));
    QVERIFY(!bytes.contains('\r'));

    ProfileFile read(path);
    read.load();
    // The default differs from all 32 names, so the empty value of Signal3 has to come back as
    // empty and not as a missing key.
    for (int n = 0; n < 32; ++n)
        QCOMPARE(read.readString("names", QStringLiteral("Signal%1").arg(n), "default"), names[n]);
}

void TestProfileFile::readRules_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Case and outer blanks are ignored on both sides: the file has the key as SIGNAL0 between
    // blanks and the section as Names between blanks.
    QTest::newRow("case and blanks of names") << "NAMES"
                                              << " signal0 "
                                              << "Pump one";
    // The quotes go but the blanks inside them stay, so quoting is how a value keeps its outer
    // blanks.
    QTest::newRow("double quotes removed") << "names"
                                           << "Signal1"
                                           << "  quoted  ";
    QTest::newRow("single quotes removed") << "names"
                                           << "Signal2"
                                           << "single";
    QTest::newRow("mismatched quotes kept") << "names"
                                            << "Signal3"
                                            << "\"mismatched'";
    QTest::newRow("empty value") << "names"
                                 << "Signal4"
                                 << "";
    // The one character is both first and last in its value, so a test for equal ends alone would
    // take it for a pair of quotes.
    QTest::newRow("lone quote kept") << "names"
                                     << "Signal5"
                                     << "\"";
    // The text <default> as the result means the key was not found, which an empty value such as
    // that of Signal4 must not cause.
    QTest::newRow("comment is no entry") << "names"
                                         << "Signal6"
                                         << "<default>";
    QTest::newRow("line without equals is no entry") << "names"
                                                     << "Signal7"
                                                     << "<default>";
    QTest::newRow("first equals splits, first entry wins") << "names"
                                                           << "Signal8"
                                                           << "first=second";
    // The byte FC cannot occur in UTF-8, so this line is read as Windows-1252, while the line of
    // Signal10 in the same file is read as UTF-8. The encoding is therefore judged line by line.
    QTest::newRow("windows-1252 line") << "names"
                                       << "Signal9"
                                       << "Müller €";
    QTest::newRow("utf-8 line") << "names"
                                << "Signal10"
                                << "Straße";
    QTest::newRow("other section") << "other"
                                   << "signal0"
                                   << "not this one";
    QTest::newRow("missing key") << "names"
                                 << "Signal11"
                                 << "<default>";
    QTest::newRow("key of another section") << "last"
                                            << "Signal0"
                                            << "<default>";
}

void TestProfileFile::readRules()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = folder->filePath("fixture.ini");
    writeFile(path, windowsFixture);
    ProfileFile profile(path);
    profile.load();
    // The default is passed with two blanks at its end and the rows expect it without them, so
    // trailing blanks are cut from a default as well.
    QCOMPARE(profile.readString(section, key, "<default>  "), expected);
}

void TestProfileFile::valuesAreCutTo2047Characters()
{
    const QString path = folder->filePath("long.ini");
    QString longName;
    for (int i = 0; i < 3000; ++i)
        longName.append(QChar(u'a' + i % 26));

    ProfileFile written(path);
    // No load comes before this: a profile that was never loaded can be filled and saved.
    written.writeString("names", "Signal0", longName);
    // A value of exactly 2047 characters must pass whole, which fixes the limit from below.
    written.writeString("names", "Signal1", longName.left(2047));
    written.save();

    ProfileFile read(path);
    read.load();
    // The test leaves open whether the 3000 characters are cut on writing or on reading.
    QCOMPARE(read.readString("names", "Signal0"), longName.left(2047));
    QCOMPARE(read.readString("names", "Signal1"), longName.left(2047));
    // The key is missing here, so the limit is shown to hold for the default too.
    QCOMPARE(read.readString("names", "Signal2", longName), longName.left(2047));
}

void TestProfileFile::missingFileAndMissingSection()
{
    ProfileFile missing(folder->filePath("absent.ini"));
    missing.load();
    QVERIFY(!missing.hasSection("names"));
    QCOMPARE(missing.readString("names", "Signal0", "x"), QStringLiteral("x"));

    const QString path = folder->filePath("other.ini");
    writeFile(path, "[settings]\nSignal0=elsewhere\n");
    ProfileFile withoutSection(path);
    withoutSection.load();
    // Section names ignore case, so SETTINGS finds [settings].
    QVERIFY(withoutSection.hasSection("SETTINGS"));
    QVERIFY(!withoutSection.hasSection("names"));
    // The key exists in the file, but under another section; without a default argument the answer
    // is an empty string.
    QCOMPARE(withoutSection.readString("names", "Signal0"), QString());
}

void TestProfileFile::writeKeepsEverythingElse()
{
    const QString path = folder->filePath("fixture.ini");
    writeFile(path, windowsFixture);
    ProfileFile profile(path);
    profile.load();
    // The key is in the file already, so its line is replaced where it stands. The spelling
    // SIGNAL0 is kept, while the blanks around name and value go.
    profile.writeString("names", "signal0", "Valve");
    // A new key goes behind the last entry of its section, ahead of the blank line before [Last].
    profile.writeString("NAMES", "Signal11", "Ölpumpe");
    // A line break inside a value would start a new line in the file, so each becomes one blank.
    // CR LF counts as a single break, which gives "line break and more".
    profile.writeString("other", "Signal1", "line\r\nbreak\nand\rmore");
    profile.save();

    // The expected bytes are the fixture with three changes, so comments, odd lines and the
    // Windows-1252 bytes are all required to come through untouched.
    QByteArray expected = windowsFixture;
    expected.replace("  SIGNAL0  =  Pump one  \r\n", "SIGNAL0=Valve\r\n");
    expected.replace("Signal10=Stra\xc3\x9f"
                     "e\r\n",
                     "Signal10=Stra\xc3\x9f"
                     "e\r\nSignal11=\xc3\x96lpumpe\r\n");
    expected.replace("Signal0=not this one\r\n", "Signal0=not this one\r\nSignal1=line break and more\r\n");
    QCOMPARE(fileBytes(path), expected);
}

void TestProfileFile::encodingsAndLineEnds_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("lineEnd");

    QTest::newRow("utf-16 little-endian, CR LF") << "utf-16le"
                                                 << "\r\n";
    QTest::newRow("utf-16 big-endian, LF") << "utf-16be"
                                           << "\n";
    QTest::newRow("utf-16 little-endian, CR alone") << "utf-16le"
                                                    << "\r";
    QTest::newRow("8-bit, CR alone") << "8-bit"
                                     << "\r";
}

// Read as the platform reads them, and written back in the same encoding
// with the same line ends, so the file's other programs still read it.
void TestProfileFile::encodingsAndLineEnds()
{
    QFETCH(QString, encoding);
    QFETCH(QString, lineEnd);
    const QStringList before{
        "[Other]", "Signal0=elsewhere", "", "[names]", "Signal0=Pumpe Süd 日本", "Signal1=\"Fan\"", "", "[Last]"};
    const QString path = folder->filePath("names.ini");
    writeFile(path, inEncoding(before.join(lineEnd) + lineEnd, encoding));

    ProfileFile profile(path);
    profile.load();
    QCOMPARE(profile.notUnderstood(), QString());
    // If CR alone were not taken as a line end, those files would be one long line and this lookup
    // would find no section.
    QCOMPARE(profile.readString("names", "Signal0"), QStringLiteral("Pumpe Süd 日本"));
    QCOMPARE(profile.readString("names", "Signal1"), QStringLiteral("Fan"));
    QCOMPARE(profile.readString("other", "Signal1", "none"), QStringLiteral("none"));
    QVERIFY(profile.hasSection("last"));

    profile.writeString("names", "Signal1", "Lüfter");
    profile.writeString("names", "Signal2", "Valve");
    profile.save();
    QStringList after = before;
    // Entry 5 is the quoted Signal1, which is written back without quotes. Signal2 goes in at
    // index 6, ahead of the blank line that closes the section.
    after[5] = "Signal1=Lüfter";
    after.insert(6, "Signal2=Valve");
    QCOMPARE(fileBytes(path), inEncoding(after.join(lineEnd) + lineEnd, encoding));
}

void TestProfileFile::notUnderstoodFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("understood");

    QTest::newRow("plain file") << QByteArray("[names]\r\nSignal0=Pump\r\n") << true;
    QTest::newRow("last line without an end") << QByteArray("[names]\nSignal0=Pump") << true;
    // Each letter has a zero byte beside it, and no mark tells what that means.
    QTest::newRow("utf-16 without a byte order mark")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(QStringLiteral("[names]\r\nSignal0=Pump\r\n"))) << false;
    // The length is given because the text contains zero bytes, where a plain C string would end.
    // The 11 bytes are 2 for the mark, 8 for four characters, and the S without its second byte.
    QTest::newRow("utf-16 cut in the middle of a character") << QByteArray("\xFF\xFE"
                                                                           "[\0n\0]\0\n\0S",
                                                                           11)
                                                             << false;
    // The bytes 00 D8 are the unit D800, the first half of a pair, and a b follows in place of the
    // second half. The literals are split so that a and b are not taken as further digits of the
    // hex escapes before them.
    QTest::newRow("utf-16 with half a surrogate pair") << QByteArray("\xFF\xFE"
                                                                     "a\0"
                                                                     "\x00\xD8"
                                                                     "b\0"
                                                                     "\n\0",
                                                                     10)
                                                       << false;
    // Two lines end in CR LF and one in LF, so no single line end describes the file.
    QTest::newRow("lines ending in two ways") << QByteArray("[names]\r\nSignal0=Pump\nSignal1=Fan\r\n") << false;
}

// A file whose bytes a save could change without the program knowing what
// they meant is reported, so the caller can keep a copy first.
void TestProfileFile::notUnderstoodFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, understood);
    const QString path = folder->filePath("names.ini");
    writeFile(path, bytes);
    ProfileFile profile(path);
    profile.load();
    // Whether there is a report is what counts here, not its wording.
    QCOMPARE(profile.notUnderstood().isEmpty(), understood);
}

// Half a character at the end of a UTF-16 file must not put the lines
// written after it out of step.
void TestProfileFile::utf16FileCutShortStillSavesReadably()
{
    const QString path = folder->filePath("names.ini");
    // The one byte x makes the length odd, which leaves half a character behind Pump.
    writeFile(path, inEncoding("[names]\r\nSignal0=Pump", "utf-16le") + 'x');
    ProfileFile profile(path);
    profile.load();
    QVERIFY(!profile.notUnderstood().isEmpty());
    profile.writeString("names", "Signal1", "Fan");
    profile.save();

    // A second object reads the saved bytes, so the result does not come from what the first one
    // still holds in memory.
    ProfileFile reread(path);
    reread.load();
    QCOMPARE(reread.readString("names", "Signal0"), QStringLiteral("Pump"));
    QCOMPARE(reread.readString("names", "Signal1"), QStringLiteral("Fan"));
}

void TestProfileFile::newFileAndNewSection()
{
    const QString path = folder->filePath("sections.ini");
    // The last line has no line end, so one must be added before anything is appended; otherwise
    // A=1 and the next entry would run together.
    writeFile(path, "[first]\nA=1");
    ProfileFile profile(path);
    profile.load();
    profile.writeString("second", "B", "2");
    profile.writeString("first", "C", "3");
    profile.save();
    // C lands in the first section although the second was added before it, and a blank line is
    // put between the sections.
    QCOMPARE(fileBytes(path), QByteArray("[first]\nA=1\nC=3\n\n[second]\nB=2\n"));
}

void TestProfileFile::unreadableFileThrows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    // Both would block the load or read without end.
    QTest::newRow("pipe without a writer") << "pipe";
    QTest::newRow("endless device") << "/dev/zero";
}

void TestProfileFile::unreadableFileThrows()
{
    QFETCH(QString, kind);
    QString path = folder->filePath("names.ini");
    // A folder under the file's own name makes the path exist without being a file.
    if (kind == "folder")
        QVERIFY(QDir(folder->path()).mkdir("names.ini"));
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        path = kind;
    ProfileFile profile(path);
    try {
        profile.load();
        QFAIL("something that is not a file was read as a profile");
    } catch (const std::runtime_error &error) {
        // The three kinds give the same reason. The type has to be known before a blocking open,
        // because opening a pipe for reading waits for a writer.
        QCOMPARE(QString::fromStdString(error.what()), "Unable to read " + path + ": not a regular file");
    }
}

void TestProfileFile::invalidNamesAreRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    // Blanks around a name do not count, so a name of one blank is an empty one.
    QTest::newRow("empty section") << " "
                                   << "Signal0";
    QTest::newRow("bracket in section") << "na]mes"
                                        << "Signal0";
    QTest::newRow("line break in section") << "na\nmes"
                                           << "Signal0";
    QTest::newRow("empty key") << "names"
                               << "";
    // On the next load the line a=b=x would split at its first equals sign and give key a with
    // value b=x.
    QTest::newRow("equals in key") << "names"
                                   << "a=b";
    QTest::newRow("line break in key") << "names"
                                       << "Sig\r\nnal";
    // A line that starts with a semicolon is a comment when read, so the value would be lost after
    // saving.
    QTest::newRow("key read as comment") << "names"
                                         << ";Signal0";
}

void TestProfileFile::invalidNamesAreRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    ProfileFile profile(folder->filePath("names.ini"));
    // The refusal comes from writeString itself, before any save and without a load.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, profile.writeString(section, key, "x"));
}

void TestProfileFile::saveIntoFolderThatIsAFileThrows()
{
    const QString notAFolder = folder->filePath("plain-file");
    writeFile(notAFolder, "content");
    // No file can be made below a plain file, whatever the user's rights are, so the failure does
    // not depend on permissions.
    const QString path = notAFolder + "/relay.INI";

    ProfileFile profile(path);
    // To load this is just a missing file; the error has to come from save.
    profile.load();
    profile.writeString("names", "Signal0", "x");
    QCOMPARE(messageOfSave(profile), "Unable to write to " + path);
    QCOMPARE(fileBytes(notAFolder), QByteArray("content"));
}

void TestProfileFile::failedSaveLeavesOldFileIntact()
{
    const QString path = folder->filePath("relay.INI");
    const QByteArray old = "[names]\nSignal0=old name\n";
    writeFile(path, old);

    ProfileFile profile(path);
    profile.load();
    // Even when cut to 2047 characters, the value is far longer than the 64 bytes allowed below.
    profile.writeString("names", "Signal0", QString(4096, u'n'));
    QString message;
    {
        // The limit holds for any file this process writes, including a log of the test run, so
        // the block lifts it before the results are compared.
        const FileSizeLimit limit(64);
        message = messageOfSave(profile);
    }
    QCOMPARE(message, "Unable to write to " + path);
    QCOMPARE(fileBytes(path), old);
    // A helper file written along the way may not stay behind next to the old one.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList{"relay.INI"});
}

// The tests need no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
