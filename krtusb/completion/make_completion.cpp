// Writes krtusb's bash completion: the template with the line
// "@COMMAND_TABLE@" replaced by the commands, arguments and options of the
// command table, so that completion knows what the tool knows.
#include "Arguments.h"
#include "CommandList.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

// A word for a bash array, in single quotes ("out|in" holds a bar).
std::string quoted(std::string_view word) { return "'" + std::string(word) + "'"; }

// Produces two pieces of bash from the same table: an array of all command words, and a function
// whose case branches set the arguments and options of one command. The text has no final line
// break, because main adds one after each line it writes.
std::string commandTable()
{
    std::ostringstream table;
    table << "_krtusb_commands=(";
    for (const krtusb::CommandEntry &command : krtusb::kCommands) {
        // Comparing addresses finds the first entry, which gets no blank before it.
        table << (&command == krtusb::kCommands.begin() ? "" : " ") << command.name;
        if (!command.otherSpellings.empty())
            table << ' ' << command.otherSpellings;
    }
    table << ")\n\n"
          << "# Sets _krtusb_positional (the arguments in order, an optional one in\n"
          << "# brackets) and _krtusb_options (an option that takes a value ends in \"=\")\n"
          << "# for the command named; fails for a word that is no command.\n"
          << "_krtusb_command_shape() {\n"
          << "  case $1 in\n";
    for (const krtusb::CommandEntry &command : krtusb::kCommands) {
        table << "  " << command.name;
        for (std::string_view rest = command.otherSpellings; !rest.empty();) {
            const std::string_view spelling = rest.substr(0, rest.find(' '));
            // The last spelling has no blank after it, so the length is capped. With "a bc" the
            // first pass removes 2 characters and the second wants 3 but takes the 2 left, giving
            // |a|bc.
            rest.remove_prefix(std::min(spelling.size() + 1, rest.size()));
            table << '|' << spelling;
        }
        table << ")\n    _krtusb_positional=(";
        const char *separator = "";
        for (const std::string &positional : krtusb::positionalsOf(command.arguments)) {
            table << separator << quoted(positional);
            separator = " ";
        }
        // Written for every command, whatever the table lists, so each option after it can start
        // with a blank.
        table << ")\n    _krtusb_options=(--help";
        for (const auto &[name, takesValue] : krtusb::optionsOf(command.arguments))
            table << ' ' << name << (takesValue ? "=" : "");
        table << ")\n    ;;\n";
    }
    table << "  *) return 1 ;;\n  esac\n}";
    return table.str();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: make_completion TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::ostringstream text;
    // The placeholder must be the whole line; with a blank beside it, it is copied as it stands.
    for (std::string line; std::getline(in, line);)
        text << (line == "@COMMAND_TABLE@" ? commandTable() : line) << '\n';
    // A file that could not be opened never reaches its end, so this test catches that as well as
    // a read error. It comes before the output is opened, so a bad template leaves an existing
    // output file untouched.
    if (!in.eof()) {
        std::cerr << "make_completion: cannot read " << argv[1] << '\n';
        return 1;
    }
    std::ofstream out(argv[2]);
    out << text.str();
    // Closing flushes the buffered text, so a full disk shows in the test that follows.
    out.close();
    if (!out) {
        std::cerr << "make_completion: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
