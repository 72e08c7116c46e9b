/*
 * Holds the table that defines the tool's commands, and the function that writes a command's
 * synopsis from it. A row ties the name typed by the user to its argument text, its help texts and
 * the handler that runs it. The argument text is more than documentation: optionsOf() and
 * positionalsOf() parse it, and Arguments refuses any option it does not list, apart from the help
 * options. Changing that text therefore changes what the command line accepts.
 */
#pragma once

#include "Commands.h"

#include <QtGlobal>
#include <array>
#include <string>
#include <string_view>

namespace krtusb {

// A command of the tool: how it is run, and how its usage text, manual
// page and README list it. The usage texts and the dispatch are made from
// the table below, and the options a command takes are read from its
// synopsis; a test holds both documents to it, so a new command is a new
// row here and a line in each document.
struct CommandEntry
{
    // The views own nothing. They point at string literals, which live as long as the program;
    // text from a temporary string would dangle.
    std::string_view name;
    // Blanks separate the arguments, so alternatives are joined by "|" without any. An option
    // stands in brackets, with its value inside them: "DEVICE out|in CHANNEL [--names FILE]" reads
    // as three positional arguments and one option taking a value. Brackets without "--", as in
    // "[INDEX]", mark an optional positional argument.
    std::string_view arguments; // empty for a command without any
    std::string_view summary;   // one line; the usage text wraps it (translated when shown)
    // Longer texts carry their own line breaks, unlike the summary.
    std::string_view details;   // what its own help adds; may be empty (translated when shown)
    // Need not be named like the command: "input" runs Commands::setInput.
    Commands::Handler handler;
    // Last and with a default, so that rows without other spellings can leave it out. It is
    // separate from the "--help" and "-h" that Arguments accepts after a command's name.
    std::string_view otherSpellings = {}; // blank-separated, as the first word only
};

// The array's size is deduced from the rows, so adding one needs no count to be kept up. Values
// are matched to the members of CommandEntry by position, so a new member in the middle would
// shift them in each row. QT_TRANSLATE_NOOP only marks a literal for the translation tools and
// leaves it in English, which lets the table be a compile-time constant; phrase() looks up the
// translation at run time, when the user's language is known. A text left unmarked here would not
// be collected for translation.
inline constexpr std::array kCommands{
    CommandEntry{"list", "[--json]", QT_TRANSLATE_NOOP("krtusb", "the devices and their state"), "", &Commands::list},
    CommandEntry{
        "read", "DEVICE [--json]", QT_TRANSLATE_NOOP("krtusb", "outputs and inputs of a device"),
        QT_TRANSLATE_NOOP("krtusb", "Output bit 1 = de-energized/off, 0 = energized/on; input bit 1 = high, 0 = low."),
        &Commands::read},
    CommandEntry{"get", "DEVICE out|in CHANNEL [--names FILE]",
                 QT_TRANSLATE_NOOP("krtusb", "print one output or input bit, 0 or 1"),
                 QT_TRANSLATE_NOOP("krtusb",
                                   "Prints the bit as 'read' shows it and nothing else: for an output\n"
                                   "0 = energized/on, 1 = de-energized/off, so that\n"
                                   "'krtusb write DEVICE N $(krtusb get DEVICE out N)' puts it back; for an\n"
                                   "input 1 = high, 0 = low. CHANNEL is 0 to 15 or its channel name."),
                 &Commands::get},
    CommandEntry{"write", "DEVICE OUTPUT on|off|toggle|0|1 [--names FILE]",
                 QT_TRANSLATE_NOOP("krtusb", "switch output 0..15"),
                 QT_TRANSLATE_NOOP("krtusb",
                                   "on or 0 energizes the output, off or 1 de-energizes it (0 and 1 are the\n"
                                   "bit 'read' shows), toggle switches it over. OUTPUT is 0 to 15 or its\n"
                                   "channel name."),
                 &Commands::write},
    CommandEntry{"pulse", "DEVICE OUTPUT MS [--names FILE]",
                 QT_TRANSLATE_NOOP("krtusb", "energize an output for MS milliseconds, then de-energize it"),
                 QT_TRANSLATE_NOOP("krtusb",
                                   "Runs until the pulse ends; MS is 1 to 3600000. Ctrl+C, SIGTERM or SIGHUP\n"
                                   "de-energize the output at once and end with status 128 + the signal's\n"
                                   "number (130 for Ctrl+C). OUTPUT is 0 to 15 or its channel name."),
                 &Commands::pulse},
    CommandEntry{"port", "DEVICE MASK", QT_TRANSLATE_NOOP("krtusb", "set all 16 outputs from a mask such as 0xFF00"),
                 QT_TRANSLATE_NOOP("krtusb",
                                   "Bit n of the 16-bit MASK is output n, as 'read' shows it:\n"
                                   "0 = energized/on, 1 = de-energized/off. The outputs whose bit differs\n"
                                   "are switched one after another."),
                 &Commands::port},
    CommandEntry{
        "input", "DEVICE INPUT 0|1 [--names FILE]", QT_TRANSLATE_NOOP("krtusb", "set the level applied to input 0..15"),
        QT_TRANSLATE_NOOP("krtusb", "0 = low, 1 = high. INPUT is 0 to 15 or its channel name."), &Commands::setInput},
    CommandEntry{"names", "[--names FILE]",
                 QT_TRANSLATE_NOOP("krtusb", "the channel names, a line each: out or in, number, name"),
                 QT_TRANSLATE_NOOP("krtusb",
                                   "The names OUTPUT, INPUT and CHANNEL may be given as, from the names file\n"
                                   "the other commands read; the three fields are separated by tabs, and a\n"
                                   "channel without a name is left out."),
                 &Commands::names},
    CommandEntry{"plug", "INDEX [--pid ID] [--name NAME] [--force]",
                 QT_TRANSLATE_NOOP("krtusb", "attach a device (defines it if new); its outputs power on de-energized"),
                 QT_TRANSLATE_NOOP("krtusb",
                                   "An attached device keeps its product ID and name unless --force is\n"
                                   "given; unplug it first to change them."),
                 &Commands::plug},
    CommandEntry{"unplug", "DEVICE", QT_TRANSLATE_NOOP("krtusb", "detach a device (its calls then fail)"), "",
                 &Commands::unplug},
    CommandEntry{"fault", "DEVICE none|read|write|both", QT_TRANSLATE_NOOP("krtusb", "make reads and/or writes fail"),
                 "", &Commands::fault},
    CommandEntry{
        "loopback", "DEVICE on|off|MASK",
        QT_TRANSLATE_NOOP("krtusb", "wire inputs to the outputs of the same number (MASK selects them, e.g. 0x00FF)"),
        "", &Commands::loopback},
    CommandEntry{"watch", "[INDEX] [--interval MS] [--json]",
                 QT_TRANSLATE_NOOP("krtusb", "print every change until Ctrl+C"),
                 QT_TRANSLATE_NOOP("krtusb",
                                   "Every 200 ms by default (10 to 60000). With --json, one object per line\n"
                                   "for each device that changed, and one for each device at the start."),
                 &Commands::watch},
    CommandEntry{"reset", "",
                 QT_TRANSLATE_NOOP("krtusb", "power the board on afresh from the configuration (discards the state)"),
                 "", &Commands::reset},
    CommandEntry{"paths", "", QT_TRANSLATE_NOOP("krtusb", "the configuration and state files used"), "",
                 &Commands::paths},
    CommandEntry{"help", "[COMMAND]", QT_TRANSLATE_NOOP("krtusb", "this text, or the help of one command"), "",
                 &Commands::help, "--help -h"},
    CommandEntry{"version", "", QT_TRANSLATE_NOOP("krtusb", "the version of the tool"), "", &Commands::version,
                 "--version"},
};

// The command as its documents write it: the name and its arguments.
inline std::string synopsisOf(const CommandEntry &command)
{
    // Starts as an owned copy, since the name is only a view. The blank is added only with
    // arguments, so "reset" has none at its end while "unplug" becomes "unplug DEVICE".
    std::string synopsis(command.name);
    if (!command.arguments.empty())
        synopsis.append(" ").append(command.arguments);
    return synopsis;
}

} // namespace krtusb
