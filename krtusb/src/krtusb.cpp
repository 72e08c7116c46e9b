// The exported device calls. No exception leaves them: every failure becomes
// a status.
#include "krtusb/krtusb.h"

#include "BoardError.h"
#include "StateFile.h"
#include "VirtualBoard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <pthread.h>

namespace {

krtusb::VirtualBoard &board()
{
    // Never destroyed, so calls made while the process exits still work.
    static krtusb::VirtualBoard *const instance = [] {
        auto *created = new krtusb::VirtualBoard;
        const auto hold = [] { board().holdForFork(); };
        const auto release = [] { board().releaseAfterFork(); };
        // The child reopens the state file on its first call (StateFile
        // sees the new process), so the lock is all it must not inherit.
        if (::pthread_atfork(hold, release, release) != 0)
            std::abort();
        return created;
    }();
    return *instance;
}

// Made while the library loads, before a client can have threads: a fork
// during the first call's construction would leave the child a half-made
// board.
[[maybe_unused]] const bool boardMadeAtLoad = (board(), true);

template <typename Work> uint32_t statusOf(Work work) noexcept
{
    try {
        work();
        return KRTUSB_OK;
    } catch (const krtusb::BoardError &e) {
        return e.status();
    } catch (...) {
        return KRTUSB_ERR_INTERNAL;
    }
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

} // namespace

extern "C" {

uint32_t GetDevices(void)
{
    uint32_t mask = 0;
    statusOf([&] { mask = board().attachedMask(); });
    return mask;
}

uint32_t QueryDeviceInfo(int32_t DeviceIndex, uint32_t *pPID, uint32_t *pNameSize, char *pName, void *pDIOBytes,
                         void *pCounters)
{
    krtusb::VirtualBoard::Identity identity{};
    const uint32_t status = statusOf([&] { identity = board().identify(DeviceIndex); });
    // Callers that ignore the status must not take a stale capacity for a name length.
    if (pPID)
        *pPID = status == KRTUSB_OK ? identity.productId : 0;
    if (pNameSize) {
        *pNameSize = status == KRTUSB_OK && pName ? copyText(identity.name, pName, *pNameSize) : 0;
    }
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
        return KRTUSB_ERR_NULL_POINTER;
    return statusOf([&] {
        const auto bytes = board().readAll(DeviceIndex);
        std::memcpy(pBuffer, bytes.data(), bytes.size());
    });
}

uint32_t DIO_Write1(int32_t DeviceIndex, int32_t BitIndex, int32_t Value)
{
    return statusOf([&] { board().writeOutput(DeviceIndex, BitIndex, Value != 0); });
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
        return KRTUSB_ERR_NULL_POINTER;
    krtusb::VirtualBoard::Identity identity{};
    const uint32_t status = statusOf([&] { identity = board().identify(DeviceIndex); });
    *pSerialSize = status == KRTUSB_OK ? copyText(identity.serial, pSerial, *pSerialSize) : 0;
    return status;
}

} // extern "C"
