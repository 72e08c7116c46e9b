#include "BridgeRunner.h"
#include "CommandLine.h"
#include "ExitStatus.h"
#include "ProgramCommandLine.h"
#include "ProgramTranslations.h"
#include "SettingsFile.h"
#include "StateLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {

void complain(const char *what) { StateLog::write(StateLog::Priority::Error, QString::fromLocal8Bit(what)); }

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("krtusb-mqtt"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KRTUSB_MQTT_VERSION));
    // Help and command-line messages in the user's language; the log lines
    // stay English, for the journal and whoever searches it.
    ProgramTranslations::install(QStringLiteral("krtusb-mqtt"));

    BridgeSettings settings;
    try {
        const CommandLine commandLine(QCoreApplication::arguments());
        if (commandLine.wantsHelp())
            return ProgramCommandLine::print({kExitOk, CommandLine::helpText()});
        if (commandLine.wantsVersion())
            return ProgramCommandLine::print({kExitOk, QStringLiteral("krtusb-mqtt " KRTUSB_MQTT_VERSION "\n")});
        const QString configFile =
            commandLine.configFile().isEmpty() ? SettingsFile::defaultPath() : commandLine.configFile();
        // Without a file of its own the bridge runs on the defaults.
        if (!commandLine.configFile().isEmpty() || QFile::exists(configFile))
            SettingsFile::load(configFile, settings);
        commandLine.applyTo(settings);
    } catch (const CommandLine::Error &e) {
        complain(e.what());
        std::fprintf(stderr, "%s\n",
                     QCoreApplication::translate("krtusb-mqtt", "See 'krtusb-mqtt --help'.").toLocal8Bit().constData());
        return kExitUsage;
    } catch (const SettingsFile::Error &e) {
        complain(e.what());
        return kExitConfig;
    }

    BridgeRunner runner(settings);
    // Started from the loop, so that an early exit() is not lost.
    QTimer::singleShot(0, &runner, &BridgeRunner::start);
    return QCoreApplication::exec();
}
