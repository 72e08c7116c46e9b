#pragma once

#include "Board.h"

#include <string>
#include <string_view>

namespace krtusb {

// Builds the power-on board from configuration text. A bad line throws
// BoardError(KRTUSB_ERR_CONFIG) whose message starts "<sourceName>:<line>: ".
Board parseBoardConfig(std::string_view text, const std::string &sourceName);

} // namespace krtusb
