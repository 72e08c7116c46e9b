/*
 * Feeds Rich Text Format bytes to RtfReader::read and checks the QTextDocument that comes out,
 * both its text and its character formats. One full-size help document serves the paragraph,
 * format and random-damage tests, while short inline snippets pin down single rules of the format.
 * Text checks go through a helper that flattens the document to a string; format checks look a
 * word up in the document and inspect the format found there. The tests share no state, as they
 * each read into a new document.
 */
#include "ByteMutator.h"
#include "RtfReader.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

// The instruction document as the setup supporter assembles it for a board
// with several ports and no installed-cards list.
QByteArray helpDocument()
{
    // The colour table has no leading semicolon, so its first entry is a real colour: \cf0 means
    // 64,64,64 here, not the automatic colour. Sizes are in half points, so \fs32 is 16 points.
    // The \r\n pairs between the parts are source line breaks and must not show up in the text.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
                     "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
                     "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ";
    rtf += "KORVEL";
    rtf += " ";
    rtf += "USB-VARN-16";
    rtf += " Series";
    rtf += " Settings Program}\\par\\par\\fs24\r\n";
    rtf += "This program will help you configure the option jumpers and settings associated with "
           "this product. You should have the product in-hand when first using this "
           "program.\\par\\par\r\n";
    rtf += "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and "
           "switches.\\par\\par\r\n";
    rtf += "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
           "standard and optional features of the product family.\\par\\par\r\n";
    rtf += "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that "
           "require actually controlling the hardware device. Run this settings program again "
           "once the card is installed. ";
    rtf += "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, "
           "then perform the {\\cf3 calibration circles}.\\par\\par\r\n";
    rtf += "Mouse over the highlight circles to see configuration or information popups for "
           "{\\cf1 setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to "
           "make its popup remain on-screen. ";
    rtf += "You can have all or as many of these popups onscreen at the same time as you "
           "desire.\\par\\par\r\n";
    // Of the two spaces after \emdash the first only ends the control word; the second is text, so
    // the dash is followed by one space.
    rtf += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
           "configuration options for each port are handled identically; ";
    rtf += "this program only shows the setup once, but you need to perform this setup for each "
           "group of options on your device.\\par\\par\r\n";
    rtf += "}";
    return rtf;
}

QString plainText(const QByteArray &rtf)
{
    QTextDocument document;
    RtfReader::read(rtf, document);
    // Raw text keeps non-breaking spaces; paragraphs become line feeds.
    return document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// Format of the first and of the last character of `text`; they must agree
// for the whole word to carry one format.
QTextCharFormat formatOfWord(const QTextDocument &document, const QString &text)
{
    // The search returns the first match, so a test word must not occur earlier in the document
    // with another format.
    QTextCursor found = document.find(text, 0, QTextDocument::FindCaseSensitively);
    if (found.isNull())
        return {};
    // QTextCursor::charFormat() describes the character before the cursor. The first character is
    // therefore read from one position past the start of the selection, the last one from its end.
    // For a one-letter word both positions are the same.
    QTextCursor first(found);
    first.setPosition(found.selectionStart() + 1);
    QTextCursor last(found);
    last.setPosition(found.selectionEnd());
    if (first.charFormat() != last.charFormat())
        return {};
    return first.charFormat();
}

// An invalid QColor stands for "no colour set". The property has to be asked for first, since
// foreground() on a format without one returns a default brush whose colour is black, which would
// look like an explicit black.
QColor colourOf(const QTextCharFormat &format)
{
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

} // namespace

// Qt Test runs a slot ending in _data first to fill a table, then runs the slot of the same name
// once for each row.
class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void helpDocumentParagraphs();
    void helpDocumentFormats_data();
    void helpDocumentFormats();
    void helpDocumentFontResolvesToInstalledFamily_data();
    void helpDocumentFontResolvesToInstalledFamily();
    void groupsScopeFormatting();
    void colourTableAutoEntryAndRange();
    void characters_data();
    void characters();
    void malformedInput_data();
    void malformedInput();
    void deepNestingIsCappedButKeepsScopes();
    void randomBytesNeverCrash();
    void readReplacesPreviousContent();
};

void TestRtfReader::helpDocumentParagraphs()
{
    const QStringList paragraphs = plainText(helpDocument()).split(u'\n');
    // A double \par ends one paragraph and adds an empty one, hence the "" between the texts. The
    // last double \par has nothing after it and so leaves two empty entries at the end.
    const QStringList expected = {
        "KORVEL USB-VARN-16 Series Settings Program",
        "",
        "This program will help you configure the option jumpers and settings associated with "
        "this product. You should have the product in-hand when first using this program.",
        "",
        "Yellow circles provide information on configuring jumpers and switches.",
        "",
        "Blue circles are informational only. They provide information on standard and optional "
        "features of the product family.",
        "",
        "Red circles handle calibration and types of configuration that require actually "
        "controlling the hardware device. Run this settings program again once the card is "
        "installed. Repeat the setup circles (using the same settings) to configure this program, "
        "then perform the calibration circles.",
        "",
        "Mouse over the highlight circles to see configuration or information popups for setup, "
        "features, and calibration. Click a highlight circle to make its popup remain on-screen. "
        "You can have all or as many of these popups onscreen at the same time as you desire.",
        "",
        QString("Note: Make sure to set the jumpers for each option group ") + QChar(0x2014)
            + " the configuration options for each port are handled identically; this program "
              "only shows the setup once, but you need to perform this setup for each group of "
              "options on your device.",
        "",
        "",
    };
    QCOMPARE(paragraphs, expected);
}

void TestRtfReader::helpDocumentFormats_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("points");
    QTest::addColumn<QColor>("colour");

    const QColor darkGrey(64, 64, 64);
    const QColor yellow(255, 255, 64);
    const QColor blue(64, 64, 255);
    const QColor red(255, 64, 64);
    // \fs24 follows the title group, so 12 points is the size outside groups from there on, and
    // each closing brace has to bring back that size, normal weight and dark grey.
    QTest::newRow("title") << "KORVEL USB-VARN-16 Series Settings Program" << true << 16.0 << darkGrey;
    QTest::newRow("body") << "This program will help" << false << 12.0 << darkGrey;
    QTest::newRow("yellow") << "Yellow circles" << true << 12.0 << yellow;
    // The leading space is part of the search on purpose: it is the first character after the
    // closing brace, so it shows that bold and yellow stop exactly there.
    QTest::newRow("after yellow") << " provide information" << false << 12.0 << darkGrey;
    QTest::newRow("blue") << "Blue circles" << true << 12.0 << blue;
    QTest::newRow("red") << "Red circles" << true << 12.0 << red;
    // This phrase sits in a group with \cf1 alone, so the colour changes while weight and size are
    // inherited from the surrounding text.
    QTest::newRow("setup circles") << "setup circles" << false << 12.0 << yellow;
    QTest::newRow("calibration circles") << "calibration circles" << false << 12.0 << red;
    QTest::newRow("note") << "Note:" << true << 16.0 << darkGrey;
    QTest::newRow("after note") << " Make sure" << false << 12.0 << darkGrey;
}

void TestRtfReader::helpDocumentFormats()
{
    QFETCH(QString, word);
    QFETCH(bool, bold);
    QFETCH(double, points);
    QFETCH(QColor, colour);

    QTextDocument document;
    RtfReader::read(helpDocument(), document);
    const QTextCharFormat format = formatOfWord(document, word);
    QVERIFY2(format.isValid(), "word not found in one format");
    QCOMPARE(format.fontWeight() == QFont::Bold, bold);
    QCOMPARE(format.fontPointSize(), points);
    QCOMPARE(colourOf(format), colour);
    // Only the first family is compared. It has to be the name from the font table, whether or not
    // that font is installed; further entries may follow it.
    QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("Verdana"));
}

void TestRtfReader::helpDocumentFontResolvesToInstalledFamily_data()
{
    QTest::addColumn<QByteArray>("fontEntry");
    QTest::addColumn<QString>("missingFallback");

    // The second column is the family expected when the named font is absent. It follows the class
    // in the font entry: \fswiss, \froman or \fmodern.
    QTest::newRow("help font") << QByteArray("\\f0\\fswiss\\fprq2\\fcharset0 Verdana;") << "DejaVu Sans";
    QTest::newRow("unknown sans") << QByteArray("\\f0\\fswiss No Such Face;") << "DejaVu Sans";
    QTest::newRow("unknown roman") << QByteArray("\\f0\\froman No Such Face;") << "DejaVu Serif";
    QTest::newRow("unknown modern") << QByteArray("\\f0\\fmodern No Such Face;") << "DejaVu Sans Mono";
}

void TestRtfReader::helpDocumentFontResolvesToInstalledFamily()
{
    QFETCH(QByteArray, fontEntry);
    QFETCH(QString, missingFallback);

    QTextDocument document;
    RtfReader::read("{\\rtf1\\deff0{\\fonttbl{" + fontEntry + "}}\\f0 Text}", document);
    const QString named = document.find("Text").charFormat().fontFamilies().toStringList().value(0);
    // The result depends on the machine: with the named font installed it must be used, otherwise
    // the fallback for its class.
    const QString expected = QFontDatabase::hasFamily(named) ? named : missingFallback;
    if (!QFontDatabase::hasFamily(expected))
        QSKIP("neither the named font nor its fallback is installed");
    // QFontInfo reports the font that is really used for drawing, whereas QFont would just repeat
    // the family that was asked for.
    QCOMPARE(QFontInfo(formatOfWord(document, "Text").font()).family(), expected);
}

void TestRtfReader::groupsScopeFormatting()
{
    QTextDocument document;
    // \fs20 gives 10 points. The inner group turns off bold alone, so c stays italic; d gets bold
    // back when that group closes, and e loses everything the outer group set. \b before f acts at
    // the top level, and \plain then resets to the default of 12 points, not to the 10 set by
    // \fs20.
    RtfReader::read("{\\rtf1\\fs20 a{\\b\\i\\ul b{\\b0 c}d}e\\b f\\plain g}", document);
    struct Expected
    {
        const char *word;
        bool bold;
        bool italic;
        double points;
    };
    for (const Expected &e :
         {Expected{"a", false, false, 10}, Expected{"b", true, true, 10}, Expected{"c", false, true, 10},
          Expected{"d", true, true, 10}, Expected{"e", false, false, 10}, Expected{"f", true, false, 10},
          Expected{"g", false, false, 12}}) {
        const QTextCharFormat format = formatOfWord(document, e.word);
        QVERIFY2(format.isValid(), e.word);
        QCOMPARE(format.fontWeight() == QFont::Bold, e.bold);
        QCOMPARE(format.fontItalic(), e.italic);
        QCOMPARE(format.fontPointSize(), e.points);
    }
    QVERIFY(formatOfWord(document, "b").fontUnderline());
    QVERIFY(!formatOfWord(document, "e").fontUnderline());
}

void TestRtfReader::colourTableAutoEntryAndRange()
{
    QTextDocument document;
    // The semicolon right after \colortbl makes entry 0 empty, which means the automatic colour.
    // Entry 1 has its parts clamped to 0..255: 300 becomes 255 and -5 becomes 0. Index 2 is past
    // the table and the last index does not fit 32 bits; both must drop the colour, not keep that
    // of b.
    RtfReader::read("{\\rtf1{\\colortbl;\\red300\\green-5\\blue7;}"
                    "\\cf0 a\\cf1 b\\cf2 c\\cf99999999999 d}",
                    document);
    QCOMPARE(document.toPlainText(), QStringLiteral("abcd"));
    QCOMPARE(colourOf(formatOfWord(document, "a")), QColor());
    QCOMPARE(colourOf(formatOfWord(document, "b")), QColor(255, 0, 7));
    QCOMPARE(colourOf(formatOfWord(document, "c")), QColor());
    QCOMPARE(colourOf(formatOfWord(document, "d")), QColor());
}

void TestRtfReader::characters_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // Byte 0x80 tells the code pages apart: it is the euro sign in Windows-1252 but a control
    // character in Latin-1.
    QTest::newRow("windows-1252 byte") << QByteArray("{\\rtf1 caf\\'e9 \\'80}") << "café €";
    QTest::newRow("raw windows-1252 byte") << QByteArray("{\\rtf1 caf\xe9}") << "café";
    QTest::newRow("unicode with fallback")
        << QByteArray("{\\rtf1\\uc1 a\\u8212?b}") << QString("a") + QChar(0x2014) + "b";
    QTest::newRow("fallback of two escapes")
        << QByteArray("{\\rtf1\\uc2 a\\u8212\\'97\\'97b}") << QString("a") + QChar(0x2014) + "b";
    // The number is a signed 16-bit value, so 65536 is added to a negative one: 65536 - 255 =
    // 65281 = 0xFF01.
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-255?}") << QString(QChar(0xFF01));
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("lone surrogate") << QByteArray("{\\rtf1 a\\u55357?b}") << QString("a") + QChar(0xFFFD) + "b";
    QTest::newRow("fallback length scoped by group") << QByteArray("{\\rtf1 {\\uc0 \\u233 x}\\u233 y}") << "éxé";
    // Skipping stops at a brace even with characters still owed, otherwise the group structure
    // would get lost.
    QTest::newRow("fallback ends at group") << QByteArray("{\\rtf1\\uc3 \\u233{x}}") << "éx";
    QTest::newRow("escaped symbols") << QByteArray("{\\rtf1 \\\\ \\{ \\}}") << "\\ { }";
    QTest::newRow("emdash") << QByteArray("{\\rtf1 a\\emdash b}") << QString("a") + QChar(0x2014) + "b";
    QTest::newRow("line breaks are not text") << QByteArray("{\\rtf1 li\r\nne\rend\n}") << "lineend";
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 a\\par b\\par\\par c}") << "a\nb\n\nc";
    // A backslash right before a line break means the same as \par, unlike the bare line breaks in
    // the row for those.
    QTest::newRow("escaped line break is a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << "a\nb";
    QTest::newRow("tab and non-breaking space")
        << QByteArray("{\\rtf1 a\\tab b\\~c}") << QString("a\tb") + QChar(0xA0) + "c";
    // \* marks a group that may be dropped when its control word is unknown, and the nested group
    // goes with it.
    QTest::newRow("starred destination") << QByteArray("{\\rtf1 {\\*\\unknown hidden{x}}shown}") << "shown";
    QTest::newRow("info and stylesheet") << QByteArray(
        "{\\rtf1{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}text}")
                                         << "text";
    QTest::newRow("picture") << QByteArray("{\\rtf1 {\\pict\\pngblip 89504e47}x}") << "x";
    // The instruction is dropped as a starred group, but the result is what a reader should see
    // and stays.
    QTest::newRow("field result kept") << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}"
                                                     "{\\fldrslt link}}}")
                                       << "link";
    QTest::newRow("unknown control word") << QByteArray("{\\rtf1 \\madeupword42 visible}") << "visible";
    // The three bytes after the delimiting space are "{}}" and are data. If they were read as
    // braces, the outer group would close before b.
    QTest::newRow("binary data") << QByteArray("{\\rtf1 a\\bin3 {}}b}") << "ab";
    QTest::newRow("font table is not text")
        << QByteArray("{\\rtf1{\\fonttbl\\f0 Arial;\\f1 Times;}{\\colortbl;\\red1;}x}") << "x";
}

void TestRtfReader::characters()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(plainText(rtf), text);
}

void TestRtfReader::malformedInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("not rich text") << QByteArray("plain words") << "plain words";
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {\\b bold") << "bold";
    // Surplus closing braces are ignored, and text after the end of the outer group is still read.
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}} b") << "a b";
    QTest::newRow("truncated byte escape") << QByteArray("{\\rtf1 x\\'") << "x";
    // A single hex digit at the end of the input is dropped with its escape and does not turn into
    // text.
    QTest::newRow("half byte escape") << QByteArray("{\\rtf1 x\\'4") << "x";
    // With no hex digits after it, just the \' is dropped and both letters stay.
    QTest::newRow("byte escape without hex") << QByteArray("{\\rtf1 x\\'zz}") << "xzz";
    QTest::newRow("trailing backslash") << QByteArray("{\\rtf1 x\\") << "x";
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs99999999999999999999 a\\cf99999999999 b\\u99999999999? c"
                                                "\\uc99999999999 \\f-99999999999 d}")
                                  << "ab cd";
    QTest::newRow("zero and negative sizes") << QByteArray("{\\rtf1\\fs0 a\\fs-5 b}") << "ab";
    QTest::newRow("overlong control word") << QByteArray("{\\rtf1 \\" + QByteArray(5000, 'a') + "1 x}") << "x";
    // The length is cut to the bytes that remain, so everything after \bin is swallowed.
    QTest::newRow("binary length beyond end") << QByteArray("{\\rtf1 a\\bin999999999 bcd}") << "a";
    // A negative length counts as no data, so b stays text.
    QTest::newRow("negative binary length") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab";
    QTest::newRow("control characters") << QByteArray("{\\rtf1 a\x01\x02\x7f"
                                                      "b\\u0?c}")
                                        << "abc";
    // Neither entry is closed by a semicolon, and the text then selects entry 0 of both tables;
    // the letter must come through all the same.
    QTest::newRow("font table without terminator")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Verdana}}{\\colortbl\\red5}\\f0\\cf0 x}") << "x";
    QTest::newRow("paragraph inside font table") << QByteArray("{\\rtf1{\\fonttbl\\par}x}") << "x";
}

void TestRtfReader::malformedInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(plainText(rtf), text);
}

void TestRtfReader::deepNestingIsCappedButKeepsScopes()
{
    const int depth = 100'000;
    // Bold is set outside the deep part and italic in its innermost group. Closing braces have to
    // be matched with openings even beyond a depth limit: ending scopes too early or too late
    // would leave "plain" bold or italic.
    const QByteArray rtf = "{\\rtf1 {\\b " + QByteArray(depth, '{') + "\\i deep" + QByteArray(depth, '}') + "}plain}";
    QTextDocument document;
    RtfReader::read(rtf, document);
    QCOMPARE(document.toPlainText(), QStringLiteral("deepplain"));
    const QTextCharFormat deep = formatOfWord(document, "deep");
    QCOMPARE(deep.fontWeight(), int(QFont::Bold));
    QVERIFY(deep.fontItalic());
    const QTextCharFormat after = formatOfWord(document, "plain");
    QCOMPARE(after.fontWeight(), int(QFont::Normal));
    QVERIFY(!after.fontItalic());
}

void TestRtfReader::randomBytesNeverCrash()
{
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    QRandomGenerator random(20240611);
    // Mostly characters with a meaning in the format, plus letters and digits for control words
    // and two bytes above ASCII, so that the changes hit the parser more often than plain text.
    const QByteArray alphabet = "{}\\'*;0123456789-abfuscrpldin \r\n\x97\xe9";
    const QByteArray help = helpDocument();
    for (int round = 0; round < 300; ++round) {
        QTextDocument document;
        RtfReader::read(ByteMutator::mutate(help, alphabet, round, random), document);
        // Even an empty document counts one character, its final paragraph separator. Any text is
        // accepted here; the point is that reading comes to an end without a crash.
        QVERIFY(document.characterCount() >= 1);
    }
}

void TestRtfReader::readReplacesPreviousContent()
{
    QTextDocument document;
    document.setPlainText("old");
    RtfReader::read("{\\rtf1 new}", document);
    QCOMPARE(document.toPlainText(), QStringLiteral("new"));
    // The old content must not come back through undo either.
    QVERIFY(!document.isUndoAvailable());
}

// The font lookups need a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
