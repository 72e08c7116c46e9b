// What a remote board's client and its bridge read from the broker, where
// anyone may publish: commands, replies and the board's info. Any text is
// read or refused, and what is read is written back the same.
#include "RemoteProtocol.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    using namespace krtusb::remote;
    if (const auto request = parseSet(text)) {
        const auto again = parseSet(formatSet(*request));
        if (!again || again->sequence != request->sequence || again->output != request->output
            || again->bit != request->bit || again->deadline != request->deadline || again->token != request->token) {
            std::fprintf(stderr, "a command does not survive being written again\n");
            std::abort();
        }
    }
    if (const auto reply = parseReply(text)) {
        if (reply->kind == Reply::Kind::Done
            && parseReply(formatDone(reply->sequence, reply->outputs))->outputs != reply->outputs) {
            std::fprintf(stderr, "a reply does not survive being written again\n");
            std::abort();
        }
    }
    for (const char *key : {"name", "productId", "boardId"})
        infoValue(text, key);
    return 0;
}
