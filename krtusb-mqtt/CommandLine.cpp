#include "CommandLine.h"

#include "Topics.h"

#include <QCommandLineParser>

namespace {

const QCommandLineOption kConfig(QStringLiteral("config"), QStringLiteral("Read the settings from FILE."),
                                 QStringLiteral("FILE"));
const QCommandLineOption kDevice(QStringLiteral("device"),
                                 QStringLiteral("The board: an index from 0 to 31, or -3 for the one attached "
                                                "device (the default)."),
                                 QStringLiteral("DEVICE"));
const QCommandLineOption kBaseTopic(QStringLiteral("base-topic"),
                                    QStringLiteral("Topics go under TOPIC (default krtusb/<board ID>)."),
                                    QStringLiteral("TOPIC"));
const QCommandLineOption kPeriod(QStringLiteral("period"),
                                 QStringLiteral("Read the board every SECONDS (1 to 3600, default 1)."),
                                 QStringLiteral("SECONDS"));
const QCommandLineOption kNoDiscovery(QStringLiteral("no-discovery"),
                                      QStringLiteral("Publish no discovery messages for home-automation hubs."));

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Bridges a USB-VARN-16 board to an MQTT broker."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({kConfig, kDevice, kBaseTopic, kPeriod, kNoDiscovery});
}

int number(const QString &text, const char *option, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        throw CommandLine::Error(QStringLiteral("--%1 %2: use a number from %3 to %4")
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
    describe(parser);
    if (!parser.parse(arguments))
        throw Error(parser.errorText().toStdString());
    if (!parser.positionalArguments().isEmpty())
        throw Error(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()).toStdString());
    m_help = parser.isSet(QStringLiteral("help"));
    m_version = parser.isSet(QStringLiteral("version"));
    m_configFile = parser.value(kConfig);
    if (parser.isSet(kDevice)) {
        const int device = number(parser.value(kDevice), "device", KRTUSB_ONLY_DEVICE, KRTUSB_MAX_DEVICES - 1);
        if (device < 0 && device != KRTUSB_ONLY_DEVICE)
            throw Error("--device: use an index from 0 to 31, or -3");
        m_device = device;
    }
    if (parser.isSet(kBaseTopic)) {
        m_baseTopic = parser.value(kBaseTopic);
        if (const auto problem = Topics::baseProblem(*m_baseTopic))
            throw Error(QStringLiteral("--base-topic '%1' %2").arg(*m_baseTopic, *problem).toStdString());
    }
    if (parser.isSet(kPeriod))
        m_period = number(parser.value(kPeriod), "period", 1, 3600);
    m_noDiscovery = parser.isSet(kNoDiscovery);
}

QString CommandLine::helpText()
{
    QCommandLineParser parser;
    describe(parser);
    return parser.helpText();
}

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
