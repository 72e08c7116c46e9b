#pragma once

#include <QHash>
#include <QString>

// The values of one registry key, as read from a registry file. Value names
// match without regard to letter case.
class RegistryKey
{
public:
    struct Value
    {
        enum class Kind {
            Text,       // a plain or expandable string, already cut at its first zero
            OtherType,  // a number, binary data, a string list or anything else
            Unreadable, // the stored data could not be made out
        };
        Kind kind = Kind::Unreadable;
        QString text;
    };

    explicit RegistryKey(QString path);

    const QString &path() const;

    // A value stored again under the same name replaces the earlier one.
    void setValue(const QString &name, Value value);

    bool hasValue(const QString &name) const;

    // The text of a string value, not expanded; the empty text for a value
    // that does not exist. Throws std::runtime_error with
    // "Invalid data type for '<name>'" for a value that is not a string and
    // "Failed to get data for '<name>'" for one that cannot be read.
    QString readString(const QString &name) const;

private:
    QString keyPath;
    QHash<QString, Value> values; // by case-folded name
};
