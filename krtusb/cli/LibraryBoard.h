#pragma once

#include "Board.h"

namespace krtusb {

// The board as the device library in use shows it: every defined device
// with its state from the library's details call, or, from a library with
// only the four calls, the attached devices as those calls describe them.
// Throws BoardError when the library cannot be read at all (configuration,
// state file).
Board boardFromLibrary();

} // namespace krtusb
