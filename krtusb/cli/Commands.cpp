#include "Commands.h"

#include "Arguments.h"
#include "BoardError.h"
#include "BoardText.h"
#include "CliError.h"
#include "CommandList.h"
#include "ConfigSource.h"
#include "NumberText.h"
#include "StatePath.h"
#include "TerminalText.h"
#include "Watcher.h"
#include "krtusb/krtusb.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace krtusb {

namespace {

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
        return kExitDeviceFailed;
    }
}

const char *hintFor(uint32_t status)
{
    switch (status) {
    case KRTUSB_ERR_NO_DEVICE:
        return "See the devices with 'krtusb list'; attach one with 'krtusb plug INDEX'.";
    case KRTUSB_ERR_NOT_UNIQUE:
        return "Give a device index from 'krtusb list' instead of -3.";
    case KRTUSB_ERR_TRANSFER:
        return "Clear injected faults with 'krtusb fault INDEX none'.";
    case KRTUSB_ERR_CONFIG:
        return "Correct the file, or unset KRTUSB_CONFIG to use the built-in board.";
    case KRTUSB_ERR_STATE_ACCESS:
        return "Check that folder's permissions, or set KRTUSB_STATE to a file you can write.";
    case KRTUSB_ERR_STATE_CORRUPT:
        return "If it is a damaged state file, 'krtusb reset' powers the virtual board on afresh; if it is some "
               "other file, remove it or set KRTUSB_STATE to another path.";
    case KRTUSB_ERR_LOCKED:
        return "Continue or end that program (see it with 'fuser' on the state file), then try again.";
    case KRTUSB_ERR_OTHER_CONFIG:
        return "Use that configuration (set or unset KRTUSB_CONFIG), let this one take the board over with "
               "'krtusb reset' (the outputs and inputs set under the other are then lost), or set KRTUSB_STATE to a "
               "file of its own.";
    default:
        return "";
    }
}

// The commands' part of the usage text: each synopsis, then its summary in
// a column of its own, wrapped to the text's width.
std::string commandLines()
{
    constexpr std::size_t kSummaryColumn = 37;
    constexpr std::size_t kWidth = 76;
    std::string text;
    for (const CommandEntry &command : kCommands) {
        std::string line = "  " + synopsisOf(command);
        // A synopsis that reaches into the column has its summary below it.
        if (line.size() + 2 > kSummaryColumn) {
            text += line + "\n";
            line.clear();
        }
        line.resize(kSummaryColumn, ' ');
        for (std::string_view rest = command.summary; !rest.empty();) {
            const std::string_view word = rest.substr(0, rest.find(' '));
            rest.remove_prefix(std::min(word.size() + 1, rest.size()));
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

} // namespace

Commands::Commands(std::ostream &out, std::ostream &err) : m_out(out), m_err(err) { }

int Commands::run(const std::vector<std::string> &words)
{
    if (words.empty()) {
        m_err << usage();
        return kExitUsage;
    }
    Arguments arguments({words.begin() + 1, words.end()});
    int status = kExitOk;
    // Messages quote files and arguments, which may hold control characters.
    try {
        status = dispatch(words.front(), arguments);
    } catch (const CliError &e) {
        m_err << "krtusb: " << printableText(e.what()) << "\nRun 'krtusb --help' for the commands.\n";
        return kExitUsage;
    } catch (const BoardError &e) {
        const std::string hint = hintFor(e.status());
        m_err << "krtusb: " << printableText(e.what()) << "\n" << (hint.empty() ? "" : hint + "\n");
        return exitCodeFor(e.status());
    } catch (const std::exception &e) {
        m_err << "krtusb: " << printableText(e.what()) << "\n";
        return kExitDeviceFailed;
    }
    return outputWritten() ? status : kExitOutput;
}

bool Commands::outputWritten()
{
    errno = 0;
    if (m_out.flush())
        return true;
    m_err << "krtusb: the output could not be written" << (errno ? std::string(": ") + std::strerror(errno) : "")
          << "\nWhat was printed is incomplete; free some space or check where the output goes.\n";
    return false;
}

int Commands::dispatch(const std::string &command, Arguments &arguments)
{
    using Handler = void (Commands::*)(Arguments &);
    static const std::vector<std::pair<std::string, Handler>> handlers = {
        {"list", &Commands::list},      {"read", &Commands::read},         {"write", &Commands::write},
        {"input", &Commands::setInput}, {"plug", &Commands::plug},         {"unplug", &Commands::unplug},
        {"fault", &Commands::fault},    {"loopback", &Commands::loopback}, {"reset", &Commands::reset},
        {"paths", &Commands::paths},
    };
    if (command == "help" || command == "--help" || command == "-h") {
        m_out << usage();
        return kExitOk;
    }
    if (command == "watch")
        return watch(arguments);
    for (const auto &[name, handler] : handlers) {
        if (name == command) {
            (this->*handler)(arguments);
            return kExitOk;
        }
    }
    throw CliError("unknown command '" + command + "'");
}

void Commands::list(Arguments &arguments)
{
    const bool json = arguments.takeFlag("--json");
    arguments.finish();
    const Board board = m_board.snapshot();
    m_out << (json ? deviceListJson(board) : deviceListText(board));
}

void Commands::read(Arguments &arguments)
{
    const bool json = arguments.takeFlag("--json");
    Reading reading{arguments.nextDevice(), 0, {}, {}};
    arguments.finish();
    char name[256];
    uint32_t nameSize = sizeof name;
    check(QueryDeviceInfo(reading.device, &reading.productId, &nameSize, name, nullptr, nullptr), reading.device,
          "query");
    reading.name.assign(name, nameSize);
    check(DIO_ReadAll(reading.device, reading.bytes.data()), reading.device, "read");
    m_out << (json ? readingJson(reading) : readingText(reading));
}

void Commands::write(Arguments &arguments)
{
    const int32_t device = arguments.nextDevice();
    const int32_t output = arguments.nextChannel("output");
    const bool level = arguments.nextLevel("energized/on", "de-energized/off");
    arguments.finish();
    // The truth values programs pass: -1 for a 1 bit.
    check(DIO_Write1(device, output, level ? -1 : 0), device, "write");
}

void Commands::setInput(Arguments &arguments)
{
    const int32_t device = arguments.nextDevice();
    const int32_t input = arguments.nextChannel("input");
    const bool level = arguments.nextLevel("low", "high");
    arguments.finish();
    m_board.setInput(device, input, level);
    const Board board = m_board.snapshot();
    const int slot = device == KRTUSB_ONLY_DEVICE ? std::countr_zero(board.attachedMask()) : device;
    if (slot < kSlotCount && board.devices[slot] && (board.devices[slot]->loopbackMask >> input) & 1)
        m_err << "krtusb: note: input " << input << " follows output " << input
              << " while loopback is on; the level set applies once loopback is off\n";
}

void Commands::plug(Arguments &arguments)
{
    std::optional<uint32_t> productId;
    if (const auto text = arguments.takeOption("--pid")) {
        productId = parseUnsigned(*text, 0xFFFFFFFFu);
        if (!productId)
            throw CliError("product ID '" + *text + "' is not a number (use decimal or 0x hex)");
    }
    const auto name = arguments.takeOption("--name");
    if (name) {
        if (const auto problem = findNameProblem(*name))
            throw CliError("device name '" + *name + "' " + *problem);
    }
    const int32_t device = arguments.nextDevice(false);
    arguments.finish();
    m_board.plug(device, productId, name);
}

void Commands::unplug(Arguments &arguments)
{
    const int32_t device = arguments.nextDevice();
    arguments.finish();
    m_board.unplug(device);
}

void Commands::fault(Arguments &arguments)
{
    const int32_t device = arguments.nextDevice();
    const std::string kind = arguments.next("fault (none, read, write or both)");
    arguments.finish();
    if (kind != "none" && kind != "read" && kind != "write" && kind != "both")
        throw CliError("fault '" + kind + "' must be none, read, write or both");
    m_board.setFaults(device, kind == "read" || kind == "both", kind == "write" || kind == "both");
}

void Commands::loopback(Arguments &arguments)
{
    const int32_t device = arguments.nextDevice();
    const std::string wiring = arguments.next("loopback wiring (on, off or a 16-bit mask)");
    arguments.finish();
    std::optional<uint32_t> mask = wiring == "on" ? 0xFFFF : wiring == "off" ? 0 : parseUnsigned(wiring, 0xFFFF);
    if (!mask)
        throw CliError("loopback wiring '" + wiring + "' must be on, off or a 16-bit mask such as 0x00FF");
    m_board.setLoopback(device, static_cast<uint16_t>(*mask));
}

int Commands::watch(Arguments &arguments)
{
    std::chrono::milliseconds interval(200);
    if (const auto text = arguments.takeOption("--interval")) {
        const auto ms = parseUnsigned(*text, 60000);
        if (!ms || *ms < 10)
            throw CliError("interval '" + *text + "' must be a number of milliseconds from 10 to 60000");
        interval = std::chrono::milliseconds(*ms);
    }
    std::optional<int> slot;
    if (arguments.hasMore())
        slot = arguments.nextDevice(false);
    arguments.finish();
    return Watcher(m_board, m_out, m_err).run(slot, interval);
}

void Commands::reset(Arguments &arguments)
{
    arguments.finish();
    m_board.reset();
}

void Commands::paths(Arguments &arguments)
{
    arguments.finish();
    m_out << "configuration: " << ConfigSource::description() << "\n"
          << "state file:    " << StatePath::fromEnvironment().file() << "\n";
}

void Commands::check(uint32_t status, int32_t device, const char *operation)
{
    if (status == KRTUSB_OK)
        return;
    // The call returns only the kind of failure; asking the board about the
    // device again yields the full reason (which line, which file, how many
    // devices) without changing anything.
    if (status != KRTUSB_ERR_TRANSFER)
        m_board.identify(device);
    throw BoardError(status,
                     "device " + std::to_string(device) + ": " + operation + " failed: " + KRTUSB_StatusText(status));
}

std::string Commands::usage()
{
    return R"(Usage: krtusb COMMAND [ARGUMENTS]

The virtual USB-VARN-16 board behind libkrtusb. DEVICE is an index from 0
to 31, or -3 for the only attached device. Output bit 1 = de-energized/off,
0 = energized/on; input bit 1 = high, 0 = low.

Commands:
)" + commandLines()
        + R"(
Environment:
  KRTUSB_CONFIG   board configuration file (unset: one USB-VARN-16 at 0)
  KRTUSB_STATE    state file (default $XDG_RUNTIME_DIR/krtusb/state,
                  or /tmp/krtusb-UID/state)

Exit status: 0 done, 1 the device call failed, 2 wrong command line,
3 bad configuration file, 4 state file unusable, 5 output not written.
)";
}

} // namespace krtusb
