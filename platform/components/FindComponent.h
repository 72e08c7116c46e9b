#pragma once

#include "FormReader.h"
#include "TForm.h"

#include <QHash>

// What a window's code is told when its layout lacks a component it uses.
[[noreturn]] inline void ThrowMissingComponent(const TForm *form, const QMetaObject &kind, const QString &name)
{
    throw FormError(QStringLiteral("%1: the layout has no %2 named \"%3\"")
                        .arg(form->objectName(), QLatin1String(kind.className()), name)
                        .toStdString());
}

// The component of a window that its layout data created under `name`;
// a layout without it is a FormError naming the window and the component.
template <class T> T *FindComponent(const TForm *form, const QString &name)
{
    T *component = form->findChild<T *>(name);
    if (!component)
        ThrowMissingComponent(form, T::staticMetaObject, name);
    return component;
}

// A window's components of one class by name, for code that takes dozens
// of them at once: one pass over the window instead of a search for each.
// It holds what the window has when it is made.
template <class T> class ComponentsOf
{
public:
    explicit ComponentsOf(const TForm *form) : m_form(form)
    {
        for (T *component : form->template findChildren<T *>())
            if (!component->objectName().isEmpty() && !m_byName.contains(component->objectName()))
                m_byName.insert(component->objectName(), component);
    }

    // As FindComponent: a FormError when the layout has no such component.
    T *operator[](const QString &name) const
    {
        T *component = m_byName.value(name);
        if (!component)
            ThrowMissingComponent(m_form, T::staticMetaObject, name);
        return component;
    }

private:
    const TForm *m_form;
    QHash<QString, T *> m_byName;
};
