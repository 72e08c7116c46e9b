// Times a remote board's calls through libkrtusb, whose board configuration
// (KRTUSB_CONFIG) names the remote boards; run by scripts/bench-remote.sh
// against bridges and brokers on loopback.
//
//   krtusb_remote_bench calls INDEX WRITES     reads and confirmed writes of one device
//   krtusb_remote_bench fleet COUNT WRITES OUT writes spread over devices 0..COUNT-1;
//                                              each latency in µs into OUT
#include "krtusb/krtusb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock never jumps with wall-clock corrections, and the double keeps fractions of a
// microsecond, so calls shorter than one still register.
double microsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Takes its own copy because sorting would otherwise destroy the caller's call order.
void summary(const char *what, std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    // Picks a sample by rank, rounding the rank down: for 100000 samples the median is element
    // 49999 and the p99 element 98999 of the sorted list.
    const auto at = [&](double share) { return micros[std::size_t(share * double(micros.size() - 1))]; };
    std::printf("%s %zu median_us %.2f p99_us %.2f max_us %.2f\n", what, micros.size(), at(0.5), at(0.99),
                micros.back());
}

bool waitAttached(uint32_t mask)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // All devices of the mask must be attached in the same poll. The deadline is looked at only
    // after a failed poll, so boards that are already there pass at once.
    while ((GetDevices() & mask) != mask)
        if (Clock::now() > deadline)
            return false;
    return true;
}

// The first failing call ends the run with status 1, so a printed summary covers successful calls
// only.
int calls(int index, int writes)
{
    if (!waitAttached(1u << index)) {
        std::fprintf(stderr, "krtusb_remote_bench: device %d never attached\n", index);
        return 1;
    }
    uint8_t bytes[4];
    std::vector<double> reads;
    for (int i = 0; i < 100000; ++i) {
        const auto start = Clock::now();
        if (DIO_ReadAll(index, bytes) != KRTUSB_OK)
            return 1;
        reads.push_back(microsSince(start));
    }
    summary("DIO_ReadAll", reads);
    std::vector<double> written;
    for (int i = 0; i < writes; ++i) {
        const auto start = Clock::now();
        // Walks outputs 0 to 15, then turns over the value for the next walk: i = 2 writes 0 to
        // output 2, i = 18 writes -1 to it. From the second walk on, each write therefore reverses
        // the previous one on that output.
        const uint32_t status = DIO_Write1(index, i % 16, (i / 16) % 2 ? -1 : 0);
        if (status != KRTUSB_OK) {
            std::fprintf(stderr, "krtusb_remote_bench: write %d: %s\n", i, KRTUSB_StatusText(status));
            return 1;
        }
        written.push_back(microsSince(start));
    }
    summary("DIO_Write1", written);
    return 0;
}

int fleet(int count, int writes, const char *out)
{
    // Shifting a 32-bit value by 32 is undefined, hence the separate full mask; a count of 3 gives
    // binary 111.
    if (!waitAttached(count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1)) {
        std::fprintf(stderr, "krtusb_remote_bench: not all %d devices attached\n", count);
        return 1;
    }
    std::vector<double> latencies;
    int failed = 0;
    for (int i = 0; i < writes; ++i) {
        // Devices vary fastest, then outputs: with four devices, writes 0 to 3 go to output 0 of
        // each, writes 4 to 7 to output 1, and write 64 starts the de-energizing round.
        const int index = i % count;
        const int output = (i / count) % 16;
        const auto start = Clock::now();
        // Energized on the first round over the outputs, de-energized on the next.
        if (DIO_Write1(index, output, (i / count / 16) % 2 ? -1 : 0) != KRTUSB_OK)
            ++failed;
        // A failed write is timed as well, so OUT has one line for each write, in call order.
        latencies.push_back(microsSince(start));
    }
    // Written after the timed loop, so that file output does not disturb the latencies.
    std::ofstream file(out);
    for (double micros : latencies)
        file << micros << '\n';
    std::printf("fleet writes %d failed %d\n", writes, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "calls" && argc == 4)
        return calls(std::atoi(argv[2]), std::atoi(argv[3]));
    if (mode == "fleet" && argc == 5)
        return fleet(std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    std::fprintf(stderr, "usage: krtusb_remote_bench calls INDEX WRITES | fleet COUNT WRITES OUT\n");
    return 2;
}
