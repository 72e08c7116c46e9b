#pragma once

#include <QString>

// The translations of a program's texts and of the toolkit's own, for the
// language the user's locale asks for (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG). The texts are written in English: an English locale, C, or a
// language without a catalogue keeps them as they are, silently.
class ProgramTranslations
{
public:
    // Installs <catalogue>_<language>.qm from the program's data folder,
    // share/<catalogue>/translations beside the folder of the program, the
    // catalogue of the code the programs share from the same folder, and
    // the toolkit's qtbase catalogue. Needs the application object; call it
    // before any window or text is built.
    static void install(const QString &catalogue);
    // The same from the folder given (the build tree's, for tests).
    static void install(const QString &catalogue, const QString &folder);

    // Where install() looks for the program's catalogues.
    static QString folderOf(const QString &catalogue);
};
