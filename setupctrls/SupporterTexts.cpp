/*
 * Builds the wording the setup program displays by joining fixed English phrases with the product
 * and company names passed in. Most results are plain text for captions and messages; the
 * instruction document is RTF, so names going into it first pass through an escaping step. Nothing
 * is stored between calls: each result depends on its arguments alone.
 */
#include "SupporterTexts.h"

// An empty chosen name is returned as it is; the other name is no fallback.
QString SupporterTexts::cardName(bool useCardNameB, const QString &cardNameA, const QString &cardNameB)
{
    return useCardNameB ? cardNameB : cardNameA;
}

QString SupporterTexts::header(const QString &cardName, bool bSeries, bool cardFound)
{
    if (cardFound)
        return cardName + (bSeries ? QStringLiteral(" Series") : QString()) + QStringLiteral(" Settings Program");
    // With bSeries a name X gives "No X Series Card Found", without it "No X Found".
    return QStringLiteral("No ") + cardName + (bSeries ? QStringLiteral(" Series Card") : QString())
        + QStringLiteral(" Found");
}

QString SupporterTexts::menuEntry(const QString &cardName)
{
    return QStringLiteral("Display ") + cardName + QStringLiteral(" Cards Installed");
}

QString SupporterTexts::cardsCaption(const QString &cardName) { return cardName + QStringLiteral(" Cards installed"); }

// callHow lands in mid-sentence, between "You can call us " and " for any", so it must read as a
// phrase there and bring no spaces of its own.
QString SupporterTexts::supportText(const QString &companyName, const QString &callHow)
{
    return QStringLiteral("There are several ways to get technical support. First and fastest is to skim the "
                          "relevant sections of the manual. However, some questions require personal "
                          "assistance, and ")
        + companyName + QStringLiteral(" stands ready to provide that help. You can call us ") + callHow
        + QStringLiteral(" for any of your product questions.")
        + QStringLiteral("\r\n\r\nIn order to provide the best and fastest support possible, we ask that you be "
                         "at your computer when you call, and have the ")
        + companyName + QStringLiteral(" product manual and Software Vantrel CD at hand.");
}

QByteArray SupporterTexts::rtfText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Tested before the printable range, which contains these three characters and would let
        // them through bare.
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else {
            // Signed 16-bit, as the format wants; '?' for readers without Unicode.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray SupporterTexts::helpDocument(const HelpSettings &s)
{
    // Only the names are escaped; the literals below carry RTF control words that escaping would
    // turn into visible text.
    const QByteArray card = rtfText(s.cardName);
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
                     "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
                     "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ";
    rtf += rtfText(s.companyName);
    rtf += ' ';
    rtf += card;
    if (s.bSeries)
        rtf += " Series";
    // The brace ends the bold group opened in the preamble; \fs24 stands outside it, so 12 point
    // holds for the text that follows.
    rtf += " Settings Program}\\par\\par\\fs24\r\n";
    rtf += "This program will help you configure the option jumpers and settings associated with this product. "
           "You should have the product in-hand when first using this program.\\par\\par\r\n";
    rtf += "{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches.\\par\\par\r\n";
    rtf += "{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on standard and "
           "optional features of the product family.\\par\\par\r\n";
    rtf += "{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require actually "
           "controlling the hardware device. Run this settings program again once the card is installed. ";
    rtf += "Repeat the {\\cf1 setup circles} (using the same settings) to configure this program, then perform "
           "the {\\cf3 calibration circles}.\\par\\par\r\n";
    rtf += "Mouse over the highlight circles to see configuration or information popups for {\\cf1 setup}, "
           "{\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to make its popup remain "
           "on-screen. ";
    rtf += "You can have all or as many of these popups onscreen at the same time as you desire.\\par\\par\r\n";
    if (s.multiPort) {
        rtf += "{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the configuration "
               "options for each port are handled identically; ";
        rtf += "this program only shows the setup once, but you need to perform this setup for each group of "
               "options on your device.\\par\\par\r\n";
    }
    // The quoted command repeats the wording of menuEntry by hand; change both together.
    if (s.cardList) {
        rtf += "To see a list of ";
        rtf += card;
        rtf += " cards installed, click \"Display ";
        rtf += card;
        rtf += " Cards Installed\" under the File menu.\\par\\par\r\n";
    }
    // Closes the outermost group, opened before \rtf1, so every optional section must be appended
    // above.
    rtf += "}";
    return rtf;
}
