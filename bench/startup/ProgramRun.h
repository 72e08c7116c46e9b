#pragma once

#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/types.h>

// A program under test, as named on the command line:
// NAME=PATH[,until=MARK][,idle=PERCENT][,wakeups=N][,floor=NAME][,reference].
struct Program
{
    std::string name;
    std::string path;
    std::string until = "first-frame"; // the last mark a start-up run waits for
    std::optional<double> idleTargetPercent;
    std::optional<double> idleWakeupsTarget; // main-thread wake-ups per minute
    bool reference = false;                  // shown for comparison only: no targets
    // The floor its targets are judged against, when not the first program:
    // a floor program shown in the same window state.
    std::string floor;

    // Throws std::invalid_argument naming what is wrong with the text.
    static Program parse(const std::string &text);
};

// One start of a program with the benchmark switch on (VARN_BENCH_REPORT):
// launched, reaped, and its report read back as times since the launch.
class ProgramRun
{
public:
    // stay: the program keeps running after its last mark, until stop().
    ProgramRun(const Program &program, std::string reportPath, std::string logPath, bool stay);

    // The signal mask the programs start with (the runner blocks SIGCHLD).
    static void setChildSignalMask(const sigset_t &mask);

    // The processor the program is to run on. The cores of a shared virtual
    // machine need not be equally fast: a round's programs share one, so
    // that their ratios compare like with like.
    void pinTo(int cpu) { m_cpu = cpu; }

    // Forks and executes the program; false (with failure() set) when that fails.
    bool start();
    pid_t pid() const { return m_pid; }
    void reaped(int status, const rusage &usage);
    void killed(const std::string &why);
    // Ends a program that stays (SIGTERM); it is reaped as usual.
    void stop();

    // While it runs: whether its report holds the program's last mark yet,
    // the CPU time of all its threads so far, and how often its main thread
    // has waited (each wait ends in one wake-up of its event loop).
    bool ready();
    std::optional<long long> cpuNs() const;
    std::optional<long long> mainThreadWaits() const;

    const Program &program() const { return m_program; }
    bool succeeded() const { return m_failure.empty(); }
    const std::string &failure() const { return m_failure; }

    // Wall time from the launch to a mark, and the CPU time the program had
    // used by then; empty when the report lacks the mark.
    std::optional<double> markMs(const std::string &mark) const;
    std::optional<double> markCpuMs(const std::string &mark) const;
    double peakRssMiB() const { return double(m_peakRssKiB) / 1024.0; }

private:
    void readReport();

    struct Mark
    {
        long long monotonicNs = 0;
        long long cpuNs = 0;
    };

    Program m_program;
    std::string m_reportPath;
    std::string m_logPath;
    bool m_stay;
    std::optional<int> m_cpu;
    bool m_stopped = false;
    pid_t m_pid = -1;
    long long m_launchNs = 0;
    long m_peakRssKiB = 0;
    std::map<std::string, Mark> m_marks;
    std::string m_failure;
};

// Nanoseconds on CLOCK_MONOTONIC, the clock the programs report on.
long long monotonicNs();
