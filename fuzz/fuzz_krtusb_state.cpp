// The virtual board's state file: any bytes give a board or a BoardError
// (damaged, not a state file). The input is also tried with its checksum
// made right, so that damage behind the checksum is read too; whatever
// decodes, encodes and decodes to the same board.
#include "BoardError.h"
#include "Checksum.h"
#include "StateCodec.h"
#include "krtusb/krtusb.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void check(std::span<const std::uint8_t> bytes)
{
    krtusb::Board board;
    try {
        board = krtusb::decodeBoard(bytes, "state");
    } catch (const krtusb::BoardError &e) {
        if (e.status() != KRTUSB_ERR_STATE_CORRUPT) {
            std::fprintf(stderr, "unexpected state file error: %s\n", e.what());
            std::abort();
        }
        return;
    }
    if (!(krtusb::decodeBoard(krtusb::encodeBoard(board), "state") == board)) {
        std::fprintf(stderr, "a stored board does not survive storing again\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(std::span(data, size));
    if (size == krtusb::kStateFileSize) {
        std::vector<std::uint8_t> sealed(data, data + size);
        const std::uint32_t crc = krtusb::crc32(sealed.data(), size - 4);
        for (int i = 0; i < 4; ++i)
            sealed[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
        check(sealed);
    }
    return 0;
}
