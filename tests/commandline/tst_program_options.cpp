/*
 * Runs the built programs as child processes and judges them by what a script would see: exit
 * code, standard output and standard error. One test covers the answers to help, version and
 * unknown options, the other the case where the answer cannot be written. Their tables supply the
 * program paths, which come from macros set by the build.
 */
#include <QProcess>
#include <QtTest>

// --help and --version answer without a display (none is given here), and
// an unknown option is refused by name; the toolkit's options still pass.
class ProgramOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void answersBeforeOpeningAWindow_data();
    void answersBeforeOpeningAWindow();
    void lostAnswerIsAnError_data();
    void lostAnswerIsAnError();
};

void ProgramOptionsTest::answersBeforeOpeningAWindow_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("firstLine");

    // The macros must expand to string literals: QStringLiteral needs one, and the version lines
    // below rely on the compiler joining adjacent literals.
    const QString settings = QStringLiteral(SETTINGS_PROGRAM);
    const QString relaydesk = QStringLiteral(RELAYDESK_PROGRAM);
    const QString settingsVersion = QStringLiteral("varn16-settings " VARN_VERSION);
    const QString relaydeskVersion = QStringLiteral("relaydesk " VARN_VERSION);
    const QString settingsUsage = QStringLiteral("Usage: varn16-settings [options]");
    const QString relaydeskUsage = QStringLiteral("Usage: relaydesk [options]");

    QTest::newRow("settings --version") << settings << QStringList{"--version"} << 0 << settingsVersion;
    QTest::newRow("settings -v") << settings << QStringList{"-v"} << 0 << settingsVersion;
    QTest::newRow("settings --help") << settings << QStringList{"--help"} << 0 << settingsUsage;
    QTest::newRow("settings -h") << settings << QStringList{"-h"} << 0 << settingsUsage;
    // The message names the option without its dashes, and the exit code is 2, which sends the
    // check below to standard error.
    QTest::newRow("settings unknown") << settings << QStringList{"--verbose"} << 2
                                      << QStringLiteral("Unknown option 'verbose'.");
    // "xcb" is the value of -platform and must not be taken for an argument of the program. That
    // platform cannot start without a display, so a correct answer also shows that it came first.
    QTest::newRow("settings toolkit option then --version")
        << settings << QStringList{"-platform", "xcb", "--version"} << 0 << settingsVersion;
    QTest::newRow("relaydesk --version") << relaydesk << QStringList{"--version"} << 0 << relaydeskVersion;
    QTest::newRow("relaydesk --help") << relaydesk << QStringList{"--help"} << 0 << relaydeskUsage;
    QTest::newRow("relaydesk unknown") << relaydesk << QStringList{"--jsn"} << 2
                                       << QStringLiteral("Unknown option 'jsn'.");
    // -reverse takes no value, so the --help after it must still be seen as an option.
    QTest::newRow("relaydesk toolkit flag then --help")
        << relaydesk << QStringList{"-reverse", "--help"} << 0 << relaydeskUsage;
}

void ProgramOptionsTest::answersBeforeOpeningAWindow()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitStatus);
    QFETCH(QString, firstLine);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child inherits the rest of the environment. QT_QPA_PLATFORM goes too, since a value such
    // as offscreen would let a window open without a display and hide the failure.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // False if the program could not be started or is still running after ten seconds, as it would
    // be if it had opened a window and waited.
    QVERIFY2(process.waitForFinished(10000), qPrintable(program));
    // Checked first because the exit code means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitStatus);
    // Reading just the expected stream also proves that the text went to the right one.
    const QByteArray output = exitStatus == 0 ? process.readAllStandardOutput() : process.readAllStandardError();
    // Help runs over several lines, so the first one is enough to recognise it.
    QCOMPARE(QString::fromLocal8Bit(output).section(u'\n', 0, 0), firstLine);
}

// On a full disk (or a closed pipe) the help or version text is lost, and
// a script that saved it must not be told it succeeded.
void ProgramOptionsTest::lostAnswerIsAnError_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("option");
    // The short name labels the row and the path is what gets started. Four programs with two
    // options each give eight rows.
    const std::pair<const char *, const char *> programs[] = {{"varn16-settings", SETTINGS_PROGRAM},
                                                              {"relaydesk", RELAYDESK_PROGRAM},
                                                              {"krtusb", KRTUSB_PROGRAM},
                                                              {"krtusb-mqtt", KRTUSB_MQTT_PROGRAM}};
    for (const auto &[name, path] : programs) {
        for (const char *option : {"--help", "--version"})
            QTest::addRow("%s %s", name, option) << QString::fromLatin1(path) << QString::fromLatin1(option);
    }
}

void ProgramOptionsTest::lostAnswerIsAnError()
{
    QFETCH(QString, program);
    QFETCH(QString, option);
    QProcess process;
    // On Linux every write to /dev/full fails as on a full disk. Buffered text may meet that error
    // only when it is flushed, so a program has to check after flushing.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(program, {option});
    QVERIFY2(process.waitForFinished(10000), qPrintable(program));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // 5 sets a lost answer apart from success, 0, and from an unknown option, 2.
    QCOMPARE(process.exitCode(), 5);
    // Standard error is not redirected, so the reason can still reach the user there.
    const QString error = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(error.contains(QStringLiteral("the output could not be written")), qPrintable(error));
}

// The test itself needs no display either: this main creates a QCoreApplication, which is enough
// for QProcess.
QTEST_GUILESS_MAIN(ProgramOptionsTest)
#include "tst_program_options.moc"
