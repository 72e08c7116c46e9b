/*
 * Maps class names to factories in one shared table, lower-casing names on both insert and lookup.
 * Adding a name again replaces its factory.
 */
#include "ClassRegistry.h"

#include "TForm.h"

#include <stdexcept>

QHash<QString, ClassRegistry::Factory> &ClassRegistry::factories()
{
    // Built on first use, so registrations made during static initialisation find it ready.
    static QHash<QString, Factory> table;
    return table;
}

void ClassRegistry::add(const QString &className, Factory factory)
{
    factories().insert(className.toLower(), std::move(factory));
}

ClassRegistry::Factory ClassRegistry::find(const QString &className) { return factories().value(className.toLower()); }

QWidget *ClassRegistry::containerWidget(QObject *container)
{
    if (auto *form = qobject_cast<TForm *>(container))
        return form->ClientArea();
    if (auto *widget = qobject_cast<QWidget *>(container))
        return widget;
    throw std::invalid_argument("a control can only be placed on a window or another control");
}
