/*
 * Sorts a command's words into options and positional words, with the command's own synopsis text
 * as the grammar. The constructor does the whole parse: optionsOf() tells it which options exist
 * and which take a value, and the first word that does not fit throws. Afterwards next() takes
 * positional words from the front, hasMore() tells whether an optional one is left, and finish()
 * belongs last, as it refuses leftovers.
 */
#include "Arguments.h"

#include "CliError.h"
#include "CommandList.h"

#include <cctype>

namespace krtusb {

namespace {

// "-5" and a lone "-" count as positional, so negative numbers can be given as arguments. The cast
// is needed because std::isdigit is undefined for negative char values.
bool isOption(const std::string &word)
{
    return word.starts_with("--")
        || (word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1])));
}

} // namespace

std::map<std::string, bool, std::less<>> optionsOf(std::string_view synopsisArguments)
{
    std::map<std::string, bool, std::less<>> options;
    for (std::size_t start = synopsisArguments.find("[--"); start != std::string_view::npos;
         start = synopsisArguments.find("[--", start + 1)) {
        const std::string_view rest = synopsisArguments.substr(start + 1);
        const std::size_t end = rest.find_first_of(" ]");
        // The character that ends the name decides: "[--pid ID]" stops at a blank and maps "--pid"
        // to true, "[--json]" stops at the bracket and maps "--json" to false.
        options.emplace(std::string(rest.substr(0, end)), end != std::string_view::npos && rest[end] == ' ');
    }
    return options;
}

std::vector<std::string> positionalsOf(std::string_view synopsisArguments)
{
    std::vector<std::string> positionals;
    for (std::size_t start = synopsisArguments.find_first_not_of(' '); start != std::string_view::npos;
         start = synopsisArguments.find_first_not_of(' ', start)) {
        // A bracketed word runs to its closing bracket, blanks included, so "[--names FILE]" is
        // skipped whole and FILE is not taken for a positional argument.
        const std::size_t close = synopsisArguments.find(']', start);
        const std::size_t end = synopsisArguments[start] != '[' ? synopsisArguments.find(' ', start)
            : close == std::string_view::npos                   ? close
                                                                : close + 1;
        const std::string_view word = synopsisArguments.substr(start, end - start);
        if (!word.starts_with("[--"))
            positionals.emplace_back(word);
        start = end;
    }
    return positionals;
}

Arguments::Arguments(const CommandEntry &command, const std::vector<std::string> &words)
{
    const auto options = optionsOf(command.arguments);
    for (auto word = words.begin(); word != words.end(); ++word) {
        if (!isOption(*word)) {
            m_positional.push_back(*word);
            continue;
        }
        const std::size_t equals = word->find('=');
        // Without "=" the position is npos and the name is the whole word.
        const std::string name = word->substr(0, equals);
        // Accepted before the synopsis is consulted, so no command has to list it. Parsing goes
        // on, and a bad word later on the line still throws.
        if (name == "--help" || name == "-h") {
            m_options[name];
            continue;
        }
        const auto known = options.find(name);
        if (known == options.end())
            throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "unknown option '%1' for '%2'"),
                                   {name, std::string(command.name)}));
        if (!known->second) {
            if (equals != std::string::npos)
                throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "option %1 takes no value"), {name}));
            m_options[name];
        } else if (equals != std::string::npos) {
            m_options[name] = word->substr(equals + 1);
        } else if (word + 1 == words.end()) {
            throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "option %1 needs a value"), {name}));
        } else {
            // The next word is taken whatever it looks like: "--name --force" names the device
            // "--force". When an option is repeated, the last value wins.
            m_options[name] = *++word;
        }
    }
}

bool Arguments::helpAsked() const { return flag("--help") || flag("-h"); }

bool Arguments::flag(std::string_view name) const { return m_options.contains(name); }

// An option given as "--name=" yields an empty string, which differs from nullopt for one not
// given.
std::optional<std::string> Arguments::value(std::string_view name) const
{
    const auto found = m_options.find(name);
    if (found == m_options.end())
        return std::nullopt;
    return found->second;
}

bool Arguments::hasMore() const { return !m_positional.empty(); }

std::string Arguments::next(const std::string &what)
{
    if (m_positional.empty())
        throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "%1 is missing"), {phrase(what)}));
    std::string word = m_positional.front();
    m_positional.erase(m_positional.begin());
    return word;
}

void Arguments::finish() const
{
    if (!m_positional.empty())
        throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "unexpected argument '%1'"), {m_positional.front()}));
}

} // namespace krtusb
