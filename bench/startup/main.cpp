// Start-up, memory and idle benchmark of the programs against the toolkit's
// floor. Every program is started with the benchmark switch on
// (VARN_BENCH_REPORT), alternating program by program and round by round so
// that the noise of a shared machine hits all of them alike (a round's
// programs run on the same processor, the rounds taking turns); medians and
// their ratios to the floor (the first program named) go into the results.
//
//   startup_bench [--runs N] [--idle-runs N] [--idle-seconds S] [--label TEXT]
//                 [--out FILE] [--work DIR] FLOOR=PATH
//                 NAME=PATH[,until=MARK][,idle=PERCENT][,wakeups=N][,floor=NAME][,reference]...
//
// A program with floor=NAME is judged against that program instead (a floor
// shown in the same window state); its ratios to the first floor are shown
// beside, without targets.
#include "ProgramRun.h"
#include "Summary.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <sched.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

// A program passes with a median up to 10 % above its floor's: against a floor of 200 ms, 220 ms
// is the limit.
constexpr double kFrameRatioTarget = 1.1;
constexpr double kMemoryRatioTarget = 1.1;
// Limits each start-up run, the wait for idle runs to become ready, and the reaping of the idle
// runs, each counted separately.
constexpr int kRunTimeoutSeconds = 60;
// Idle runs overlap: their start-ups are spread so that each one starts on
// a machine that is not busy with the others' start-ups.
constexpr auto kIdleStagger = std::chrono::milliseconds(400);
// Idle starts once the start-up's own tail is over for the last one
// started: its focused box blinks its cursor for ten seconds without input,
// and the toolkit wakes each program once, thirty seconds after its start.
constexpr auto kIdleSettle = std::chrono::seconds(31);

// The name of a mark looked up in a run's report, unlike the strings below, which name figures.
const std::string kFirstFrame = "first-frame";
// These strings are both the keys under which samples are stored in the summary and the text
// printed in the results, so adding and looking up must use the same constant.
const std::string kFrameMs = "first complete frame (ms)";
const std::string kFrameCpuMs = "CPU time to first frame (ms)";
const std::string kPeakRss = "peak resident memory (MiB)";
const std::string kIdleCpu = "idle CPU (% of a core)";
const std::string kIdleWakeups = "idle main-thread wake-ups per minute";

// What the command line sets, with the defaults for a plain call. The order of the programs
// matters: the front one is the floor, and the rows of the results start with the second.
struct Options
{
    int runs = 15;
    int idleRuns = 15;
    int idleSeconds = 30;
    std::string label = "benchmark";
    std::string out = "startup-results.md";
    std::string work = "/tmp";
    std::vector<Program> programs;
};

// Reads a whole decimal number and refuses anything left over, so "15x" throws. An empty value
// needs its own test because strtol would return 0 with the end pointer on the terminator. Values
// too large for a long come back clamped and fail the upper limit, which also keeps the cast to
// int in range.
int wholeNumber(const std::string &option, const std::string &value)
{
    char *end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || n < 0 || n > 100000)
        throw std::invalid_argument(option + " needs a whole number from 0 to 100000, not '" + value + "'");
    return int(n);
}

Options parseOptions(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix. An argument without it is a program description.
        if (arg.rfind("--", 0) != 0) {
            options.programs.push_back(Program::parse(arg));
            continue;
        }
        // Each option takes its value from the next argument, whatever that looks like; the
        // increment below steps over it so that it is not read as a program.
        if (i + 1 >= argc)
            throw std::invalid_argument(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--runs")
            options.runs = wholeNumber(arg, value);
        else if (arg == "--idle-runs")
            options.idleRuns = wholeNumber(arg, value);
        else if (arg == "--idle-seconds")
            options.idleSeconds = wholeNumber(arg, value);
        else if (arg == "--label")
            options.label = value;
        else if (arg == "--out")
            options.out = value;
        else if (arg == "--work")
            options.work = value;
        else
            throw std::invalid_argument("unknown option " + arg);
    }
    if (options.programs.size() < 2)
        throw std::invalid_argument("name the floor program first, then at least one program to compare");
    // Checked after the whole command line is read, so a program may name a floor that is listed
    // after it.
    for (const Program &program : options.programs)
        if (!program.floor.empty()
            && std::none_of(options.programs.begin(), options.programs.end(),
                            [&program](const Program &other) { return other.name == program.floor; }))
            throw std::invalid_argument(program.name + ": no program named '" + program.floor + "' to be its floor");
    // At least one measured round must follow the warming one. A length of zero seconds is refused
    // when idle runs are made because their figures are divided by it.
    if (options.runs < 1 || (options.idleRuns > 0 && options.idleSeconds < 1))
        throw std::invalid_argument("--runs must be at least 1, and --idle-seconds too when idle runs are made");
    return options;
}

// The processors this runner may use; each start-up round takes the next.
std::vector<int> allowedCpus()
{
    std::vector<int> cpus;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Process 0 means the caller. On failure the list stays empty, and startupRounds then leaves
    // its runs unpinned instead of giving up.
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    return cpus;
}

std::string loadAverage()
{
    // The first three fields are the averages over 1, 5 and 15 minutes. They are kept as text
    // because they are only printed.
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Reaps the runs, killing those still running at the deadline.
void waitForAll(const std::vector<ProgramRun *> &runs, int timeoutSeconds)
{
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    const long long deadline = monotonicNs() + timeoutSeconds * 1000000000LL;
    std::vector<ProgramRun *> waiting;
    // Runs without a process are left out: wait4 takes a pid of 0 or -1 as a whole group of
    // children and could reap one that belongs to another run.
    for (ProgramRun *run : runs)
        if (run->pid() > 0)
            waiting.push_back(run);
    // Each pass polls every waiting child, since several exits can merge into one pending SIGCHLD
    // and the signal count says nothing about how many ended. Needs SIGCHLD blocked, as main does:
    // an exit between the poll and the wait then stays pending and ends the wait at once.
    while (!waiting.empty()) {
        for (auto it = waiting.begin(); it != waiting.end();) {
            int status = 0;
            rusage usage{};
            if (::wait4((*it)->pid(), &status, WNOHANG, &usage) == (*it)->pid()) {
                (*it)->reaped(status, usage);
                // erase gives the iterator to the next run, so this branch must not advance it as
                // well.
                it = waiting.erase(it);
            } else {
                ++it;
            }
        }
        const long long left = deadline - monotonicNs();
        if (waiting.empty())
            break;
        // Leaving here also guarantees that the timeout below is positive.
        if (left <= 0) {
            for (ProgramRun *run : waiting)
                run->killed("still running after " + std::to_string(timeoutSeconds) + " s");
            break;
        }
        // Splits the nanoseconds left into seconds and remainder: 2500000000 becomes 2 s and
        // 500000000 ns. Waking early, by signal or otherwise, just leads to another poll.
        const timespec timeout{time_t(left / 1000000000LL), long(left % 1000000000LL)};
        ::sigtimedwait(&childSignal, nullptr, &timeout);
    }
}

// Runs the measurements and holds their results. startupRounds and idleRuns add samples to
// m_summary and messages to m_failures; write and failures read them, so they come after both.
class Bench
{
public:
    explicit Bench(Options options) : m_options(std::move(options)) { }

    // Runs one program at a time, each waited for before the next starts, so that start-ups do not
    // compete with each other.
    void startupRounds()
    {
        const auto &programs = m_options.programs;
        const std::vector<int> cpus = allowedCpus();
        for (int round = -1; round < m_options.runs; ++round) { // round -1 warms the caches
            for (size_t k = 0; k < programs.size(); ++k) {
                // The starting program moves on by one each round. With A, B and C the warming
                // round runs A, B, C, round 0 runs B, C, A and round 1 runs C, A, B, so no program
                // keeps the same place.
                const Program &program = programs[(size_t(round + 1) + k) % programs.size()];
                ProgramRun run(program, reportPath(program, 0), logPath(), false);
                // The processor depends on the round alone, so the programs compared within a
                // round share it. With four processors, rounds -1 to 2 use entries 0 to 3 and
                // round 3 is back at entry 0.
                if (!cpus.empty())
                    run.pinTo(cpus[size_t(round + 1) % cpus.size()]);
                // A run that did not start is not waited for, but it still goes to recordStartup
                // so that the round gets its entry.
                if (run.start())
                    waitForAll({&run}, kRunTimeoutSeconds);
                // The warming round leaves neither samples nor failures behind.
                if (round >= 0)
                    recordStartup(run);
            }
        }
    }

    // All idle runs at once: started one after the other, measured together
    // once every one has finished starting, so that no start-up disturbs the
    // quiet of the others (on X11 a new window reaches every client).
    void idleRuns()
    {
        if (m_options.idleRuns == 0)
            return;
        // Owns the runs, while the list below holds plain pointers for waitForAll. The pointers
        // stay valid as this vector grows because the runs themselves do not move.
        std::vector<std::unique_ptr<ProgramRun>> runs;
        std::vector<ProgramRun *> all;
        for (int i = 0; i < m_options.idleRuns; ++i)
            for (const Program &program : m_options.programs) {
                runs.push_back(std::make_unique<ProgramRun>(program, reportPath(program, i + 1), logPath(), true));
                all.push_back(runs.back().get());
                runs.back()->start();
                std::this_thread::sleep_for(kIdleStagger);
            }
        // The limit counts from the last start. When it passes, measuring goes on with the runs
        // that are ready, and the others get empty samples below.
        const long long readyBy = monotonicNs() + kRunTimeoutSeconds * 1000000000LL;
        while (!std::all_of(all.begin(), all.end(), [](ProgramRun *run) { return run->ready(); })
               && monotonicNs() < readyBy)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(kIdleSettle);

        // First readings of the two counters, in the order of `all`; the second readings are
        // matched to them by index. Each figure comes from the difference, which leaves the
        // start-up's own work out.
        std::vector<std::optional<long long>> cpuBefore, waitsBefore;
        for (ProgramRun *run : all) {
            cpuBefore.push_back(run->cpuNs());
            waitsBefore.push_back(run->mainThreadWaits());
        }
        std::this_thread::sleep_for(std::chrono::seconds(m_options.idleSeconds));
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string &name = all[i]->program().name;
            const std::optional<long long> cpu = all[i]->cpuNs();
            const std::optional<long long> waits = all[i]->mainThreadWaits();
            // Readiness is asked again here, and all four readings must exist. Otherwise both
            // figures get an empty sample rather than a wrong number.
            const bool measured = all[i]->ready() && cpu && cpuBefore[i] && waits && waitsBefore[i];
            // CPU nanoseconds over elapsed nanoseconds, as a percentage: 15000000 ns used in 30 s
            // gives 0.05 %.
            m_summary.add(
                name, kIdleCpu,
                measured ? std::optional<double>(double(*cpu - *cpuBefore[i]) / (m_options.idleSeconds * 1e9) * 100.0)
                         : std::nullopt);
            // Scaled to a minute whatever the length of the run: 5 waits in 30 s give 10 per
            // minute.
            m_summary.add(name, kIdleWakeups,
                          measured
                              ? std::optional<double>(double(*waits - *waitsBefore[i]) * 60.0 / m_options.idleSeconds)
                              : std::nullopt);
            all[i]->stop();
        }
        // The runs were all told to stop first, so one deadline covers them together. Failures are
        // noted afterwards, once the outcome of each run is known.
        waitForAll(all, kRunTimeoutSeconds);
        for (ProgramRun *run : all)
            noteFailure(*run, "idle");
    }

    // Appends a section to the results file, so repeated calls with different labels collect in
    // one file. The load afterwards is read here, which is why this should directly follow the
    // runs.
    void write(const std::string &loadBefore) const
    {
        std::ofstream out(m_options.out, std::ios::app);
        const Program &floor = m_options.programs.front();
        out << "## " << m_options.label << "\n\n"
            << "Start-up: " << m_options.runs << " runs of each program, alternating; idle: " << m_options.idleRuns
            << " runs of " << m_options.idleSeconds << " s each. Floor: `" << floor.name
            << "`. Load average before: " << loadBefore << "; after: " << loadAverage() << ".\n\n"
            << "| figure | ours | floor | ratio | target | met |\n|---|---|---|---|---|---|\n";
        for (size_t i = 1; i < m_options.programs.size(); ++i)
            writeProgramRows(out, m_options.programs[i], floor.name);
        out << "\nRatios are medians over medians; round-by-round ratios and the spread of every figure:\n\n";
        writePairedRatios(out);
        out << "\n";
        m_summary.writeDetails(out);
        if (!m_failures.empty()) {
            out << "\nFailed runs (left out of the figures):\n\n";
            for (const std::string &failure : m_failures)
                out << "- " << failure << "\n";
        }
        out << "\n";
    }

    const std::vector<std::string> &failures() const { return m_failures; }

private:
    // Start-up runs share index 0 because they follow one another. Idle runs overlap and use 1
    // upwards, so that each one has a report of its own.
    std::string reportPath(const Program &program, int index) const
    {
        return m_options.work + "/" + program.name + "-" + std::to_string(index) + ".report";
    }

    std::string logPath() const { return m_options.work + "/programs.log"; }

    void noteFailure(const ProgramRun &run, const char *phase)
    {
        if (!run.succeeded())
            m_failures.push_back(std::string(phase) + " run of " + run.program().name + ": " + run.failure());
    }

    // Adds a sample for each figure even when the run failed, then an empty one. Leaving it out
    // would shift the later rounds and pair a program with its floor from another round.
    void recordStartup(const ProgramRun &run)
    {
        noteFailure(run, "start-up");
        const std::string &name = run.program().name;
        const bool ok = run.succeeded();
        m_summary.add(name, kFrameMs, ok ? run.markMs(kFirstFrame) : std::nullopt);
        m_summary.add(name, kFrameCpuMs, ok ? run.markCpuMs(kFirstFrame) : std::nullopt);
        // Skipped when the program's last mark is the first frame, which is already recorded
        // above. writeProgramRows uses the same test and the same figure name to find it.
        if (run.program().until != kFirstFrame)
            m_summary.add(name, markFigure(run.program().until), ok ? run.markMs(run.program().until) : std::nullopt);
        m_summary.add(name, kPeakRss, ok ? std::optional<double>(run.peakRssMiB()) : std::nullopt);
    }

    static std::string markFigure(const std::string &mark) { return mark + " (ms)"; }

    // Formats with fixed decimals, or gives a dash for a missing value: 1.0468 with two decimals
    // becomes "1.05".
    static std::string number(std::optional<double> value, int decimals)
    {
        if (!value)
            return "—";
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, *value);
        return text;
    }

    // Writes one table row. A ratio target takes precedence over an absolute one, and without
    // either the last column stays empty. The verdict uses the unrounded value: 110.4 against a
    // floor of 100 prints as 1.10 but misses a target of 1.1.
    void row(std::ostream &out, const std::string &figure, std::optional<double> ours, std::optional<double> floor,
             int decimals, std::optional<double> ratioTarget, std::optional<double> absoluteTarget,
             const char *unit) const
    {
        std::optional<double> ratio;
        // A floor of zero, possible for idle figures, gives no ratio. An absolute target can still
        // be judged, since it looks at the program's own value alone.
        if (ours && floor && *floor > 0)
            ratio = *ours / *floor;
        std::string target = "—";
        std::string met = "";
        if (ratioTarget) {
            target = "≤ " + number(ratioTarget, 2) + " × floor";
            // A question mark stands for a target that could not be judged because a median is
            // missing.
            met = ratio ? (*ratio <= *ratioTarget ? "yes" : "**no**") : "?";
        } else if (absoluteTarget) {
            target = "≤ " + number(absoluteTarget, 2) + unit;
            met = ours ? (*ours <= *absoluteTarget ? "yes" : "**no**") : "?";
        }
        const auto withUnit = [&](std::optional<double> value) {
            return number(value, decimals) + (value ? unit : "");
        };
        out << "| " << figure << " | " << withUnit(ours) << " | " << withUnit(floor) << " | " << number(ratio, 2)
            << " | " << target << " | " << met << " |\n";
    }

    // Returns a reference to one of its arguments, so both must outlive the result.
    static const std::string &floorOf(const Program &program, const std::string &firstFloor)
    {
        return program.floor.empty() ? firstFloor : program.floor;
    }

    void writeProgramRows(std::ostream &out, const Program &program, const std::string &firstFloor) const
    {
        const std::string &p = program.name;
        const std::string &floor = floorOf(program, firstFloor);
        const std::string label = "`" + p + "` ";
        const std::string against = floor == firstFloor ? "" : " (against `" + floor + "`)";
        // Programs marked as reference are shown with their ratios but without a ratio target, and
        // so without a verdict on it.
        const auto target = [&program](double ratio) {
            return program.reference ? std::nullopt : std::optional<double>(ratio);
        };
        // A figure with a ratio target: against the program's floor, and
        // against the first floor for comparison when that is another.
        const auto judged = [&](const std::string &figure, const std::string &measure, double ratio, const char *unit) {
            row(out, label + figure + against, m_summary.median(p, measure), m_summary.median(floor, measure), 1,
                target(ratio), std::nullopt, unit);
            if (floor != firstFloor)
                row(out, label + figure + " (against `" + firstFloor + "`)", m_summary.median(p, measure),
                    m_summary.median(firstFloor, measure), 1, std::nullopt, std::nullopt, unit);
        };
        judged("first complete frame", kFrameMs, kFrameRatioTarget, " ms");
        // The floor is left empty here, so this row shows a time without ratio or target.
        if (program.until != kFirstFrame)
            row(out, label + program.until, m_summary.median(p, markFigure(program.until)), std::nullopt, 1,
                std::nullopt, std::nullopt, " ms");
        row(out, label + "CPU time to first frame", m_summary.median(p, kFrameCpuMs),
            m_summary.median(floor, kFrameCpuMs), 1, std::nullopt, std::nullopt, " ms");
        judged("peak resident memory", kPeakRss, kMemoryRatioTarget, " MiB");
        if (m_options.idleRuns > 0) {
            // Three decimals, because idle use can be tiny: 0.004 % would print as 0.0 with one.
            row(out, label + "idle CPU over " + std::to_string(m_options.idleSeconds) + " s",
                m_summary.median(p, kIdleCpu), m_summary.median(floor, kIdleCpu), 3, std::nullopt,
                program.idleTargetPercent, " %");
            row(out, label + "idle main-thread wake-ups per minute", m_summary.median(p, kIdleWakeups),
                m_summary.median(floor, kIdleWakeups), 1, std::nullopt, program.idleWakeupsTarget, "");
        }
    }

    // Compares within each round, which cancels slowness that hit both programs. With 110, 240,
    // 330 against 100, 200, 400 the ratios are 1.1, 1.2 and 0.825, median 1.1, while the medians
    // 240 and 200 give 1.2.
    void writePairedRatios(std::ostream &out) const
    {
        const std::string &firstFloor = m_options.programs.front().name;
        out << "| program | figure | against | round-by-round ratio (median) |\n|---|---|---|---|\n";
        for (size_t i = 1; i < m_options.programs.size(); ++i) {
            const Program &program = m_options.programs[i];
            for (const std::string &figure : {kFrameMs, kFrameCpuMs, kPeakRss}) {
                const std::string &floor = floorOf(program, firstFloor);
                out << "| " << program.name << " | " << figure << " | " << floor << " | "
                    << number(m_summary.pairedRatio(program.name, floor, figure), 3) << " |\n";
            }
        }
    }

    Options m_options;
    Summary m_summary;
    // One line per failed run, for the results file and for the error output; any entry makes main
    // return 1.
    std::vector<std::string> m_failures;
};

} // namespace

// Returns 0 when every recorded run succeeded, 1 when some failed, with the results still written,
// and 2 for a wrong command line.
int main(int argc, char **argv)
{
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        std::fprintf(stderr,
                     "usage: startup_bench [--runs N] [--idle-runs N] [--idle-seconds S] [--label TEXT] "
                     "[--out FILE] [--work DIR] FLOOR=PATH "
                     "NAME=PATH[,until=MARK][,idle=PERCENT][,wakeups=N][,floor=NAME][,reference]...\n");
        return 2;
    }
    // Children are reaped with sigtimedwait, so SIGCHLD stays blocked here;
    // the programs start with the signal mask they would normally have.
    sigset_t childSignal, previous;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_BLOCK, &childSignal, &previous);
    // Must come before the first start, since a child inherits the signal mask and would otherwise
    // begin with SIGCHLD blocked.
    ProgramRun::setChildSignalMask(previous);

    // Read before the first run, so that it shows the machine without the benchmark's own load.
    const std::string loadBefore = loadAverage();
    Bench bench(options);
    std::fprintf(stderr, "%s: start-up runs...\n", options.label.c_str());
    bench.startupRounds();
    std::fprintf(stderr, "%s: idle runs...\n", options.label.c_str());
    bench.idleRuns();
    bench.write(loadBefore);
    for (const std::string &failure : bench.failures())
        std::fprintf(stderr, "startup_bench: %s\n", failure.c_str());
    return bench.failures().empty() ? 0 : 1;
}
