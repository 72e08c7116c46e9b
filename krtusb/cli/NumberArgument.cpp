/*
 * Turns a command-line word into a bounded number, or into a CliError that says why it is not one.
 * The word is parsed first; only after that fails does its shape choose between the two messages,
 * a number outside the range or no number at all.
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
    if (looksLikeNumber(word))
        throw CliError(
            message(QT_TRANSLATE_NOOP("krtusb", "%1 %2 is out of range (%3)"), {phrase(what), word, rangeText()}));
    throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "%1 '%2' is not a number from %3%4"),
                           {phrase(what), word, rangeText(), phrase(hint)}));
}

std::string NumberArgument::rangeText() const
{
    // Zero shows as "0" even in a hex range, so 0 to 255 does not begin with a hex zero.
    const auto text = [this](uint32_t value) { return hexRange && value ? hexText(value) : std::to_string(value); };
    return message(QT_TRANSLATE_NOOP("krtusb", "%1 to %2"), {text(min), text(max)});
}

bool looksLikeNumber(const std::string &word)
{
    std::string_view digits = word;
    if (digits.starts_with('-'))
        digits.remove_prefix(1);
    // A bare "0x" is too short to count as hex; it is then read as decimal digits and fails at the
    // x.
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
