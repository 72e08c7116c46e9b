#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krtusb {

struct CommandEntry;

// The words after the command name, sorted into the options the command
// takes (as its synopsis lists them, anywhere on the line) and positional
// words. A word starting with "--", or with "-" and no digit, is an
// option; "--help" and "-h" are taken by every command. Every problem
// throws CliError naming the word.
class Arguments
{
public:
    Arguments(const CommandEntry &command, const std::vector<std::string> &words);

    bool helpAsked() const;
    bool flag(std::string_view name) const;
    // "--name VALUE" or "--name=VALUE".
    std::optional<std::string> value(std::string_view name) const;

    bool hasMore() const;
    std::string next(const std::string &what);
    void finish() const;

private:
    std::vector<std::string> m_positional;
    std::map<std::string, std::string, std::less<>> m_options; // a flag holds an empty value
};

// The options a synopsis lists: "[--json]" is a flag, "[--pid ID]" takes
// a value. The value tells which: true when it takes one.
std::map<std::string, bool, std::less<>> optionsOf(std::string_view synopsisArguments);

// The positional arguments a synopsis lists, in order: "DEVICE",
// "on|off|toggle|0|1", and "[INDEX]" for an optional one.
std::vector<std::string> positionalsOf(std::string_view synopsisArguments);

} // namespace krtusb
