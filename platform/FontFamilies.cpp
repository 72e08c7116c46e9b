#include "FontFamilies.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>

// Puts the application's default family last, or alone when the name equals it in any case; the
// installed check runs once per spelling and process.
QStringList FontFamilies::forName(const QString &name)
{
    static QHash<QString, bool> installed;
    auto known = installed.constFind(name);
    if (known == installed.constEnd())
        known = installed.insert(name, QFontDatabase::hasFamily(name));
    const QString fallback = QApplication::font().family();
    if (!known.value() || name.compare(fallback, Qt::CaseInsensitive) == 0)
        return {fallback};
    return {name, fallback};
}
