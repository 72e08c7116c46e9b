#include "Arguments.h"

#include "Board.h"
#include "CliError.h"
#include "NumberText.h"
#include "krtusb/krtusb.h"

#include <algorithm>

namespace krtusb {

Arguments::Arguments(std::vector<std::string> words) : m_words(std::move(words)) { }

bool Arguments::takeFlag(const std::string &name)
{
    const auto found = std::find(m_words.begin(), m_words.end(), name);
    if (found == m_words.end())
        return false;
    m_words.erase(found);
    return true;
}

std::optional<std::string> Arguments::takeOption(const std::string &name)
{
    for (auto word = m_words.begin(); word != m_words.end(); ++word) {
        if (word->starts_with(name + "=")) {
            std::string value = word->substr(name.size() + 1);
            m_words.erase(word);
            return value;
        }
        if (*word == name) {
            if (word + 1 == m_words.end())
                throw CliError("option " + name + " needs a value");
            std::string value = *(word + 1);
            m_words.erase(word, word + 2);
            return value;
        }
    }
    return std::nullopt;
}

bool Arguments::hasMore() const { return !m_words.empty(); }

std::string Arguments::next(const std::string &what)
{
    if (m_words.empty())
        throw CliError(what + " is missing");
    std::string word = m_words.front();
    m_words.erase(m_words.begin());
    return word;
}

int32_t Arguments::nextDevice(bool allowOnlyDevice)
{
    const std::string word = next("device index");
    if (allowOnlyDevice && word == std::to_string(KRTUSB_ONLY_DEVICE))
        return KRTUSB_ONLY_DEVICE;
    if (const auto index = parseUnsigned(word, kSlotCount - 1))
        return static_cast<int32_t>(*index);
    throw CliError("device index '" + word + "' is not a number from 0 to 31"
                   + (allowOnlyDevice ? " (or -3 for the only attached device)" : ""));
}

int32_t Arguments::nextChannel(const std::string &what)
{
    const std::string word = next(what + " number");
    if (const auto channel = parseUnsigned(word, kChannelCount - 1))
        return static_cast<int32_t>(*channel);
    throw CliError(what + " '" + word + "' is not a number from 0 to 15");
}

bool Arguments::nextLevel(const std::string &zeroMeaning, const std::string &oneMeaning)
{
    const std::string word = next("value");
    if (word == "0" || word == "1")
        return word == "1";
    throw CliError("value '" + word + "' must be 0 (" + zeroMeaning + ") or 1 (" + oneMeaning + ")");
}

void Arguments::finish() const
{
    if (m_words.empty())
        return;
    const std::string &word = m_words.front();
    throw CliError(word.starts_with("--") ? "unknown option '" + word + "'" : "unexpected argument '" + word + "'");
}

} // namespace krtusb
