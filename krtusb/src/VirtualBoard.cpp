#include "VirtualBoard.h"

#include "BoardError.h"
#include "DeviceIndex.h"
#include "krtusb/krtusb.h"

namespace krtusb {

namespace {

std::string deviceText(int32_t index) { return "device " + std::to_string(index); }

Device &deviceAt(Board &board, int32_t index, bool mustBeAttached)
{
    auto &slot = board.devices[slotOf(board.attachedMask(), index)];
    if (!slot)
        throw BoardError(KRTUSB_ERR_NO_DEVICE, "no device at index " + std::to_string(index));
    if (mustBeAttached && !slot->plugged)
        throw BoardError(KRTUSB_ERR_NO_DEVICE, deviceText(index) + " is unplugged");
    return *slot;
}

uint16_t channelBit(int32_t channel, const char *kind)
{
    if (channel < 0 || channel >= kChannelCount)
        throw BoardError(KRTUSB_ERR_BAD_CHANNEL,
                         std::string(kind) + " " + std::to_string(channel) + " is out of range (0 to 15)");
    // The range check must come first, as it bounds the shift: channel 3 gives 0x0008.
    return static_cast<uint16_t>(1u << channel);
}

uint16_t withBit(uint16_t word, uint16_t bit, bool level) { return level ? word | bit : word & ~bit; }

} // namespace

uint32_t VirtualBoard::attachedMask() { return snapshot().attachedMask(); }

Identity VirtualBoard::identify(int32_t index)
{
    Board board = snapshot();
    const Device &device = deviceAt(board, index, true);
    return {device.productId, device.name, device.serial};
}

std::array<uint8_t, 4> VirtualBoard::readAll(int32_t index)
{
    Board board = snapshot();
    const Device &device = deviceAt(board, index, true);
    if (device.readFault)
        throw BoardError(KRTUSB_ERR_TRANSFER, deviceText(index) + ": read failed (injected read fault)");
    const uint16_t inputs = device.inputLevels();
    // Low bytes go first: outputs 0xFFFE and inputs 0x0001 give FE FF 01 00.
    return {static_cast<uint8_t>(device.outputs), static_cast<uint8_t>(device.outputs >> 8),
            static_cast<uint8_t>(inputs), static_cast<uint8_t>(inputs >> 8)};
}

void VirtualBoard::writeOutput(int32_t index, int32_t output, bool level)
{
    change(index, true, [&](Device &device) {
        // The channel is checked before the fault, so a bad channel is reported as such even on a
        // device with a write fault.
        const uint16_t bit = channelBit(output, "output");
        if (device.writeFault)
            throw BoardError(KRTUSB_ERR_TRANSFER, deviceText(index) + ": write failed (injected write fault)");
        device.outputs = withBit(device.outputs, bit, level);
    });
}

Board VirtualBoard::snapshot()
{
    // A flock belongs to the open file, which threads using this object share, so it cannot keep
    // them apart; the mutex does, and it also covers the reference from current().
    const std::lock_guard guard(m_mutex);
    return m_state.read(m_config.current());
}

DeviceDetails VirtualBoard::details(int32_t index)
{
    Board board = snapshot();
    const Device &device = deviceAt(board, index, false);
    return {{device.productId, device.name, device.serial},
            device.outputs,
            device.inputLevels(),
            device.plugged,
            device.readFault,
            device.writeFault,
            device.loopbackMask,
            device.inputs,
            KRTUSB_KIND_VIRTUAL,
            {}};
}

void VirtualBoard::setInput(int32_t index, int32_t input, bool level)
{
    // Works on unplugged devices too. The level of a looped-back input is stored but shows only
    // once its mask bit is cleared.
    change(index, false,
           [&](Device &device) { device.inputs = withBit(device.inputs, channelBit(input, "input"), level); });
}

void VirtualBoard::plug(int32_t index, std::optional<uint32_t> productId, std::optional<std::string> name)
{
    if (index < 0 || index >= kSlotCount)
        throw BoardError(KRTUSB_ERR_BAD_INDEX, "a device can be plugged in only at an index from 0 to 31");
    if (name) {
        if (auto problem = findNameProblem(*name))
            throw std::invalid_argument("device name '" + *name + "' " + *problem);
    }
    const std::lock_guard guard(m_mutex);
    m_state.update(m_config.current(), [&](Board &board) {
        // A device already in the slot keeps its inputs, loopback mask and faults, and its id and
        // name unless new ones are given. Its outputs return to the power-on state even if it was
        // still plugged.
        Device &device = board.devices[index] ? *board.devices[index] : board.devices[index].emplace();
        device.plugged = true;
        device.outputs = kPowerOnOutputs;
        if (productId)
            device.productId = *productId;
        if (name)
            device.name = *name;
    });
}

void VirtualBoard::unplug(int32_t index)
{
    // The slot stays filled, so a later plug() brings the same device back.
    change(index, false, [](Device &device) { device.plugged = false; });
}

void VirtualBoard::setFaults(int32_t index, bool readFault, bool writeFault)
{
    change(index, false, [&](Device &device) {
        device.readFault = readFault;
        device.writeFault = writeFault;
    });
}

void VirtualBoard::setLoopback(int32_t index, uint16_t mask)
{
    change(index, false, [&](Device &device) { device.loopbackMask = mask; });
}

void VirtualBoard::reset()
{
    const std::lock_guard guard(m_mutex);
    // update() would decode the old file first and fail on a damaged one; m_state.reset() only
    // checks what kind of file it is.
    m_state.reset(m_config.current());
}

void VirtualBoard::change(int32_t index, bool mustBeAttached, const std::function<void(Device &)> &edit)
{
    const std::lock_guard guard(m_mutex);
    // The lookup runs on the board loaded under the lock, so -3 is resolved against the current
    // state. Other processes wait while edit runs, so keep it short.
    m_state.update(m_config.current(), [&](Board &board) { edit(deviceAt(board, index, mustBeAttached)); });
}

} // namespace krtusb
