/*
 * Translates payloads by exact match, case included, and commands into output bits, where 0
 * energises. Only Toggle depends on the present bit: 1 becomes 0, 0 becomes 1.
 */
#include "SwitchCommand.h"

std::optional<SwitchCommand> parseSwitchCommand(const QByteArray &payload)
{
    if (payload == "ON" || payload == "0")
        return SwitchCommand::Energise;
    if (payload == "OFF" || payload == "1")
        return SwitchCommand::DeEnergise;
    if (payload == "TOGGLE")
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
