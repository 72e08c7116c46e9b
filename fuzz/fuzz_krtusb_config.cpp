// The board configuration file: any text gives a board or a BoardError
// naming the file and line; the virtual board's part of a board it gives
// survives the state file unchanged (the other backends' lines are the
// configuration's alone).
#include "BoardError.h"
#include "ConfigParser.h"
#include "StateCodec.h"
#include "krtusb/krtusb.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    krtusb::Board board;
    try {
        board = krtusb::parseBoardConfig(text, "board.conf");
    } catch (const krtusb::BoardError &e) {
        if (e.status() != KRTUSB_ERR_CONFIG || std::string_view(e.what()).substr(0, 11) != "board.conf:") {
            std::fprintf(stderr, "unexpected configuration error: %s\n", e.what());
            std::abort();
        }
        return 0;
    }
    board.others = {};
    const krtusb::StateBytes stored = krtusb::encodeBoard(board);
    if (!(krtusb::decodeBoard(stored, "state") == board)) {
        std::fprintf(stderr, "a configured board does not survive the state file\n");
        std::abort();
    }
    return 0;
}
