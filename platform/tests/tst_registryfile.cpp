/*
 * Tests reading string values from a Wine registry file. The tests write a user.reg into a
 * temporary folder, let openCurrentUserKey look up one key in it, and put their questions to the
 * RegistryKey it returns; a file or key that cannot be found gives no key at all. A value that is
 * missing reads as empty text, while one that is present but of another type or malformed makes
 * readString throw std::runtime_error. The last test feeds in altered copies of the fixture and
 * accepts either outcome, as long as an error names the value asked for.
 */
#include "ByteMutator.h"
#include "RegistryFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// Single backslashes at run time, while the section lines of the file write each one doubled.
const QString keyPath = QStringLiteral("Software\\KORVEL\\VARNSignals");

// Four backslashes here are two in the file and one in the key path, since both C++ and the file
// format escape them. The key under test is spelled in lower case and some of its lines end in CR
// LF, so finding it already shows that neither matters. The neighbouring sections hold values that
// must not be taken for its own.
const QByteArray userReg = "WINE REGISTRY Version 2\n"
                           ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
                           "\n"
                           "#arch=win32\n"
                           "\n"
                           "[Software\\\\KORVEL\\\\Other] 1700000000\n"
                           "\"Signal0\"=\"wrong key\"\n"
                           "\n"
                           "[software\\\\korvel\\\\varnsignals] 1700000001\r\n"
                           "#time=1d9c0e5a1b2c3d4\r\n"
                           "\"Signal0\"=\"Pump\"\r\n"
                           "\"signal1\"=str(2):\"%HOME%\\\\bin\"\n"
                           "\"Signal2\"=hex(2):56,00,61,00,6c,00,76,00,65,00,00,00\n"
                           "\"Signal3\"=\"Before\\0After\"\n"
                           "\"Signal4\"=dword:00000001\n"
                           "\"Signal5\"=hex:01,02,03\n"
                           "\"Signal6\"=hex(7):41,00,00,00,00,00\n"
                           "\"Signal7\"=\"unterminated\n"
                           "\"Signal8\"=\"bad \\x escape\"\n"
                           "\"Signal9\"=hex(2):4g,00\n"
                           "\"Signal10\"=\"Caf\\xe9 \\x263a \xc3\x9cmlaut\"\n"
                           "\"Signal11\"=hex(1):4c,00,6f,00,6e,00,67,00,20,00,\\\n"
                           "  6e,00,61,00,6d,00,65,00,00,00\n"
                           "\"Signal12\"=\"Tab\\there \\\"quoted\\\" back\\\\slash \\q\"\n"
                           "\"Signal13\"=hex(b):01,00,00,00,00,00,00,00\n"
                           "\"Signal14\"=str(7):\"list\"\n"
                           "\"Signal15\"=garbage\n"
                           "\"Signal16\"=hex(2):\n"
                           "\"Signal17\"=\"a\\101b\\0\"\n"
                           "\"Signal18\"=\"first\"\n"
                           "\"SIGNAL18\"=\"second\"\n"
                           "\"Signal19\"=\"text\" trailing\n"
                           "\"Signal20\"=str(2\"x\"\n"
                           "\"Signal21\"=hex(2):56,00,61,00,\n"
                           "\"Signal22\"=\"ends in backslash\\\n"
                           "@=\"unnamed\"\n"
                           "\n"
                           "[Software\\\\KORVEL\\\\VARNSignals\\\\Sub] 1700000002\n"
                           "\"Signal23\"=\"sub key\"\n"
                           "\n"
                           "[Software\\\\KORVEL\\\\VARNSignals] 1700000003\n"
                           "\"Signal24\"=\"second copy of the key\"\n";

QString writeUserReg(const QTemporaryDir &folder, const QByteArray &content)
{
    const QString path = folder.filePath("user.reg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// An empty result means that reading worked; the text read is dropped.
QString errorOfRead(const RegistryKey &key, const QString &name)
{
    try {
        key.readString(name);
    } catch (const std::runtime_error &error) {
        return QString::fromStdString(error.what());
    }
    return QString();
}

} // namespace

class TestRegistryFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void stringValues_data();
    void stringValues();
    void unusableValues_data();
    void unusableValues();
    void missingValuesAreEmpty();
    void missingKeyOrFile();
    void keyWithOnlySubkeysExists();
    void longLinesAroundTheKey();
    void defaultPathFollowsPrefix();
    void garbageNeverCrashes();

private:
    std::unique_ptr<QTemporaryDir> folder;
};

void TestRegistryFile::init()
{
    // A fresh folder for each test function and table row keeps one fixture from reaching the next
    // run.
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestRegistryFile::stringValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain string") << "Signal0"
                                  << "Pump";
    QTest::newRow("name in other case") << "SIGNAL0"
                                        << "Pump";
    // The type str(2) marks text with placeholders; %HOME% must come through as it stands.
    QTest::newRow("expandable, not expanded") << "Signal1"
                                              << "%HOME%\\bin";
    // The bytes are UTF-16 with the low byte first: 56,00 is V, and the last pair 00,00 ends the
    // text.
    QTest::newRow("expandable as hex") << "Signal2"
                                       << "Valve";
    QTest::newRow("cut at zero character") << "Signal3"
                                           << "Before";
    // The escape \xe9 ends at the blank and \x263a takes four digits, while the Ü stands in the
    // file as its UTF-8 bytes C3 9C.
    QTest::newRow("hex escapes and UTF-8") << "Signal10" << QStringLiteral("Café ☺ Ümlaut");
    // A backslash at the end of the line carries the list of bytes on to the next one.
    QTest::newRow("hex over two lines") << "Signal11"
                                        << "Long name";
    // An escape without a meaning of its own, such as \q, gives the bare letter.
    QTest::newRow("escapes") << "Signal12"
                             << "Tab\there \"quoted\" back\\slash q";
    QTest::newRow("empty hex") << "Signal16"
                               << "";
    // Octal 101 is 65, the letter A, and the \0 behind the b ends the text.
    QTest::newRow("octal escapes") << "Signal17"
                                   << "aAb";
    // Signal18 and SIGNAL18 are one name, and the later line wins.
    QTest::newRow("last of repeated names") << "Signal18"
                                            << "second";
    // The list ends in a comma and has no closing zero pair; both are accepted.
    QTest::newRow("hex with comma at end") << "Signal21"
                                           << "Va";
    // The file writes the unnamed value as @, and an empty name asks for it.
    QTest::newRow("unnamed value") << ""
                                   << "unnamed";
}

void TestRegistryFile::stringValues()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    const std::optional<RegistryKey> key = RegistryFile::openCurrentUserKey(keyPath, writeUserReg(*folder, userReg));
    QVERIFY(key.has_value());
    // This is checked apart from the text, because a missing value reads as empty too and the
    // empty row could not tell the two apart.
    QVERIFY(key->hasValue(name));
    QCOMPARE(key->readString(name), text);
}

void TestRegistryFile::unusableValues_data()
{
    QTest::addColumn<QString>("name");
    // There are two messages: a well-formed value that is no single string has an invalid type,
    // while a line that cannot be parsed fails to give data.
    QTest::addColumn<QString>("message");

    QTest::newRow("dword") << "Signal4"
                           << "Invalid data type for 'Signal4'";
    QTest::newRow("binary") << "Signal5"
                            << "Invalid data type for 'Signal5'";
    QTest::newRow("string list") << "Signal6"
                                 << "Invalid data type for 'Signal6'";
    QTest::newRow("quadword") << "Signal13"
                              << "Invalid data type for 'Signal13'";
    // The message repeats the name as the caller spelled it, not as the file does.
    QTest::newRow("string list in quotes") << "signal14"
                                           << "Invalid data type for 'signal14'";
    QTest::newRow("unterminated string") << "Signal7"
                                         << "Failed to get data for 'Signal7'";
    QTest::newRow("malformed escape") << "Signal8"
                                      << "Failed to get data for 'Signal8'";
    QTest::newRow("bad hex") << "Signal9"
                             << "Failed to get data for 'Signal9'";
    QTest::newRow("unknown data form") << "Signal15"
                                       << "Failed to get data for 'Signal15'";
    QTest::newRow("text after string") << "Signal19"
                                       << "Failed to get data for 'Signal19'";
    // The type str(2 lacks its closing bracket.
    QTest::newRow("malformed type") << "Signal20"
                                    << "Failed to get data for 'Signal20'";
    // The line ends right after the backslash, so there is neither a character to escape nor a
    // closing quote.
    QTest::newRow("backslash at end") << "Signal22"
                                      << "Failed to get data for 'Signal22'";
}

void TestRegistryFile::unusableValues()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    const std::optional<RegistryKey> key = RegistryFile::openCurrentUserKey(keyPath, writeUserReg(*folder, userReg));
    QVERIFY(key.has_value());
    // A value that cannot be read is still present, so callers can tell it from a missing one.
    QVERIFY(key->hasValue(name));
    QCOMPARE(errorOfRead(*key, name), message);
}

void TestRegistryFile::missingValuesAreEmpty()
{
    const std::optional<RegistryKey> key = RegistryFile::openCurrentUserKey(keyPath, writeUserReg(*folder, userReg));
    QVERIFY(key.has_value());
    // Values of a subkey, of another key or of a later copy of the key are not this key's.
    for (const char *name : {"Signal23", "Signal24", "Signal31"}) {
        QVERIFY(!key->hasValue(name));
        // A missing value is no error: readString has to return here and not throw.
        QCOMPARE(key->readString(name), QString());
    }
}

void TestRegistryFile::missingKeyOrFile()
{
    const QString path = writeUserReg(*folder, userReg);
    QVERIFY(!RegistryFile::openCurrentUserKey("Software\\KORVEL\\Missing", path));
    // This name is one letter short of a real key, so a match of the beginning alone would wrongly
    // succeed.
    QVERIFY(!RegistryFile::openCurrentUserKey("Software\\KORVEL\\VARNSignal", path));
    QVERIFY(!RegistryFile::openCurrentUserKey(keyPath, folder->filePath("absent.reg")));
    QVERIFY(!RegistryFile::openCurrentUserKey(keyPath, folder->path()));
    // Neither may block the read or go on without end.
    QVERIFY(!RegistryFile::openCurrentUserKey(keyPath, "/dev/zero"));
    const QString pipe = folder->filePath("pipe.reg");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(!RegistryFile::openCurrentUserKey(keyPath, pipe));
    // The same file does open for a key it has, in any case of letters, so the misses above are
    // due to the names and paths.
    QVERIFY(RegistryFile::openCurrentUserKey("SOFTWARE\\korvel\\OTHER", path));
}

void TestRegistryFile::keyWithOnlySubkeysExists()
{
    const QString path = writeUserReg(*folder, userReg);
    // The fixture has no section line for this key; it exists because the section lines of its
    // subkeys name it.
    const std::optional<RegistryKey> parent = RegistryFile::openCurrentUserKey("Software\\KORVEL", path);
    QVERIFY(parent.has_value());
    QVERIFY(!parent->hasValue("Signal0"));
}

// The file is read in pieces: a long line before the key must not hide
// the key line after it, and a long value in the key is kept whole.
void TestRegistryFile::longLinesAroundTheKey()
{
    const QByteArray longText(150000, 'x'); // longer than the reading buffer
    // The long value ends in text that looks like the key line, and the next line has a name just
    // as long. A reader that took the rest of a cut line for a new one could find the key there.
    // The real key line stands behind two blanks and a no-break space, the bytes C2 A0, which must
    // be skipped.
    const QByteArray content = "[Software\\Other] 1\n\"Blob\"=\"" + longText
        + "[Software\\\\KORVEL\\\\VARNSignals]\"\n"
          "\""
        + longText
        + "\"=hex:00\n"
          "  \xc2\xa0[Software\\\\KORVEL\\\\VARNSignals] 2\n"
          "\"Signal0\"=\""
        + longText
        + "\"\n"
          "\"Signal1\"=hex(2):41,00,\\\n  42,00\n";
    const std::optional<RegistryKey> key = RegistryFile::openCurrentUserKey(keyPath, writeUserReg(*folder, content));
    QVERIFY(key.has_value());
    QCOMPARE(key->readString("Signal0"), QString::fromLatin1(longText));
    // The pairs 41,00 and 42,00 are joined across the line break to give AB.
    QCOMPARE(key->readString("Signal1"), QString("AB"));
    QVERIFY(!key->hasValue("Blob"));
}

void TestRegistryFile::defaultPathFollowsPrefix()
{
    // The variable belongs to the whole process, so it is put back for later tests. A null array
    // means it was not set, and then it stays unset.
    const QByteArray saved = qgetenv("WINEPREFIX");
    qputenv("WINEPREFIX", "/opt/prefix");
    const QString withPrefix = RegistryFile::defaultUserRegPath();
    qunsetenv("WINEPREFIX");
    const QString withoutPrefix = RegistryFile::defaultUserRegPath();
    if (!saved.isNull())
        qputenv("WINEPREFIX", saved);

    // The comparisons wait until the variable is restored, because a failed check leaves the
    // function at once.
    QCOMPARE(withPrefix, QStringLiteral("/opt/prefix/user.reg"));
    QCOMPARE(withoutPrefix, QDir::homePath() + "/.wine/user.reg");
}

void TestRegistryFile::garbageNeverCrashes()
{
    // The fixed seed gives the same sequence of numbers in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    // These are mostly characters with a meaning in the format, so the changes reach more of the
    // parser than arbitrary bytes would.
    const QByteArray alphabet = "[]\\\"@=:,()xhexstrdword0123456789abcdef \n\r\t";
    for (int round = 0; round < 400; ++round) {
        const QByteArray content = ByteMutator::mutate(userReg, alphabet, round, random);
        const std::optional<RegistryKey> key =
            RegistryFile::openCurrentUserKey(keyPath, writeUserReg(*folder, content));
        // The change may have hit the key line itself, so finding no key is a valid outcome.
        if (!key)
            continue;
        // The fixture's names go up to Signal24, so names that are missing from it are asked for
        // too.
        for (int n = 0; n < 32; ++n) {
            const QString name = QStringLiteral("Signal%1").arg(n);
            const QString error = errorOfRead(*key, name);
            // Both kinds of message end in the quoted name, as in "Failed to get data for
            // 'Signal9'", so this check covers either one.
            QVERIFY(error.isEmpty() || error.endsWith('\'' + name + '\''));
        }
    }
}

QTEST_GUILESS_MAIN(TestRegistryFile)
#include "tst_registryfile.moc"
