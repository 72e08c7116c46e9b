#include "ProgramCommandLine.h"

#include "ExitStatus.h"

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

std::optional<int> ProgramCommandLine::handle(int argc, char **argv, const QString &description)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::optional<Answer> result = answer(arguments, description);
    if (!result)
        return std::nullopt;
    return print(*result);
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
    std::fprintf(stderr, "%s: the output could not be written%s%s\n", qPrintable(QCoreApplication::applicationName()),
                 errno ? ": " : "", errno ? std::strerror(errno) : "");
    return kExitOutput;
}
