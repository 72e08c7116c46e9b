/*
 * Resolves a command-line word to a channel number, either by parsing it or by matching it against
 * the channel names. channel() chooses between the two; only the name path and nameOf() call
 * names(), which reads the names on first use and keeps them in m_names, with m_source describing
 * their origin for error messages. Output and input names share one array, outputs first, so each
 * access is offset by firstIndexOf(). The factories differ in which files are tried and whether
 * the registry may stand in.
 */
#include "ChannelLookup.h"

#include "Board.h"
#include "CliError.h"
#include "NamesFileLocation.h"
#include "NumberArgument.h"
#include "RegistryFile.h"
#include "UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <vector>

namespace krtusb {

namespace {

// Returns the English source text; the messages below pass it through phrase() to translate it.
const char *kindWord(ChannelKind kind)
{
    return kind == ChannelKind::Output ? QT_TRANSLATE_NOOP("krtusb", "output") : QT_TRANSLATE_NOOP("krtusb", "input");
}

// Output 3 is entry 3 of the names, input 3 is entry kChannelCount + 3.
int firstIndexOf(ChannelKind kind) { return kind == ChannelKind::Output ? 0 : kChannelCount; }

// Joins as in a sentence: 2, 5 and 9 become "2, 5 and 9", and two numbers get only the "and".
std::string numbersText(const std::vector<int> &channels)
{
    std::string text;
    for (std::size_t i = 0; i < channels.size(); ++i)
        text += (i == 0                         ? std::string()
                     : i + 1 == channels.size() ? phrase(QT_TRANSLATE_NOOP("krtusb", " and "))
                                                : ", ")
            + std::to_string(channels[i]);
    return text;
}

} // namespace

ChannelLookup::ChannelLookup(QStringList readOrder, bool registryFallback)
    : m_readOrder(std::move(readOrder)), m_registryFallback(registryFallback)
{ }

ChannelLookup ChannelLookup::besideThisProgram()
{
    // On Linux this link leads to the running executable. Resolving it finds the real folder even
    // when the tool was started through a symbolic link or from another directory.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return forProgram(QFileInfo(self).dir().filePath(QStringLiteral("relaydesk")));
}

ChannelLookup ChannelLookup::forProgram(const QString &relaydeskPath)
{
    return ChannelLookup(NamesFileLocation(relaydeskPath, UserFolders::configHome()).readOrder(), true);
}

ChannelLookup ChannelLookup::forFile(const QString &path) { return ChannelLookup({path}, false); }

int32_t ChannelLookup::channel(const std::string &word, ChannelKind kind)
{
    // Numbers are tried first, so they work even when the names cannot be read, and a channel
    // whose name looks like a number cannot be reached by that name.
    if (looksLikeNumber(word))
        return static_cast<int32_t>(NumberArgument{kindWord(kind), 0, kChannelCount - 1}.parse(word));
    return channelNamed(QString::fromStdString(word), kind, word);
}

// The channel must be in range: a number past the last output would land among the input names.
QString ChannelLookup::nameOf(int32_t channel, ChannelKind kind) { return names()[firstIndexOf(kind) + channel]; }

const ChannelNames::Names &ChannelLookup::names()
{
    // One read serves the whole life of the object, so a names file edited meanwhile is not
    // noticed.
    if (m_names)
        return *m_names;
    try {
        ChannelNames::Found found = ChannelNames::readFirst(m_readOrder);
        m_source = found.path;
        m_names = found.names;
        if (found.path.isEmpty()) {
            // Worded to complete "nor a name in ...", so that a failed lookup lists the places
            // searched. It is replaced below if the registry key opens.
            m_source = QString::fromStdString(message(QT_TRANSLATE_NOOP("krtusb", "any names file (looked for %1)"),
                                                      {m_readOrder.join(QStringLiteral(", ")).toStdString()}));
            if (m_registryFallback) {
                // Without a names file relaydesk shows the registry key's names.
                if (const auto key = RegistryFile::openCurrentUserKey(ChannelNames::kRegistryKey)) {
                    ChannelNames::readRegistry(*key, *m_names);
                    m_source = QString::fromStdString(
                        message(QT_TRANSLATE_NOOP("krtusb", "the registry key %1 of %2 (no names file at %3)"),
                                {QString(ChannelNames::kRegistryKey).toStdString(),
                                 RegistryFile::defaultUserRegPath().toStdString(),
                                 m_readOrder.join(QStringLiteral(", ")).toStdString()}));
                }
            }
        }
    } catch (const std::exception &e) {
        // Turns any failure to read into the tool's own error type, keeping the reason.
        throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "the channel names cannot be read: %1"), {e.what()}));
    }
    return *m_names;
}

int32_t ChannelLookup::channelNamed(const QString &name, ChannelKind kind, const std::string &word)
{
    const ChannelNames::Names &all = names();
    std::vector<int> matches;
    // The second pass runs only if the first found nothing. With channels "Pump" and "pump", the
    // word "Pump" picks the first, while "PUMP" matches both and is refused.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            const QString &candidate = all[firstIndexOf(kind) + channel];
            // Unnamed channels are passed over, so an empty word matches none of them.
            if (!candidate.isEmpty() && name.compare(candidate, sensitivity) == 0)
                matches.push_back(channel);
        }
        if (!matches.empty())
            break;
    }
    const std::string source = m_source.toStdString();
    if (matches.empty())
        throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "%1 '%2' is neither a number from 0 to 15 nor a name in %3"),
                               {phrase(kindWord(kind)), word, source}));
    if (matches.size() > 1)
        throw CliError(message(kind == ChannelKind::Output
                                   ? QT_TRANSLATE_NOOP("krtusb",
                                                       "output name '%1' is used by outputs %2 in %3; give "
                                                       "the number")
                                   : QT_TRANSLATE_NOOP("krtusb",
                                                       "input name '%1' is used by inputs %2 in %3; give "
                                                       "the number"),
                               {word, numbersText(matches), source}));
    return matches.front();
}

} // namespace krtusb
