#include "Watcher.h"

#include "BoardError.h"
#include "BoardText.h"
#include "CliError.h"
#include "TerminalText.h"
#include "LibraryBoard.h"

#include <QDateTime>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/time.h>

namespace krtusb {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) { interrupted = 1; }

std::string clockText()
{
    timeval now;
    ::gettimeofday(&now, nullptr);
    tm local;
    ::localtime_r(&now.tv_sec, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03ld", local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long>(now.tv_usec / 1000));
    return text;
}

// For scripts: the date, and the zone, so that lines from a long watch or
// from several machines can be put in order.
// The offset is written out also for UTC ("+00:00", not "Z"), so that every
// line has the same shape.
std::string isoTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString() + zone;
}

} // namespace

Watcher::Watcher(std::ostream &out, std::ostream &err) : m_out(out), m_err(err) { }

int Watcher::run(std::optional<int> onlySlot, std::chrono::milliseconds interval, Format format)
{
    // Without SA_RESTART, so that the signal cuts the sleep short.
    struct sigaction action
    { };
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);

    // A script reading JSON lines gets nothing else on its input.
    if (format == Format::Text)
        m_out << phrase(QT_TRANSLATE_NOOP("krtusb", "Watching the board; press Ctrl+C to stop.")) << std::endl;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(interval);
    const timespec pause{static_cast<time_t>(seconds.count()),
                         static_cast<long>(std::chrono::nanoseconds(interval - seconds).count())};
    // A reader that went away or a full disk ends the watch: nobody sees it.
    while (!interrupted && m_out) {
        poll(onlySlot, format);
        ::nanosleep(&pause, nullptr);
    }
    return kExitOk;
}

void Watcher::poll(std::optional<int> onlySlot, Format format)
{
    try {
        const Board now = boardFromLibrary();
        if (format == Format::JsonLines) {
            for (const std::string &line : changedDevicesJson(m_seen, now, onlySlot, isoTime()))
                m_out << line << '\n';
        } else {
            const std::string stamp = clockText();
            for (const std::string &line : describeChanges(m_seen, now, onlySlot))
                m_out << stamp << ' ' << line << '\n';
        }
        m_out.flush();
        m_seen = now;
        m_lastError.clear();
    } catch (const BoardError &e) {
        // Said once; the board is shown afresh once it can be read again.
        if (m_lastError != e.what())
            m_err << "krtusb: " << printableText(e.what()) << std::endl;
        m_lastError = e.what();
        m_seen = Board{};
    }
}

} // namespace krtusb
