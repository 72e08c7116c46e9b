#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <map>
#include <string_view>
#include <vector>

class QTextDocument;

// Reads the rich text format into a text document: groups, font and colour
// tables, bold, italic, underline, strike-out, colour, size and font of the
// characters, paragraphs, special characters and Unicode escapes.
// Destinations and control words it does not know are skipped. Malformed
// input never fails: the reader keeps what it could make out.
class RtfReader
{
public:
    // Groups nested deeper than this share the formatting of the deepest
    // one kept, so hostile input cannot grow the state without bound.
    static constexpr int maxGroupDepth = 1000;

    // Replaces the whole content of `into` with the document `rtf` describes.
    static void read(const QByteArray &rtf, QTextDocument &into);

private:
    enum class Destination { Text, FontTable, ColourTable, Skipped };

    struct GroupState
    {
        Destination destination = Destination::Text;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        int font = -1; // -1: the document's default font
        int halfPoints = 24;
        int colour = -1; // -1: automatic colour
        int unicodeFallbackLength = 1;
    };

    struct FontEntry
    {
        QString name;
        QFont::StyleHint hint = QFont::AnyStyle;
    };

    explicit RtfReader(QTextDocument &into);

    void parse(const QByteArray &rtf);
    void readControl();
    int readParameter(bool &present);
    void handleControlWord(const QByteArray &word, bool hasParameter, int parameter);
    void handleTextControlWord(std::string_view word, bool hasParameter, int parameter);
    void openGroup();
    void closeGroup();
    void addByte(unsigned char byte);
    void addCharacter(char16_t character);
    void addFallbackableCharacter(char16_t character);
    void endParagraph();
    void commitFontEntry();
    void commitColour();
    void flushText();
    QTextCharFormat currentFormat() const;
    GroupState &state();

    QTextCursor cursor;
    QByteArray input;
    qsizetype position = 0;
    std::vector<GroupState> groups;
    int groupsBeyondLimit = 0;
    int fallbackToSkip = 0;
    QString pendingText;

    std::map<int, FontEntry> fonts;
    int defaultFont = 0;
    int fontEntryNumber = 0;
    FontEntry fontEntry;

    std::vector<QColor> colours;
    int red = 0;
    int green = 0;
    int blue = 0;
    bool colourGiven = false;
};
