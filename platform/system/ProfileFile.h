#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

// One profile (INI) file held in memory, read and written with the rules of
// the platform's profile-string functions: section and key names match
// without regard to letter case, blanks around names and values do not
// count, a value in matching quotes loses them, and a read returns at most
// maxValueLength characters. Lines the program does not change are written
// back byte for byte.
//
// A file that starts with a UTF-16 byte order mark (either byte order) is
// read and written in UTF-16. Otherwise each line is read as UTF-8 when it
// is valid UTF-8 and as Windows-1252 otherwise, so files from Windows
// systems read correctly, and new text is written as UTF-8. A line ends at a
// carriage return, a line feed or both together. A file keeps the line
// ending of its first line; a new file gets line feeds.
//
// Loading and looking up keys take time in proportion to the file's size,
// so a large file costs one pass, not one pass per key.
class ProfileFile
{
public:
    // The platform's read buffer holds 2048 characters with the terminator.
    static constexpr qsizetype maxValueLength = 2047;

    explicit ProfileFile(QString path);

    const QString &path() const;

    // Reads the file; a missing file is an empty profile. Throws
    // std::runtime_error naming the path when the file cannot be read.
    void load();

    // Why the loaded file cannot be trusted to read as its writer meant, or
    // to come back unchanged from save(): text that is broken in its
    // encoding, zero bytes, line endings of more than one kind. Empty when
    // the whole file was understood.
    const QString &notUnderstood() const { return m_notUnderstood; }

    bool hasSection(const QString &section) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;

    // Changes the profile in memory only. An existing key keeps its line;
    // a new key goes after the last entry of its section; a new section goes
    // at the end. Line breaks in the value become blanks, since they would
    // start new entries. Throws std::invalid_argument for a section or key
    // name that cannot be written as one.
    void writeString(const QString &section, const QString &key, const QString &value);

    // The file as load() read it, byte for byte.
    QByteArray loadedBytes() const;

    // Replaces the file atomically with the whole profile, through
    // SafeFolder: never through a link, never in a folder others may write.
    // Throws std::runtime_error("Unable to write to <path>", and the reason
    // of a refusal) on any failure and then leaves the previous file as it
    // was.
    void save() const;

private:
    enum class Encoding { Bytes, Utf16LE, Utf16BE };

    // A line of the file as read: its place in m_data, without the line end.
    struct Span
    {
        qsizetype offset = 0;
        qsizetype size = 0;
    };

    // Where an entry's line is: a line of the file, or a line added to a section.
    struct Slot
    {
        bool added = false;
        size_t index = 0;
    };

    // A section as the platform sees it: the first header of that name and
    // the lines up to the next header of any name. New sections have no
    // header line in the file; their header is their first added line.
    struct Section
    {
        std::optional<size_t> header;
        size_t end = 0;
        size_t insertAfter = 0; // the line of the file after which new keys go
        std::vector<QByteArray> added;
        mutable std::optional<QHash<QString, Slot>> keys; // built at the first look-up
    };

    static std::optional<QString> sectionName(const QString &line);
    static bool splitEntry(const QString &line, QString &key, QString &value);
    static QString foldedName(const QString &name);

    char16_t codeUnitAt(qsizetype at) const;
    // The first code unit of a file line that is no space or tab; 0 when none is.
    char16_t firstNonBlank(size_t index) const;
    void splitLines();
    void indexSections();
    QString decode(QByteArrayView bytes) const;
    QByteArray encode(const QString &text) const;
    QString fileLine(size_t index) const;
    QByteArray lineBytes(const Slot &slot, const Section &section) const;
    QHash<QString, Slot> &keysOf(const Section &section) const;
    bool noteAsciiKey(size_t index, QHash<QString, Slot> &keys) const;
    std::optional<size_t> sectionIndex(const QString &section) const;

    QString filePath;
    QByteArray m_data; // the file as read, without its byte order mark
    Encoding m_encoding = Encoding::Bytes;
    bool m_utf8ByteOrderMark = false;
    QString m_lineEnding = QStringLiteral("\n");
    QString m_notUnderstood;
    std::vector<Span> m_lines;
    QHash<size_t, QByteArray> m_changedLines;
    std::vector<Section> m_sections; // those of the file, then new ones in order
    QHash<QString, size_t> m_sectionByName;
};
