#pragma once

#include <cstdint>
#include <string>

namespace krtusb {

// A number typed on the command line: decimal or 0x hex, from `min` to
// `max`. Throws CliError naming `what` and the word; a word that is a
// number but lies outside the range is called out of range.
struct NumberArgument
{
    std::string what; // as the messages name it; a source text, translated when shown
    uint32_t min = 0;
    uint32_t max = 0;
    bool hexRange = false; // the range as the person types such values
    std::string hint = {}; // added when the word is no number at all; a source text too

    uint32_t parse(const std::string &word) const;
    std::string rangeText() const;
};

// True for decimal digits, 0x and hex digits, either with a minus sign:
// a word meant as a number whatever its size.
bool looksLikeNumber(const std::string &word);

} // namespace krtusb
