#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Calls made from a C translation unit, so that the header is known to
// compile as C and to link with C linkage.
uint32_t probeOnlyDeviceFromC(void);
uint32_t readAllFromC(int32_t index, uint8_t bytes[4]);

#ifdef __cplusplus
}
#endif
