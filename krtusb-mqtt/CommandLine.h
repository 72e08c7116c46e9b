#pragma once

#include "BridgeSettings.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// The command line: which configuration file to read, and the settings
// that override it.
class CommandLine
{
public:
    struct Error : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    // Throws Error for an unknown option or a value out of range.
    explicit CommandLine(const QStringList &arguments);

    bool wantsHelp() const { return m_help; }
    bool wantsVersion() const { return m_version; }
    static QString helpText();

    // Empty when no --config was given.
    const QString &configFile() const { return m_configFile; }
    void applyTo(BridgeSettings &settings) const;

private:
    bool m_help = false;
    bool m_version = false;
    QString m_configFile;
    std::optional<int> m_device;
    std::optional<QString> m_baseTopic;
    std::optional<int> m_period;
    bool m_noDiscovery = false;
};
