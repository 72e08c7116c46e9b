#include "ProgramCommandLine.h"

#include "ExitStatus.h"
#include "ProgramTranslations.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The toolkit's options that take a value (QGuiApplication, xcb, widgets).
const char *const toolkitOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "display",
    "geometry",
    "name",
    "title",
    "visual",
    "style",
    "stylesheet",
};
const char *const toolkitFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

// The value name is what makes the parser expect a value. Without it, "xcb" in "-platform xcb"
// would be taken for a positional argument.
void addHidden(QCommandLineParser &parser, const QString &name, bool takesValue)
{
    QCommandLineOption option(name);
    if (takesValue)
        option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

} // namespace

std::optional<ProgramCommandLine::Answer> ProgramCommandLine::answer(const QStringList &arguments,
                                                                     const QString &description)
{
    // The name the toolkit would give the application: the program file's.
    if (QCoreApplication::applicationName().isEmpty() && !arguments.isEmpty())
        QCoreApplication::setApplicationName(QFileInfo(arguments.first()).fileName());
    QCoreApplication::setApplicationVersion(QStringLiteral(VARN_VERSION));
    QCommandLineParser parser;
    // The toolkit's options are single-dash words: -platform is not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(description);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const char *name : toolkitOptionsWithValue)
        addHidden(parser, QString::fromLatin1(name), true);
    for (const char *name : toolkitFlags)
        addHidden(parser, QString::fromLatin1(name), false);

    if (!parser.parse(arguments))
        return Answer{kExitUsage, parser.errorText() + u'\n'};
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // Without an application object the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QLatin1String("<executable_name>"), QCoreApplication::applicationName());
        return Answer{kExitOk, text};
    }
    if (parser.isSet(version))
        return Answer{kExitOk,
                      QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n'};
    return std::nullopt;
}

std::optional<int> ProgramCommandLine::handle(int argc, char **argv, const char *catalogue, const char *description)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!answer(arguments, QString()))
        return std::nullopt;
    // Only a program that ends here pays for an application object: its
    // answer is given in the user's language. It is given the program's
    // name alone, as the help text names the program by its first argument.
    QByteArray name = QFileInfo(arguments.value(0)).fileName().toLocal8Bit();
    int appArgc = 1;
    char *appArgv[] = {name.data(), nullptr};
    QCoreApplication app(appArgc, appArgv);
    ProgramTranslations::install(QString::fromLatin1(catalogue));
    return print(*answer(arguments, QCoreApplication::translate("ProgramCommandLine", description)));
}

QString ProgramCommandLine::outputFailure(int error)
{
    return error ? QCoreApplication::translate("ProgramCommandLine", "the output could not be written: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(error)))
                 : QCoreApplication::translate("ProgramCommandLine", "the output could not be written");
}

int ProgramCommandLine::print(const Answer &answer)
{
    std::FILE *stream = answer.exitStatus == kExitOk ? stdout : stderr;
    const QByteArray text = answer.text.toLocal8Bit();
    errno = 0;
    const bool written = std::fwrite(text.constData(), 1, text.size(), stream) == std::size_t(text.size())
        && std::fflush(stream) == 0 && !std::ferror(stream);
    if (written)
        return answer.exitStatus;
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 outputFailure(errno).toLocal8Bit().constData());
    return kExitOutput;
}
