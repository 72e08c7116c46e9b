/*
 * Runs the built programs as child processes under chosen locale variables and checks the
 * language, output stream and exit status of their answers. The data slot supplies a row per case:
 * program, arguments, locale settings, exit status and one expected line. The test slot runs once
 * per row, builds a clean environment from it, starts the program and looks for that line in what
 * it wrote. Rows share no state, so they can be added or reordered freely.
 */
#include <QProcess>
#include <QtTest>

// The language a program answers in comes from the user's locale: German
// under a German one (the first language of LANGUAGE that has a catalogue),
// English under C, POSIX and English ones, and where English comes first.
class ProgramLanguagesTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs this slot with the test by the `_data` suffix; rename both together.
    void answersInTheUsersLanguage_data();
    void answersInTheUsersLanguage();
};

void ProgramLanguagesTest::answersInTheUsersLanguage_data()
{
    // Each row must stream its values in this column order and with exactly these types, and the
    // names must match the QFETCH calls.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("locale");
    // Also selects the stream that is searched: 0 means standard output, anything else standard
    // error.
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("expected");

    // The program macros must expand to string literals, because QStringLiteral accepts nothing
    // else.
    const QString krtusb = QStringLiteral(KRTUSB_PROGRAM);
    const QString german = QStringLiteral("Aufruf: krtusb [BEFEHL [ARGUMENTE]]");
    const QString english = QStringLiteral("Usage: krtusb [COMMAND [ARGUMENTS]]");
    const QStringList help{"--help"};

    QTest::newRow("LANG German") << krtusb << help << QStringList{"LANG=de_DE.UTF-8"} << 0 << german;
    // The region must not matter: de_AT expects the same text as de_DE.
    QTest::newRow("LANG Austrian German") << krtusb << help << QStringList{"LANG=de_AT.UTF-8"} << 0 << german;
    QTest::newRow("LANG C") << krtusb << help << QStringList{"LANG=C"} << 0 << english;
    QTest::newRow("LANG POSIX") << krtusb << help << QStringList{"LANG=POSIX"} << 0 << english;
    // With an empty list the child gets none of the language variables, as the test strips the
    // inherited ones.
    QTest::newRow("no locale set") << krtusb << help << QStringList{} << 0 << english;
    QTest::newRow("LANG English") << krtusb << help << QStringList{"LANG=en_US.UTF-8"} << 0 << english;
    QTest::newRow("LC_ALL before LANG") << krtusb << help << QStringList{"LANG=de_DE.UTF-8", "LC_ALL=C"} << 0
                                        << english;
    QTest::newRow("LC_MESSAGES before LANG")
        << krtusb << help << QStringList{"LANG=C", "LC_MESSAGES=de_DE.UTF-8"} << 0 << german;
    // English ends the search although German follows it in the list and is also the LANG
    // language.
    QTest::newRow("LANGUAGE English first")
        << krtusb << help << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=en:de"} << 0 << english;
    // French is skipped for want of a catalogue, so the second entry, de, decides.
    QTest::newRow("LANGUAGE untranslated first")
        << krtusb << help << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE=fr:de"} << 0 << german;
    QTest::newRow("language without a catalogue") << krtusb << help << QStringList{"LANG=fr_FR.UTF-8"} << 0 << english;
    QTest::newRow("krtusb command help") << krtusb << QStringList{"help", "write"} << QStringList{"LANG=de_DE.UTF-8"}
                                         << 0 << QStringLiteral("Ausgang 0..15 schalten");
    QTest::newRow("krtusb wrong command") << krtusb << QStringList{"blink"} << QStringList{"LANG=de_DE.UTF-8"} << 2
                                          << QStringLiteral("Die Befehle zeigt 'krtusb --help'.");
    // 99 is beyond the last output, 15, so the translated sentence must carry three inserted
    // numbers: 99, 0 and 15.
    QTest::newRow("krtusb message with its parts")
        << krtusb << QStringList{"write", "0", "99", "on"} << QStringList{"LANG=de_DE.UTF-8"} << 2
        << QStringLiteral("krtusb: Ausgang 99 liegt außerhalb des Bereichs (0 bis 15)");
    QTest::newRow("krtusb message in C") << krtusb << QStringList{"write", "0", "99", "on"} << QStringList{"LANG=C"}
                                         << 2 << QStringLiteral("krtusb: output 99 is out of range (0 to 15)");
    // The root directory exists on any Unix machine but is no regular file, which provokes the
    // error without a fixture. Both the outer message and the nested reason must be German.
    QTest::newRow("krtusb message from the shared code")
        << krtusb << QStringList{"names", "--names", "/"} << QStringList{"LANG=de_DE.UTF-8"} << 2
        << QStringLiteral("krtusb: die Kanalnamen können nicht gelesen werden: / kann nicht gelesen werden: keine "
                          "gewöhnliche Datei");
    QTest::newRow("krtusb-mqtt help") << QStringLiteral(KRTUSB_MQTT_PROGRAM) << help << QStringList{"LANG=de_DE.UTF-8"}
                                      << 0
                                      << QStringLiteral("Verbindet eine Platine USB-VARN-16 mit einem MQTT-Broker.");
    // 0 lies just below the accepted range of 1 to 3600.
    QTest::newRow("krtusb-mqtt wrong option")
        << QStringLiteral(KRTUSB_MQTT_PROGRAM) << QStringList{"--period", "0"} << QStringList{"LANG=de_DE.UTF-8"} << 2
        << QStringLiteral("krtusb-mqtt: --period 0: Geben Sie eine Zahl von 1 bis 3600 an");
    // The macro is joined to its neighbours as adjacent literals, so the message must repeat the
    // path exactly as it was passed. A bad settings file gives status 3, not the 2 of a wrong
    // command line.
    QTest::newRow("krtusb-mqtt settings file")
        << QStringLiteral(KRTUSB_MQTT_PROGRAM) << QStringList{"--config", QStringLiteral(BAD_SETTINGS_FILE)}
        << QStringList{"LANG=de_DE.UTF-8"} << 3
        << QStringLiteral("krtusb-mqtt: " BAD_SETTINGS_FILE
                          ":2: port '0' ist ungültig; erwartet: ein Port von 1 bis 65535");
    QTest::newRow("relaydesk help") << QStringLiteral(RELAYDESK_PROGRAM) << help << QStringList{"LANG=de_DE.UTF-8"} << 0
                                    << QStringLiteral(
                                           "Schaltet die Ausgänge und zeigt die Eingänge einer Platine USB-VARN-16.");
    QTest::newRow("varn16-settings help")
        << QStringLiteral(SETTINGS_PROGRAM) << help << QStringList{"LANG=de_DE.UTF-8"} << 0
        << QStringLiteral("Interaktive Anleitung zu den Bauteilen und Jumpern der Platine USB-VARN-16.");
    QTest::newRow("varn16-settings help in C")
        << QStringLiteral(SETTINGS_PROGRAM) << help << QStringList{"LANG=C"} << 0
        << QStringLiteral("Interactive guide to the parts and jumpers of the USB-VARN-16 board.");
}

void ProgramLanguagesTest::answersInTheUsersLanguage()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, locale);
    QFETCH(int, exitStatus);
    QFETCH(QString, expected);

    // Starts from the inherited environment so that unrelated variables the programs may need are
    // kept.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes whatever the tester's session sets, which could otherwise override a row: an
    // inherited LC_ALL would beat its LANG. Without the display variables, the help has to appear
    // with no display named.
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        environment.remove(QString::fromLatin1(name));
    // Splits at the first equals sign only: "LANG=de_DE.UTF-8" becomes LANG and de_DE.UTF-8.
    for (const QString &setting : std::as_const(locale))
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Also fails when the program could not be started; the limit is ten seconds.
    QVERIFY2(process.waitForFinished(10000), qPrintable(program));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitStatus);
    // The programs write the locale's encoding; every German locale here is UTF-8.
    const QString output =
        QString::fromUtf8(exitStatus == 0 ? process.readAllStandardOutput() : process.readAllStandardError());
    // Compares whole lines, so extra text, stray spaces or a different line break fail the row;
    // the full output is then shown.
    QVERIFY2(output.split(u'\n').contains(expected), qPrintable(output));
}

// The test itself needs no GUI application, only its child processes.
QTEST_GUILESS_MAIN(ProgramLanguagesTest)
#include "tst_program_languages.moc"
