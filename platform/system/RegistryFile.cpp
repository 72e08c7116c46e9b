#include "RegistryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace {

using Value = RegistryKey::Value;

// Far above any registry file of a user; a larger file is not one.
constexpr qint64 maxFileSize = 256 * 1024 * 1024;

bool isStringType(unsigned type)
{
    constexpr unsigned plainString = 1;
    constexpr unsigned expandableString = 2;
    return type == plainString || type == expandableString;
}

Value textValue(QString text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return Value{Value::Kind::Text, std::move(text)};
}

Value otherTypeValue() { return Value{Value::Kind::OtherType, QString()}; }

Value unreadableValue() { return Value{Value::Kind::Unreadable, QString()}; }

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

int octalDigitValue(QChar c) { return c >= u'0' && c <= u'7' ? c.unicode() - u'0' : -1; }

// The character a one-letter escape stands for, or nothing.
std::optional<char16_t> letterEscape(QChar letter)
{
    switch (letter.unicode()) {
    case u'a':
        return u'\a';
    case u'b':
        return u'\b';
    case u'e':
        return char16_t(0x1B);
    case u'f':
        return u'\f';
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    case u'v':
        return u'\v';
    default:
        return std::nullopt;
    }
}

// Whether a line that starts with these bytes may name a key: after blanks
// comes '[', or a character outside ASCII that may be Unicode white space.
bool mayStartKeyLine(QByteArrayView start)
{
    const QByteArrayView trimmed = start.trimmed();
    return !trimmed.isEmpty() && (trimmed.front() == '[' || static_cast<unsigned char>(trimmed.front()) >= 0x80);
}

// Reads a file line by line through a buffer of its own. Only the lines
// that needed(line) wants are handed out; the others are passed over in
// the buffer without being copied, so a large file costs time in
// proportion to its size and no memory beyond the buffer.
class LineScanner
{
public:
    explicit LineScanner(QFile &file) : file(file) { }

    template <typename Needed> std::optional<QByteArray> next(const Needed &needed)
    {
        QByteArray line; // a line that may be needed and runs past the buffer
        bool skipping = false;
        for (;;) {
            if (position == buffer.size() && !refill()) {
                if (!skipping && !line.isEmpty() && needed(line))
                    return line;
                return std::nullopt;
            }
            const char *begin = buffer.constData() + position;
            const qsizetype available = buffer.size() - position;
            const auto *newline = static_cast<const char *>(std::memchr(begin, '\n', available));
            const qsizetype length = newline ? newline - begin + 1 : available;
            const QByteArrayView piece(begin, length);
            position += length;
            if (skipping) {
                skipping = !newline;
                continue;
            }
            if (newline && line.isEmpty()) {
                if (needed(piece))
                    return piece.toByteArray();
                continue;
            }
            line += piece;
            if (newline) {
                if (needed(line))
                    return line;
                line.clear();
            } else if (!line.trimmed().isEmpty() && !needed(line)) {
                line.clear();
                skipping = true;
            }
        }
    }

private:
    bool refill()
    {
        constexpr qint64 blockSize = 64 * 1024;
        buffer = file.read(blockSize);
        position = 0;
        return !buffer.isEmpty();
    }

    QFile &file;
    QByteArray buffer;
    qsizetype position = 0;
};

} // namespace

QString RegistryFile::defaultUserRegPath()
{
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    return QDir(prefix.isEmpty() ? QDir::home().filePath(QStringLiteral(".wine")) : prefix)
        .filePath(QStringLiteral("user.reg"));
}

std::optional<RegistryKey> RegistryFile::openCurrentUserKey(const QString &keyPath, const QString &userRegFile)
{
    // A device or a pipe in the file's place would block the open or never
    // end the read.
    if (!QFileInfo(userRegFile).isFile())
        return std::nullopt;
    QFile file(userRegFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() > maxFileSize)
        return std::nullopt;

    std::optional<RegistryKey> key;
    bool hasSubkey = false;
    const QString subkeyPrefix = keyPath + u'\\';
    // Outside the key only key lines matter: the others are neither
    // copied nor decoded.
    const auto needed = [&key](QByteArrayView line) { return key || mayStartKeyLine(line); };
    LineScanner lines(file);
    while (const std::optional<QByteArray> bytes = lines.next(needed)) {
        const QString line = QString::fromUtf8(*bytes).trimmed();
        if (line.startsWith(u'[')) {
            if (key)
                break;
            const std::optional<QString> name = keyNameOfLine(line);
            if (name && name->compare(keyPath, Qt::CaseInsensitive) == 0)
                key.emplace(*name);
            else if (name && name->startsWith(subkeyPrefix, Qt::CaseInsensitive))
                hasSubkey = true;
            continue;
        }
        if (!key || !(line.startsWith(u'"') || line.startsWith(u'@')))
            continue;

        // "name"=data, or @=data for the key's unnamed value.
        qsizetype position = 1;
        QString name;
        if (line.front() == u'"') {
            const std::optional<QString> quotedName = unescape(line, position, u'"');
            if (!quotedName)
                continue;
            name = *quotedName;
        }
        const QStringView rest = QStringView(line).mid(position).trimmed();
        if (!rest.startsWith(u'='))
            continue;
        QString data = rest.mid(1).trimmed().toString();
        // Long binary data goes on over lines that end with a backslash.
        if (data.startsWith(u"hex")) {
            while (data.endsWith(u'\\')) {
                const std::optional<QByteArray> more = lines.next(needed);
                if (!more)
                    break;
                data.chop(1);
                data += QString::fromUtf8(*more).trimmed();
            }
        }
        key->setValue(name, parseData(data));
    }

    // A key that holds only subkeys has no line of its own, yet it exists.
    if (!key && hasSubkey)
        key.emplace(keyPath);
    return key;
}

std::optional<QString> RegistryFile::keyNameOfLine(QStringView line)
{
    qsizetype position = 1;
    return unescape(line, position, u']');
}

RegistryKey::Value RegistryFile::parseData(QStringView data)
{
    if (data.startsWith(u'"'))
        return parseQuotedText(data);
    const bool typedString = data.startsWith(u"str(");
    if (typedString || data.startsWith(u"hex(")) {
        qsizetype position = 4;
        const std::optional<unsigned> type = parseTypeNumber(data, position);
        if (!type)
            return unreadableValue();
        if (!isStringType(*type))
            return otherTypeValue();
        return typedString ? parseQuotedText(data.mid(position)) : parseHexText(data.mid(position));
    }
    if (data.startsWith(u"hex:") || data.startsWith(u"dword:"))
        return otherTypeValue();
    return unreadableValue();
}

RegistryKey::Value RegistryFile::parseQuotedText(QStringView data)
{
    if (!data.startsWith(u'"'))
        return unreadableValue();
    qsizetype position = 1;
    const std::optional<QString> text = unescape(data, position, u'"');
    if (!text || !data.mid(position).trimmed().isEmpty())
        return unreadableValue();
    return textValue(*text);
}

// Comma-separated bytes of UTF-16LE text.
RegistryKey::Value RegistryFile::parseHexText(QStringView data)
{
    QByteArray bytes;
    const QList<QStringView> items = data.split(u',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QStringView item = items[i].trimmed();
        if (item.isEmpty() && i == items.size() - 1)
            break; // no data at all, or a comma at the end
        if (item.isEmpty() || item.size() > 2)
            return unreadableValue();
        int byte = 0;
        for (const QChar c : item) {
            const int digit = hexDigitValue(c);
            if (digit < 0)
                return unreadableValue();
            byte = byte * 16 + digit;
        }
        bytes.append(static_cast<char>(byte));
    }
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        text.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                                | static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return textValue(std::move(text));
}

// The hexadecimal type of "str(N):" or "hex(N):", read from after the
// opening parenthesis; `position` ends after the colon.
std::optional<unsigned> RegistryFile::parseTypeNumber(QStringView data, qsizetype &position)
{
    constexpr int maxDigits = 8;
    unsigned type = 0;
    int digits = 0;
    for (; position < data.size() && hexDigitValue(data[position]) >= 0; ++position) {
        if (++digits > maxDigits)
            return std::nullopt;
        type = type * 16 + static_cast<unsigned>(hexDigitValue(data[position]));
    }
    if (digits == 0 || !data.mid(position).startsWith(u"):"))
        return std::nullopt;
    position += 2;
    return type;
}

// Text up to the unescaped `terminator`, read from `position`, which ends
// after the terminator. Nothing when an escape is malformed or the
// terminator is missing.
std::optional<QString> RegistryFile::unescape(QStringView text, qsizetype &position, QChar terminator)
{
    QString result;
    while (position < text.size()) {
        const QChar c = text[position++];
        if (c == terminator)
            return result;
        if (c != u'\\') {
            result.append(c);
            continue;
        }
        if (position >= text.size())
            return std::nullopt;
        const QChar escaped = text[position++];
        if (const std::optional<char16_t> control = letterEscape(escaped)) {
            result.append(QChar(*control));
        } else if (escaped == u'x') {
            // One UTF-16 code unit in up to four hexadecimal digits.
            unsigned unit = 0;
            int digits = 0;
            for (; digits < 4 && position < text.size() && hexDigitValue(text[position]) >= 0; ++digits)
                unit = unit * 16 + static_cast<unsigned>(hexDigitValue(text[position++]));
            if (digits == 0)
                return std::nullopt;
            result.append(QChar(static_cast<char16_t>(unit)));
        } else if (octalDigitValue(escaped) >= 0) {
            // Up to three octal digits, such as \0 for the zero character.
            unsigned unit = static_cast<unsigned>(octalDigitValue(escaped));
            for (int digits = 1; digits < 3 && position < text.size() && octalDigitValue(text[position]) >= 0; ++digits)
                unit = unit * 8 + static_cast<unsigned>(octalDigitValue(text[position++]));
            result.append(QChar(static_cast<char16_t>(unit)));
        } else {
            result.append(escaped);
        }
    }
    return std::nullopt;
}
