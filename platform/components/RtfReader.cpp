/*
 * Turns RTF bytes into formatted document text in a single pass. The parser splits the input into
 * braces, control words and plain bytes; characters then go to the visible text, a font name or a
 * colour entry, depending on the destination of the innermost group. Visible text is collected in
 * a pending run and inserted with the format of the current group, so the run has to be flushed
 * before that format, the group or the destination changes. Opening a group copies its parent's
 * state and closing it drops the copy, which is how formatting ends at a brace.
 */
#include "RtfReader.h"

#include "Windows1252.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Letters beyond this length are read but not stored, so an overlong word takes no extra memory
// and does not spill into the text.
constexpr int maxControlWordLength = 32;
// Stays below the largest 32-bit int (2,147,483,647), so the final cast in readParameter keeps the
// value, negated or not.
constexpr int parameterLimit = 2'000'000'000;
constexpr int maxHalfPoints = 3276; // 1638 points, the largest size the format allows
constexpr char16_t replacementCharacter = 0xFFFD;

// Destinations whose content is not part of the visible text.
constexpr std::array<std::string_view, 36> skippedDestinations = {
    "info",
    "stylesheet",
    "pict",
    "object",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "annotation",
    "fldinst",
    "themedata",
    "colorschememapping",
    "latentstyles",
    "listtable",
    "listoverridetable",
    "rsidtbl",
    "generator",
    "xmlnstbl",
    "datastore",
    "mmathPr",
    "revtbl",
    "filetbl",
    "bkmkstart",
    "bkmkend",
    "nonshppict",
    "falt",
    "panose",
    "fontemb",
    "fontfile",
    "userprops",
    "private",
};

struct SymbolWord
{
    std::string_view word;
    char16_t character;
};

// U+2028 breaks the line inside a paragraph, whereas \par starts a new text block.
constexpr std::array<SymbolWord, 11> symbolWords = {{
    {"emdash", 0x2014},
    {"endash", 0x2013},
    {"bullet", 0x2022},
    {"lquote", 0x2018},
    {"rquote", 0x2019},
    {"ldblquote", 0x201C},
    {"rdblquote", 0x201D},
    {"tab", u'\t'},
    {"line", 0x2028},
    {"emspace", 0x2003},
    {"enspace", 0x2002},
}};

// ASCII only: std::isalpha depends on the locale and is undefined for the negative values a plain
// char can hold.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Installed families that stand in for a missing one of the same kind.
QStringList fallbackFamilies(QFont::StyleHint hint)
{
    switch (hint) {
    case QFont::Serif:
        return {QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif")};
    case QFont::TypeWriter:
        return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")};
    default:
        return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    }
}

// Sets known to false for a word that names no family; the hint alone cannot tell, since \ftech
// also yields AnyStyle.
QFont::StyleHint styleHintForFamilyWord(const QByteArray &word, bool &known)
{
    known = true;
    if (word == "fswiss" || word == "fnil")
        return QFont::SansSerif;
    if (word == "froman")
        return QFont::Serif;
    if (word == "fmodern")
        return QFont::TypeWriter;
    if (word == "fscript")
        return QFont::Cursive;
    if (word == "fdecor")
        return QFont::Decorative;
    if (word == "ftech")
        return QFont::AnyStyle;
    known = false;
    return QFont::AnyStyle;
}

bool isSurrogate(QChar c) { return c.isHighSurrogate() || c.isLowSurrogate(); }

// Unicode escapes may leave halves of surrogate pairs alone; they are not text.
void replaceLoneSurrogates(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isSurrogate(c))
            continue;
        // A high half directly followed by a low half is a valid pair; the extra step keeps the
        // low half from being judged alone.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        text[i] = QChar(replacementCharacter);
    }
}

} // namespace

// Undo recording is off while the content is replaced and gets its former setting back at the end.
// The document is cleared before the reader makes its cursor, so insertion starts in an empty
// document.
void RtfReader::read(const QByteArray &rtf, QTextDocument &into)
{
    const bool undoWasEnabled = into.isUndoRedoEnabled();
    into.setUndoRedoEnabled(false);
    into.clear();
    RtfReader reader(into);
    reader.parse(rtf);
    into.setUndoRedoEnabled(undoWasEnabled);
}

// One base state exists before any brace is read, so state() has an element to return even for
// input without groups; closeGroup keeps that element in place.
RtfReader::RtfReader(QTextDocument &into) : cursor(&into), groups(1) { }

RtfReader::GroupState &RtfReader::state() { return groups.back(); }

void RtfReader::parse(const QByteArray &rtf)
{
    input = rtf;
    position = 0;
    while (position < input.size()) {
        const char c = input.at(position++);
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\':
            readControl();
            break;
        // Raw line breaks only wrap the source; paragraphs come from \par or from a backslash
        // before the line break.
        case '\r':
        case '\n':
            break;
        default:
            if (fallbackToSkip > 0)
                --fallbackToSkip;
            else
                addByte(static_cast<unsigned char>(c));
        }
    }
    // Text after the last brace or control word is still pending here and would be lost without
    // this flush.
    flushText();
}

int RtfReader::readParameter(bool &present)
{
    // A minus sign belongs to the parameter only when a digit follows; otherwise it stays in the
    // input and is read as text.
    const bool negative = position + 1 < input.size() && input.at(position) == '-' && isDigit(input.at(position + 1));
    if (negative)
        ++position;
    qint64 value = 0;
    present = false;
    while (position < input.size() && isDigit(input.at(position))) {
        present = true;
        // Capped at each digit, so a long run of digits cannot overflow: the largest intermediate
        // value is 20,000,000,009, which fits in 64 bits. The remaining digits are still consumed.
        value = std::min<qint64>(value * 10 + (input.at(position) - '0'), parameterLimit);
        ++position;
    }
    return static_cast<int>(negative ? -value : value);
}

void RtfReader::readControl()
{
    // A backslash as the very last byte is dropped.
    if (position >= input.size())
        return;
    const char first = input.at(position);
    if (isLetter(first)) {
        QByteArray word;
        while (position < input.size() && isLetter(input.at(position))) {
            if (word.size() < maxControlWordLength)
                word.append(input.at(position));
            ++position;
        }
        bool hasParameter = false;
        const int parameter = readParameter(hasParameter);
        // One space ends the control word and is part of it; a second space is text. In "\b  x"
        // the run therefore starts with one space.
        if (position < input.size() && input.at(position) == ' ')
            ++position;
        if (word == "bin") {
            // Binary data is never text, and its bytes may look like braces.
            flushText();
            // A negative length counts as zero and one past the end stops at the end. The jump
            // happens even in skipped groups, as their closing brace could not be found otherwise.
            position += std::min<qsizetype>(std::max(parameter, 0), input.size() - position);
        } else if (fallbackToSkip > 0) {
            // A whole control word, parameter included, counts as one substitute character and has
            // no effect.
            --fallbackToSkip;
        } else {
            handleControlWord(word, hasParameter, parameter);
        }
        return;
    }

    ++position;
    switch (first) {
    case '\'': {
        // A cut or broken escape is dropped together with its hex digits.
        const int high = position < input.size() ? hexValue(input.at(position)) : -1;
        if (high < 0)
            return;
        ++position;
        const int low = position < input.size() ? hexValue(input.at(position)) : -1;
        // The offending character is not consumed: in "\'4g" the escape and the 4 vanish, and g is
        // read as text.
        if (low < 0)
            return;
        ++position;
        if (fallbackToSkip > 0)
            --fallbackToSkip;
        else
            addByte(static_cast<unsigned char>(high * 16 + low));
        return;
    }
    case '*':
        flushText();
        // Holds until the group closes, because handleControlWord ignores further words in a
        // skipped group, even ones it would otherwise know.
        state().destination = Destination::Skipped;
        return;
    case '\r':
    case '\n':
        endParagraph();
        return;
    case '\\':
    case '{':
    case '}':
        addFallbackableCharacter(static_cast<char16_t>(first));
        return;
    case '~':
        addFallbackableCharacter(0x00A0);
        return;
    case '_':
        addFallbackableCharacter(0x2011);
        return;
    default:
        // Optional hyphens, index marks and unknown symbols show nothing.
        if (fallbackToSkip > 0)
            --fallbackToSkip;
        return;
    }
}

void RtfReader::handleControlWord(const QByteArray &word, bool hasParameter, int parameter)
{
    // A reference into groups, so assigning to it redirects the current group; it would dangle if
    // a group were pushed or popped while it is in use.
    Destination &destination = state().destination;
    if (destination == Destination::Skipped)
        return;

    const std::string_view name(word.constData(), word.size());
    // New fonts or colours could change how earlier pending text is formatted, so that text is
    // inserted first.
    if (name == "fonttbl" || name == "colortbl")
        flushText();
    if (name == "fonttbl") {
        destination = Destination::FontTable;
        return;
    }
    if (name == "colortbl") {
        destination = Destination::ColourTable;
        return;
    }
    if (std::find(skippedDestinations.begin(), skippedDestinations.end(), name) != skippedDestinations.end()) {
        flushText();
        destination = Destination::Skipped;
        return;
    }
    if (name == "u") {
        // Negative values stand for code units above 32767.
        if (parameter >= -32768 && parameter <= 65535)
            addCharacter(static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter));
        fallbackToSkip = state().unicodeFallbackLength;
        return;
    }

    // Inside a table the words describe its entries and leave the text formatting alone.
    switch (destination) {
    case Destination::FontTable: {
        bool isFamilyWord = false;
        const QFont::StyleHint hint = styleHintForFamilyWord(word, isFamilyWord);
        if (isFamilyWord)
            fontEntry.hint = hint;
        else if (name == "f")
            fontEntryNumber = parameter;
        return;
    }
    case Destination::ColourTable:
        if (name == "red" || name == "green" || name == "blue") {
            (name == "red" ? red : name == "green" ? green : blue) = std::clamp(parameter, 0, 255);
            colourGiven = true;
        }
        return;
    case Destination::Text:
        handleTextControlWord(name, hasParameter, parameter);
        return;
    case Destination::Skipped:
        return;
    }
}

void RtfReader::handleTextControlWord(std::string_view word, bool hasParameter, int parameter)
{
    // Symbols are checked before the flush below because they change no formatting and can join
    // the current run.
    for (const SymbolWord &symbol : symbolWords) {
        if (symbol.word == word) {
            addCharacter(symbol.character);
            return;
        }
    }

    // Text read so far must keep the old format, so it is inserted before any property changes.
    flushText();
    GroupState &s = state();
    struct Toggle
    {
        std::string_view word;
        bool GroupState::*property;
    };
    static constexpr std::array<Toggle, 4> toggles = {{
        {"b", &GroupState::bold},
        {"i", &GroupState::italic},
        {"ul", &GroupState::underline},
        {"strike", &GroupState::strikeOut},
    }};
    for (const Toggle &toggle : toggles) {
        if (toggle.word == word) {
            // "\b" and "\b1" switch bold on, "\b0" switches it off.
            s.*toggle.property = !hasParameter || parameter != 0;
            return;
        }
    }

    if (word == "par")
        endParagraph();
    else if (word == "ulnone")
        s.underline = false;
    else if (word == "f")
        s.font = parameter;
    else if (word == "fs" && parameter > 0)
        s.halfPoints = std::min(parameter, maxHalfPoints);
    else if (word == "cf")
        s.colour = parameter;
    else if (word == "uc")
        s.unicodeFallbackLength = std::max(parameter, 0);
    else if (word == "deff")
        defaultFont = parameter;
    else if (word == "plain") {
        // Character formatting only; the destination and \uc stay.
        const GroupState reset;
        s.bold = reset.bold;
        s.italic = reset.italic;
        s.underline = reset.underline;
        s.strikeOut = reset.strikeOut;
        s.font = reset.font;
        s.halfPoints = reset.halfPoints;
        s.colour = reset.colour;
    }
}

void RtfReader::openGroup()
{
    flushText();
    fallbackToSkip = 0;
    // The base state plus 1000 nested groups get an entry of their own. Deeper ones are only
    // counted, so that their closing braces do not pop a group that is still open.
    if (static_cast<int>(groups.size()) > maxGroupDepth)
        ++groupsBeyondLimit;
    else
        groups.push_back(state());
}

void RtfReader::closeGroup()
{
    // Must come before the pop, or the group's last run would take its parent's format.
    flushText();
    fallbackToSkip = 0;
    if (groupsBeyondLimit > 0) {
        --groupsBeyondLimit;
        return;
    }
    if (groups.size() <= 1)
        return; // more closing braces than opening ones
    // Keeps a font whose entry lacks the final semicolon. After a proper one the entry is already
    // empty and committing again stores nothing.
    if (state().destination == Destination::FontTable)
        commitFontEntry();
    groups.pop_back();
}

void RtfReader::addByte(unsigned char byte) { addCharacter(Windows1252::toUnicode(byte)); }

void RtfReader::addFallbackableCharacter(char16_t character)
{
    if (fallbackToSkip > 0)
        --fallbackToSkip;
    else
        addCharacter(character);
}

void RtfReader::addCharacter(char16_t character)
{
    switch (state().destination) {
    case Destination::Text:
        // Control characters in the source (binary garbage) are not text.
        if (character == u'\t' || QChar(character).category() != QChar::Other_Control)
            pendingText.append(QChar(character));
        return;
    case Destination::FontTable:
        if (character == u';')
            commitFontEntry();
        else
            fontEntry.name.append(QChar(character));
        return;
    case Destination::ColourTable:
        if (character == u';')
            commitColour();
        return;
    case Destination::Skipped:
        return;
    }
}

void RtfReader::endParagraph()
{
    if (state().destination != Destination::Text)
        return;
    // Inserted first, so the text lands in the paragraph that ends here and the length check below
    // sees it.
    flushText();
    const QTextCharFormat format = currentFormat();
    // An empty paragraph takes its height from the block's character format.
    if (cursor.block().length() <= 1)
        cursor.setBlockCharFormat(format);
    cursor.insertBlock(QTextBlockFormat(), format);
}

void RtfReader::commitFontEntry()
{
    const QString name = fontEntry.name.trimmed();
    // A blank name is not stored; a number used twice keeps the later font.
    if (!name.isEmpty())
        fonts[fontEntryNumber] = FontEntry{name, fontEntry.hint};
    fontEntry = FontEntry{};
}

void RtfReader::commitColour()
{
    // An entry without components is the automatic colour.
    colours.push_back(colourGiven ? QColor(red, green, blue) : QColor());
    red = green = blue = 0;
    colourGiven = false;
}

// Reads the format at the time of the call, not when the characters arrived, which is why callers
// flush before they change state. An empty run costs nothing.
void RtfReader::flushText()
{
    if (pendingText.isEmpty())
        return;
    replaceLoneSurrogates(pendingText);
    cursor.insertText(pendingText, currentFormat());
    pendingText.clear();
}

QTextCharFormat RtfReader::currentFormat() const
{
    const GroupState &s = groups.back();
    QTextCharFormat format;
    format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(s.italic);
    format.setFontUnderline(s.underline);
    format.setFontStrikeOut(s.strikeOut);
    // RTF sizes are half points: \fs23 gives 11.5 points, the default 24 gives 12.
    format.setFontPointSize(s.halfPoints / 2.0);

    // Fonts are looked up when text is inserted, so \deff may precede the font table. The initial
    // -1 normally matches no entry and leads to the default font; if that is missing too, no
    // family is set.
    auto font = fonts.find(s.font);
    if (font == fonts.end())
        font = fonts.find(defaultFont);
    if (font != fonts.end()) {
        QStringList families{font->second.name};
        for (const QString &fallback : fallbackFamilies(font->second.hint)) {
            // Avoids listing a family twice when the document itself names one of the substitutes.
            if (!families.contains(fallback, Qt::CaseInsensitive))
                families.append(fallback);
        }
        format.setFontFamilies(families);
        format.setFontStyleHint(font->second.hint == QFont::AnyStyle ? QFont::SansSerif : font->second.hint);
    }

    // Indexes outside the table and automatic entries leave the foreground unset, so the text
    // takes the colour of whatever displays it.
    if (s.colour >= 0 && s.colour < static_cast<int>(colours.size())
        && colours[static_cast<size_t>(s.colour)].isValid())
        format.setForeground(colours[static_cast<size_t>(s.colour)]);
    return format;
}
