#pragma once

#include "ChannelNames.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string>

namespace krtusb {

enum class ChannelKind { Output, Input };

// An output or input as a command line names it: its number, or the
// channel name relaydesk keeps for it. The names are read only when a word
// is not a number, from the first names file that exists (or, when none
// does, the registry key), as relaydesk reads them; nothing is ever written.
// A name matches exactly first, then regardless of letter case; a name
// that two channels of the kind share is refused.
class ChannelLookup
{
public:
    // The names file of the relaydesk installed beside this program.
    static ChannelLookup besideThisProgram();
    // The names file of a relaydesk program at `relaydeskPath`.
    static ChannelLookup forProgram(const QString &relaydeskPath);
    // One names file, read whether or not it exists.
    static ChannelLookup forFile(const QString &path);

    // 0 to 15. Throws CliError naming the word, and for a name the file
    // searched.
    int32_t channel(const std::string &word, ChannelKind kind);

    // The name of channel 0 to 15, empty when it has none. Throws CliError
    // when the names cannot be read.
    QString nameOf(int32_t channel, ChannelKind kind);

private:
    explicit ChannelLookup(QStringList readOrder, bool registryFallback);

    const ChannelNames::Names &names();
    int32_t channelNamed(const QString &name, ChannelKind kind, const std::string &word);

    QStringList m_readOrder;
    bool m_registryFallback;
    std::optional<ChannelNames::Names> m_names;
    QString m_source; // where the names came from, for messages
};

} // namespace krtusb
