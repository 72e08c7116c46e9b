#include "DeviceLine.h"

#include "Windows1252.h"

#include <krtusb/krtusb.h>

namespace {

constexpr quint32 kFirstCompatibleId = 0x8010;
constexpr quint32 kCompatibleIdCount = 16;

QString numbered(int index, const QString &text)
{
    return QString::number(index) + QStringLiteral(": ") + text;
}

} // namespace

namespace DeviceLine {

bool isCompatible(quint32 productId)
{
    return static_cast<quint32>(productId - kFirstCompatibleId) < kCompatibleIdCount;
}

QString absent(int index)
{
    return numbered(index, QStringLiteral("<no device at this index>"));
}

QString present(int index, const QByteArray &name, quint32 productId)
{
    QString text = Windows1252::decode(name);
    if (!isCompatible(productId))
        text += QStringLiteral(" <not for this sample>");
    return numbered(index, text);
}

QString unanswered(int index, quint32 status)
{
    return numbered(index, QStringLiteral("<no answer: %1>").arg(QString::fromUtf8(KRTUSB_StatusText(status))));
}

} // namespace DeviceLine
