/*
 * Takes a snapshot of the board by asking the library about each slot in turn. boardFromLibrary()
 * uses the detailed call and falls back to the four basic calls when the library does not support
 * it. On the detailed path a failure of one slot leaves it empty, while one that concerns the
 * whole board is thrown as a BoardError.
 */
#include "LibraryBoard.h"

#include "BoardError.h"
#include "DeviceClient.h"
#include "krtusb/krtusb.h"

namespace krtusb {

namespace {

Device deviceOf(const client::Identity &identity, uint16_t outputs, uint16_t inputs)
{
    Device device;
    device.productId = identity.productId;
    device.name = identity.name;
    device.serial = identity.serial;
    device.outputs = outputs;
    device.inputs = inputs;
    return device;
}

// A failure that is about the whole board rather than one slot.
bool aboutTheBoard(uint32_t status)
{
    return status == KRTUSB_ERR_CONFIG || status == KRTUSB_ERR_STATE_ACCESS || status == KRTUSB_ERR_STATE_CORRUPT
        || status == KRTUSB_ERR_LOCKED || status == KRTUSB_ERR_OTHER_CONFIG || status == KRTUSB_ERR_INTERNAL;
}

Board fromFourCalls()
{
    Board board;
    const uint32_t attached = GetDevices();
    for (int i = 0; i < kSlotCount; ++i) {
        if (!((attached >> i) & 1))
            continue;
        client::Identity identity;
        client::Levels levels;
        // Both calls must succeed, so a device detached since GetDevices() is left out.
        if (client::query(i, identity).ok() && client::read(i, levels).ok())
            board.devices[i] = deviceOf(identity, levels.outputs, levels.inputs);
    }
    return board;
}

} // namespace

Board boardFromLibrary()
{
    client::Outcome outcome;
    // Slot 0 serves as the probe. Any other failure is ignored here and judged when the loop asks
    // for slot 0 again.
    if (!client::details(0, outcome) && outcome.status == KRTUSB_ERR_UNSUPPORTED)
        return fromFourCalls();
    Board board;
    for (int i = 0; i < kSlotCount; ++i) {
        const auto details = client::details(i, outcome);
        if (!details) {
            if (aboutTheBoard(outcome.status))
                throw BoardError(outcome.status, outcome.reason);
            continue;
        }
        Device device = deviceOf(details->identity, details->outputs, details->appliedInputs);
        device.plugged = details->plugged;
        device.readFault = details->readFault;
        device.writeFault = details->writeFault;
        device.loopbackMask = details->loopbackMask;
        board.devices[i] = device;
        // Its place ends the library's account, "[board ID X ]on URL"; a URL holds no space.
        if (details->kind == KRTUSB_KIND_REMOTE) {
            // The last "on " is taken, as the ID before it may contain one too; +3 skips it, so
            // "board ID 5 on URL" gives "URL". Without a match the whole text is kept.
            const std::size_t on = details->where.rfind("on ");
            board.others[i] =
                BackendLine{"remote", {on == std::string::npos ? details->where : details->where.substr(on + 3)}};
        }
    }
    return board;
}

} // namespace krtusb
