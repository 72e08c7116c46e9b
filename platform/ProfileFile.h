#pragma once

#include <QByteArray>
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
// Text is written as UTF-8 without a byte order mark. Each line is read as
// UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise, so files from
// Windows systems read correctly. A file keeps the line ending of its first
// line; a new file gets line feeds.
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

    bool hasSection(const QString &section) const;
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;

    // Changes the profile in memory only. An existing key keeps its line;
    // a new key goes after the last entry of its section; a new section goes
    // at the end. Line breaks in the value become blanks, since they would
    // start new entries. Throws std::invalid_argument for a section or key
    // name that cannot be written as one.
    void writeString(const QString &section, const QString &key, const QString &value);

    // Replaces the file atomically with the whole profile. Throws
    // std::runtime_error("Unable to write to <path>") on any failure and then
    // leaves the previous file as it was.
    void save() const;

private:
    struct Line
    {
        QString text;
        QByteArray bytes; // what save() writes, without the line ending
    };

    static Line lineFromText(const QString &text);
    static Line lineFromBytes(const QByteArray &bytes);
    static std::optional<QString> sectionName(const QString &line);
    static bool splitEntry(const QString &line, QString &key, QString &value);

    std::optional<size_t> findSection(const QString &section) const;
    size_t sectionEnd(size_t header) const;
    std::optional<size_t> findKey(size_t header, const QString &key) const;

    QString filePath;
    std::vector<Line> lines;
    QByteArray lineEnding = "\n";
    bool byteOrderMark = false;
};
