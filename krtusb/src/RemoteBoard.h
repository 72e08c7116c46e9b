#pragma once

#include "Backend.h"
#include "RemoteProtocol.h"
#include "RemoteSettings.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace krtusb {

// A board that a bridge on another machine serves on an MQTT broker. A
// network thread of its own keeps the session (after a failure it waits
// 1 s, doubling up to 60 s, and connects again; one log line on standard
// error for each change) and keeps what the bridge publishes; reads answer
// from that without a round trip. A write is confirmed by the bridge or
// fails after kConfirmTimeout, and a write that failed so is never carried
// out (see RemoteProtocol.h). The first call waits up to kFirstWordWait for
// the session and the board's retained state; no call waits longer than
// kConfirmTimeout.
class RemoteBoard : public Backend
{
public:
    static constexpr auto kConfirmTimeout = std::chrono::seconds(2);
    static constexpr auto kFirstWordWait = std::chrono::seconds(2);

    RemoteBoard(int32_t index, RemoteSettings settings);
    ~RemoteBoard() override;

    static void check(const std::vector<std::string> &words);
    static std::unique_ptr<Backend> make(int32_t index, const std::vector<std::string> &words);

    uint32_t attachedMask() override;
    Identity identify(int32_t index) override;
    std::array<uint8_t, 4> readAll(int32_t index) override;
    void writeOutput(int32_t index, int32_t output, bool level) override;

    DeviceDetails details(int32_t index) override;
    void setInput(int32_t index, int32_t input, bool level) override;
    void plug(int32_t index, std::optional<uint32_t> productId, std::optional<std::string> name) override;
    void unplug(int32_t index) override;
    void setFaults(int32_t index, bool readFault, bool writeFault) override;
    void setLoopback(int32_t index, uint16_t mask) override;

private:
    struct ClockSample
    {
        int64_t offset = 0; // bridge clock minus this host's, in µs
        int64_t uncertainty = 0;
        int64_t taken = 0; // this host's clock
    };

    void setUp();
    void run();
    void connectionEnded(int code, bool accepted);
    void onConnect(int code);
    void onMessage(const mosquitto_message &message);
    void received(std::string_view level, std::string_view payload);
    void replied(const remote::Reply &reply);
    void note(const std::string &state, bool trouble);

    // The reason the received state cannot be used now, or nothing.
    std::optional<std::string> whyNotLive() const;
    // Waits, in the first kFirstWordWait of this board's life, until it is
    // live or known not to be.
    void waitForFirstWord(std::unique_lock<std::mutex> &lock);
    // Throws BoardError(KRTUSB_ERR_OFFLINE) unless the state is live.
    void requireLive(std::unique_lock<std::mutex> &lock);
    void askClock();
    [[noreturn]] void unsupported(const char *what) const;
    std::string deviceText() const;

    const int32_t m_index;
    const RemoteSettings m_settings;
    const std::string m_token;
    const std::chrono::steady_clock::time_point m_created;
    mosquitto *m_client = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_finishing = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    // Set for good when the configuration's files cannot be used.
    std::string m_setupProblem;
    bool m_connected = false;
    bool m_acceptedThisTime = false;
    bool m_attemptEnded = false; // a connection attempt has failed or ended

    std::string m_problem = "connecting";
    std::string m_refusal;
    std::string m_libraryError;
    std::string m_noted;
    std::optional<bool> m_online;
    std::optional<Identity> m_identity;
    uint16_t m_outputs = 0xFFFF;
    uint16_t m_inputs = 0;
    uint32_t m_unknownStates = 0xFFFFFFFF; // bit n: output n, bit 16 + n: input n
    std::chrono::steady_clock::time_point m_lastAlive{};
    int m_periodMs = 1000;
    std::optional<ClockSample> m_clock;
    int64_t m_clockAsked = 0; // 0: no question out
    uint64_t m_sequence = 0;
    // The commands waited for, and their answers once they come.
    std::map<uint64_t, std::optional<remote::Reply>> m_replies;
};

} // namespace krtusb
