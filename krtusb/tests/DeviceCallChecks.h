#pragma once

#include <QString>

#include <cstdint>

// Empty when QueryDeviceInfo, DIO_ReadAll and DIO_Write1 at index all
// return status and leave the caller's variables as promised (product ID
// and name size 0, read buffer untouched); otherwise what went wrong.
QString everyCallFails(int32_t index, uint32_t status);
