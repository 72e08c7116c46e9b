#pragma once

#include "Backend.h"
#include "Board.h"
#include "ConfigSource.h"
#include "StateFile.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace krtusb {

// The virtual board behind the device calls: devices from the
// configuration, their live state in the shared state file. Every
// operation throws BoardError with a status and a message on failure.
// Device indexes are 0 to 31, or -3 for the one attached device of this
// board alone.
class VirtualBoard : public Backend
{
public:
    uint32_t attachedMask() override;
    Identity identify(int32_t index) override;
    std::array<uint8_t, 4> readAll(int32_t index) override;
    void writeOutput(int32_t index, int32_t output, bool level) override;

    DeviceDetails details(int32_t index) override;
    void setInput(int32_t index, int32_t input, bool level) override;
    // Plugging in powers the device on: its outputs are de-energized.
    void plug(int32_t index, std::optional<uint32_t> productId, std::optional<std::string> name) override;
    void unplug(int32_t index) override;
    void setFaults(int32_t index, bool readFault, bool writeFault) override;
    void setLoopback(int32_t index, uint16_t mask) override;

    Board snapshot();
    // Powers the whole board on afresh from the configuration.
    void reset();

    // For pthread_atfork: the forking thread holds the board across the
    // fork, so that no other thread is inside a call then and the child
    // does not inherit a lock that nobody in it will release.
    void holdForFork() { m_mutex.lock(); }
    void releaseAfterFork() { m_mutex.unlock(); }

private:
    void change(int32_t index, bool mustBeAttached, const std::function<void(Device &)> &edit);

    std::mutex m_mutex;
    ConfigSource m_config;
    StateFile m_state;
};

} // namespace krtusb
