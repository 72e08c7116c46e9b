#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// How programs speak to the device library: the four calls, and the extra
// calls looked up at run time, so that a library with only the four calls
// (a real board's, in libkrtusb's place) still serves every program. One
// place for the identity check, the bit convention and the status texts.
namespace krtusb::client {

// The product IDs of the boards these programs drive: 0x8010 to 0x801F.
inline constexpr uint32_t kFirstCompatibleId = 0x8010;
inline constexpr uint32_t kCompatibleIdCount = 16;
bool isCompatible(uint32_t productId);

// How a device describes itself at a concrete index.
struct Identity
{
    int32_t index = 0;
    uint32_t productId = 0;
    std::string name;
    std::string serial; // empty: none reported, or the library cannot tell

    bool operator==(const Identity &) const = default;
};

// What a device is beyond the four calls; nothing of it from a library
// that lacks the extra call.
struct Details
{
    Identity identity;
    uint16_t outputs = 0;
    uint16_t inputLevels = 0;
    uint32_t kind = 0; // a KRTUSB_Kind value
    bool plugged = false;
    bool readFault = false;
    bool writeFault = false;
    uint16_t loopbackMask = 0;
    uint16_t appliedInputs = 0;
    std::string where; // a remote board's ID and broker
};

struct Levels
{
    uint16_t outputs = 0; // bit n: output n, 1 = de-energized
    uint16_t inputs = 0;  // bit n: input n, 1 = high
};

// A call's outcome: the status, and the fullest reason the library gives.
struct Outcome
{
    uint32_t status = 0;
    std::string reason; // empty on success

    bool ok() const { return status == 0; }
};

// KRTUSB_SetLockWait for the calling thread, when the library has it (a
// real board's library does not wait for other programs).
void limitLockWait(std::chrono::milliseconds wait);

// The library's text for a status, or "status N" from a library without it.
std::string statusText(uint32_t status);

Outcome query(int32_t index, Identity &identity);
Outcome read(int32_t index, Levels &levels);
Outcome readBytes(int32_t index, std::array<uint8_t, 4> &bytes);
// bit true = 1 (de-energized): passed as -1, the truth value callers of
// the library use.
Outcome write(int32_t index, int output, bool bit);
// Nothing when the library lacks the call.
std::optional<Details> details(int32_t index, Outcome &outcome);

// The extra maintenance calls; a library without them gets status
// KRTUSB_ERR_UNSUPPORTED and a reason that says so.
Outcome setInput(int32_t index, int input, bool high);
Outcome plug(int32_t index, std::optional<uint32_t> productId, const std::optional<std::string> &name);
Outcome unplug(int32_t index);
Outcome setFaults(int32_t index, bool readFault, bool writeFault);
Outcome setLoopback(int32_t index, uint16_t mask);
Outcome reset();
// which: 0 the configuration, 1 the state file.
std::string fileInUse(uint32_t which);

} // namespace krtusb::client
