#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The lines of the device selection list and the test for a device this
// program can drive.
namespace DeviceLine {

// Product IDs 0x8010 to 0x801F; the test wraps around, so IDs below the
// window fail it too.
bool isCompatible(quint32 productId);

// "<index>: <no device at this index>"
QString absent(int index);
// "<index>: <name>", with " <not for this sample>" behind an incompatible
// device's name. The name is in the system's single-byte code page.
QString present(int index, const QByteArray &name, quint32 productId);
// A device that is attached but does not describe itself.
QString unanswered(int index, quint32 status);

// Why Go cannot take a line, shown in the window as the bell rings.
QString noLineRefusal();
QString absentRefusal(int index);
QString unansweredRefusal(int index, quint32 status);
QString incompatibleRefusal(int index, const QByteArray &name, quint32 productId);

} // namespace DeviceLine
