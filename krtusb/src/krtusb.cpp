// The exported device calls. No exception leaves them: every failure becomes
// a status, and its full reason is kept for KRTUSB_LastError.
#include "krtusb/krtusb.h"

#include "BackendTable.h"
#include "BoardError.h"
#include "ConfigSource.h"
#include "StateFile.h"
#include "StatePath.h"

#include <algorithm>
#include <cstring>

namespace {

krtusb::BackendTable &table()
{
    // Never destroyed, so calls made while the process exits still work.
    static auto *instance = new krtusb::BackendTable;
    return *instance;
}

// Made while the library loads, before a client can have threads: a fork
// during the first call's construction would leave the child a half-made
// table.
[[maybe_unused]] const bool tableMadeAtLoad = (table(), true);

struct LastError
{
    uint32_t status = KRTUSB_OK;
    std::string text;
};

thread_local LastError lastError;

template <typename Work> uint32_t statusOf(Work work) noexcept
{
    try {
        work();
        lastError = {};
        return KRTUSB_OK;
    } catch (const krtusb::BoardError &e) {
        lastError = {e.status(), e.what()};
    } catch (const std::exception &e) {
        lastError = {KRTUSB_ERR_INTERNAL, std::string("internal error in the device library: ") + e.what()};
    } catch (...) {
        lastError = {KRTUSB_ERR_INTERNAL, "internal error in the device library"};
    }
    return lastError.status;
}

// Runs work on the backend of a device index.
template <typename Work> uint32_t onDevice(int32_t index, Work work) noexcept
{
    return statusOf([&] {
        const auto choice = table().at(index);
        work(*choice.backend, choice.index);
    });
}

// Copies as much of text as capacity holds, with a zero when one still fits;
// returns the count copied.
uint32_t copyText(const std::string &text, char *to, uint32_t capacity)
{
    const auto written = static_cast<uint32_t>(std::min<std::size_t>(text.size(), capacity));
    std::memcpy(to, text.data(), written);
    if (written < capacity)
        to[written] = '\0';
    return written;
}

// Always zero-terminated, cut to fit.
template <std::size_t N> void copyTerminated(const std::string &text, char (&to)[N])
{
    copyText(text.substr(0, N - 1), to, N);
}

// Writes text as the name is written: cut to *size, the count back in
// *size, 0 after a failed call. Either pointer may be null.
void giveText(uint32_t status, const std::string &text, uint32_t *size, char *to)
{
    if (size)
        *size = status == KRTUSB_OK && to ? copyText(text, to, *size) : 0;
}

// The identity of a device, its product ID and name given as
// QueryDeviceInfo gives them (either pointer may be null).
uint32_t identifyAt(int32_t index, krtusb::Identity &identity, uint32_t *pPID, uint32_t *pNameSize,
                    char *pName) noexcept
{
    const uint32_t status =
        onDevice(index, [&](krtusb::Backend &backend, int32_t concrete) { identity = backend.identify(concrete); });
    // Callers that ignore the status must not take a stale capacity for a name length.
    if (pPID)
        *pPID = status == KRTUSB_OK ? identity.productId : 0;
    giveText(status, identity.name, pNameSize, pName);
    return status;
}

uint32_t failed(uint32_t status, const std::string &text)
{
    lastError = {status, text};
    return status;
}

} // namespace

extern "C" {

uint32_t GetDevices(void)
{
    uint32_t mask = 0;
    statusOf([&] { mask = table().attachedMask(); });
    return mask;
}

uint32_t QueryDeviceInfo(int32_t DeviceIndex, uint32_t *pPID, uint32_t *pNameSize, char *pName, void *pDIOBytes,
                         void *pCounters)
{
    krtusb::Identity identity{};
    const uint32_t status = identifyAt(DeviceIndex, identity, pPID, pNameSize, pName);
    if (status == KRTUSB_OK) {
        const uint32_t dioBytes = KRTUSB_DIO_BYTES;
        const uint32_t counters = 0;
        if (pDIOBytes)
            std::memcpy(pDIOBytes, &dioBytes, sizeof dioBytes);
        if (pCounters)
            std::memcpy(pCounters, &counters, sizeof counters);
    }
    return status;
}

uint32_t DIO_ReadAll(int32_t DeviceIndex, void *pBuffer)
{
    if (!pBuffer)
        return failed(KRTUSB_ERR_NULL_POINTER, "DIO_ReadAll: the buffer pointer is null");
    return onDevice(DeviceIndex, [&](krtusb::Backend &backend, int32_t index) {
        const auto bytes = backend.readAll(index);
        std::memcpy(pBuffer, bytes.data(), bytes.size());
    });
}

uint32_t DIO_Write1(int32_t DeviceIndex, int32_t BitIndex, int32_t Value)
{
    return onDevice(DeviceIndex,
                    [&](krtusb::Backend &backend, int32_t index) { backend.writeOutput(index, BitIndex, Value != 0); });
}

const char *KRTUSB_StatusText(uint32_t Status)
{
    switch (Status) {
    case KRTUSB_OK:
        return "success";
    case KRTUSB_ERR_BAD_INDEX:
        return "device index out of range (0 to 31, or -3 for the only device)";
    case KRTUSB_ERR_NO_DEVICE:
        return "no device attached at this index";
    case KRTUSB_ERR_NOT_UNIQUE:
        return "device index -3 needs exactly one attached device";
    case KRTUSB_ERR_BAD_CHANNEL:
        return "output number out of range (0 to 15)";
    case KRTUSB_ERR_NULL_POINTER:
        return "buffer pointer is null";
    case KRTUSB_ERR_TRANSFER:
        return "the device did not complete the transfer";
    case KRTUSB_ERR_CONFIG:
        return "board configuration file missing or invalid";
    case KRTUSB_ERR_STATE_ACCESS:
        return "board state file cannot be opened, locked or written";
    case KRTUSB_ERR_STATE_CORRUPT:
        return "board state file damaged or not a state file";
    case KRTUSB_ERR_INTERNAL:
        return "internal error in the device library";
    case KRTUSB_ERR_LOCKED:
        return "board state file held by another process for too long";
    case KRTUSB_ERR_OTHER_CONFIG:
        return "board state belongs to another configuration";
    case KRTUSB_ERR_OFFLINE:
        return "the remote board is offline or cannot be reached";
    case KRTUSB_ERR_TIMEOUT:
        return "the remote board did not confirm in time; nothing was switched";
    case KRTUSB_ERR_UNSUPPORTED:
        return "the board at this index cannot do this";
    default:
        return "unknown status";
    }
}

uint32_t KRTUSB_BoardKind(void) { return KRTUSB_KIND_VIRTUAL; }

uint32_t KRTUSB_SetLockWait(uint32_t Milliseconds)
{
    krtusb::StateFile::setThreadLockWait(std::chrono::milliseconds(Milliseconds));
    return KRTUSB_OK;
}

uint32_t KRTUSB_DeviceSerial(int32_t DeviceIndex, uint32_t *pSerialSize, char *pSerial)
{
    if (!pSerialSize || !pSerial)
        return failed(KRTUSB_ERR_NULL_POINTER, "KRTUSB_DeviceSerial: a pointer is null");
    krtusb::Identity identity{};
    const uint32_t status = identifyAt(DeviceIndex, identity, nullptr, nullptr, nullptr);
    giveText(status, identity.serial, pSerialSize, pSerial);
    return status;
}

uint32_t KRTUSB_DeviceIdentity(int32_t DeviceIndex, uint32_t *pPID, uint32_t *pNameSize, char *pName,
                               uint32_t *pSerialSize, char *pSerial)
{
    krtusb::Identity identity{};
    const uint32_t status = identifyAt(DeviceIndex, identity, pPID, pNameSize, pName);
    giveText(status, identity.serial, pSerialSize, pSerial);
    return status;
}

uint32_t KRTUSB_LastError(uint32_t *pTextSize, char *pText)
{
    if (pTextSize)
        *pTextSize = pText ? copyText(lastError.text, pText, *pTextSize) : 0;
    return lastError.status;
}

uint32_t KRTUSB_DeviceDetails(int32_t DeviceIndex, KRTUSB_Details *pDetails)
{
    if (!pDetails || pDetails->Size < sizeof(KRTUSB_Details))
        return failed(KRTUSB_ERR_NULL_POINTER,
                      "KRTUSB_DeviceDetails: the details pointer is null or its Size too small");
    return onDevice(DeviceIndex, [&](krtusb::Backend &backend, int32_t index) {
        const krtusb::DeviceDetails details = backend.details(index);
        pDetails->Kind = details.kind;
        pDetails->PID = details.identity.productId;
        copyTerminated(details.identity.name, pDetails->Name);
        copyTerminated(details.identity.serial, pDetails->Serial);
        pDetails->Outputs = details.outputs;
        pDetails->Inputs = details.inputLevels;
        pDetails->Plugged = details.plugged;
        pDetails->ReadFault = details.readFault;
        pDetails->WriteFault = details.writeFault;
        pDetails->LoopbackMask = details.loopbackMask;
        pDetails->AppliedInputs = details.appliedInputs;
        copyTerminated(details.where, pDetails->Where);
    });
}

uint32_t KRTUSB_SetInput(int32_t DeviceIndex, int32_t BitIndex, int32_t Value)
{
    return onDevice(DeviceIndex,
                    [&](krtusb::Backend &backend, int32_t index) { backend.setInput(index, BitIndex, Value != 0); });
}

uint32_t KRTUSB_Plug(int32_t DeviceIndex, const uint32_t *pPID, const char *pName)
{
    if (DeviceIndex == KRTUSB_ONLY_DEVICE)
        return failed(KRTUSB_ERR_BAD_INDEX, "a device can be plugged in only at an index from 0 to 31");
    return onDevice(DeviceIndex, [&](krtusb::Backend &backend, int32_t index) {
        backend.plug(index, pPID ? std::optional(*pPID) : std::nullopt,
                     pName ? std::optional<std::string>(pName) : std::nullopt);
    });
}

uint32_t KRTUSB_Unplug(int32_t DeviceIndex)
{
    return onDevice(DeviceIndex, [&](krtusb::Backend &backend, int32_t index) { backend.unplug(index); });
}

uint32_t KRTUSB_SetFaults(int32_t DeviceIndex, int32_t ReadFault, int32_t WriteFault)
{
    return onDevice(DeviceIndex, [&](krtusb::Backend &backend, int32_t index) {
        backend.setFaults(index, ReadFault != 0, WriteFault != 0);
    });
}

uint32_t KRTUSB_SetLoopback(int32_t DeviceIndex, uint32_t Mask)
{
    return onDevice(DeviceIndex, [&](krtusb::Backend &backend, int32_t index) {
        backend.setLoopback(index, static_cast<uint16_t>(Mask));
    });
}

uint32_t KRTUSB_Reset(void)
{
    return statusOf([] { table().virtualBoard().reset(); });
}

uint32_t KRTUSB_FileInUse(uint32_t Which, uint32_t *pTextSize, char *pText)
{
    if (!pTextSize || !pText)
        return failed(KRTUSB_ERR_NULL_POINTER, "KRTUSB_FileInUse: a pointer is null");
    std::string text;
    const uint32_t status = statusOf([&] {
        if (Which > 1)
            throw krtusb::BoardError(KRTUSB_ERR_BAD_INDEX, "KRTUSB_FileInUse: which must be 0 or 1");
        text = Which == 0 ? krtusb::ConfigSource::description() : krtusb::StatePath::fromEnvironment().file();
    });
    *pTextSize = status == KRTUSB_OK ? copyText(text, pText, *pTextSize) : 0;
    return status;
}

} // extern "C"
