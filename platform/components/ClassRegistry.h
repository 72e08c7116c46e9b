#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QObject;
class QWidget;
class TForm;

// Creates components by class name for the form reader. A factory gets the
// owning form and the object the new one is nested in; controls are
// parented to it, menu items added to it, other components only owned.
class ClassRegistry
{
public:
    using Factory = std::function<QObject *(TForm *owner, QObject *container)>;

    static void add(const QString &className, Factory factory);
    // Letter case ignored; an empty factory when the class is unknown.
    static Factory find(const QString &className);

    template <class T> static void addControl()
    {
        add(T::staticMetaObject.className(),
            [](TForm *, QObject *container) -> QObject * { return new T(containerWidget(container)); });
    }

    template <class T> static void addComponent()
    {
        add(T::staticMetaObject.className(), [](TForm *owner, QObject *) -> QObject * { return new T(owner); });
    }

    // The widget that holds controls nested in container: a form's client
    // area, or the control itself. Throws when container holds no controls.
    static QWidget *containerWidget(QObject *container);

private:
    static QHash<QString, Factory> &factories();
};
