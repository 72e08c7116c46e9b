#pragma once

#include <QString>

class QObject;

// Component naming and recognition, as the controls use them to find one
// another: names compare without letter case, and recognition by class name
// deliberately ignores inheritance.
namespace ComponentNames {

// The first of stem1, stem2, ... that no component of owner uses yet.
QString unique(const QObject *owner, const QString &stem);

// Whether owner already has a component of that name (letter case ignored).
bool isTaken(const QObject *owner, const QString &name);

// True when obj's own class name is className (letter case ignored);
// a derived class does not count.
bool isClass(const QObject *obj, const char *className);

} // namespace ComponentNames
