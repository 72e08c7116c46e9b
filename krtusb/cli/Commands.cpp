/*
 * Turns a command line into calls on the device library and prints what comes back. run() hands
 * the first word to dispatch(), which finds its entry in kCommands, wraps the remaining words in
 * an Arguments and calls the entry's handler. A handler takes its positional words in order and
 * calls finish() before it reaches for a device, so a mistyped command line is refused before
 * anything on the board changes. Failures travel as exceptions up to run(), which writes them to
 * m_err and picks the exit status; device failures get there through check(). Results go to m_out,
 * which run() flushes at the end so that lost output changes the exit status.
 */
#include "Commands.h"

#include "Arguments.h"
#include "BoardError.h"
#include "BoardText.h"
#include "ChannelLookup.h"
#include "CliError.h"
#include "CommandList.h"
#include "DeviceChoice.h"
#include "DeviceClient.h"
#include "LibraryBoard.h"
#include "NumberArgument.h"
#include "NumberText.h"
#include "ProgramCommandLine.h"
#include "StopSignals.h"
#include "TerminalText.h"
#include "Watcher.h"
#include "krtusb/krtusb.h"

#include <QCoreApplication>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace krtusb {

namespace {

// An hour, as the MQTT bridge's pulse topic takes.
constexpr uint32_t kLongestPulseMs = 3600000;

// An index or channel the library rejects counts as a wrong command line, the same status a
// CliError gives. Statuses without a case, such as KRTUSB_ERR_TRANSFER, end as kExitFailed.
int exitCodeFor(uint32_t status)
{
    switch (status) {
    case KRTUSB_ERR_CONFIG:
        return kExitConfig;
    case KRTUSB_ERR_STATE_ACCESS:
    case KRTUSB_ERR_STATE_CORRUPT:
    case KRTUSB_ERR_LOCKED:
    case KRTUSB_ERR_OTHER_CONFIG:
        return kExitState;
    case KRTUSB_ERR_BAD_INDEX:
    case KRTUSB_ERR_BAD_CHANNEL:
        return kExitUsage;
    default:
        return kExitFailed;
    }
}

// The texts are only marked for translation here; run() translates them with phrase(). An empty
// string means there is no advice, and run() then prints no second line.
const char *hintFor(uint32_t status)
{
    switch (status) {
    case KRTUSB_ERR_NO_DEVICE:
        return QT_TRANSLATE_NOOP("krtusb", "See the devices with 'krtusb list'; attach one with 'krtusb plug INDEX'.");
    case KRTUSB_ERR_NOT_UNIQUE:
        return QT_TRANSLATE_NOOP("krtusb", "Give a device index from 'krtusb list' instead of -3.");
    case KRTUSB_ERR_TRANSFER:
        return QT_TRANSLATE_NOOP("krtusb", "Clear injected faults with 'krtusb fault INDEX none'.");
    case KRTUSB_ERR_CONFIG:
        return QT_TRANSLATE_NOOP("krtusb", "Correct the file, or unset KRTUSB_CONFIG to use the built-in board.");
    case KRTUSB_ERR_STATE_ACCESS:
        return QT_TRANSLATE_NOOP("krtusb",
                                 "Check that folder's permissions, or set KRTUSB_STATE to a file you can write.");
    case KRTUSB_ERR_STATE_CORRUPT:
        return QT_TRANSLATE_NOOP(
            "krtusb",
            "If it is a damaged state file, 'krtusb reset' powers the virtual board on afresh; if it is some "
            "other file, remove it or set KRTUSB_STATE to another path.");
    case KRTUSB_ERR_LOCKED:
        return QT_TRANSLATE_NOOP(
            "krtusb", "Continue or end that program (see it with 'fuser' on the state file), then try again.");
    case KRTUSB_ERR_OTHER_CONFIG:
        return QT_TRANSLATE_NOOP(
            "krtusb",
            "Use that configuration (set or unset KRTUSB_CONFIG), let this one take the board over with "
            "'krtusb reset' (the outputs and inputs set under the other are then lost), or set KRTUSB_STATE to a "
            "file of its own.");
    default:
        return "";
    }
}

// The commands' part of the usage text: each synopsis, then its summary in
// a column of its own, wrapped to the text's width.
std::string commandLines()
{
    // Summaries start after 37 characters and lines end at 76, which leaves 39 characters for the
    // summary on each line.
    constexpr std::size_t kSummaryColumn = 37;
    constexpr std::size_t kWidth = 76;
    std::string text;
    for (const CommandEntry &command : kCommands) {
        std::string line = "  " + synopsisOf(command);
        // A synopsis that reaches into the column has its summary below it.
        if (line.size() + 2 > kSummaryColumn) {
            // The size counts the two leading spaces. At 35 characters two spaces still separate
            // synopsis and summary; from 36 on the synopsis gets a line to itself.
            text += line + "\n";
            line.clear();
        }
        // This only ever pads: a line too long for the column was written out and emptied just
        // above.
        line.resize(kSummaryColumn, ' ');
        const std::string summary = phrase(command.summary);
        // The views point into summary, so it has to be a named string that outlives the loop.
        for (std::string_view rest = summary; !rest.empty();) {
            const std::string_view word = rest.substr(0, rest.find(' '));
            // For the last word find() gives npos and substr() takes all that is left. Removing
            // the word plus a space would then pass the end, which string_view does not allow, so
            // min() caps it: with "abc" left, 3 is removed and not 4.
            rest.remove_prefix(std::min(word.size() + 1, rest.size()));
            // The extra 1 is the space before the word: at 70 characters a word of 5 still fits
            // (76), one of 6 moves to the next line. The first test lets the first word of a line
            // through at any length, so an overlong word sticks out instead of leaving a blank
            // line before it.
            if (line.size() > kSummaryColumn && line.size() + 1 + word.size() > kWidth) {
                text += line + "\n";
                line.assign(kSummaryColumn, ' ');
            }
            if (line.size() > kSummaryColumn)
                line += ' ';
            line += word;
        }
        text += line + "\n";
    }
    return text;
}

// Matches the command's name or one of its space-separated other spellings, letter case included.
// The first match in table order wins, so a spelling given to two entries reaches only the earlier
// one. Returns null when nothing matches; both callers turn that into a CliError.
const CommandEntry *findCommand(const std::string &word)
{
    for (const CommandEntry &command : kCommands) {
        if (word == command.name)
            return &command;
        for (std::string_view rest = command.otherSpellings; !rest.empty();) {
            const std::string_view spelling = rest.substr(0, rest.find(' '));
            rest.remove_prefix(std::min(spelling.size() + 1, rest.size()));
            if (word == spelling)
                return &command;
        }
    }
    return nullptr;
}

// Low byte first, so bit n is output n: bytes FE FF give 0xFFFE, where output 0 alone is
// energized.
uint16_t outputsOf(const std::array<uint8_t, 4> &bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

// The inputs follow in bytes 2 and 3 in the same order: 01 80 gives 0x8001, inputs 0 and 15 high.
uint16_t inputsOf(const std::array<uint8_t, 4> &bytes) { return static_cast<uint16_t>(bytes[2] | bytes[3] << 8); }

// Words such as on, off and toggle are taken in any letter case.
std::string lowerCase(std::string word)
{
    // Only A to Z change, whatever the locale, so the bytes of a UTF-8 character pass through
    // untouched.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return word;
}

// The output bit a write word asks for; toggle flips the present one.
bool outputBit(const std::string &word, bool present, const std::string &typed)
{
    // The outputs are active low: "on" is bit 0 and "off" is bit 1, so the numbers a user may type
    // are the bits themselves.
    if (word == "on" || word == "0")
        return false;
    if (word == "off" || word == "1")
        return true;
    // Only this case looks at present, so callers may pass any value with the other words.
    if (word == "toggle")
        return !present;
    // Quotes the word as the user typed it, since word has already been put in lower case.
    throw CliError(message(
        QT_TRANSLATE_NOOP("krtusb", "value '%1' must be 0 or on (energized), 1 or off (de-energized), or toggle"),
        {typed}));
}

} // namespace

// Both streams are kept by reference and must outlive this object.
Commands::Commands(std::ostream &out, std::ostream &err) : m_out(out), m_err(err) { }

int Commands::run(const std::vector<std::string> &words)
{
    int status = kExitOk;
    // Messages quote files and arguments, which may hold control characters.
    try {
        // Alone, the tool shows the boards, as 'list' does.
        status = words.empty() ? dispatch("list", {}) : dispatch(words.front(), {words.begin() + 1, words.end()});
    } catch (const CliError &e) {
        // A command line error is the only kind that points to --help; the board errors below
        // carry their own hints instead.
        m_err << "krtusb: " << printableText(e.what()) << "\n"
              << phrase(QT_TRANSLATE_NOOP("krtusb", "Run 'krtusb --help' for the commands.")) << "\n";
        return kExitUsage;
    } catch (const Refusal &e) {
        m_err << "krtusb: " << printableText(e.what()) << "\n";
        return kExitFailed;
    } catch (const BoardError &e) {
        // The status picks both the hint and the exit code, so a new library status may need a
        // case in hintFor() and in exitCodeFor().
        const std::string hint = phrase(hintFor(e.status()));
        m_err << "krtusb: " << printableText(e.what()) << "\n" << (hint.empty() ? "" : hint + "\n");
        return exitCodeFor(e.status());
    } catch (const std::exception &e) {
        // This handler has to stay last. Handlers are tried in order, so placed earlier it would
        // also take the kinds derived from std::exception, and their hints and exit codes would be
        // lost.
        m_err << "krtusb: " << printableText(e.what()) << "\n";
        return kExitFailed;
    }
    // Reached only when no exception was thrown. Output that could not be written overrides the
    // handler's status, even one that is not zero, such as that of an interrupted pulse.
    return outputWritten() ? status : kExitOutput;
}

bool Commands::outputWritten()
{
    // Cleared so that an error left by some earlier call is not reported as the reason. It can
    // still be 0 afterwards, when the stream had failed before and the flush wrote nothing.
    errno = 0;
    // The stream remembers earlier failures, so this also catches a write that failed before the
    // flush.
    if (m_out.flush())
        return true;
    m_err << "krtusb: " << ProgramCommandLine::outputFailure(errno).toStdString() << "\n"
          << phrase(QT_TRANSLATE_NOOP(
                 "krtusb", "What was printed is incomplete; free some space or check where the output goes."))
          << "\n";
    return false;
}

int Commands::dispatch(const std::string &word, const std::vector<std::string> &words)
{
    const CommandEntry *command = findCommand(word);
    if (!command)
        throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "unknown command '%1'"), {word}));
    Arguments arguments(*command, words);
    // Help is answered before the handler runs, so the handler does not ask for a device or
    // channel that was left out.
    if (arguments.helpAsked()) {
        m_out << usage(*command);
        return kExitOk;
    }
    return (this->*command->handler)(arguments);
}

// Reads only the option and takes no positional word, so handlers can call it between two next()
// calls.
ChannelLookup Commands::namesFor(const Arguments &arguments)
{
    if (const auto file = arguments.value("--names"))
        return ChannelLookup::forFile(QString::fromStdString(*file));
    return ChannelLookup::besideThisProgram();
}

std::array<uint8_t, 4> Commands::readBytes(int32_t device)
{
    std::array<uint8_t, 4> bytes{};
    // Throws on failure, so the zeroed array never reaches a caller as a reading; it would look
    // like sixteen energized outputs.
    check(client::readBytes(device, bytes), device, QT_TRANSLATE_NOOP("krtusb", "read"));
    return bytes;
}

int Commands::list(Arguments &arguments)
{
    arguments.finish();
    const Board board = boardFromLibrary();
    m_out << (arguments.flag("--json") ? deviceListJson(board) : deviceListText(board));
    return kExitOk;
}

int Commands::read(Arguments &arguments)
{
    // The device is kept as typed: -3 goes into the printed reading as -3 and is not resolved to a
    // slot.
    Reading reading{parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index"))), 0, {}, {}, {}};
    arguments.finish();
    client::Identity identity;
    // Identity and levels come from two separate library calls, so the device can change or go
    // away between them; either failure ends the command without output.
    check(client::query(reading.device, identity), reading.device, QT_TRANSLATE_NOOP("krtusb", "query"));
    reading.productId = identity.productId;
    reading.name = identity.name;
    reading.serial = identity.serial;
    reading.bytes = readBytes(reading.device);
    m_out << (arguments.flag("--json") ? readingJson(reading) : readingText(reading));
    return kExitOk;
}

int Commands::get(Arguments &arguments)
{
    const int32_t device = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")));
    // The kind comes before the channel because it decides whether a name is looked up among the
    // outputs or the inputs. Unlike on and off, it must be in lower case.
    const std::string kind = arguments.next(QT_TRANSLATE_NOOP("krtusb", "channel kind (out or in)"));
    if (kind != "out" && kind != "in")
        throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "channel kind '%1' must be out or in"), {kind}));
    const ChannelKind channelKind = kind == "out" ? ChannelKind::Output : ChannelKind::Input;
    const int32_t channel =
        namesFor(arguments).channel(arguments.next(QT_TRANSLATE_NOOP("krtusb", "channel")), channelKind);
    arguments.finish();
    const auto bytes = readBytes(device);
    const uint16_t word = channelKind == ChannelKind::Output ? outputsOf(bytes) : inputsOf(bytes);
    // Prints the raw bit, so an energized output shows as 0: with the word 0xFFFE, channel 0
    // prints 0 and channel 1 prints 1.
    m_out << ((word >> channel) & 1) << "\n";
    return kExitOk;
}

int Commands::write(Arguments &arguments)
{
    const int32_t device = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")));
    const int32_t output =
        namesFor(arguments).channel(arguments.next(QT_TRANSLATE_NOOP("krtusb", "output")), ChannelKind::Output);
    const std::string typed = arguments.next(QT_TRANSLATE_NOOP("krtusb", "value"));
    arguments.finish();
    const std::string value = lowerCase(typed);
    // The board is read for toggle only, so a plain on or off still works while reads fail. Toggle
    // is a read followed by a write: a change another program makes between the two is
    // overwritten.
    const bool present = value == "toggle" && (outputsOf(readBytes(device)) >> output) & 1;
    // outputBit() runs before the call is made, so a bad value throws with nothing written.
    check(client::write(device, output, outputBit(value, present, typed)), device,
          QT_TRANSLATE_NOOP("krtusb", "write"));
    return kExitOk;
}

// Energizes the output, waits, and de-energizes it. It ends off whatever it was before, so an
// output that was already on is switched off too.
int Commands::pulse(Arguments &arguments)
{
    const int32_t device = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")));
    const int32_t output =
        namesFor(arguments).channel(arguments.next(QT_TRANSLATE_NOOP("krtusb", "output")), ChannelKind::Output);
    const uint32_t ms = NumberArgument{QT_TRANSLATE_NOOP("krtusb", "pulse length in ms"), 1, kLongestPulseMs}.parse(
        arguments.next(QT_TRANSLATE_NOOP("krtusb", "milliseconds")));
    arguments.finish();
    // Taken before the output is energized: from then on a stop signal
    // ends the pulse, it never leaves the output on.
    const StopSignals stopSignals;
    check(client::write(device, output, false), device, QT_TRANSLATE_NOOP("krtusb", "write"));
    // Gives 0 when the full time has passed, or else the number of the signal that cut it short.
    const int signal = stopSignals.waitFor(std::chrono::milliseconds(ms));
    // Written after a signal as well. When this write fails, its error replaces the signal's exit
    // status.
    check(client::write(device, output, true), device, QT_TRANSLATE_NOOP("krtusb", "write"));
    return signal == 0 ? kExitOk : kExitSignalBase + signal;
}

int Commands::port(Arguments &arguments)
{
    const int32_t device = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")));
    const uint32_t mask = NumberArgument{QT_TRANSLATE_NOOP("krtusb", "output mask"), 0, 0xFFFF, true}.parse(
        arguments.next(QT_TRANSLATE_NOOP("krtusb", "output mask")));
    arguments.finish();
    // Read first so that only outputs that differ from the mask are written.
    const uint16_t present = outputsOf(readBytes(device));
    // Outputs change one by one in ascending order, not together. A failed write throws and leaves
    // the earlier ones changed; running the command again writes just those that still differ.
    // With 0xFFFF present and mask 0xFFFC, outputs 0 and 1 are written as 0 and the other 14 are
    // left alone.
    for (int32_t output = 0; output < kChannelCount; ++output) {
        const bool bit = (mask >> output) & 1;
        if (bit != static_cast<bool>((present >> output) & 1))
            check(client::write(device, output, bit), device, QT_TRANSLATE_NOOP("krtusb", "write"));
    }
    return kExitOk;
}

int Commands::setInput(Arguments &arguments)
{
    const int32_t device = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")));
    const int32_t input =
        namesFor(arguments).channel(arguments.next(QT_TRANSLATE_NOOP("krtusb", "input")), ChannelKind::Input);
    const std::string value = arguments.next(QT_TRANSLATE_NOOP("krtusb", "value"));
    arguments.finish();
    // Only the two levels are taken here; on and off have a meaning for outputs, where on is 0.
    if (value != "0" && value != "1")
        throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "value '%1' must be 0 (low) or 1 (high)"), {value}));
    check(client::setInput(device, input, value == "1"), device, QT_TRANSLATE_NOOP("krtusb", "input"));
    // The board is read only to decide on the note below; the input has been set by now.
    const Board board = boardFromLibrary();
    // For -3 the slot is the lowest set bit of the attached mask: 0x08 gives slot 3. An empty mask
    // has no such bit and gives the mask's width, so the range test must come before the array is
    // indexed.
    const int slot = device == KRTUSB_ONLY_DEVICE ? std::countr_zero(board.attachedMask()) : device;
    // Bit n of the mask ties input n to output n. The note goes to the error stream and leaves the
    // exit status at success, since the level was accepted.
    if (slot < kSlotCount && board.devices[slot] && (board.devices[slot]->loopbackMask >> input) & 1)
        m_err << "krtusb: "
              << message(QT_TRANSLATE_NOOP("krtusb",
                                           "note: input %1 follows output %1 while loopback is on; the level "
                                           "set applies once loopback is off"),
                         {std::to_string(input)})
              << "\n";
    return kExitOk;
}

int Commands::names(Arguments &arguments)
{
    arguments.finish();
    ChannelLookup lookup = namesFor(arguments);
    // One line for each named channel, as kind, number and name with tabs between, outputs first.
    // Channels without a name are left out.
    for (const ChannelKind kind : {ChannelKind::Output, ChannelKind::Input}) {
        for (int32_t channel = 0; channel < kChannelCount; ++channel) {
            const QString name = lookup.nameOf(channel, kind);
            if (!name.isEmpty())
                m_out << (kind == ChannelKind::Output ? "out" : "in") << '\t' << channel << '\t'
                      << printableText(name.toStdString()) << '\n';
        }
    }
    return kExitOk;
}

int Commands::plug(Arguments &arguments)
{
    // Product ID and name stay unset when their options are missing and are handed to the library
    // that way, which keeps "not given" apart from 0 or an empty name.
    std::optional<uint32_t> productId;
    if (const auto text = arguments.value("--pid")) {
        productId = NumberArgument{QT_TRANSLATE_NOOP("krtusb", "product ID"), 0, 0xFFFFFFFFu, true,
                                   QT_TRANSLATE_NOOP("krtusb", " (use decimal or 0x hex)")}
                        .parse(*text);
    }
    const auto name = arguments.value("--name");
    if (name) {
        // The problem text completes the message's sentence after the quoted name.
        if (const auto problem = findNameProblem(*name))
            throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "device name '%1' %2"), {*name, *problem}));
    }
    // -3 is refused because it means a device already attached, and this command may name one that
    // is not. It also keeps the index within board.devices below.
    const int32_t device = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")), false);
    arguments.finish();
    const Board board = boardFromLibrary();
    const auto &present = board.devices[device];
    // A program driving the device tells it by product ID and name.
    const bool renamed =
        present && ((productId && *productId != present->productId) || (name && *name != present->name));
    // A detached device can be renamed without --force. The refusal comes before the plug call, so
    // the device stays as it was.
    if (renamed && present->plugged && !arguments.flag("--force"))
        throw Refusal(message(QT_TRANSLATE_NOOP("krtusb", "device %1 is attached; unplug it first or add --force"),
                              {std::to_string(device)}));
    check(client::plug(device, productId, name), device, QT_TRANSLATE_NOOP("krtusb", "plug"));
    return kExitOk;
}

int Commands::unplug(Arguments &arguments)
{
    const int32_t device = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")));
    arguments.finish();
    check(client::unplug(device), device, QT_TRANSLATE_NOOP("krtusb", "unplug"));
    return kExitOk;
}

int Commands::fault(Arguments &arguments)
{
    const int32_t device = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")));
    const std::string kind = arguments.next(QT_TRANSLATE_NOOP("krtusb", "fault (none, read, write or both)"));
    arguments.finish();
    if (kind != "none" && kind != "read" && kind != "write" && kind != "both")
        throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "fault '%1' must be none, read, write or both"), {kind}));
    // Both flags are passed every time: "read" sends true and false, "none" sends false twice.
    check(client::setFaults(device, kind == "read" || kind == "both", kind == "write" || kind == "both"), device,
          QT_TRANSLATE_NOOP("krtusb", "fault"));
    return kExitOk;
}

int Commands::loopback(Arguments &arguments)
{
    const int32_t device = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")));
    const std::string typed = arguments.next(QT_TRANSLATE_NOOP("krtusb", "loopback wiring (on, off or a 16-bit mask)"));
    arguments.finish();
    const std::string wiring = lowerCase(typed);
    // Checked ahead of the number parser so that a mistyped word gets a message that names on and
    // off too.
    if (wiring != "on" && wiring != "off" && !looksLikeNumber(wiring))
        throw CliError(
            message(QT_TRANSLATE_NOOP("krtusb", "loopback wiring '%1' must be on, off or a 16-bit mask such as 0x00FF"),
                    {typed}));
    // "on" wires all 16 inputs and "off" none; 0x00FF wires inputs 0 to 7.
    const uint32_t mask = wiring == "on" ? 0xFFFF
        : wiring == "off"
        ? 0
        : NumberArgument{QT_TRANSLATE_NOOP("krtusb", "loopback wiring"), 0, 0xFFFF, true}.parse(typed);
    // The cast loses nothing, as each of the three cases stays within 0xFFFF.
    check(client::setLoopback(device, static_cast<uint16_t>(mask)), device, QT_TRANSLATE_NOOP("krtusb", "loopback"));
    return kExitOk;
}

int Commands::watch(Arguments &arguments)
{
    // Used when --interval is missing; a given value may be 10 to 60000 ms.
    std::chrono::milliseconds interval(200);
    if (const auto text = arguments.value("--interval"))
        interval =
            std::chrono::milliseconds(NumberArgument{QT_TRANSLATE_NOOP("krtusb", "interval"), 10, 60000}.parse(*text));
    // Stays empty when no device is named. A named one must be a real index, as -3 is not accepted
    // here.
    std::optional<int> slot;
    if (arguments.hasMore())
        slot = parseDevice(arguments.next(QT_TRANSLATE_NOOP("krtusb", "device index")), false);
    arguments.finish();
    const auto format = arguments.flag("--json") ? Watcher::Format::JsonLines : Watcher::Format::Text;
    // Blocks in the watcher, whose result becomes the exit status.
    return Watcher(m_out, m_err).run(slot, interval, format);
}

int Commands::reset(Arguments &arguments)
{
    arguments.finish();
    // A reset takes no device; the constant only fills check()'s parameter, which is used when the
    // library gives no reason of its own.
    check(client::reset(), KRTUSB_ONLY_DEVICE, QT_TRANSLATE_NOOP("krtusb", "reset"));
    return kExitOk;
}

int Commands::paths(Arguments &arguments)
{
    arguments.finish();
    m_out << "configuration: " << client::fileInUse(0) << "\n"
          << "state file:    " << client::fileInUse(1) << "\n";
    return kExitOk;
}

int Commands::help(Arguments &arguments)
{
    if (!arguments.hasMore()) {
        m_out << usage();
        return kExitOk;
    }
    const std::string name = arguments.next(QT_TRANSLATE_NOOP("krtusb", "command"));
    arguments.finish();
    // Other spellings are found too and lead to the same entry's help.
    const CommandEntry *command = findCommand(name);
    if (!command)
        throw CliError(message(QT_TRANSLATE_NOOP("krtusb", "unknown command '%1'"), {name}));
    m_out << usage(*command);
    return kExitOk;
}

int Commands::version(Arguments &arguments)
{
    arguments.finish();
    // The macro has to be a string literal, because the compiler joins it to its neighbours.
    m_out << "krtusb " KRTUSB_VERSION "\n";
    return kExitOk;
}

// Handlers pass the outcome of a device call through here and go on only if it succeeded. The
// operation is a marked but untranslated word.
void Commands::check(const client::Outcome &outcome, int32_t device, const char *operation)
{
    if (outcome.ok())
        return;
    // The library's own reason names the file, the line or the broker; one
    // with the four calls only gives the kind of failure.
    if (outcome.reason != client::statusText(outcome.status))
        throw BoardError(outcome.status, outcome.reason);
    // Adds what the bare status text lacks, giving "device 3: write failed: " and then the reason.
    throw BoardError(outcome.status,
                     message(QT_TRANSLATE_NOOP("krtusb", "device %1: %2 failed: %3"),
                             {std::to_string(device), phrase(operation), outcome.reason}));
}

std::string Commands::usage()
{
    // Each raw string is looked up for translation as a whole, line breaks included, so any change
    // to its text or wrapping needs its translations updated. The command list is built from
    // kCommands, so a new entry appears without an edit here.
    return phrase(QT_TRANSLATE_NOOP("krtusb", R"(Usage: krtusb [COMMAND [ARGUMENTS]]

The board behind libkrtusb: the virtual USB-VARN-16 devices and the remote
boards its configuration names. DEVICE is an index from 0 to 31, or -3
for the only attached device. Output bit 1 = de-energized/off,
0 = energized/on; input bit 1 = high, 0 = low. An OUTPUT, INPUT or CHANNEL
is a number from 0 to 15 or its name in relaydesk's names file (the one a
relaydesk beside this program reads, or --names FILE): the exact name
first, then regardless of letter case. Options may stand anywhere after
the command; 'krtusb help COMMAND' or 'krtusb COMMAND --help' tells more.)"))
        + "\n\n" + phrase(QT_TRANSLATE_NOOP("krtusb", "Commands:")) + "\n" + commandLines() + "\n"
        + phrase(QT_TRANSLATE_NOOP("krtusb", R"(Environment:
  KRTUSB_CONFIG   board configuration file (unset: one USB-VARN-16 at 0)
  KRTUSB_STATE    state file (default $XDG_RUNTIME_DIR/krtusb/state,
                  or /tmp/krtusb-UID/state))"))
        + "\n\n"
        + phrase(QT_TRANSLATE_NOOP("krtusb", R"(Without a command, krtusb lists the boards. on, off and toggle may be
written in any letter case.)"))
        + "\n\n"
        + phrase(QT_TRANSLATE_NOOP("krtusb", R"(Exit status: 0 done, 1 the device call failed or the board refused it,
2 wrong command line, 3 bad configuration file, 4 state file unusable,
5 output not written.)"))
        + "\n";
}

std::string Commands::usage(const CommandEntry &command)
{
    std::string text = phrase(QT_TRANSLATE_NOOP("krtusb", "Usage:")) + " krtusb " + synopsisOf(command) + "\n\n"
        + phrase(command.summary) + "\n";
    // Details are optional; without them the text ends after the summary, with no blank line left
    // over.
    if (!command.details.empty())
        text += "\n" + phrase(command.details) + "\n";
    return text;
}

} // namespace krtusb
