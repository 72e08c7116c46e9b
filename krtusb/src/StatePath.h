#pragma once

#include <string>

namespace krtusb {

// Where the board state lives: $KRTUSB_STATE when set, otherwise
// $XDG_RUNTIME_DIR/krtusb/state, otherwise /tmp/krtusb-<uid>/state.
struct StatePath {
    static constexpr const char *kVariable = "KRTUSB_STATE";

    std::string file;
    std::string privateFolder; // to create (mode 0700) before use; empty for KRTUSB_STATE

    static StatePath fromEnvironment();

    // Creates privateFolder when missing and checks that only this user
    // can reach it; throws BoardError(KRTUSB_ERR_STATE_ACCESS) otherwise.
    void preparePrivateFolder() const;
};

} // namespace krtusb
