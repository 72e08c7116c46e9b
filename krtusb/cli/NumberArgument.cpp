/*
 * Converts one command-line word to a number within given bounds and words the refusal. parse
 * relies on parseUnsigned for the value and uses looksLikeNumber only to choose between two
 * messages, both quoting rangeText.
 */
#include "NumberArgument.h"

#include "CliError.h"
#include "NumberText.h"

#include <cctype>

namespace krtusb {

uint32_t NumberArgument::parse(const std::string &word) const
{
    const auto value = parseUnsigned(word, max);
    if (value && *value >= min)
        return *value;
    // With a range of 0 to 31, 40 and -5 are out of range, while 4x is not a number.
    if (looksLikeNumber(word))
        throw CliError(what + " " + word + " is out of range (" + rangeText() + ")");
    throw CliError(what + " '" + word + "' is not a number from " + rangeText() + hint);
}

std::string NumberArgument::rangeText() const
{
    const auto text = [this](uint32_t value) { return hexRange && value ? hexText(value) : std::to_string(value); };
    return text(min) + " to " + text(max);
}

bool looksLikeNumber(const std::string &word)
{
    std::string_view digits = word;
    if (digits.starts_with('-'))
        digits.remove_prefix(1);
    // A bare 0x is not taken as hex, so its x fails the decimal test.
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (hex)
        digits.remove_prefix(2);
    if (digits.empty())
        return false;
    for (const char c : digits) {
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
            return false;
    }
    return true;
}

} // namespace krtusb
