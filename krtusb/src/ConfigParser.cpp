/*
 * Turns configuration text into a Board in one pass over its lines. A line is split into words,
 * and its index picks the slot: "device" lines fill devices, lines of another backend fill others,
 * and an index may be used only once across both. The helpers report a bad word as
 * std::invalid_argument; the line loop turns that into a BoardError with the source name and line
 * number, so the first bad line ends the parse and no partial board is returned.
 */
#include "ConfigParser.h"

#include "BackendKinds.h"
#include "BoardError.h"
#include "Checksum.h"
#include "NumberText.h"
#include "krtusb/krtusb.h"

#include <vector>

namespace krtusb {

namespace {

// A line split at blanks; double quotes keep blanks inside a word and are
// removed. Throws std::invalid_argument for an unclosed quote.
std::vector<std::string> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // A quote starts a word even when nothing follows inside it, so "" gives an empty
            // word, and name="A B" gives the single word name=A B.
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(std::move(word));
            // The moved-from string has no specified value, so it is cleared before the next word
            // is collected.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        throw std::invalid_argument("a double quote is not closed");
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

uint16_t parseChannelMask(std::string_view key, std::string_view value)
{
    if (value == "all")
        return 0xFFFF;
    if (value == "none")
        return 0;
    if (auto mask = parseUnsigned(value, 0xFFFF))
        return static_cast<uint16_t>(*mask);
    throw std::invalid_argument(std::string(key) + " '" + std::string(value)
                                + "' is not a 16-bit mask (use all, none, decimal or 0x hex)");
}

void applyFaults(Device &device, std::string_view value)
{
    // Takes one name per turn: "read,write" sets both flags. An empty value sets neither, and an
    // empty name between two commas is refused.
    while (!value.empty()) {
        const auto comma = value.find(',');
        const std::string_view fault = value.substr(0, comma);
        if (fault == "read")
            device.readFault = true;
        else if (fault == "write")
            device.writeFault = true;
        else
            throw std::invalid_argument("fault '" + std::string(fault) + "' is not read or write");
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
}

void applySetting(Device &device, const std::string &word)
{
    if (word == "unplugged") {
        device.plugged = false;
        return;
    }
    // Only the first equals sign splits the word, so name=A=B sets the name to A=B.
    const auto equals = word.find('=');
    if (equals == std::string::npos)
        throw std::invalid_argument("unknown word '" + word + "' (expected key=value or unplugged)");
    const std::string key = word.substr(0, equals);
    const std::string value = word.substr(equals + 1);
    if (key == "pid") {
        const auto pid = parseUnsigned(value, 0xFFFFFFFFu);
        if (!pid)
            throw std::invalid_argument("product ID '" + value + "' is not a number (use decimal or 0x hex)");
        device.productId = *pid;
    } else if (key == "name") {
        if (auto problem = findNameProblem(value))
            throw std::invalid_argument("name '" + value + "' " + *problem);
        device.name = value;
    } else if (key == "serial") {
        if (auto problem = findSerialProblem(value))
            throw std::invalid_argument("serial '" + value + "' " + *problem);
        device.serial = value;
    } else if (key == "inputs") {
        device.inputs = parseChannelMask(key, value);
    } else if (key == "loopback") {
        device.loopbackMask = parseChannelMask(key, value);
    } else if (key == "fail") {
        applyFaults(device, value);
    } else {
        throw std::invalid_argument("unknown setting '" + key + "'");
    }
}

// Reads one "device INDEX ..." line, or a line of another backend, into
// the board; returns the index.
int parseDeviceLine(const std::vector<std::string> &words, Board &board)
{
    // There is always a first word: the caller skips blank lines, and other text gives at least
    // one. A null kind stands for "device" from here on, once the next test has refused unknown
    // keywords.
    const BackendKind *kind = words[0] == "device" ? nullptr : findBackendKind(words[0]);
    if (words[0] != "device" && !kind)
        throw std::invalid_argument("unknown keyword '" + words[0] + "' (lines start with " + backendKeywords() + ")");
    if (words.size() < 2)
        throw std::invalid_argument("device index missing (0 to 31)");
    const auto index = parseUnsigned(words[1], kSlotCount - 1);
    if (!index)
        throw std::invalid_argument("device index '" + words[1] + "' is not a number from 0 to 31");
    const std::vector<std::string> settings(words.begin() + 2, words.end());
    if (kind) {
        // The check runs before the line is stored, because the words are later handed to the
        // backend's make function just as they stand here.
        kind->check(settings);
        board.others[*index] = BackendLine{words[0], settings};
        return static_cast<int>(*index);
    }
    // Starts from the defaults, so a line with only an index gives a plugged device with the
    // default name and product ID. Settings apply from left to right, and a repeated key keeps its
    // last value.
    Device device;
    for (const std::string &setting : settings)
        applySetting(device, setting);
    board.devices[*index] = device;
    return static_cast<int>(*index);
}

} // namespace

Board parseBoardConfig(std::string_view text, const std::string &sourceName)
{
    Board board;
    // Hashes the whole text before any line is cut off, so even an edited comment gives a
    // different identity.
    board.configIdentity = fnv1a64(text);
    // Zero marks an index not yet used, which works because line numbers start at 1.
    std::array<int, kSlotCount> definedOnLine{};
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const auto newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const auto firstChar = line.find_first_not_of(" \t");
        if (firstChar == std::string_view::npos || line[firstChar] == '#')
            continue;
        try {
            const auto words = splitWords(line);
            const int index = parseDeviceLine(words, board);
            // The slot has already been written by now, but the throw discards the whole board.
            if (definedOnLine[index] != 0)
                throw std::invalid_argument("device " + std::to_string(index) + " is already defined on line "
                                            + std::to_string(definedOnLine[index]));
            definedOnLine[index] = lineNumber;
        } catch (const std::invalid_argument &e) {
            throw BoardError(KRTUSB_ERR_CONFIG, sourceName + ":" + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    return board;
}

} // namespace krtusb
