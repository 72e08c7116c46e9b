#pragma once

#include "FormReader.h"
#include "TForm.h"

// The component of a window that its layout data created under `name`;
// a layout without it is a FormError naming the window and the component.
template <class T> T *FindComponent(const TForm *form, const QString &name)
{
    T *component = form->findChild<T *>(name);
    if (!component)
        throw FormError(QStringLiteral("%1: the layout has no %2 named \"%3\"")
                            .arg(form->objectName(), QLatin1String(T::staticMetaObject.className()), name)
                            .toStdString());
    return component;
}
