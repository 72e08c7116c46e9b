/*
 * Edits a profile of sections and key=value lines while leaving the text of untouched lines as its
 * original bytes. load reads the file into one buffer, splitLines records each line as an offset
 * and size in it, and indexSections finds the headers; keysOf indexes a section's keys when they
 * are first needed. writeString leaves the buffer alone and keeps replaced and added lines apart
 * from it, where readString finds them too, and save joins it all into a new file. The constructor
 * reads nothing, so load must come before any call that should see the file's content.
 */
#include "ProfileFile.h"

#include "SafeFolder.h"
#include "Windows1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <stdexcept>

namespace {

const QByteArray utf8ByteOrderMark("\xEF\xBB\xBF");
const QByteArray utf16LEByteOrderMark("\xFF\xFE");
const QByteArray utf16BEByteOrderMark("\xFE\xFF");

// Far above any profile a program keeps; a larger file is not one.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;

bool isBlank(const QString &line) { return line.trimmed().isEmpty(); }

bool hasLineBreak(const QString &text) { return text.contains(u'\n') || text.contains(u'\r'); }

// Strips one matching pair only; a lone quote character is too short to be a pair and stays.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

ProfileFile::ProfileFile(QString path) : filePath(QFileInfo(path).absoluteFilePath()) { }

const QString &ProfileFile::path() const { return filePath; }

void ProfileFile::load()
{
    // Everything is reset first, unsaved edits included, so a second load starts afresh and a file
    // that does not exist gives an empty profile with line feed endings, not an error.
    m_data.clear();
    m_encoding = Encoding::Bytes;
    m_utf8ByteOrderMark = false;
    m_lineEnding = QStringLiteral("\n");
    m_notUnderstood.clear();
    m_lines.clear();
    m_changedLines.clear();
    m_sections.clear();
    m_sectionByName.clear();
    const QFileInfo info(filePath);
    if (!info.exists())
        return;

    const auto fail = [this](const QString &why) {
        throw std::runtime_error(
            QCoreApplication::translate("ProfileFile", "Unable to read %1: %2").arg(filePath, why).toStdString());
    };
    // A device or a pipe in the file's place would block the open or never
    // end the read.
    if (!info.isFile())
        fail(QCoreApplication::translate("ProfileFile", "not a regular file"));
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    // Checked before the read, so that an oversized file is not brought into memory; exactly 16
    // MiB still passes.
    if (file.size() > maxFileSize)
        fail(QCoreApplication::translate("ProfileFile", "larger than 16 MiB"));
    m_data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());

    // The mark is cut from the buffer so that line offsets count from the first character of text;
    // save and loadedBytes put it back from what is noted here.
    if (m_data.startsWith(utf8ByteOrderMark)) {
        m_utf8ByteOrderMark = true;
        m_data.remove(0, utf8ByteOrderMark.size());
    } else if (m_data.startsWith(utf16LEByteOrderMark)) {
        m_encoding = Encoding::Utf16LE;
        m_data.remove(0, utf16LEByteOrderMark.size());
    } else if (m_data.startsWith(utf16BEByteOrderMark)) {
        m_encoding = Encoding::Utf16BE;
        m_data.remove(0, utf16BEByteOrderMark.size());
    }
    // This also catches UTF-16 text without a byte order mark if it holds ASCII characters, since
    // each of those carries a zero byte.
    if (m_encoding == Encoding::Bytes && m_data.contains('\0'))
        m_notUnderstood = QCoreApplication::translate("ProfileFile", "it holds zero bytes, which no text line holds");
    splitLines();
    indexSections();
}

// One pass over the file's code units, splitting at CR LF, LF or CR alone.
void ProfileFile::splitLines()
{
    const qsizetype unit = m_encoding == Encoding::Bytes ? 1 : 2;
    // In UTF-16 only whole two-byte units are scanned: 6 bytes of a 7-byte text.
    const qsizetype whole = m_data.size() - m_data.size() % unit;
    const char *bytes = m_data.constData();
    const auto codeUnit = [&](qsizetype at) {
        return m_encoding == Encoding::Bytes ? char16_t(uchar(bytes[at])) : codeUnitAt(at);
    };

    // The line end seen first: a line feed, a carriage return, or both.
    std::u16string_view firstEnding;
    qsizetype start = 0;
    for (qsizetype at = 0; at < whole; at += unit) {
        const char16_t c = codeUnit(at);
        if (c != u'\n' && c != u'\r')
            continue;
        // For the bytes a, CR, LF, b the first line has offset 0 and size 1, and stepping over the
        // pair makes the next one start at 3. Without that step the LF would count as the end of
        // another, empty line.
        const bool pair = c == u'\r' && at + unit < whole && codeUnit(at + unit) == u'\n';
        const std::u16string_view ending = pair ? u"\r\n" : c == u'\r' ? u"\r" : u"\n";
        m_lines.push_back(Span{start, at - start});
        if (firstEnding.empty())
            firstEnding = ending;
        else if (ending != firstEnding && m_notUnderstood.isEmpty())
            m_notUnderstood = QCoreApplication::translate("ProfileFile", "its lines end in more than one way");
        if (pair)
            at += unit;
        // After a final line break start equals whole, so no empty line is recorded behind it.
        start = at + unit;
    }
    // Half a UTF-16 character at the end cannot be written back in step
    // with the rest; it is left out (and reported below).
    if (start < whole)
        m_lines.push_back(Span{start, whole - start});
    // The first ending seen becomes the one save writes after every line; a file without any keeps
    // the line feed set by load.
    if (!firstEnding.empty())
        m_lineEnding = QString::fromUtf16(firstEnding.data(), firstEnding.size());

    if (m_encoding != Encoding::Bytes && m_notUnderstood.isEmpty()) {
        QStringDecoder decoder(m_encoding == Encoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                               QStringConverter::Flag::Stateless);
        const QString text = decoder(m_data);
        if (decoder.hasError() || !text.isValidUtf16() || whole != m_data.size())
            m_notUnderstood = QCoreApplication::translate("ProfileFile", "its UTF-16 text is broken");
    }
}

// For UTF-16 the caller must keep at + 1 inside the buffer. The bytes 41 00 in little endian and
// 00 41 in big endian both give 0x0041.
char16_t ProfileFile::codeUnitAt(qsizetype at) const
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(m_data.constData());
    switch (m_encoding) {
    case Encoding::Utf16LE:
        return char16_t(bytes[at] | bytes[at + 1] << 8);
    case Encoding::Utf16BE:
        return char16_t(bytes[at] << 8 | bytes[at + 1]);
    case Encoding::Bytes:
        break;
    }
    return bytes[at];
}

// Works on raw code units, without decoding the line. Returns 0 for a line that is empty or holds
// only spaces and tabs.
char16_t ProfileFile::firstNonBlank(size_t index) const
{
    const qsizetype unit = m_encoding == Encoding::Bytes ? 1 : 2;
    const Span span = m_lines[index];
    for (qsizetype at = span.offset; at + unit <= span.offset + span.size; at += unit) {
        const char16_t c = codeUnitAt(at);
        if (c != u' ' && c != u'\t')
            return c;
    }
    return 0;
}

// lastText is the last line that is not blank, comments included, and becomes the place after
// which new keys go. With the lines [A], x=1, an empty one and [B], counted from 0, section A gets
// end 3 and insertAfter 1, so an added key lands above the empty line.
void ProfileFile::indexSections()
{
    std::optional<size_t> open; // the section whose lines are being passed
    size_t lastText = 0;
    const auto close = [&](size_t end) {
        if (open) {
            m_sections[*open].end = end;
            m_sections[*open].insertAfter = lastText;
        }
        open.reset();
    };
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // Most lines show at their first character that they are text and
        // no header; only the others are decoded.
        const char16_t first = firstNonBlank(i);
        if (first == 0)
            continue;
        if (first > u' ' && first < 0x80 && first != u'[') {
            lastText = i;
            continue;
        }
        const QString line = fileLine(i);
        const std::optional<QString> name = sectionName(line);
        if (!name) {
            if (!isBlank(line))
                lastText = i;
            continue;
        }
        // The section before must be closed while lastText still names its own last line. Only
        // then does the header count as text, so that a section without entries takes new keys
        // right below its header.
        close(i);
        lastText = i;
        const QString folded = foldedName(*name);
        // A later header of the same name only ends the section before it.
        if (m_sectionByName.contains(folded))
            continue;
        open = m_sections.size();
        m_sectionByName.insert(folded, *open);
        Section section;
        section.header = i;
        m_sections.push_back(std::move(section));
    }
    close(m_lines.size());
}

// An 8-bit file is judged line by line: a line that is valid UTF-8 is read as such, any other as
// Windows-1252, so one file may hold both. A line whose only non-ASCII byte is E9, for instance,
// is not valid UTF-8 and takes the second way.
QString ProfileFile::decode(QByteArrayView bytes) const
{
    switch (m_encoding) {
    case Encoding::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE, QStringConverter::Flag::Stateless)(bytes);
    case Encoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE, QStringConverter::Flag::Stateless)(bytes);
    case Encoding::Bytes:
        break;
    }
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : Windows1252::decode(bytes);
}

// An 8-bit file gets new text as UTF-8 even where the old line was Windows-1252; decode judges
// each line by itself and so still reads both.
QByteArray ProfileFile::encode(const QString &text) const
{
    switch (m_encoding) {
    case Encoding::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE, QStringConverter::Flag::Stateless)(text);
    case Encoding::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE, QStringConverter::Flag::Stateless)(text);
    case Encoding::Bytes:
        break;
    }
    return text.toUtf8();
}

QString ProfileFile::fileLine(size_t index) const
{
    // An edited line must be taken from here, because the buffer keeps the old text until the next
    // load.
    if (const auto changed = m_changedLines.constFind(index); changed != m_changedLines.cend())
        return decode(*changed);
    const Span span = m_lines[index];
    return decode(QByteArrayView(m_data).sliced(span.offset, span.size));
}

QByteArray ProfileFile::lineBytes(const Slot &slot, const Section &section) const
{
    // slot.index counts within section.added when slot.added is set, and within the lines of the
    // file otherwise.
    if (slot.added)
        return section.added[slot.index];
    if (const auto changed = m_changedLines.constFind(slot.index); changed != m_changedLines.cend())
        return *changed;
    const Span span = m_lines[slot.index];
    return m_data.sliced(span.offset, span.size);
}

QHash<QString, ProfileFile::Slot> &ProfileFile::keysOf(const Section &section) const
{
    // The index is built on first use and then kept, so writeString has to enter each key it adds:
    // later calls return the stored index without looking at the lines again.
    if (section.keys)
        return *section.keys;
    QHash<QString, Slot> &keys = section.keys.emplace();
    // The first line of a key counts: a later duplicate must not replace it.
    const auto note = [&](const QString &line, Slot slot) {
        QString key;
        QString value;
        if (splitEntry(line, key, value) && !keys.contains(foldedName(key)))
            keys.insert(foldedName(key), slot);
    };
    if (section.header) {
        for (size_t i = *section.header + 1; i < section.end; ++i) {
            if (!noteAsciiKey(i, keys))
                note(fileLine(i), Slot{false, i});
        }
    }
    // For a section made by writeString these lines begin with its header, perhaps after a blank
    // line; splitEntry refuses both, so only entries are noted.
    for (size_t i = 0; i < section.added.size(); ++i)
        note(decode(section.added[i]), Slot{true, i});
    return keys;
}

// The common case without decoding the line: an unchanged 8-bit line whose
// key is plain ASCII. False when the line needs the full rules.
bool ProfileFile::noteAsciiKey(size_t index, QHash<QString, Slot> &keys) const
{
    if (m_encoding != Encoding::Bytes || m_changedLines.contains(index))
        return false;
    const Span span = m_lines[index];
    QByteArrayView line = QByteArrayView(m_data).sliced(span.offset, span.size);
    const auto isBlankByte = [](char c) { return c == ' ' || c == '\t'; };
    while (!line.isEmpty() && isBlankByte(line.front()))
        line = line.sliced(1);
    if (line.isEmpty() || line.front() <= ' ' || uchar(line.front()) >= 0x80)
        return false;
    if (line.front() == ';' || line.front() == '[')
        return true; // a comment, or no entry
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return true;
    QByteArrayView key = line.first(equals);
    while (!key.isEmpty() && isBlankByte(key.back()))
        key.chop(1);
    // Bytes outside ASCII need decode to become letters, and control characters can be white space
    // that the full rules trim, so both are left to splitEntry.
    if (std::any_of(key.begin(), key.end(), [](char c) { return c < ' ' || uchar(c) >= 0x80; }))
        return false;
    // For ASCII, toLower gives the same result as foldedName, which the lookups use: a line "
    // Speed = 9" is stored under speed.
    const QString folded = QString::fromLatin1(key).toLower();
    if (!keys.contains(folded))
        keys.insert(folded, Slot{false, index});
    return true;
}

std::optional<size_t> ProfileFile::sectionIndex(const QString &section) const
{
    const auto found = m_sectionByName.constFind(foldedName(section.trimmed()));
    return found == m_sectionByName.cend() ? std::nullopt : std::optional<size_t>(*found);
}

bool ProfileFile::hasSection(const QString &section) const { return sectionIndex(section).has_value(); }

// A key that is present with nothing after its = gives an empty string, not the default. Unsaved
// edits are seen as well, since lineBytes returns the changed or added line.
QString ProfileFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    QString result;
    bool found = false;
    if (const std::optional<size_t> index = sectionIndex(section)) {
        const Section &inFile = m_sections[*index];
        const QHash<QString, Slot> &keys = keysOf(inFile);
        if (const auto entry = keys.constFind(foldedName(key.trimmed())); entry != keys.cend()) {
            QString name;
            splitEntry(decode(lineBytes(*entry, inFile)), name, result);
            result = unquoted(result);
            found = true;
        }
    }
    if (!found) {
        // The platform strips trailing blanks from the default as well.
        result = defaultValue;
        while (!result.isEmpty() && result.back().isSpace())
            result.chop(1);
    }
    return result.left(maxValueLength);
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString trimmedSection = section.trimmed();
    const QString trimmedKey = key.trimmed();
    if (trimmedSection.isEmpty() || trimmedSection.contains(u']') || hasLineBreak(trimmedSection))
        throw std::invalid_argument(QStringLiteral("Invalid profile section name \"%1\"").arg(section).toStdString());
    // Such keys could not be read back: one holding = would be split too early, one beginning with
    // [ or ; would be taken for a header or a comment, and a line break would make two lines of
    // one. Both names are checked before anything is changed, so a throw leaves the profile as it
    // was.
    if (trimmedKey.isEmpty() || trimmedKey.contains(u'=') || trimmedKey.startsWith(u'[') || trimmedKey.startsWith(u';')
        || hasLineBreak(trimmedKey))
        throw std::invalid_argument(QStringLiteral("Invalid profile key name \"%1\"").arg(key).toStdString());

    QString flatValue = value;
    // The pair goes first so that CR LF becomes one space and not two.
    flatValue.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    flatValue.replace(u'\r', u' ');
    flatValue.replace(u'\n', u' ');

    std::optional<size_t> index = sectionIndex(trimmedSection);
    if (!index) {
        // New sections go at the end, set off by a blank line; every new
        // section before this one ends in an entry.
        const bool newSectionBefore = !m_sections.empty() && !m_sections.back().header;
        // The first new section of an empty profile thus starts with its header, and a file that
        // already ends in a blank line does not get a second one.
        const bool fileEndsInText = !m_lines.empty() && !isBlank(fileLine(m_lines.size() - 1));
        Section created;
        if (newSectionBefore || fileEndsInText)
            created.added.push_back(QByteArray());
        // The header is kept as an added line while created.header stays empty; that is how keysOf
        // and save tell a new section from one in the file.
        created.added.push_back(encode(u'[' + trimmedSection + u']'));
        index = m_sections.size();
        m_sectionByName.insert(foldedName(trimmedSection), *index);
        m_sections.push_back(std::move(created));
    }
    Section &target = m_sections[*index];
    QHash<QString, Slot> &keys = keysOf(target);
    const QString foldedKey = foldedName(trimmedKey);

    // The key keeps the spelling it has in the file, but blanks around it and the value are not
    // kept: writing 10 to speed turns "Speed = 9" into "Speed=10". The line stays in its place, so
    // its slot remains valid.
    if (const auto entry = keys.constFind(foldedKey); entry != keys.cend()) {
        QString writtenKey;
        QString oldValue;
        splitEntry(decode(lineBytes(*entry, target)), writtenKey, oldValue);
        const QByteArray line = encode(writtenKey + u'=' + flatValue);
        if (entry->added)
            target.added[entry->index] = line;
        else
            m_changedLines.insert(entry->index, line);
        return;
    }
    target.added.push_back(encode(trimmedKey + u'=' + flatValue));
    keys.insert(foldedKey, Slot{true, target.added.size() - 1});
}

// The object itself is left as it is: offsets and edits still refer to the bytes load read, so
// saving again builds the file from the same base.
void ProfileFile::save() const
{
    // New keys go after the last entry of their section, so a blank line
    // that sets off the next section stays where it is.
    QHash<size_t, const Section *> additionsAfter;
    // insertAfter lies between a section's header and its end, so no two sections share a line and
    // one entry per line is enough.
    for (const Section &section : m_sections) {
        if (section.header && !section.added.empty())
            additionsAfter.insert(section.insertAfter, &section);
    }
    const QByteArray ending = encode(m_lineEnding);
    QByteArray data;
    data.reserve(m_data.size() + 4096);
    switch (m_encoding) {
    case Encoding::Utf16LE:
        data += utf16LEByteOrderMark;
        break;
    case Encoding::Utf16BE:
        data += utf16BEByteOrderMark;
        break;
    case Encoding::Bytes:
        if (m_utf8ByteOrderMark)
            data += utf8ByteOrderMark;
        break;
    }
    const auto appendAdded = [&](const Section &section) {
        for (const QByteArray &line : section.added) {
            data += line;
            data += ending;
        }
    };
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (const auto changed = m_changedLines.constFind(i); changed != m_changedLines.cend()) {
            data += *changed;
        } else {
            const Span span = m_lines[i];
            data += QByteArrayView(m_data).sliced(span.offset, span.size);
        }
        // A last line that had no ending in the file gets one too; otherwise lines added after it
        // would run on from it.
        data += ending;
        if (const auto section = additionsAfter.constFind(i); section != additionsAfter.cend())
            appendAdded(**section);
    }
    // New sections follow the file's own lines in the order they were created.
    for (const Section &section : m_sections) {
        if (!section.header)
            appendAdded(section);
    }

    SafeFolder(filePath, SafeFolder::Missing::Refuse).replaceFile(QFileInfo(filePath).fileName(), data);
}

// Gives what load read, without edits. Unlike save it copies the buffer whole, so mixed line
// endings, an unended last line and an odd last byte all stay as they were.
QByteArray ProfileFile::loadedBytes() const
{
    switch (m_encoding) {
    case Encoding::Utf16LE:
        return utf16LEByteOrderMark + m_data;
    case Encoding::Utf16BE:
        return utf16BEByteOrderMark + m_data;
    case Encoding::Bytes:
        break;
    }
    return m_utf8ByteOrderMark ? utf8ByteOrderMark + m_data : m_data;
}

// The last ] closes the name, so [a]b] is named a]b, and whatever follows it is ignored. A line
// with [ but no ] is no header, and indexSections passes it as text.
std::optional<QString> ProfileFile::sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// Splits at the first =, so a=b=c gives the key a and the value b=c. When it returns false, key
// and value are left untouched.
bool ProfileFile::splitEntry(const QString &line, QString &key, QString &value)
{
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(u'=');
    if (equals < 0 || trimmed.startsWith(u';') || trimmed.startsWith(u'['))
        return false;
    key = trimmed.left(equals).trimmed();
    value = trimmed.mid(equals + 1).trimmed();
    return true;
}

// The section and key indexes are both keyed by this form, so a name has to be trimmed and folded
// before it is looked up or inserted.
QString ProfileFile::foldedName(const QString &name) { return name.toCaseFolded(); }
