/*
 * Checks the texts the supporter puts into its windows and the size calculation of the help
 * window. The functions under test take all their input as arguments and hand back a value, so the
 * tests need no windows and can run in any order. The RTF document is compared as raw bytes, so
 * line ends, control words and braces count as much as the words.
 */
#include "SupporterTexts.h"
#include "THelpForm.h"

#include <QtTest>

class TestSupporterTexts : public QObject
{
    Q_OBJECT

private slots:
    void cardName()
    {
        QCOMPARE(SupporterTexts::cardName(false, "A-1", "B-2"), QString("A-1"));
        QCOMPARE(SupporterTexts::cardName(true, "A-1", "B-2"), QString("B-2"));
    }

    // The series flag does more than add a word: without it the failure text also loses "Card".
    void cardNameTexts_data()
    {
        QTest::addColumn<bool>("bSeries");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("notFound");
        QTest::newRow("series") << true << "USB-VARN-16 Series Settings Program"
                                << "No USB-VARN-16 Series Card Found";
        QTest::newRow("no series") << false << "USB-VARN-16 Settings Program"
                                   << "No USB-VARN-16 Found";
    }

    void cardNameTexts()
    {
        QFETCH(bool, bSeries);
        QFETCH(QString, found);
        QFETCH(QString, notFound);
        QCOMPARE(SupporterTexts::header("USB-VARN-16", bSeries, true), found);
        QCOMPARE(SupporterTexts::header("USB-VARN-16", bSeries, false), notFound);
        QCOMPARE(SupporterTexts::menuEntry("USB-VARN-16"), QString("Display USB-VARN-16 Cards Installed"));
        QCOMPARE(SupporterTexts::cardsCaption("USB-VARN-16"), QString("USB-VARN-16 Cards installed"));
    }

    void supportText()
    {
        const QString text = SupporterTexts::supportText("KORVEL", "weekdays 8-5 at 555-0100");
        QVERIFY(text.startsWith("There are several ways to get technical support. First and fastest is to skim the "
                                "relevant sections of the manual. However, some questions require personal "
                                "assistance, and KORVEL stands ready to provide that help. You can call us "
                                "weekdays 8-5 at 555-0100 for any of your product questions.\r\n\r\nIn order"));
        QVERIFY(text.endsWith("and have the KORVEL product manual and Software Vantrel CD at hand."));
        // The two breaks stand together and form one blank line. The support window splits the
        // text at them into three lines.
        QCOMPARE(text.count("\r\n"), 2);
    }

    void helpDocumentPieces_data()
    {
        QTest::addColumn<bool>("bSeries");
        QTest::addColumn<bool>("multiPort");
        QTest::addColumn<bool>("cardList");
        QTest::addColumn<QByteArray>("title");
        QTest::newRow("shipped settings")
            << true << true << false
            << QByteArray("{\\b KORVEL USB-VARN-16 Series Settings Program}\\par\\par\\fs24\r\n");
        QTest::newRow("no series, card list")
            << false << false << true << QByteArray("{\\b KORVEL USB-VARN-16 Settings Program}\\par\\par\\fs24\r\n");
    }

    void helpDocumentPieces()
    {
        QFETCH(bool, bSeries);
        QFETCH(bool, multiPort);
        QFETCH(bool, cardList);
        QFETCH(QByteArray, title);
        // The braces fill the settings in order: maker, card name, series, multi-port, card list.
        const QByteArray rtf = SupporterTexts::helpDocument({"KORVEL", "USB-VARN-16", bSeries, multiPort, cardList});

        QVERIFY(
            rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
                           "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
                           "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n"
                           + title + "This program will help you"));
        QVERIFY(rtf.contains("installed. Repeat the {\\cf1 setup circles}"));
        QVERIFY(rtf.contains("remain on-screen. You can have all"));
        // The document has to end with the brace that closes the RTF group, whether or not the
        // card list paragraph comes before it.
        QVERIFY(rtf.endsWith(".\\par\\par\r\n}"));
        // The result of the search is compared with the flag, so a row with the flag off proves
        // that the paragraph is absent.
        QCOMPARE(rtf.contains("{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
                              "configuration options for each port are handled identically; this program only shows"),
                 multiPort);
        QCOMPARE(rtf.contains("To see a list of USB-VARN-16 cards installed, click \"Display USB-VARN-16 Cards "
                              "Installed\" under the File menu.\\par\\par\r\n}"),
                 cardList);
        QCOMPARE(rtf.count("To see a list"), cardList ? 1 : 0);
    }

    // Names with characters that mean something in the document must come
    // out as the same characters, not as document structure.
    void namesAreEscapedInTheDocument()
    {
        const QByteArray rtf =
            SupporterTexts::helpDocument({"A\\B {C}", QString::fromUtf8("K\u00F6rvel\u2122"), true, false, false});
        QVERIFY(rtf.contains("{\\b A\\\\B \\{C\\} K\\u246?rvel\\u8482? Series Settings Program}"));
        // RTF takes the code as a signed 16-bit number, so 0xFFFD, which is 65533, is written as
        // 65533 - 65536 = -3.
        QCOMPARE(SupporterTexts::rtfText(QString(QChar(0xFFFD))), QByteArray("\\u-3?"));
    }

    // The factor is the screen width divided by 800, and the height does not enter into it: 1366 /
    // 800 = 1.7075 turns 305 x 138 into 521 x 236, while 768 / 600 would give only 390 x 177.
    // Screens narrower than 800, and a missing screen of size zero, keep the base size instead of
    // shrinking it.
    void helpWindowSizeForScreens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("client");
        QTest::newRow("800x600") << QSize(800, 600) << QSize(305, 138);
        QTest::newRow("640x480") << QSize(640, 480) << QSize(305, 138);
        QTest::newRow("1024x768") << QSize(1024, 768) << QSize(390, 177);
        QTest::newRow("1366x768") << QSize(1366, 768) << QSize(521, 236);
        QTest::newRow("1600x900") << QSize(1600, 900) << QSize(610, 276);
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(732, 331);
        QTest::newRow("no screen") << QSize(0, 0) << QSize(305, 138);
    }

    void helpWindowSizeForScreens()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, client);
        QCOMPARE(THelpForm::scaledClientSize(QSize(305, 138), screen), client);
    }

    void scaleRoundsHalvesToEven()
    {
        // Factor 1.5 on a 1200 x 900 screen: 5 * 1.5 = 7.5 -> 8, 3 * 1.5 = 4.5 -> 4.
        QCOMPARE(THelpForm::scaledClientSize(QSize(5, 3), QSize(1200, 900)), QSize(8, 4));
    }
};

// No application object is created, which works because scaledClientSize is static and no widget
// is ever constructed here.
QTEST_APPLESS_MAIN(TestSupporterTexts)
#include "tst_supportertexts.moc"
