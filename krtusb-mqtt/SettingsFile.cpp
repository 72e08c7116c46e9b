/*
 * Reads a configuration file into a BridgeSettings. load() opens the file, checks its mode and
 * hands its text to apply(), which cuts it into lines, strips comments and looks each key up in
 * the table of keys(). The table pairs a key with a Setter, a function that parses the value,
 * stores it in one field and returns false when the value is bad. A bad line ends in fail(), which
 * throws, so parsing stops at the first one. apply() writes into the settings as it goes; load()
 * therefore gives it a copy and takes the result over at the end.
 */
#include "SettingsFile.h"

#include "Topics.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

[[noreturn]] void fail(const QString &path, int line, const QString &what)
{
    throw SettingsFile::Error(QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(what).toStdString());
}

// Takes lower-case 'on' and 'off' alone. For anything else, 'yes' and 'On' included, ok is false
// and the returned false means nothing.
bool parseSwitch(const QString &value, bool &ok)
{
    ok = true;
    if (value == QLatin1String("on"))
        return true;
    if (value == QLatin1String("off"))
        return false;
    ok = false;
    return false;
}

// Both bounds are allowed. A number out of range is still returned, so callers must look at ok
// before they use it; text that is no int, or too large for one, gives 0 with ok false.
int parseNumber(const QString &value, int lowest, int highest, bool &ok)
{
    const int number = value.toInt(&ok);
    ok = ok && number >= lowest && number <= highest;
    return number;
}

using Setter = std::function<bool(BridgeSettings &, const QString &)>;

// Like the other makers that take a field, this one binds a Setter to it by a pointer to member,
// so that one function serves several fields of the same type. It accepts any value, an empty one
// too.
Setter text(QString BridgeSettings::*field)
{
    return [field](BridgeSettings &s, const QString &v) {
        s.*field = v;
        return true;
    };
}

Setter onOff(bool BridgeSettings::*field)
{
    return [field](BridgeSettings &s, const QString &v) {
        bool ok = false;
        // A bad value leaves false in the field, whereas number() leaves its field alone. After an
        // error from apply() the settings are therefore not to be relied on.
        s.*field = parseSwitch(v, ok);
        return ok;
    };
}

Setter number(int BridgeSettings::*field, int lowest, int highest)
{
    return [field, lowest, highest](BridgeSettings &s, const QString &v) {
        bool ok = false;
        const int n = parseNumber(v, lowest, highest, ok);
        if (ok)
            s.*field = n;
        return ok;
    };
}

Setter device()
{
    return [](BridgeSettings &s, const QString &v) {
        bool ok = false;
        const int n = v.toInt(&ok);
        // KRTUSB_ONLY_DEVICE is a special value beside the indexes, which run from 0 to
        // KRTUSB_MAX_DEVICES - 1.
        ok = ok && (n == KRTUSB_ONLY_DEVICE || (n >= 0 && n < KRTUSB_MAX_DEVICES));
        if (ok)
            s.device = n;
        return ok;
    };
}

Setter baseTopic()
{
    return [](BridgeSettings &s, const QString &v) {
        // baseProblem() returns a reason when the topic is unusable, so a result here means
        // refusal. An empty topic is refused too, as it counts as one empty level.
        if (Topics::baseProblem(v))
            return false;
        s.baseTopic = v;
        return true;
    };
}

Setter interlock()
{
    return [](BridgeSettings &s, const QString &v) {
        QString problem;
        // The reason in problem is dropped: apply() builds its message from the table's text. An
        // empty value is valid and gives an Interlock without groups.
        const auto groups = Interlock::parse(v, problem);
        if (groups)
            s.interlock = *groups;
        return groups.has_value();
    };
}

// A word of Home Assistant's device classes, or none.
Setter deviceClass(QString BridgeSettings::*field)
{
    return [field](BridgeSettings &s, const QString &v) {
        const bool ok = v == QLatin1String("none") || (!v.isEmpty() && std::all_of(v.begin(), v.end(), [](QChar c) {
                            return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
                        }));
        // 'motion' is stored as typed and 'none' as an empty string; an empty value, or 'Door'
        // with its capital, is refused.
        if (ok)
            s.*field = v == QLatin1String("none") ? QString() : v;
        return ok;
    };
}

// The line without a comment: '#' at its start or after a blank begins one.
QString withoutComment(const QString &line)
{
    // A '#' inside a word stays: 'password = a#b' is kept whole, while 'port = 1883 # plain' is
    // cut before the '#'.
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == QLatin1Char('#') && (i == 0 || line[i - 1].isSpace()))
            return line.left(i);
    return line;
}

// What apply() needs for one key: how to store its value, and the words that complete 'is not ...'
// when the value is refused.
struct Key
{
    Setter set;
    const char *expected; // a source text, translated when shown
};

const std::map<QString, Key> &keys()
{
    // Built once, on the first call. QT_TRANSLATE_NOOP only marks the texts for the translation
    // tools, under the same context that apply() passes to translate(). The limits in a text are
    // written out by hand and have to be changed along with the Setter beside them.
    static const std::map<QString, Key> table{
        {QStringLiteral("host"),
         {text(&BridgeSettings::host), QT_TRANSLATE_NOOP("krtusb-mqtt", "a host name or address")}},
        {QStringLiteral("port"),
         {number(&BridgeSettings::port, 1, 65535), QT_TRANSLATE_NOOP("krtusb-mqtt", "a port from 1 to 65535")}},
        {QStringLiteral("client_id"),
         {text(&BridgeSettings::clientId), QT_TRANSLATE_NOOP("krtusb-mqtt", "a client ID")}},
        {QStringLiteral("username"),
         {text(&BridgeSettings::username), QT_TRANSLATE_NOOP("krtusb-mqtt", "a user name")}},
        {QStringLiteral("password"), {text(&BridgeSettings::password), QT_TRANSLATE_NOOP("krtusb-mqtt", "a password")}},
        {QStringLiteral("tls"), {onOff(&BridgeSettings::tls), QT_TRANSLATE_NOOP("krtusb-mqtt", "on or off")}},
        {QStringLiteral("ca_file"), {text(&BridgeSettings::caFile), QT_TRANSLATE_NOOP("krtusb-mqtt", "a file")}},
        {QStringLiteral("cert_file"), {text(&BridgeSettings::certFile), QT_TRANSLATE_NOOP("krtusb-mqtt", "a file")}},
        {QStringLiteral("key_file"), {text(&BridgeSettings::keyFile), QT_TRANSLATE_NOOP("krtusb-mqtt", "a file")}},
        {QStringLiteral("base_topic"),
         {baseTopic(),
          QT_TRANSLATE_NOOP("krtusb-mqtt",
                            "a topic without + or #, empty levels or a leading /, of at most 200 bytes")}},
        {QStringLiteral("period"),
         {number(&BridgeSettings::periodSeconds, 1, 3600), QT_TRANSLATE_NOOP("krtusb-mqtt", "seconds from 1 to 3600")}},
        {QStringLiteral("discovery"),
         {onOff(&BridgeSettings::discovery), QT_TRANSLATE_NOOP("krtusb-mqtt", "on or off")}},
        {QStringLiteral("output_device_class"),
         {deviceClass(&BridgeSettings::outputDeviceClass),
          QT_TRANSLATE_NOOP("krtusb-mqtt", "a device class (switch, outlet) or none")}},
        {QStringLiteral("input_device_class"),
         {deviceClass(&BridgeSettings::inputDeviceClass),
          QT_TRANSLATE_NOOP("krtusb-mqtt", "a device class (door, motion, ...) or none")}},
        {QStringLiteral("interlock"),
         {interlock(),
          QT_TRANSLATE_NOOP("krtusb-mqtt",
                            "groups of outputs 0 to 15 such as 0,1 2,3, each output in one group only")}},
        {QStringLiteral("device"), {device(), QT_TRANSLATE_NOOP("krtusb-mqtt", "a device index from 0 to 31, or -3")}},
        {QStringLiteral("names_file"), {text(&BridgeSettings::namesFile), QT_TRANSLATE_NOOP("krtusb-mqtt", "a file")}},
    };
    return table;
}

} // namespace

QString SettingsFile::defaultPath()
{
    return QDir(UserFolders::configHome()).filePath(QStringLiteral("krtusb-mqtt.conf"));
}

void SettingsFile::apply(const QString &text, const QString &path, BridgeSettings &settings)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // The comment goes first and the blanks after it, so that a line with only an indented
        // comment ends up empty. trimmed() also removes the carriage return of Windows line ends.
        const QString line = withoutComment(lines[i]).trimmed();
        const int number = i + 1;
        if (line.isEmpty())
            continue;
        // The first '=' divides the line, so a value may hold more of them: 'password = a=b' gives
        // 'a=b'.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            fail(path, number, QCoreApplication::translate("krtusb-mqtt", "expected key = value"));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // A key given twice is no error: the later line overwrites the earlier one.
        const auto found = keys().find(key);
        if (found == keys().end())
            fail(path, number, QCoreApplication::translate("krtusb-mqtt", "unknown key '%1'").arg(key));
        // found is valid here because fail() does not return. arg() with three arguments fills
        // them in one pass, so a '%3' typed in the value is not taken for a placeholder.
        if (!found->second.set(settings, value))
            fail(path, number,
                 QCoreApplication::translate("krtusb-mqtt", "%1 '%2' is not %3")
                     .arg(key, value, QCoreApplication::translate("krtusb-mqtt", found->second.expected)));
    }
}

void SettingsFile::load(const QString &path, BridgeSettings &settings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QCoreApplication::translate("krtusb-mqtt", "%1: cannot read the configuration: %2")
                        .arg(path, file.errorString())
                        .toStdString());
    // The mode of the file opened, not of whatever the name leads to later.
    struct stat info;
    if (::fstat(file.handle(), &info) != 0)
        throw Error(QCoreApplication::translate("krtusb-mqtt", "%1: cannot examine the configuration: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno)))
                        .toStdString());
    // The permission bits in octal, as chmod takes them: a regular file's 0100644 becomes '0644'.
    const QString mode = QStringLiteral("%1").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    // Whoever may change the file chooses the broker and what the board does.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        throw Error(
            QCoreApplication::translate("krtusb-mqtt",
                                        "%1 has mode %2: users other than its owner may change it, and with it which "
                                        "broker drives the board; make it writable by its owner alone with: chmod "
                                        "go-w %1")
                .arg(path, mode)
                .toStdString());
    // The work is done on a copy, so that a bad line or a readable password leaves the caller's
    // settings as they were.
    BridgeSettings read = settings;
    apply(QString::fromUtf8(file.readAll()), path, read);
    // This check has to wait for the parsing, which shows whether there is a password at all: mode
    // 0644 passes without one and is refused with one. A password that the settings held before
    // counts too.
    if (!read.password.isEmpty() && (info.st_mode & (S_IRGRP | S_IROTH)))
        throw Error(QCoreApplication::translate("krtusb-mqtt",
                                                "%1 has mode %2 and holds a password that other users can read; "
                                                "make it yours alone with: chmod 600 %1")
                        .arg(path, mode)
                        .toStdString());
    settings = read;
}
