#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace krtusb {

// How a device describes itself.
struct Identity
{
    uint32_t productId = 0;
    std::string name;
    // Empty: the device reports none.
    std::string serial;
};

// What the command-line tool shows of a device, also while it is not
// attached.
struct DeviceDetails
{
    Identity identity;
    uint16_t outputs = 0;
    uint16_t inputLevels = 0; // what the inputs read
    bool plugged = false;
    bool readFault = false;
    bool writeFault = false;
    uint16_t loopbackMask = 0;
    uint16_t appliedInputs = 0;
    uint32_t kind = 0; // a KRTUSB_Kind value
    // Where the device is, for a person: empty for the virtual board.
    std::string where;
};

// One row of the library's table of backends: the device calls for the
// indexes the board configuration gives it. Indexes reaching a backend are
// concrete (0 to 31): -3 is resolved over the whole table first. Every
// operation throws BoardError with a status and a message on failure.
class Backend
{
public:
    virtual ~Backend() = default;

    // The attached devices among those this backend serves.
    virtual uint32_t attachedMask() = 0;
    virtual Identity identify(int32_t index) = 0;
    virtual std::array<uint8_t, 4> readAll(int32_t index) = 0;
    virtual void writeOutput(int32_t index, int32_t output, bool level) = 0;

    // The maintenance verbs. A backend that cannot do one throws
    // BoardError(KRTUSB_ERR_UNSUPPORTED).
    virtual DeviceDetails details(int32_t index) = 0;
    virtual void setInput(int32_t index, int32_t input, bool level) = 0;
    // Attaches a device, defining it when the slot is empty.
    virtual void plug(int32_t index, std::optional<uint32_t> productId, std::optional<std::string> name) = 0;
    virtual void unplug(int32_t index) = 0;
    virtual void setFaults(int32_t index, bool readFault, bool writeFault) = 0;
    virtual void setLoopback(int32_t index, uint16_t mask) = 0;
};

} // namespace krtusb
