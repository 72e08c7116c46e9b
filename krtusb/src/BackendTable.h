#pragma once

#include "Backend.h"
#include "Board.h"
#include "ConfigSource.h"
#include "VirtualBoard.h"

#include <array>
#include <memory>
#include <mutex>
#include <optional>

namespace krtusb {

// The backend of each device index, as the board configuration chooses:
// the virtual board for "device" lines (and the built-in board), another
// backend for a line of its keyword (BackendKinds.h). A backend is made
// when its line first appears and kept while the line stays the same.
class BackendTable
{
public:
    struct Choice
    {
        std::shared_ptr<Backend> backend;
        int32_t index; // concrete
    };

    // The library's one table; it follows fork(), see refresh().
    BackendTable();
    BackendTable(const BackendTable &) = delete;
    BackendTable &operator=(const BackendTable &) = delete;

    // The attached devices of every backend.
    uint32_t attachedMask();
    // Resolves -3 over all backends. Throws BoardError.
    Choice at(int32_t index);
    VirtualBoard &virtualBoard() { return *m_virtual; }

private:
    // Follows the configuration; called with m_mutex held.
    void refresh();

    // The configuration the lines were last taken from.
    struct Seen
    {
        const Board *board = nullptr;
        unsigned loads = 0;
        bool operator==(const Seen &) const = default;
    };

    std::mutex m_mutex;
    ConfigSource m_config;
    Seen m_seen;
    std::shared_ptr<VirtualBoard> m_virtual = std::make_shared<VirtualBoard>();
    std::array<std::optional<BackendLine>, kSlotCount> m_lines;
    std::array<std::shared_ptr<Backend>, kSlotCount> m_others;
    bool m_forked = false; // set in a child of fork(), under m_mutex
};

} // namespace krtusb
