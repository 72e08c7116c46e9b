/*
 * Turns a caller's device index into a slot number, using the attached mask only for -3.
 */
#include "DeviceIndex.h"

#include "Board.h"
#include "BoardError.h"
#include "krtusb/krtusb.h"

#include <bit>
#include <string>

namespace krtusb {

int slotOf(uint32_t mask, int32_t index)
{
    if (index == KRTUSB_ONLY_DEVICE) {
        // Clearing the lowest set bit leaves something only if two or more are set: 0x12 & 0x11 =
        // 0x10, so 0x12 is refused.
        if (mask == 0 || (mask & (mask - 1)) != 0)
            throw BoardError(KRTUSB_ERR_NOT_UNIQUE,
                             "device index -3 needs exactly one attached device, but "
                                 + (mask == 0 ? std::string("none is") : std::to_string(std::popcount(mask)) + " are")
                                 + " attached");
        return std::countr_zero(mask);
    }
    // The mask is not consulted here, so callers may pass 0 with a concrete index.
    if (index < 0 || index >= kSlotCount)
        throw BoardError(KRTUSB_ERR_BAD_INDEX,
                         "device index " + std::to_string(index)
                             + " is out of range (0 to 31, or -3 for the only device)");
    return index;
}

} // namespace krtusb
