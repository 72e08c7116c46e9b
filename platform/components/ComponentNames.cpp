/*
 * Compares names and classes without letter case, searching all descendants of the owner, not just
 * direct children.
 */
#include "ComponentNames.h"

#include <QObject>

namespace ComponentNames {

bool isTaken(const QObject *owner, const QString &name)
{
    const auto components = owner->findChildren<QObject *>();
    for (const QObject *c : components)
        if (c->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString unique(const QObject *owner, const QString &stem)
{
    // With Button1 and BUTTON2 present, the stem "Button" gives Button3; a gap in the numbering is
    // filled first.
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!isTaken(owner, candidate))
            return candidate;
    }
}

bool isClass(const QObject *obj, const char *className)
{
    return obj && qstricmp(obj->metaObject()->className(), className) == 0;
}

} // namespace ComponentNames
