#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The options a windowed program answers before it makes its application
// object, so that --help and --version need no display and cost no start-up
// time: --help, --version, and the toolkit's own options (-platform,
// -session, ...), which are accepted here and left for the toolkit to read.
// Anything else is refused by name.
class ProgramCommandLine
{
public:
    struct Answer
    {
        int exitStatus;
        QString text; // for standard output on success, standard error otherwise
    };

    // The answer that ends the program at once, or nothing when it runs.
    // arguments starts with the program's path, as main's argv does.
    static std::optional<Answer> answer(const QStringList &arguments, const QString &description);

    // answer() for main's arguments, printed in the user's language (from
    // the catalogue named); the exit status when the program ends here.
    // description is the source text, marked with
    // QT_TRANSLATE_NOOP("ProgramCommandLine", ...).
    static std::optional<int> handle(int argc, char **argv, const char *catalogue, const char *description);

    // Prints the answer (standard output on success, standard error
    // otherwise) and returns its exit status, or kExitOutput with a message
    // when the text could not be written: a help text lost on a full disk
    // is not a success.
    static int print(const Answer &answer);

    // What a program says when its output could not be written (errno
    // given, or 0 when none is known), in the user's language.
    static QString outputFailure(int error);
};
