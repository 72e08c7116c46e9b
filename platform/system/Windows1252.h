#pragma once

#include <QByteArrayView>
#include <QString>

// The single-byte code page of files and documents written on Western
// Windows systems. Bytes the code page leaves undefined map to the C1
// control of the same value, as the platform's own conversion does.
class Windows1252
{
public:
    static char16_t toUnicode(unsigned char byte);
    static QString decode(QByteArrayView bytes);
};
