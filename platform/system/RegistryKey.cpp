/*
 * Folds a value's name before each use of the hash, so one set as "Path" is found as "PATH"; a new
 * method must fold too, or it misses names with capitals.
 */
#include "RegistryKey.h"

#include <stdexcept>

RegistryKey::RegistryKey(QString path) : keyPath(std::move(path)) { }

const QString &RegistryKey::path() const { return keyPath; }

void RegistryKey::setValue(const QString &name, Value value) { values.insert(name.toCaseFolded(), std::move(value)); }

bool RegistryKey::hasValue(const QString &name) const { return values.contains(name.toCaseFolded()); }

QString RegistryKey::readString(const QString &name) const
{
    const auto found = values.constFind(name.toCaseFolded());
    if (found == values.cend())
        return QString();
    switch (found->kind) {
    case Value::Kind::Text:
        return found->text;
    case Value::Kind::OtherType:
        throw std::runtime_error(QStringLiteral("Invalid data type for '%1'").arg(name).toStdString());
    // Leaves the switch for the throw below, which a kind without a case would also reach.
    case Value::Kind::Unreadable:
        break;
    }
    throw std::runtime_error(QStringLiteral("Failed to get data for '%1'").arg(name).toStdString());
}
