/*
 * Turns a command-line word into a device index, or into KRTUSB_ONLY_DEVICE where the caller
 * allows it.
 */
#include "DeviceChoice.h"

#include "Board.h"
#include "CliError.h"
#include "NumberArgument.h"
#include "krtusb/krtusb.h"

namespace krtusb {

int32_t parseDevice(const std::string &word, bool allowOnlyDevice)
{
    // Compared as text before parsing, because the number range starts at 0 and would refuse -3.
    if (allowOnlyDevice && word == std::to_string(KRTUSB_ONLY_DEVICE))
        return KRTUSB_ONLY_DEVICE;
    const NumberArgument index{QT_TRANSLATE_NOOP("krtusb", "device index"), 0, kSlotCount - 1, false,
                               allowOnlyDevice ? QT_TRANSLATE_NOOP("krtusb", " (or -3 for the only attached device)")
                                               : ""};
    return static_cast<int32_t>(index.parse(word));
}

} // namespace krtusb
