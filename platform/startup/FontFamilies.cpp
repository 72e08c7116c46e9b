#include "FontFamilies.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>

QString FontFamilies::standIn(const QString &name)
{
    // The window face's narrow 8-point letters are matched closely by this
    // sans-serif face's (scripts/install-deps.sh installs it).
    if (name.compare(windowFont(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return name;
}

QStringList FontFamilies::forName(const QString &name)
{
    static QHash<QString, bool> installed;
    const QString family = standIn(name);
    auto known = installed.constFind(family);
    // A family found in the database's list is installed as it is named;
    // only another name needs hasFamily, whose fontconfig alias
    // substitution costs as much as a whole window's other font work.
    if (known == installed.constEnd())
        known = installed.insert(family,
                                 QFontDatabase::families().contains(family, Qt::CaseInsensitive)
                                     || QFontDatabase::hasFamily(family));
    const QString fallback = QApplication::font().family();
    if (!known.value() || family.compare(fallback, Qt::CaseInsensitive) == 0)
        return {fallback};
    return {family, fallback};
}
