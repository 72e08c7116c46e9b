#pragma once

#include <cstdint>

namespace krtusb {

// The slot a device index means among the attached devices in mask: the
// index itself (0 to 31), or for -3 the one attached device. Throws
// BoardError (KRTUSB_ERR_BAD_INDEX, KRTUSB_ERR_NOT_UNIQUE) otherwise.
int slotOf(uint32_t attachedMask, int32_t index);

} // namespace krtusb
