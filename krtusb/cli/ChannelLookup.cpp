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

const char *kindWord(ChannelKind kind) { return kind == ChannelKind::Output ? "output" : "input"; }

int firstIndexOf(ChannelKind kind) { return kind == ChannelKind::Output ? 0 : kChannelCount; }

std::string numbersText(const std::vector<int> &channels)
{
    std::string text;
    for (std::size_t i = 0; i < channels.size(); ++i)
        text += (i == 0 ? "" : i + 1 == channels.size() ? " and " : ", ") + std::to_string(channels[i]);
    return text;
}

} // namespace

ChannelLookup::ChannelLookup(QStringList readOrder, bool registryFallback)
    : m_readOrder(std::move(readOrder)), m_registryFallback(registryFallback)
{ }

ChannelLookup ChannelLookup::besideThisProgram()
{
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
    if (looksLikeNumber(word))
        return static_cast<int32_t>(NumberArgument{kindWord(kind), 0, kChannelCount - 1}.parse(word));
    return channelNamed(QString::fromStdString(word), kind, word);
}

QString ChannelLookup::nameOf(int32_t channel, ChannelKind kind) { return names()[firstIndexOf(kind) + channel]; }

const ChannelNames::Names &ChannelLookup::names()
{
    if (m_names)
        return *m_names;
    try {
        ChannelNames::Found found = ChannelNames::readFirst(m_readOrder);
        m_source = found.path;
        m_names = found.names;
        if (found.path.isEmpty()) {
            m_source = QStringLiteral("any names file (looked for ") + m_readOrder.join(QStringLiteral(", ")) + ")";
            if (m_registryFallback) {
                // Without a names file relaydesk shows the registry key's names.
                if (const auto key = RegistryFile::openCurrentUserKey(ChannelNames::kRegistryKey)) {
                    ChannelNames::readRegistry(*key, *m_names);
                    m_source = QStringLiteral("the registry key ") + ChannelNames::kRegistryKey + " of "
                        + RegistryFile::defaultUserRegPath() + " (no names file at "
                        + m_readOrder.join(QStringLiteral(", ")) + ")";
                }
            }
        }
    } catch (const std::exception &e) {
        throw CliError(std::string("the channel names cannot be read: ") + e.what());
    }
    return *m_names;
}

int32_t ChannelLookup::channelNamed(const QString &name, ChannelKind kind, const std::string &word)
{
    const ChannelNames::Names &all = names();
    std::vector<int> matches;
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int channel = 0; channel < kChannelCount; ++channel) {
            const QString &candidate = all[firstIndexOf(kind) + channel];
            if (!candidate.isEmpty() && name.compare(candidate, sensitivity) == 0)
                matches.push_back(channel);
        }
        if (!matches.empty())
            break;
    }
    const std::string kindText = kindWord(kind);
    const std::string source = m_source.toStdString();
    if (matches.empty())
        throw CliError(kindText + " '" + word + "' is neither a number from 0 to 15 nor a name in " + source);
    if (matches.size() > 1)
        throw CliError(kindText + " name '" + word + "' is used by " + kindText + "s " + numbersText(matches) + " in "
                       + source + "; give the number");
    return matches.front();
}

} // namespace krtusb
