/*
 * Parses the arguments once, in the constructor, and keeps only what was given, so that applyTo()
 * can lay it over settings that come from elsewhere. Bad input leaves the constructor as an Error
 * with a message fit for the user. Help and version requests are merely recorded, for the caller
 * to act on. applyTo() has to run after the configuration file is read, or the file would win over
 * the command line.
 */
#include "CommandLine.h"

#include "Topics.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Made when a parser is, so that the descriptions are in the user's language.
struct Options
{
    QCommandLineOption config{QStringLiteral("config"),
                              QCoreApplication::translate("krtusb-mqtt", "Read the settings from FILE."),
                              QStringLiteral("FILE")};
    QCommandLineOption device{QStringLiteral("device"),
                              QCoreApplication::translate("krtusb-mqtt",
                                                          "The board: an index from 0 to 31, or -3 for the "
                                                          "one attached device (the default)."),
                              QStringLiteral("DEVICE")};
    QCommandLineOption baseTopic{
        QStringLiteral("base-topic"),
        QCoreApplication::translate("krtusb-mqtt", "Topics go under TOPIC (default krtusb/<board ID>)."),
        QStringLiteral("TOPIC")};
    QCommandLineOption period{
        QStringLiteral("period"),
        QCoreApplication::translate("krtusb-mqtt", "Read the board every SECONDS (1 to 3600, default 1)."),
        QStringLiteral("SECONDS")};
    QCommandLineOption noDiscovery{
        QStringLiteral("no-discovery"),
        QCoreApplication::translate("krtusb-mqtt", "Publish no discovery messages for home-automation hubs.")};
};

// Shared by the constructor and helpText(), so that the help lists the very options that are
// accepted.
void describe(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("krtusb-mqtt", "Bridges a USB-VARN-16 board to an MQTT broker."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({options.config, options.device, options.baseTopic, options.period, options.noDiscovery});
}

// toInt() wants the whole text to be a decimal number and returns 0 when it is not, so ok is
// tested apart from the range. Example: --period 0 and --period 5s both fail, with "use a number
// from 1 to 3600".
int number(const QString &text, const char *option, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        throw CommandLine::Error(QCoreApplication::translate("krtusb-mqtt", "--%1 %2: use a number from %3 to %4")
                                     .arg(QLatin1String(option), text)
                                     .arg(lowest)
                                     .arg(highest)
                                     .toStdString());
    return value;
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    // parse() rather than process(), which would print errors, help or version and exit the
    // program by itself.
    if (!parser.parse(arguments))
        throw Error(parser.errorText().toStdString());
    if (!parser.positionalArguments().isEmpty())
        throw Error(QCoreApplication::translate("krtusb-mqtt", "unexpected argument '%1'")
                        .arg(parser.positionalArguments().first())
                        .toStdString());
    m_help = parser.isSet(QStringLiteral("help"));
    m_version = parser.isSet(QStringLiteral("version"));
    m_configFile = parser.value(options.config);
    if (parser.isSet(options.device)) {
        const int device = number(parser.value(options.device), "device", KRTUSB_ONLY_DEVICE, KRTUSB_MAX_DEVICES - 1);
        // number() checks only the outer limits, -3 and 31. The values between -3 and 0 name no
        // device: -2 passes there and is refused here.
        if (device < 0 && device != KRTUSB_ONLY_DEVICE)
            throw Error(
                QCoreApplication::translate("krtusb-mqtt", "--device: use an index from 0 to 31, or -3").toStdString());
        m_device = device;
    }
    if (parser.isSet(options.baseTopic)) {
        m_baseTopic = parser.value(options.baseTopic);
        // Checked here so that the message can name the option. The problem is a phrase that
        // completes the sentence after the quoted topic.
        if (const auto problem = Topics::baseProblem(*m_baseTopic))
            throw Error(QStringLiteral("--base-topic '%1' %2").arg(*m_baseTopic, *problem).toStdString());
    }
    if (parser.isSet(options.period))
        m_period = number(parser.value(options.period), "period", 1, 3600);
    m_noDiscovery = parser.isSet(options.noDiscovery);
}

// Static, so that help can be had without a successfully parsed command line; it needs a parser
// and options of its own.
QString CommandLine::helpText()
{
    QCommandLineParser parser;
    const Options options;
    describe(parser, options);
    return parser.helpText();
}

// An option not given leaves its setting alone: with a period of 10 in the settings, --period 5
// gives 5 and no option keeps 10. Discovery can only be switched off here, never on.
void CommandLine::applyTo(BridgeSettings &settings) const
{
    if (m_device)
        settings.device = *m_device;
    if (m_baseTopic)
        settings.baseTopic = *m_baseTopic;
    if (m_period)
        settings.periodSeconds = *m_period;
    if (m_noDiscovery)
        settings.discovery = false;
}
