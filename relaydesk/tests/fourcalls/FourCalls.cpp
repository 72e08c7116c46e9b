// A device library with the four device calls and nothing else, as the
// maker's library has: one compatible device at index 0. Every call adds a
// line to the file named by FOUR_CALLS_LOG, so a test can tell that this
// library, and not libkrtusb, was loaded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void note(const char *call)
{
    if (const char *path = std::getenv("FOUR_CALLS_LOG")) {
        if (FILE *log = std::fopen(path, "a")) {
            std::fprintf(log, "%s\n", call);
            std::fclose(log);
        }
    }
}

bool isDevice(std::int32_t index) { return index == 0 || index == -3; }

} // namespace

extern "C" {

__attribute__((visibility("default"))) std::uint32_t GetDevices()
{
    note("GetDevices");
    return 1;
}

__attribute__((visibility("default"))) std::uint32_t
QueryDeviceInfo(std::int32_t index, std::uint32_t *pid, std::uint32_t *nameSize, char *name, void *, void *)
{
    note("QueryDeviceInfo");
    if (!isDevice(index))
        return 2;
    static const char kName[] = "Stand-in";
    if (pid)
        *pid = 0x8010;
    if (nameSize && name) {
        const std::uint32_t length = *nameSize < sizeof kName - 1 ? *nameSize : sizeof kName - 1;
        std::memcpy(name, kName, length);
        *nameSize = length;
    }
    return 0;
}

__attribute__((visibility("default"))) std::uint32_t DIO_ReadAll(std::int32_t index, void *buffer)
{
    note("DIO_ReadAll");
    if (!isDevice(index))
        return 2;
    std::memset(buffer, 0xFF, 2);
    std::memset(static_cast<char *>(buffer) + 2, 0, 2);
    return 0;
}

__attribute__((visibility("default"))) std::uint32_t DIO_Write1(std::int32_t index, std::int32_t, std::int32_t)
{
    note("DIO_Write1");
    return isDevice(index) ? 0 : 2;
}

} // extern "C"
