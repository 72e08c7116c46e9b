/*
 * Walks the user's interface languages in order and stops at the first one that has a catalogue of
 * the program. The shared and toolkit catalogues are tried for that language alone, so a program
 * without a translation of its own stays wholly in English instead of showing translated toolkit
 * buttons among English texts.
 */
#include "ProgramTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

bool isSourceLanguage(const QString &language)
{
    // Matching by prefix lets "en", "en-US" and "en-GB" all count.
    return language == u'C' || language == QLatin1String("POSIX") || language.startsWith(QLatin1String("en"));
}

bool installFrom(const QLocale &locale, const QString &catalogue, const QString &folder)
{
    // The application object, as parent, deletes an installed translator when it goes; one that
    // fails is deleted below.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, catalogue, QStringLiteral("_"), folder)
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

QString ProgramTranslations::folderOf(const QString &catalogue)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + catalogue
                           + QStringLiteral("/translations"));
}

void ProgramTranslations::install(const QString &catalogue) { install(catalogue, folderOf(catalogue)); }

void ProgramTranslations::install(const QString &catalogue, const QString &folder)
{
    if (!QCoreApplication::instance())
        return;
    // The user's languages in order of preference; English among them ends
    // the search, as the texts are English already (a later language of the
    // list must not win over it).
    for (const QString &language : QLocale::system().uiLanguages()) {
        if (isSourceLanguage(language))
            return;
        const QLocale locale(language);
        if (installFrom(locale, catalogue, folder)) {
            // The results of these two are ignored: a missing catalogue leaves just its own texts
            // in English.
            installFrom(locale, QStringLiteral(VARN_SHARED_CATALOGUE), folder);
            installFrom(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            return;
        }
    }
}
