// Times the device calls one by one and prints the median and 90th
// percentile of each. Runs against a state file in a fresh temporary
// folder (under the folder given as argument, /tmp by default), first with
// the built-in board, then with a configuration file.
#include "krtusb/krtusb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 20000;

void report(const char *what, const std::function<void(int)> &call)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> micros(kRounds);
    for (int i = 0; i < 200; ++i)
        call(i);
    for (int i = 0; i < kRounds; ++i) {
        const auto start = Clock::now();
        call(i);
        micros[i] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    std::sort(micros.begin(), micros.end());
    std::printf("  %-16s median %6.2f us   p90 %6.2f us\n", what, micros[kRounds / 2], micros[kRounds * 9 / 10]);
}

void benchmarkCalls()
{
    uint8_t bytes[4];
    uint32_t pid = 0;
    char name[256];
    report("DIO_Write1", [](int i) {
        if (DIO_Write1(0, i % 16, (i / 16) % 2 ? -1 : 0) != KRTUSB_OK)
            std::abort();
    });
    report("GetDevices", [](int) {
        if (GetDevices() == 0)
            std::abort();
    });
    report("QueryDeviceInfo", [&](int) {
        uint32_t size = sizeof name;
        if (QueryDeviceInfo(0, &pid, &size, name, nullptr, nullptr) != KRTUSB_OK)
            std::abort();
    });
    report("DIO_ReadAll", [&](int) {
        if (DIO_ReadAll(0, bytes) != KRTUSB_OK)
            std::abort();
    });
    report("DIO_ReadAll(-3)", [&](int) {
        if (DIO_ReadAll(KRTUSB_ONLY_DEVICE, bytes) != KRTUSB_OK)
            std::abort();
    });
}

} // namespace

int main(int argc, char **argv)
{
    std::string pattern = std::string(argc > 1 ? argv[1] : "/tmp") + "/krtusb-bench-XXXXXX";
    char *folder = pattern.data();
    if (!::mkdtemp(folder)) {
        std::perror("krtusb_bench: cannot create a temporary folder");
        return 1;
    }
    const std::string state = std::string(folder) + "/state";
    const std::string config = std::string(folder) + "/board.conf";
    ::setenv("KRTUSB_STATE", state.c_str(), 1);

    ::unsetenv("KRTUSB_CONFIG");
    std::printf("built-in board (%d calls each):\n", kRounds);
    benchmarkCalls();

    std::ofstream(config) << "device 0 pid=0x8010 name=USB-VARN-16 loopback=0x00FF\n"
                             "device 5 pid=0x8020 name=\"Other board\" unplugged\n";
    ::setenv("KRTUSB_CONFIG", config.c_str(), 1);
    // A state file keeps the board of the configuration that made it.
    ::unlink(state.c_str());
    std::printf("with configuration file (%d calls each):\n", kRounds);
    benchmarkCalls();

    ::unlink(state.c_str());
    ::unlink(config.c_str());
    ::rmdir(folder);
    return 0;
}
