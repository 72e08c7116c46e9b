/*
 * Puts library statuses and the results of polls and switches into sentences for the window.
 * reason() gives a clause without capital or full stop, which pollProblem(), writeProblem() and
 * the DeviceLine texts set into sentences of their own. Both problem functions look for a stranger
 * before they look at the status, and deviceField() words the board itself rather than a failure.
 * No state is held here; the form keeps the texts and decides which one is shown.
 */
#include "DeviceWording.h"

#include "Windows1252.h"

#include <QCoreApplication>
#include <krtusb/krtusb.h>

namespace DeviceWording {

namespace {

// "USB-VARN-16", or "the board" for a device with an empty name.
QString boardName(const DeviceIdentity &device)
{
    // The fallback is lower case because it lands inside sentences, as in "plug the board in
    // again".
    return device.name.isEmpty() ? QCoreApplication::translate("DeviceWording", "the board")
                                 : Windows1252::decode(device.name);
}

// "USB-TOLK-8, 0x8020"
QString describeStranger(const DeviceIdentity &stranger)
{
    // The ID is shown even beside a name, and alone when the name is empty, so the brackets in
    // pollProblem() are never left empty.
    const QString id = hexId(stranger.productId);
    return stranger.name.isEmpty() ? id : Windows1252::decode(stranger.name) + QStringLiteral(", ") + id;
}

} // namespace

QString hexId(quint32 productId)
{
    // Only the digits are upper-cased, as the prefix is joined afterwards. Short IDs are padded
    // and longer ones are not cut: 0x2A becomes "0x002A", while 0x12345 keeps its five digits.
    return QStringLiteral("0x") + QString::number(productId, 16).toUpper().rightJustified(4, u'0');
}

// The texts are kept short: the status line has one line beside the device field.
QString reason(quint32 status)
{
    switch (status) {
    case KRTUSB_ERR_NO_DEVICE:
        return QCoreApplication::translate("DeviceWording", "no board attached");
    case KRTUSB_ERR_NOT_UNIQUE:
        return QCoreApplication::translate("DeviceWording", "two or more boards attached: restart to choose one");
    case KRTUSB_ERR_TRANSFER:
        return QCoreApplication::translate("DeviceWording", "the board did not complete the transfer");
    case KRTUSB_ERR_CONFIG:
        return QCoreApplication::translate("DeviceWording", "the board configuration is invalid (see krtusb list)");
    case KRTUSB_ERR_STATE_ACCESS:
        return QCoreApplication::translate("DeviceWording", "the board state file cannot be used (see krtusb list)");
    case KRTUSB_ERR_STATE_CORRUPT:
        return QCoreApplication::translate("DeviceWording", "the board state file is damaged (krtusb reset mends it)");
    case KRTUSB_ERR_LOCKED:
        return QCoreApplication::translate("DeviceWording", "another program holds the board; close it or try later");
    case KRTUSB_ERR_OTHER_CONFIG:
        return QCoreApplication::translate("DeviceWording",
                                           "the board belongs to another configuration (see krtusb list)");
    case KRTUSB_ERR_OFFLINE:
        return QCoreApplication::translate("DeviceWording",
                                           "the remote board is offline or its broker unreachable (see krtusb list)");
    case KRTUSB_ERR_TIMEOUT:
        return QCoreApplication::translate("DeviceWording",
                                           "the remote board did not confirm in 2 s; nothing was switched");
    default:
        // Keeps the number, so that an unlisted status can still be told from others. KRTUSB_OK
        // would land here too, so callers must rule out success first.
        return QCoreApplication::translate("DeviceWording", "the device library failed (status %1)").arg(status);
    }
}

// The form compares this text with the previous poll's to see whether the finding changed, and
// drops a failed click's message when it did. The same finding must therefore give the same words;
// a counter or time in the text would clear that message at every tick.
QString pollProblem(const DeviceIdentity &device, const BoardLink::Result &result)
{
    if (result.ok())
        return QString();
    // Tested before the status, so that another board is reported as such whatever failure status
    // comes with it.
    if (result.stranger)
        return QCoreApplication::translate("DeviceWording", "Device %1 is now another board (%2): it is not driven.")
            .arg(device.index)
            .arg(describeStranger(*result.stranger));
    // Names the board because the person has to find it: "No board attached at device 2: plug
    // USB-VARN-16 in again."
    if (result.status == KRTUSB_ERR_NO_DEVICE)
        return QCoreApplication::translate("DeviceWording", "No board attached at device %1: plug %2 in again.")
            .arg(device.index)
            .arg(boardName(device));
    // A held board gets its own sentence, since "does not answer" would suggest a fault in the
    // board.
    if (result.status == KRTUSB_ERR_LOCKED)
        return QCoreApplication::translate("DeviceWording", "Device %1 is busy: %2.")
            .arg(device.index)
            .arg(reason(result.status));
    return QCoreApplication::translate("DeviceWording", "Device %1 does not answer: %2.")
        .arg(device.index)
        .arg(reason(result.status));
}

// Has no test for success, so it may be called only for a failed result, as switchDone() does.
QString writeProblem(int output, const DeviceIdentity &device, const BoardLink::Result &result)
{
    // Holds a clause without a full stop, which the sentence below adds. A missing board is worded
    // here rather than by reason() so that the index is named: "Output 3 could not be switched: no
    // board attached at device 1."
    QString why;
    if (result.stranger)
        why = QCoreApplication::translate("DeviceWording", "device %1 is now another board").arg(device.index);
    else if (result.status == KRTUSB_ERR_NO_DEVICE)
        why = QCoreApplication::translate("DeviceWording", "no board attached at device %1").arg(device.index);
    else
        why = reason(result.status);
    return QCoreApplication::translate("DeviceWording", "Output %1 could not be switched: %2.").arg(output).arg(why);
}

QString deviceField(const DeviceIdentity &device, std::optional<quint32> kind, const QString &remoteWhere)
{
    // A known remote place decides alone; the kind is not looked at then.
    if (!remoteWhere.isEmpty())
        return QCoreApplication::translate("DeviceWording", "Remote board: device %1, %2, %3")
            .arg(device.index)
            .arg(boardName(device), remoteWhere);
    QString board;
    // No answer about the kind counts as USB, because a library without that call drives USB
    // boards. The test for an empty kind must come first, as the other branches read its value.
    if (!kind || *kind == KRTUSB_KIND_USB)
        board = QCoreApplication::translate("DeviceWording", "USB board");
    else if (*kind == KRTUSB_KIND_VIRTUAL)
        board = QCoreApplication::translate("DeviceWording", "Virtual board");
    else
        board = QCoreApplication::translate("DeviceWording", "Board of unknown kind %1").arg(*kind);
    // Index 0 with a USB board gives "USB board: device 0, USB-VARN-16".
    return QCoreApplication::translate("DeviceWording", "%1: device %2, %3")
        .arg(board)
        .arg(device.index)
        .arg(boardName(device));
}

} // namespace DeviceWording
