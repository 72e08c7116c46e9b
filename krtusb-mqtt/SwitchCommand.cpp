#include "SwitchCommand.h"

std::optional<SwitchCommand> parseSwitchCommand(const QByteArray &payload)
{
    // Hubs differ in the case they send: "on", "On" and "ON" mean the same.
    const QByteArray word = payload.toUpper();
    if (word == "ON" || word == "0")
        return SwitchCommand::Energise;
    if (word == "OFF" || word == "1")
        return SwitchCommand::DeEnergise;
    if (word == "TOGGLE")
        return SwitchCommand::Toggle;
    return std::nullopt;
}

bool outputBitAfter(SwitchCommand command, bool presentBit)
{
    switch (command) {
    case SwitchCommand::Energise:
        return false;
    case SwitchCommand::DeEnergise:
        return true;
    case SwitchCommand::Toggle:
        break;
    }
    return !presentBit;
}
