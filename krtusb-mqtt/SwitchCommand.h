#pragma once

#include <QByteArray>
#include <optional>

// What a payload on an output's "set" topic asks for. ON energises the
// relay, as the key of relaydesk does; "1" and "0" are the output bit as
// `krtusb write` takes it, so "0" energises and "1" de-energises. Words in
// any letter case.
enum class SwitchCommand { Energise, DeEnergise, Toggle };

std::optional<SwitchCommand> parseSwitchCommand(const QByteArray &payload);

// The output bit to write, given the present one (1 = de-energised).
bool outputBitAfter(SwitchCommand command, bool presentBit);
