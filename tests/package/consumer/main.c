// Prints what the library says about device 0 of the virtual board.
#include <krtusb/krtusb.h>
#include <stdio.h>

int main(void)
{
    uint32_t pid = 0;
    char name[64];
    uint32_t size = sizeof name;
    const uint32_t status = QueryDeviceInfo(0, &pid, &size, name, NULL, NULL);
    if (status != KRTUSB_OK) {
        fprintf(stderr, "consumer: %s\n", KRTUSB_StatusText(status));
        return 1;
    }
    printf("devices 0x%x, device 0: %.*s (PID 0x%x)\n", (unsigned)GetDevices(), (int)size, name, (unsigned)pid);
    return 0;
}
