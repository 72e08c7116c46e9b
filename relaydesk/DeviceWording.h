#pragma once

#include "BoardLink.h"

#include <QString>
#include <optional>

// What the window says about the device, in a person's words rather than
// the library's.
namespace DeviceWording {

// "0x8020"
QString hexId(quint32 productId);

// Why a call failed, for a library status: "the board did not complete the transfer".
QString reason(quint32 status);

// The status line after a poll: empty when the read succeeded.
QString pollProblem(const DeviceIdentity &device, const BoardLink::Result &result);

// "Output 3 could not be switched: …"
QString writeProblem(int output, const DeviceIdentity &device, const BoardLink::Result &result);

// The status bar's permanent field: which device is driven and what kind of
// board it is. kind: what the library's KRTUSB_BoardKind answered, nothing
// when the library has no such call (the maker's library, for USB boards).
// remoteWhere: for a remote board, its board ID and broker.
QString deviceField(const DeviceIdentity &device, std::optional<quint32> kind, const QString &remoteWhere = {});

} // namespace DeviceWording
