/*
 * Forwards to two library calls from C, passing 0 for null pointers.
 */
#include "FromC.h"

#include "krtusb/krtusb.h"

uint32_t probeOnlyDeviceFromC(void) { return QueryDeviceInfo(KRTUSB_ONLY_DEVICE, 0, 0, 0, 0, 0); }

uint32_t readAllFromC(int32_t index, uint8_t bytes[4]) { return DIO_ReadAll(index, bytes); }
