/*
 * Wraps the device library's C interface in C++ values and an Outcome. The plain device calls are
 * linked directly, while the extra ones are looked up by name at run time and may be absent.
 * Failures get their reason in outcomeOf, which has to run on the same thread before any other
 * library call, since the library keeps only the reason for that thread's last failure. Results
 * reach the caller's objects only after a call has succeeded.
 */
#include "DeviceClient.h"

#include <dlfcn.h>
#include <krtusb/krtusb.h>

namespace krtusb::client {

namespace {

// Searches what the process has already loaded and opens nothing. A name that is not found gives
// null, so test the pointer before calling it.
template <typename Call> Call extraCall(const char *name) { return reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name)); }

// The reason the library keeps for the last failed call of this thread,
// else the status text.
Outcome outcomeOf(uint32_t status)
{
    if (status == KRTUSB_OK)
        return {};
    using Call = uint32_t (*)(uint32_t *, char *);
    static const auto lastError = extraCall<Call>("KRTUSB_LastError");
    if (lastError) {
        char text[1024];
        uint32_t size = sizeof text - 1;
        // The text counts only when its status equals the one in hand; otherwise it could describe
        // a different call. An empty text falls through to the status text as well.
        if (lastError(&size, text) == status && size > 0)
            return {status, std::string(text, size)};
    }
    return {status, statusText(status)};
}

Outcome missing(const char *call)
{
    return {KRTUSB_ERR_UNSUPPORTED,
            std::string("the device library in use has no ") + call + " (it has only the four device calls)"};
}

template <typename Call, typename... Arguments> Outcome maintenance(const char *name, Arguments... arguments)
{
    static const auto call = extraCall<Call>(name);
    return call ? outcomeOf(call(arguments...)) : missing(name);
}

} // namespace

// The test wraps around, so IDs below the window fail it too.
bool isCompatible(uint32_t productId) { return productId - kFirstCompatibleId < kCompatibleIdCount; }

void limitLockWait(std::chrono::milliseconds wait)
{
    using Call = uint32_t (*)(uint32_t);
    static const auto call = extraCall<Call>("KRTUSB_SetLockWait");
    if (call)
        call(static_cast<uint32_t>(wait.count()));
}

std::string statusText(uint32_t status)
{
    using Call = const char *(*)(uint32_t);
    static const auto text = extraCall<Call>("KRTUSB_StatusText");
    // Without the library's text, status 14 reads "status 14".
    return text ? text(status) : "status " + std::to_string(status);
}

// On failure identity keeps its old value. The serial number is a best effort: when only its
// separate call is missing or fails, the serial is empty and the outcome still reports success.
Outcome query(int32_t index, Identity &identity)
{
    constexpr uint32_t kCapacity = 256;
    char name[kCapacity];
    uint32_t nameSize = kCapacity;
    uint32_t productId = 0;
    char serial[64];
    uint32_t serialSize = sizeof serial - 1;
    // Both from one call where the library has it: a window checks its
    // board at every poll.
    using Both = uint32_t (*)(int32_t, uint32_t *, uint32_t *, char *, uint32_t *, char *);
    static const auto both = extraCall<Both>("KRTUSB_DeviceIdentity");
    const Outcome outcome = outcomeOf(both ? both(index, &productId, &nameSize, name, &serialSize, serial)
                                           : QueryDeviceInfo(index, &productId, &nameSize, name, nullptr, nullptr));
    if (!outcome.ok())
        return outcome;
    // A count beyond the buffer would read past it.
    identity = {index, productId, std::string(name, std::min(nameSize, kCapacity)), {}};
    if (!both) {
        using Call = uint32_t (*)(int32_t, uint32_t *, char *);
        static const auto serialCall = extraCall<Call>("KRTUSB_DeviceSerial");
        if (!serialCall || serialCall(index, &serialSize, serial) != KRTUSB_OK)
            serialSize = 0;
    }
    identity.serial.assign(serial, std::min<uint32_t>(serialSize, sizeof serial - 1));
    return outcome;
}

Outcome readBytes(int32_t index, std::array<uint8_t, 4> &bytes)
{
    // Reading into a local array first leaves the caller's bytes as they were when the call fails.
    std::array<uint8_t, 4> read{};
    const Outcome outcome = outcomeOf(DIO_ReadAll(index, read.data()));
    if (outcome.ok())
        bytes = read;
    return outcome;
}

Outcome read(int32_t index, Levels &levels)
{
    std::array<uint8_t, 4> bytes{};
    const Outcome outcome = readBytes(index, bytes);
    // The low byte comes first: FE FF 03 00 gives outputs 0xFFFE, so only output 0 is energized,
    // and inputs 0x0003, so inputs 0 and 1 are high.
    if (outcome.ok())
        levels = {uint16_t(bytes[0] | bytes[1] << 8), uint16_t(bytes[2] | bytes[3] << 8)};
    return outcome;
}

Outcome write(int32_t index, int output, bool bit) { return outcomeOf(DIO_Write1(index, output, bit ? -1 : 0)); }

// Whenever nothing is returned, outcome holds the reason, whether the library lacks the call or
// the call failed.
std::optional<Details> details(int32_t index, Outcome &outcome)
{
    using Call = uint32_t (*)(int32_t, KRTUSB_Details *);
    static const auto call = extraCall<Call>("KRTUSB_DeviceDetails");
    if (!call) {
        outcome = missing("KRTUSB_DeviceDetails");
        return std::nullopt;
    }
    KRTUSB_Details raw{};
    // The library expects its caller to fill in Size before the call; the other fields start as
    // zero.
    raw.Size = sizeof raw;
    outcome = outcomeOf(call(index, &raw));
    if (!outcome.ok())
        return std::nullopt;
    // Each text is made to end inside its array, because the conversion to std::string below reads
    // up to the first zero. A text that filled the whole array loses its last character.
    raw.Where[sizeof raw.Where - 1] = '\0';
    raw.Name[sizeof raw.Name - 1] = '\0';
    raw.Serial[sizeof raw.Serial - 1] = '\0';
    return Details{{index, raw.PID, raw.Name, raw.Serial},
                   static_cast<uint16_t>(raw.Outputs),
                   static_cast<uint16_t>(raw.Inputs),
                   raw.Kind,
                   raw.Plugged != 0,
                   raw.ReadFault != 0,
                   raw.WriteFault != 0,
                   static_cast<uint16_t>(raw.LoopbackMask),
                   static_cast<uint16_t>(raw.AppliedInputs),
                   raw.Where};
}

Outcome setInput(int32_t index, int input, bool high)
{
    return maintenance<uint32_t (*)(int32_t, int32_t, int32_t)>("KRTUSB_SetInput", index, input, high ? -1 : 0);
}

Outcome plug(int32_t index, std::optional<uint32_t> productId, const std::optional<std::string> &name)
{
    // An absent product ID or name travels as a null pointer, which asks the library to keep or
    // default it. The pointers lead into the caller's own optionals, so nothing is copied here.
    return maintenance<uint32_t (*)(int32_t, const uint32_t *, const char *)>(
        "KRTUSB_Plug", index, productId ? &*productId : nullptr, name ? name->c_str() : nullptr);
}

Outcome unplug(int32_t index) { return maintenance<uint32_t (*)(int32_t)>("KRTUSB_Unplug", index); }

Outcome setFaults(int32_t index, bool readFault, bool writeFault)
{
    return maintenance<uint32_t (*)(int32_t, int32_t, int32_t)>("KRTUSB_SetFaults", index, readFault ? 1 : 0,
                                                                writeFault ? 1 : 0);
}

Outcome setLoopback(int32_t index, uint16_t mask)
{
    // Bit n of the mask wires input n to output n: 0x0005 loops inputs 0 and 2.
    return maintenance<uint32_t (*)(int32_t, uint32_t)>("KRTUSB_SetLoopback", index, uint32_t(mask));
}

Outcome reset() { return maintenance<uint32_t (*)()>("KRTUSB_Reset"); }

// The result is for showing to a person, not for opening: a missing or failed call gives a
// sentence in place of a path.
std::string fileInUse(uint32_t which)
{
    using Call = uint32_t (*)(uint32_t, uint32_t *, char *);
    static const auto call = extraCall<Call>("KRTUSB_FileInUse");
    char text[4096];
    uint32_t size = sizeof text - 1;
    if (!call || call(which, &size, text) != KRTUSB_OK)
        return "unknown (the device library in use does not tell)";
    return std::string(text, std::min<uint32_t>(size, sizeof text - 1));
}

} // namespace krtusb::client
