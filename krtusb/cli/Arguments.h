#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace krtusb {

// The words after the command name. Handlers take options first (they may
// stand anywhere), then the positional words in order, then call finish().
// Every problem throws CliError naming the word.
class Arguments
{
public:
    explicit Arguments(std::vector<std::string> words);

    bool takeFlag(const std::string &name);
    // "--name VALUE" or "--name=VALUE".
    std::optional<std::string> takeOption(const std::string &name);

    bool hasMore() const;
    std::string next(const std::string &what);
    // 0 to 31, or -3 when allowOnlyDevice.
    int32_t nextDevice(bool allowOnlyDevice = true);
    int32_t nextChannel(const std::string &what);
    bool nextLevel(const std::string &zeroMeaning, const std::string &oneMeaning);

    void finish() const;

private:
    std::vector<std::string> m_words;
};

} // namespace krtusb
