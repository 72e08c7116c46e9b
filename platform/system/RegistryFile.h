#pragma once

#include "RegistryKey.h"

#include <QString>
#include <QStringView>
#include <optional>

// Reads keys of the current user's registry from the text file in which the
// compatibility layer for Windows programs keeps it ("user.reg": key lines
// in square brackets with escaped backslashes, then one "name"=data line
// per value). The file is never written.
class RegistryFile
{
public:
    // user.reg in $WINEPREFIX, or in ~/.wine when that is not set.
    static QString defaultUserRegPath();

    // The key at `keyPath` (such as "Software\\Maker\\Program", compared
    // without regard to letter case) with its values, or nothing when the
    // file or the key does not exist or the file cannot be read.
    static std::optional<RegistryKey> openCurrentUserKey(const QString &keyPath,
                                                         const QString &userRegFile = defaultUserRegPath());

private:
    static std::optional<QString> keyNameOfLine(QStringView line);
    static RegistryKey::Value parseData(QStringView data);
    static RegistryKey::Value parseQuotedText(QStringView data);
    static RegistryKey::Value parseHexText(QStringView data);
    static std::optional<unsigned> parseTypeNumber(QStringView data, qsizetype &position);
    static std::optional<QString> unescape(QStringView text, qsizetype &position, QChar terminator);
};
