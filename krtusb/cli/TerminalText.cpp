#include "TerminalText.h"

#include <cstdint>
#include <cstdio>

namespace krtusb {

namespace {

std::string escapedByte(unsigned char byte)
{
    switch (byte) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    default:
        char text[8];
        std::snprintf(text, sizeof text, "\\x%02x", byte);
        return text;
    }
}

// The length of the UTF-8 sequence at the start of text and its code
// point, or 0 when the bytes are not UTF-8.
std::size_t utf8Sequence(std::string_view text, uint32_t &codePoint)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || text.size() < length)
        return 0;
    codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

std::string printableText(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += text[0];
            text.remove_prefix(1);
            continue;
        }
        uint32_t codePoint = 0;
        const std::size_t length = byte >= 0x80 ? utf8Sequence(text, codePoint) : 0;
        if (length > 0 && codePoint > 0x9F) {
            shown += text.substr(0, length);
            text.remove_prefix(length);
            continue;
        }
        // A control character, a C1 control or a byte that is not UTF-8.
        const std::size_t escaped = length > 0 ? length : 1;
        for (std::size_t i = 0; i < escaped; ++i)
            shown += escapedByte(static_cast<unsigned char>(text[i]));
        text.remove_prefix(escaped);
    }
    return shown;
}

} // namespace krtusb
