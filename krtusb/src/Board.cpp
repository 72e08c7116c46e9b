#include "Board.h"

#include "Checksum.h"

namespace krtusb {

Board Board::builtIn()
{
    Board board;
    board.devices[0] = Device{};
    // Distinct from the identity of any configuration file, even an empty one.
    board.configIdentity = fnv1a64("built-in board");
    board.configSource = board.configIdentity; // the text is no file's path: those start with '/'
    return board;
}

void Board::setConfigFile(const std::string &canonicalPath)
{
    configSource = fnv1a64(canonicalPath);
    configName = canonicalPath;
}

std::string Board::configText() const { return configName.empty() ? "the built-in board" : configName; }

uint32_t Board::attachedMask() const
{
    uint32_t mask = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (devices[i] && devices[i]->plugged)
            mask |= 1u << i;
    }
    return mask;
}

} // namespace krtusb
