/*
 * Formats board snapshots and single readings as text for a person or compact JSON for a script.
 * The list functions walk the slots and skip the empty ones; the change functions compare two
 * snapshots slot by slot and report only what differs. The text forms share the helpers for state,
 * faults and loopback, so a device is worded alike in the list and in a change line. In each
 * 16-bit word, bit n is channel n.
 */
#include "BoardText.h"

#include "CliError.h"
#include "DeviceClient.h"
#include "NumberText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>

namespace krtusb {

namespace {

// Low byte first: bytes FE FF give 0xFFFE, which is output 0 at 0 and the other fifteen at 1.
uint16_t outputsOf(const Reading &reading) { return static_cast<uint16_t>(reading.bytes[0] | reading.bytes[1] << 8); }

// The same layout as the outputs, two bytes further on.
uint16_t inputsOf(const Reading &reading) { return static_cast<uint16_t>(reading.bytes[2] | reading.bytes[3] << 8); }

// Element n is channel n, so 0x0001 starts with the 1, the reverse of how the number is written in
// binary.
QJsonArray jsonBits(uint16_t word)
{
    QJsonArray list;
    for (int bit = 0; bit < kChannelCount; ++bit)
        list.append((word >> bit) & 1);
    return list;
}

// One object per line: compact, with the line end the caller adds.
std::string jsonText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

std::string faultText(const Device &device)
{
    if (device.readFault && device.writeFault)
        return "read,write";
    if (device.readFault || device.writeFault)
        return device.readFault ? "read" : "write";
    return "none";
}

// The two masks with a word of their own are no channel and all sixteen; any mix is shown as a
// number.
std::string loopbackText(uint16_t mask) { return mask == 0 ? "none" : mask == 0xFFFF ? "all" : hexText(mask); }

// The broker and base of a remote board, as boardFromLibrary() keeps them; empty for any other.
std::string remoteOf(const Board &board, int index)
{
    // The entry in `others` is looked up by the same slot index as the device. The keyword and a
    // first word are both checked before front() is used, which must not be called on an empty
    // list.
    const auto &line = board.others[index];
    return line && line->keyword == "remote" && !line->words.empty() ? line->words.front() : std::string();
}

// A remote board that cannot be reached is offline rather than unplugged:
// it may well be plugged in on its own machine.
std::string stateText(const Device &device, bool remote)
{
    // Being plugged in comes first; `remote` matters only for the word used when it is not.
    return device.plugged ? "attached" : remote ? "offline" : "unplugged";
}

std::string identityText(const Device &device)
{
    return device.name + " (PID " + hexText(device.productId)
        + (client::isCompatible(device.productId) ? "" : ", not compatible") + ")";
}

// The whole state on one line, for a device that has just appeared and has no earlier state to
// compare with. Inputs come from inputLevels(), as in the change lines and the JSON, so that all
// of them show the same levels.
std::string summaryText(const Device &device, bool remote)
{
    return identityText(device) + " " + stateText(device, remote) + ", outputs " + channelRow(device.outputs)
        + ", inputs " + channelRow(device.inputLevels()) + ", faults " + faultText(device) + ", loopback "
        + loopbackText(device.loopbackMask);
}

void describeBits(std::vector<std::string> &lines, const std::string &prefix, const char *kind, uint16_t before,
                  uint16_t after, const char *zeroMeaning, const char *oneMeaning)
{
    // Only flipped bits give a line: outputs going from 0xFFFF to 0xFFFE yield just "output 0 = 0
    // (energized)" after the prefix.
    for (int bit = 0; bit < kChannelCount; ++bit) {
        const int level = (after >> bit) & 1;
        if (((before >> bit) & 1) != level)
            lines.push_back(prefix + kind + " " + std::to_string(bit) + " = " + std::to_string(level) + " ("
                            + (level ? oneMeaning : zeroMeaning) + ")");
    }
}

// The checks are independent, so one comparison can add several lines, always in this order:
// identity, plugged state, faults, loopback, outputs, inputs.
void describeDevice(std::vector<std::string> &lines, const std::string &prefix, const Device &before,
                    const Device &after, bool remote)
{
    if (before.productId != after.productId || before.name != after.name)
        lines.push_back(prefix + "now " + identityText(after));
    if (before.plugged != after.plugged)
        lines.push_back(prefix + (after.plugged ? (remote ? "online" : "plugged in") : stateText(after, remote)));
    if (before.readFault != after.readFault || before.writeFault != after.writeFault)
        lines.push_back(prefix + "faults " + faultText(after));
    if (before.loopbackMask != after.loopbackMask)
        lines.push_back(prefix + "loopback " + loopbackText(after.loopbackMask));
    describeBits(lines, prefix, "output", before.outputs, after.outputs, "energized", "de-energized");
    describeBits(lines, prefix, "input", before.inputLevels(), after.inputLevels(), "low", "high");
}

// The slot must hold a device, since the optional is dereferenced unchecked; callers test it
// first. changedDevicesJson() compares these objects whole, so a member added here also becomes
// something whose change is reported.
QJsonObject deviceJson(const Board &board, int index)
{
    const Device &device = *board.devices[index];
    // The product ID is widened because QJsonValue has no constructor for an unsigned 32-bit
    // number, and a signed 64-bit one holds its full range.
    QJsonObject object{{"index", index},
                       {"pid", static_cast<qint64>(device.productId)},
                       {"name", QString::fromStdString(device.name)},
                       {"serial", QString::fromStdString(device.serial)},
                       {"compatible", client::isCompatible(device.productId)},
                       {"attached", device.plugged},
                       {"readFault", device.readFault},
                       {"writeFault", device.writeFault},
                       {"loopback", device.loopbackMask},
                       {"outputs", device.outputs},
                       {"inputs", device.inputLevels()}};
    // The member is left out for a local board rather than set to an empty string.
    if (const std::string remote = remoteOf(board, index); !remote.empty())
        object.insert("remote", QString::fromStdString(remote));
    return object;
}

} // namespace

std::string channelRow(uint16_t word)
{
    std::string row;
    for (int bit = 0; bit < kChannelCount; ++bit) {
        // Puts the blank before channels 4, 8 and 12, so none leads or trails: 0xFFFE gives "0111
        // 1111 1111 1111".
        if (bit > 0 && bit % 4 == 0)
            row += ' ';
        row += (word >> bit) & 1 ? '1' : '0';
    }
    return row;
}

std::string readingText(const Reading &reading)
{
    // Four two-digit bytes with three blanks and the terminator take 12 characters, well within
    // the buffer.
    char bytes[32];
    std::snprintf(bytes, sizeof bytes, "%02X %02X %02X %02X", reading.bytes[0], reading.bytes[1], reading.bytes[2],
                  reading.bytes[3]);
    return "device " + std::to_string(reading.device) + ": " + reading.name + " (PID " + hexText(reading.productId)
        + ")\n" + "outputs 0-15: " + channelRow(outputsOf(reading)) + "   (1 = de-energized/off, 0 = energized/on)\n"
        + "inputs  0-15: " + channelRow(inputsOf(reading)) + "   (1 = high, 0 = low)\n" + "bytes: " + bytes + "\n";
}

// The words and the bit lists are both derived from the same four bytes, so a script may use
// whichever is handier.
std::string readingJson(const Reading &reading)
{
    const QJsonObject object{
        {"device", reading.device},
        {"pid", static_cast<qint64>(reading.productId)},
        {"name", QString::fromStdString(reading.name)},
        {"serial", QString::fromStdString(reading.serial)},
        {"outputs", outputsOf(reading)},
        {"inputs", inputsOf(reading)},
        {"bytes", QJsonArray{reading.bytes[0], reading.bytes[1], reading.bytes[2], reading.bytes[3]}},
        {"outputBits", jsonBits(outputsOf(reading))},
        {"inputBits", jsonBits(inputsOf(reading))}};
    return jsonText(object) + "\n";
}

std::string deviceListText(const Board &board)
{
    // The headings are an ordinary first row, so they count towards the column widths. Cells below
    // must keep this order, with the name last.
    std::vector<std::vector<std::string>> rows{
        {"INDEX", "PID", "COMPATIBLE", "STATE", "FAULTS", "LOOPBACK", "SERIAL", "REMOTE", "NAME"}};
    for (int i = 0; i < kSlotCount; ++i) {
        if (!board.devices[i])
            continue;
        const Device &device = *board.devices[i];
        const std::string remote = remoteOf(board, i);
        rows.push_back({std::to_string(i), hexText(device.productId),
                        client::isCompatible(device.productId) ? "yes" : "no", stateText(device, !remote.empty()),
                        faultText(device), loopbackText(device.loopbackMask),
                        device.serial.empty() ? "-" : device.serial, remote.empty() ? "-" : remote, device.name});
    }
    // Only the headings are there, so no slot held a device.
    if (rows.size() == 1)
        return phrase(QT_TRANSLATE_NOOP("krtusb",
                                        "No devices. Plug one in with 'krtusb plug 0', or describe some in the file "
                                        "named by KRTUSB_CONFIG."))
            + "\n";
    // Each column as wide as its widest cell; the name, last, is not padded.
    std::vector<std::size_t> widths(rows.front().size() - 1, 0);
    for (const auto &row : rows) {
        for (std::size_t column = 0; column < widths.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    std::string text;
    for (const auto &row : rows) {
        // Pads to the column width plus two blanks: under INDEX, five wide, the cell "3" is
        // followed by six.
        for (std::size_t column = 0; column < widths.size(); ++column)
            text += row[column] + std::string(widths[column] - row[column].size() + 2, ' ');
        text += row.back() + "\n";
    }
    return text;
}

// Empty slots are skipped, so the position in the array is not the slot number; the "index" member
// carries that. With no devices the array is present but empty.
std::string deviceListJson(const Board &board)
{
    QJsonArray devices;
    for (int i = 0; i < kSlotCount; ++i) {
        if (board.devices[i])
            devices.append(deviceJson(board, i));
    }
    return jsonText({{"devices", devices}}) + "\n";
}

std::vector<std::string> changedDevicesJson(const Board &before, const Board &after, std::optional<int> onlySlot,
                                            const std::string &time)
{
    std::vector<std::string> lines;
    for (int i = 0; i < kSlotCount; ++i) {
        if (onlySlot && *onlySlot != i)
            continue;
        const auto &old = before.devices[i];
        const auto &now = after.devices[i];
        QJsonObject change;
        // A slot that is empty in both snapshots falls through to the last branch and gives
        // nothing. A device missing from `before` is given in full, so comparing with an empty
        // board lists every device present.
        if (old && !now)
            change = {{"index", i}, {"removed", true}};
        else if (now && (!old || deviceJson(before, i) != deviceJson(after, i)))
            change = deviceJson(after, i);
        else
            continue;
        // Added after the comparison, so the time itself never counts as a change.
        change.insert("time", QString::fromStdString(time));
        lines.push_back(jsonText(change));
    }
    return lines;
}

std::vector<std::string> describeChanges(const Board &before, const Board &after, std::optional<int> onlySlot)
{
    std::vector<std::string> lines;
    for (int i = 0; i < kSlotCount; ++i) {
        if (onlySlot && *onlySlot != i)
            continue;
        const auto &old = before.devices[i];
        const auto &now = after.devices[i];
        const std::string prefix = "device " + std::to_string(i) + ": ";
        // Taken from the later snapshot, whose wording the lines use; a removed device needs no
        // such distinction.
        const bool remote = !remoteOf(after, i).empty();
        if (old && !now)
            lines.push_back(prefix + "removed");
        else if (!old && now)
            lines.push_back(prefix + summaryText(*now, remote));
        else if (old && now)
            describeDevice(lines, prefix, *old, *now, remote);
    }
    return lines;
}

} // namespace krtusb
