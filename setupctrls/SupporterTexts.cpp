/*
 * Builds the supporter's wording from translated templates and the settings' names. The plain
 * texts are filled in directly, while helpDocument() assembles an RTF document piece by piece.
 * Settings' texts go through rtfText() before they enter a template, and each finished template
 * goes through unicodeEscaped(), which leaves markup alone. Keeping these two steps apart is what
 * lets translations carry RTF commands while a brace in a company name stays a plain character.
 */
#include "SupporterTexts.h"

QString SupporterTexts::cardName(bool useCardNameB, const QString &cardNameA, const QString &cardNameB)
{
    return useCardNameB ? cardNameB : cardNameA;
}

QString SupporterTexts::header(const QString &cardName, bool bSeries, bool cardFound)
{
    // Each case is a complete sentence, so a translation can put the name wherever its grammar
    // needs it.
    if (cardFound)
        return (bSeries ? tr("%1 Series Settings Program") : tr("%1 Settings Program")).arg(cardName);
    return (bSeries ? tr("No %1 Series Card Found") : tr("No %1 Found")).arg(cardName);
}

QString SupporterTexts::menuEntry(const QString &cardName) { return tr("Display %1 Cards Installed").arg(cardName); }

QString SupporterTexts::cardsCaption(const QString &cardName) { return tr("%1 Cards installed").arg(cardName); }

QString SupporterTexts::supportText(const QString &companyName, const QString &callHow)
{
    return tr("There are several ways to get technical support. First and fastest is to skim the relevant sections "
              "of the manual. However, some questions require personal assistance, and %1 stands ready to provide "
              "that help. You can call us %2 for any of your product questions.")
               .arg(companyName, callHow)
        + QStringLiteral("\r\n\r\n")
        + tr("In order to provide the best and fastest support possible, we ask that you be at your computer when "
             "you call, and have the %1 product manual and Software Vantrel CD at hand.")
              .arg(companyName);
}

namespace {

// Characters outside ASCII as Unicode escapes: signed 16-bit, as the format
// wants; '?' for readers without Unicode. RTF markup passes unchanged.
QByteArray unicodeEscaped(const QString &markup)
{
    QByteArray out;
    for (const QChar c : markup) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x80)
            out += char(u);
        else
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
    return out;
}

} // namespace

QByteArray SupporterTexts::rtfText(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}')
            escaped += u'\\';
        escaped += c;
    }
    return unicodeEscaped(escaped);
}

// The translated pieces are RTF themselves (a translation keeps the
// markup); the settings' texts in them are plain text, escaped.
QByteArray SupporterTexts::helpDocument(const HelpSettings &s)
{
    // rtfText() returns ASCII only, so the conversion loses nothing, and the later
    // unicodeEscaped() over the whole template passes these escapes through unchanged.
    const QString company = QString::fromLatin1(rtfText(s.companyName));
    const QString card = QString::fromLatin1(rtfText(s.cardName));
    const QByteArray paragraph = "\\par\\par\r\n";
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
                     "Verdana;}}{\\colortbl\\red64\\green64\\blue64;\\red255\\green255\\blue64;\\red64\\green64"
                     "\\blue255;\\red255\\green64\\blue64;}\\viewkind4\\uc1\\pard\\f0\\fs32\\cf0\r\n{\\b ";
    // Both names go in with one arg() call, so a "%2" inside the company name is not taken for a
    // placeholder.
    rtf += unicodeEscaped(
        (s.bSeries ? tr("%1 %2 Series Settings Program") : tr("%1 %2 Settings Program")).arg(company, card));
    rtf += "}\\par\\par\\fs24\r\n";
    rtf += unicodeEscaped(tr("This program will help you configure the option jumpers and settings associated with "
                             "this product. You should have the product in-hand when first using this program."));
    rtf += paragraph;
    rtf +=
        unicodeEscaped(tr("{\\cf1\\fs24\\b Yellow circles} provide information on configuring jumpers and switches."));
    rtf += paragraph;
    rtf += unicodeEscaped(tr("{\\cf2\\fs24\\b Blue circles} are informational only. They provide information on "
                             "standard and optional features of the product family."));
    rtf += paragraph;
    rtf += unicodeEscaped(tr("{\\cf3\\fs24\\b Red circles} handle calibration and types of configuration that require "
                             "actually controlling the hardware device. Run this settings program again once the "
                             "card is installed. Repeat the {\\cf1 setup circles} (using the same settings) to "
                             "configure this program, then perform the {\\cf3 calibration circles}."));
    rtf += paragraph;
    rtf += unicodeEscaped(tr("Mouse over the highlight circles to see configuration or information popups for "
                             "{\\cf1 setup}, {\\cf2 features}, and {\\cf3 calibration}. Click a highlight circle to "
                             "make its popup remain on-screen. You can have all or as many of these popups onscreen "
                             "at the same time as you desire."));
    rtf += paragraph;
    if (s.multiPort) {
        // The first space after \emdash ends the control word and is swallowed; the second one is
        // printed.
        rtf += unicodeEscaped(tr("{\\fs32\\b Note:} Make sure to set the jumpers for each option group \\emdash  the "
                                 "configuration options for each port are handled identically; this program only "
                                 "shows the setup once, but you need to perform this setup for each group of "
                                 "options on your device."));
        rtf += paragraph;
    }
    if (s.cardList) {
        // Uses the escaped card name for the menu entry too, so the name must not be escaped again
        // here.
        rtf += unicodeEscaped(
            tr("To see a list of %1 cards installed, click \"%2\" under the File menu.").arg(card, menuEntry(card)));
        rtf += paragraph;
    }
    // Closes the group opened by the header; each piece added above has to balance its own braces.
    rtf += "}";
    return rtf;
}
