#pragma once

#include "Board.h"

#include <chrono>
#include <optional>
#include <ostream>

namespace krtusb {

// Prints the board, then every change to it, until SIGINT arrives.
class Watcher
{
public:
    // Lines for a person, or one JSON object per line for a script.
    enum class Format { Text, JsonLines };

    Watcher(std::ostream &out, std::ostream &err);

    // Returns the exit status: 0 once interrupted.
    int run(std::optional<int> onlySlot, std::chrono::milliseconds interval, Format format);

private:
    void poll(std::optional<int> onlySlot, Format format);

    std::ostream &m_out;
    std::ostream &m_err;
    Board m_seen;
    std::string m_lastError;
};

} // namespace krtusb
