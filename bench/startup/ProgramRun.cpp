/*
 * Starts a program under test in a child process and turns the marks it writes to a report file
 * into times since the launch. Program::parse makes the description a run is built from, and start
 * passes the report path and the last mark through the environment. While the program runs, ready
 * rereads the report and the counters are read from the system. A run ends through reaped, with a
 * status the caller has collected, or through killed, which collects it itself. An empty failure
 * text means success, and it is final only after one of those two.
 */
#include "ProgramRun.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// One mask for all runs. A signal mask survives fork and exec, so without restoring it the
// programs would inherit the runner's blocked signals.
sigset_t childSignalMask;
} // namespace

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// The first '=' ends the name and the first comma after it ends the path, so a path may hold '='
// but no comma. "a=/bin/b,idle=2,reference" gives name a, path /bin/b, an idle target of 2 and the
// reference flag.
Program Program::parse(const std::string &text)
{
    const auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument(
            "'" + text + "': expected NAME=PATH[,until=MARK][,idle=PERCENT][,wakeups=N][,floor=NAME][,reference]");
    Program program;
    program.name = text.substr(0, eq);
    std::stringstream rest(text.substr(eq + 1));
    std::getline(rest, program.path, ',');
    if (program.path.empty())
        throw std::invalid_argument("'" + text + "': no program path");
    for (std::string option; std::getline(rest, option, ',');) {
        // "until=" alone is six characters long, so an empty mark falls through to the unknown
        // option error, as an empty floor does.
        if (option.rfind("until=", 0) == 0 && option.size() > 6) {
            program.until = option.substr(6);
        } else if (option.rfind("idle=", 0) == 0) {
            char *end = nullptr;
            const double percent = std::strtod(option.c_str() + 5, &end);
            // Rejects text without a number and text after one, such as "idle=2%". Zero is refused
            // here but allowed for wake-ups.
            if (end == option.c_str() + 5 || *end != '\0' || percent <= 0)
                throw std::invalid_argument("'" + option + "': the idle target is a positive percentage");
            program.idleTargetPercent = percent;
        } else if (option.rfind("wakeups=", 0) == 0) {
            char *end = nullptr;
            const double perMinute = std::strtod(option.c_str() + 8, &end);
            if (end == option.c_str() + 8 || *end != '\0' || perMinute < 0)
                throw std::invalid_argument("'" + option + "': the wake-up target is a number per minute, 0 or more");
            program.idleWakeupsTarget = perMinute;
        } else if (option.rfind("floor=", 0) == 0 && option.size() > 6) {
            program.floor = option.substr(6);
        } else if (option == "reference") {
            program.reference = true;
        } else {
            throw std::invalid_argument(
                "'" + option + "': unknown option (use until=MARK, idle=PERCENT, wakeups=N, floor=NAME or reference)");
        }
    }
    return program;
}

ProgramRun::ProgramRun(const Program &program, std::string reportPath, std::string logPath, bool stay)
    : m_program(program), m_reportPath(std::move(reportPath)), m_logPath(std::move(logPath)), m_stay(stay)
{ }

void ProgramRun::setChildSignalMask(const sigset_t &mask) { childSignalMask = mask; }

// The old report is removed first, or ready could find the marks of an earlier run. True means
// only that the fork worked: a path that cannot be executed leaves no report, and reaped then
// records that as the failure.
bool ProgramRun::start()
{
    ::unlink(m_reportPath.c_str());
    // Taken before the fork, so that times to a mark include creating the process and loading the
    // program.
    m_launchNs = monotonicNs();
    m_pid = ::fork();
    if (m_pid < 0) {
        m_failure = std::string("cannot fork: ") + std::strerror(errno);
        return false;
    }
    if (m_pid == 0) {
        // Only async-signal-safe work from here to exec, apart from setenv,
        // which is safe in this single-threaded runner.
        const int log = ::open(m_logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        ::sigprocmask(SIG_SETMASK, &childSignalMask, nullptr);
        // Set before exec, which keeps the affinity, so the program runs on this processor from
        // its first instruction.
        if (m_cpu) {
            cpu_set_t only;
            CPU_ZERO(&only);
            CPU_SET(*m_cpu, &only);
            ::sched_setaffinity(0, sizeof only, &only);
        }
        ::setenv("VARN_BENCH_REPORT", m_reportPath.c_str(), 1);
        ::setenv("VARN_BENCH_UNTIL", m_program.until.c_str(), 1);
        ::setenv("VARN_BENCH_STAY", m_stay ? "1" : "0", 1);
        // execv returns only when it fails. _exit then leaves without flushing output buffers
        // copied from the runner.
        char *const argv[] = {const_cast<char *>(m_program.path.c_str()), nullptr};
        ::execv(m_program.path.c_str(), argv);
        ::_exit(127);
    }
    return true;
}

// Judges in order: a missing report, then a bad end, then a missing last mark. The first that
// applies becomes the failure.
void ProgramRun::reaped(int status, const rusage &usage)
{
    m_peakRssKiB = usage.ru_maxrss;
    readReport();
    if (!m_failure.empty())
        return;
    // Death by SIGTERM counts as success only after stop; a program that handles the signal and
    // exits with 0 passes too.
    const bool stoppedAsAsked = m_stopped && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    if (!stoppedAsAsked && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
        m_failure = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                      : "ended by signal " + std::to_string(WTERMSIG(status));
    else if (!m_marks.count(m_program.until))
        m_failure = "no '" + m_program.until + "' in the report";
}

void ProgramRun::stop()
{
    m_stopped = true;
    ::kill(m_pid, SIGTERM);
}

// Until the program creates its report, each call sets the failure to "no report written"; a later
// read clears it.
bool ProgramRun::ready()
{
    readReport();
    return m_marks.count(m_program.until) > 0;
}

std::optional<long long> ProgramRun::cpuNs() const
{
    // The process's CPU clock counts every thread, also those that have
    // ended, to the nanosecond; the tick-based times in /proc would be far
    // too coarse for an idle program.
    clockid_t clock{};
    timespec used{};
    if (::clock_getcpuclockid(m_pid, &clock) != 0 || ::clock_gettime(clock, &used) != 0)
        return std::nullopt;
    return static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec;
}

// The main thread's id equals the process id, hence the pid twice in the path. The count runs from
// the thread's start, so a rate needs the difference of two readings.
std::optional<long long> ProgramRun::mainThreadWaits() const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/task/" + std::to_string(m_pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::atoll(line.c_str() + line.find(':') + 1);
    return std::nullopt;
}

// Waits for the process itself, so the caller must not reap it again. No peak memory is recorded.
void ProgramRun::killed(const std::string &why)
{
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_failure = why;
}

// Each line is a mark's name followed by KEY=NUMBER fields. Marks are added to those already read,
// and a repeated name takes the later values.
void ProgramRun::readReport()
{
    std::ifstream report(m_reportPath);
    if (!report) {
        m_failure = "no report written";
        return;
    }
    m_failure.clear();
    for (std::string line; std::getline(report, line);) {
        // The end of the file was reached before a newline, so a number may be cut short: 1234
        // could read as 12.
        if (report.eof())
            break; // a line still being written
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::map<std::string, long long> values;
        for (std::string field; words >> field;) {
            const auto eq = field.find('=');
            if (eq != std::string::npos)
                values[field.substr(0, eq)] = std::atoll(field.c_str() + eq + 1);
        }
        // A line without this field is not a mark; a missing cpu-ns counts as 0.
        if (values.count("monotonic-ns"))
            m_marks[name] = Mark{values["monotonic-ns"], values["cpu-ns"]};
    }
}

std::optional<double> ProgramRun::markMs(const std::string &mark) const
{
    const auto it = m_marks.find(mark);
    if (it == m_marks.end())
        return std::nullopt;
    // A launch at 1,000,000,000 ns and a mark at 1,250,000,000 ns give 250 ms.
    return double(it->second.monotonicNs - m_launchNs) / 1e6;
}

std::optional<double> ProgramRun::markCpuMs(const std::string &mark) const
{
    const auto it = m_marks.find(mark);
    if (it == m_marks.end())
        return std::nullopt;
    return double(it->second.cpuNs) / 1e6;
}
