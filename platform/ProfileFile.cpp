/*
 * Edits an INI-style file as a list of lines, so that comments, blank lines and order survive.
 * load() keeps each line both as decoded text, which the lookups use, and as its original bytes,
 * which save() writes back; an untouched line therefore never passes through a re-encoding.
 * writeString() changes the list in memory only, and nothing reaches the disk before save().
 * Section and key names match without regard to case, and the first match wins.
 */
#include "ProfileFile.h"

#include "Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

namespace {

const QByteArray utf8ByteOrderMark("\xEF\xBB\xBF");

// Far above any profile a program keeps; a larger file is not one.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// Strips one pair of matching quotes: "a" in double quotes gives a, while a value with different
// quotes at its ends stays as it is. The size check keeps a lone quote from counting as both ends.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

ProfileFile::ProfileFile(QString path)
    : filePath(QFileInfo(path).absoluteFilePath())
{
}

const QString &ProfileFile::path() const
{
    return filePath;
}

void ProfileFile::load()
{
    // Reset before anything can return or throw, so a missing file gives an empty profile with
    // default settings, not the previous content.
    lines.clear();
    lineEnding = "\n";
    byteOrderMark = false;
    const QFileInfo info(filePath);
    if (!info.exists())
        return;

    const auto fail = [this](const QString &why) {
        throw std::runtime_error(QStringLiteral("Unable to read %1: %2").arg(filePath, why).toStdString());
    };
    // A device or a pipe in the file's place would block the open or never
    // end the read.
    if (!info.isFile())
        fail(QStringLiteral("not a regular file"));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    // Checked before readAll(), which would take the whole file into memory.
    if (file.size() > maxFileSize)
        fail(QStringLiteral("larger than 16 MiB"));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());

    if (data.startsWith(utf8ByteOrderMark)) {
        byteOrderMark = true;
        data.remove(0, utf8ByteOrderMark.size());
    }
    // The first break decides for the whole file: save() ends each line this way, so mixed endings
    // become uniform.
    const qsizetype firstBreak = data.indexOf('\n');
    if (firstBreak > 0 && data.at(firstBreak - 1) == '\r')
        lineEnding = "\r\n";
    // The last break ends a line and does not begin another. Without this, "a\nb\n" would split
    // into three lines, and each load and save would add an empty one.
    if (data.endsWith('\n'))
        data.chop(1);
    // Splitting empty data would still give one empty line.
    if (data.isEmpty())
        return;
    for (QByteArray bytes : data.split('\n')) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        lines.push_back(lineFromBytes(bytes));
    }
}

bool ProfileFile::hasSection(const QString &section) const
{
    return findSection(section).has_value();
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    QString result;
    const std::optional<size_t> header = findSection(section);
    const std::optional<size_t> entry = header ? findKey(*header, key) : std::nullopt;
    // A key that is present with an empty value gives an empty string, not the default.
    if (entry) {
        QString name;
        splitEntry(lines[*entry].text, name, result);
        result = unquoted(result);
    } else {
        // The platform strips trailing blanks from the default as well.
        result = defaultValue;
        while (!result.isEmpty() && result.back().isSpace())
            result.chop(1);
    }
    // The limit applies to values and defaults alike, and only to what is returned; the stored
    // line stays whole.
    return result.left(maxValueLength);
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString trimmedSection = section.trimmed();
    const QString trimmedKey = key.trimmed();
    if (trimmedSection.isEmpty() || trimmedSection.contains(u']') || hasLineBreak(trimmedSection))
        throw std::invalid_argument(
            QStringLiteral("Invalid profile section name \"%1\"").arg(section).toStdString());
    // Such a key could not be found again: "a=b" would read back as key a, and a line starting
    // with a bracket or semicolon is no entry at all.
    if (trimmedKey.isEmpty() || trimmedKey.contains(u'=') || trimmedKey.startsWith(u'[')
        || trimmedKey.startsWith(u';') || hasLineBreak(trimmedKey))
        throw std::invalid_argument(
            QStringLiteral("Invalid profile key name \"%1\"").arg(key).toStdString());

    QString flatValue = value;
    // The pair goes first, so that "a\r\nb" becomes "a b" with one space, not two.
    flatValue.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flatValue.replace(u'\r', u' ');
    flatValue.replace(u'\n', u' ');

    const std::optional<size_t> header = findSection(trimmedSection);
    if (!header) {
        // A new section is set off by one blank line, unless the file is empty or already ends in
        // one.
        if (!lines.empty() && !isBlank(lines.back().text))
            lines.push_back(lineFromText(QString()));
        lines.push_back(lineFromText(u'[' + trimmedSection + u']'));
        lines.push_back(lineFromText(trimmedKey + u'=' + flatValue));
        return;
    }

    if (const std::optional<size_t> entry = findKey(*header, trimmedKey)) {
        QString writtenKey;
        QString oldValue;
        splitEntry(lines[*entry].text, writtenKey, oldValue);
        // The key keeps the spelling it has in the file, but the spacing is normalised: writing 2
        // over "  Name = 1" gives "Name=2".
        lines[*entry] = lineFromText(writtenKey + u'=' + flatValue);
        return;
    }

    // After the section's last non-blank line, so a blank line that sets
    // off the next section stays where it is.
    size_t insertAt = *header + 1;
    // With the header at 0, entries at 1 and 2, a blank line at 3 and the next header at 4, the
    // new entry goes in at 3. In a section without entries it directly follows the header.
    const size_t end = sectionEnd(*header);
    for (size_t i = *header + 1; i < end; ++i) {
        if (!isBlank(lines[i].text))
            insertAt = i + 1;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                 lineFromText(trimmedKey + u'=' + flatValue));
}

void ProfileFile::save() const
{
    const auto fail = [this] {
        throw std::runtime_error(QStringLiteral("Unable to write to %1").arg(filePath).toStdString());
    };

    QByteArray data;
    if (byteOrderMark)
        data += utf8ByteOrderMark;
    for (const Line &line : lines) {
        data += line.bytes;
        data += lineEnding;
    }

    // Unbuffered, because a buffered short write (full disk, size limit) is
    // lost at commit() without an error and would replace the old file with
    // a truncated one.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
    // Throwing before commit() leaves the old file in place, since QSaveFile writes to a temporary
    // file until then.
    if (file.write(data) != data.size())
        fail();
    // commit() flushes, syncs to disk and renames over the old file.
    if (!file.commit())
        fail();
}

ProfileFile::Line ProfileFile::lineFromText(const QString &text)
{
    return Line{text, text.toUtf8()};
}

ProfileFile::Line ProfileFile::lineFromBytes(const QByteArray &bytes)
{
    // The encoding is chosen line by line, because lineFromText() adds UTF-8 lines to files that
    // may hold Windows-1252 ones. Stateless makes a sequence cut off at the end of the line an
    // error, which selects the fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = Windows1252::decode(bytes);
    return Line{text, bytes};
}

std::optional<QString> ProfileFile::sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    // Text after the closing bracket is ignored, so "[Main] note" names Main. Without that bracket
    // the line is no header and does not end the section before it.
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

bool ProfileFile::splitEntry(const QString &line, QString &key, QString &value)
{
    const QString trimmed = line.trimmed();
    // Only the first equals sign separates, so "a=b=c" gives key a and value "b=c". On false, key
    // and value are left untouched.
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0 || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return false;
    key = trimmed.left(equals).trimmed();
    value = trimmed.mid(equals + 1).trimmed();
    return true;
}

std::optional<size_t> ProfileFile::findSection(const QString &section) const
{
    const QString wanted = section.trimmed();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionName(lines[i].text);
        // If a section occurs twice, keys under the second header are not seen.
        if (name && sameName(*name, wanted))
            return i;
    }
    return std::nullopt;
}

// Returns the index just past the section, which is the next header or, for the last section,
// lines.size().
size_t ProfileFile::sectionEnd(size_t header) const
{
    size_t i = header + 1;
    while (i < lines.size() && !sectionName(lines[i].text))
        ++i;
    return i;
}

// Expects the index of a header line, as findSection() returns it, and searches no further than
// the next header.
std::optional<size_t> ProfileFile::findKey(size_t header, const QString &key) const
{
    const QString wanted = key.trimmed();
    const size_t end = sectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        QString name;
        QString value;
        if (splitEntry(lines[i].text, name, value) && sameName(name, wanted))
            return i;
    }
    return std::nullopt;
}
