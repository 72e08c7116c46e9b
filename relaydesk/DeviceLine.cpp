/*
 * Builds the translated texts of the device selection: the list's lines, which share the index
 * prefix made by numbered(), and the refusals for a line that cannot be taken. The functions keep
 * no state and work only from the index, name, product ID or status handed in. Reasons for a
 * failed call come from DeviceWording::reason(), so the list and the status line use the same
 * words.
 */
#include "DeviceLine.h"

#include "DeviceClient.h"
#include "DeviceWording.h"
#include "Windows1252.h"

#include <QCoreApplication>

namespace {

using krtusb::client::kCompatibleIdCount;
using krtusb::client::kFirstCompatibleId;

// The prefix is joined outside translate(), so it is the same in every language.
QString numbered(int index, const QString &text) { return QString::number(index) + QStringLiteral(": ") + text; }

} // namespace

namespace DeviceLine {

bool isCompatible(quint32 productId) { return krtusb::client::isCompatible(productId); }

QString absent(int index)
{
    return numbered(index, QCoreApplication::translate("DeviceLine", "<no device at this index>"));
}

QString present(int index, const QByteArray &name, quint32 productId)
{
    QString text = Windows1252::decode(name);
    // The marker's leading space belongs to the translated text and must survive translation:
    // index 2 with the name "USB-TOLK-8" and ID 0x8020 gives "2: USB-TOLK-8 <not for this
    // sample>".
    if (!isCompatible(productId))
        text += QCoreApplication::translate("DeviceLine", " <not for this sample>");
    return numbered(index, text);
}

QString unanswered(int index, quint32 status)
{
    return numbered(index,
                    QCoreApplication::translate("DeviceLine", "<no answer: %1>").arg(DeviceWording::reason(status)));
}

QString noLineRefusal()
{
    return QCoreApplication::translate("DeviceLine",
                                       "No line is selected: select the line of a compatible device, then click Go.");
}

QString absentRefusal(int index)
{
    return QCoreApplication::translate(
               "DeviceLine", "Nothing is attached at index %1: select the line of a compatible device, then click Go.")
        .arg(index);
}

QString unansweredRefusal(int index, quint32 status)
{
    return QCoreApplication::translate("DeviceLine",
                                       "The device at index %1 does not answer (%2). Check it and click Redetect.")
        .arg(index)
        .arg(DeviceWording::reason(status));
}

QString incompatibleRefusal(int index, const QByteArray &name, quint32 productId)
{
    const QString shown =
        name.isEmpty() ? QCoreApplication::translate("DeviceLine", "The device") : Windows1252::decode(name);
    // The last ID shown is inclusive, hence the minus 1 below: 16 IDs from 0x8010 read as "0x8010
    // to 0x801F".
    return QCoreApplication::translate("DeviceLine",
                                       "%1 at index %2 is not a board this program can drive (product ID %3; it drives "
                                       "%4 to %5).")
        .arg(shown)
        .arg(index)
        .arg(DeviceWording::hexId(productId), DeviceWording::hexId(kFirstCompatibleId),
             DeviceWording::hexId(kFirstCompatibleId + kCompatibleIdCount - 1));
}

} // namespace DeviceLine
