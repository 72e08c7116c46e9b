#pragma once

#include <array>
#include <string>
#include <string_view>

namespace krtusb {

// A command of the tool as its usage text, manual page and README list it.
// The usage text is made from the table below; a test holds both documents
// to it, so a new command is a new row here and a line in each document.
struct CommandEntry
{
    std::string_view name;
    std::string_view arguments; // empty for a command without any
    std::string_view summary;   // one line; the usage text wraps it
};

inline constexpr std::array kCommands{
    CommandEntry{"list", "[--json]", "the devices and their state"},
    CommandEntry{"read", "DEVICE [--json]", "outputs and inputs of a device"},
    CommandEntry{"write", "DEVICE OUTPUT 0|1", "set output 0..15"},
    CommandEntry{"input", "DEVICE INPUT 0|1", "set the level applied to input 0..15"},
    CommandEntry{"plug", "INDEX [--pid ID] [--name NAME]",
                 "attach a device (defines it if new); its outputs power on de-energized"},
    CommandEntry{"unplug", "DEVICE", "detach a device (its calls then fail)"},
    CommandEntry{"fault", "DEVICE none|read|write|both", "make reads and/or writes fail"},
    CommandEntry{"loopback", "DEVICE on|off|MASK",
                 "wire inputs to the outputs of the same number (MASK selects them, e.g. 0x00FF)"},
    CommandEntry{"watch", "[INDEX] [--interval MS]", "print every change until Ctrl+C"},
    CommandEntry{"reset", "", "power the board on afresh from the configuration (discards the state)"},
    CommandEntry{"paths", "", "the configuration and state files used"},
    CommandEntry{"help", "", "this text"},
};

// The command as its documents write it: the name and its arguments.
inline std::string synopsisOf(const CommandEntry &command)
{
    std::string synopsis(command.name);
    if (!command.arguments.empty())
        synopsis.append(" ").append(command.arguments);
    return synopsis;
}

} // namespace krtusb
