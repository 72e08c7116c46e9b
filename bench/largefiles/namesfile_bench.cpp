// Time and memory of relaydesk's names file at start (reading the names)
// and at the end (the merging save), for names files of about 15 MB:
// one with many other sections, one whose names section is itself huge.
// Each figure comes from a child process of its own, so the peak memory
// is that of the work alone. Prints a Markdown table.
#include "ChannelNames.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype kTargetSize = 15 * 1000 * 1000;
constexpr int kRuns = 7;

QByteArray namesSection()
{
    QByteArray text = "[names]\r\n";
    for (int n = 0; n < ChannelNames::kCount; ++n)
        text += "Signal" + QByteArray::number(n) + "=Channel " + QByteArray::number(n) + "\r\n";
    return text;
}

QByteArray manySections()
{
    QByteArray text = namesSection();
    for (int section = 0; text.size() < kTargetSize; ++section) {
        text += "\r\n[settings" + QByteArray::number(section) + "]\r\n";
        for (int key = 0; key < 20; ++key)
            text += "Key" + QByteArray::number(key) + "=a value of some forty characters in all\r\n";
    }
    return text;
}

QByteArray hugeNamesSection()
{
    QByteArray text = "[names]\r\n";
    for (int key = 0; text.size() < kTargetSize; ++key)
        text += "Note" + QByteArray::number(key) + "=kept from an older version of the file\r\n";
    return text + namesSection().mid(9);
}

struct Figure
{
    double milliseconds = 0;
    long peakKiB = 0;
};

// Runs work in a child and returns its time and the child's peak memory.
Figure inChild(const std::function<void()> &work)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const Figure figure{ms, usage.ru_maxrss};
        [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &figure, sizeof figure);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    Figure figure;
    [[maybe_unused]] const ssize_t got = ::read(pipeEnds[0], &figure, sizeof figure);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return figure;
}

Figure median(const std::function<void()> &prepare, const std::function<void()> &work)
{
    std::vector<Figure> figures;
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        figures.push_back(inChild(work));
    }
    std::sort(figures.begin(), figures.end(),
              [](const Figure &a, const Figure &b) { return a.milliseconds < b.milliseconds; });
    return figures[kRuns / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const QString path = QDir(folder).filePath(QStringLiteral("relaydesk.INI"));
    std::printf(
        "| names file | size | start: read the names | end: merging save | peak memory above an idle process |\n");
    std::printf("|---|---|---|---|---|\n");
    const std::pair<const char *, QByteArray> files[] = {{"many other sections", manySections()},
                                                         {"huge names section", hugeNamesSection()}};
    // After the files are made: a child starts with all its parent holds.
    const Figure idle = median([] {}, [] {});
    for (const auto &[label, contents] : files) {
        const auto writeOriginal = [&] {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size())
                std::fprintf(stderr, "namesfile_bench: cannot write %s\n", qPrintable(path));
        };
        const Figure start = median(writeOriginal, [&] { ChannelNames::readFirst({path}); });
        const Figure end = median(writeOriginal, [&] {
            const ChannelNames::Found found = ChannelNames::readFirst({path});
            ChannelNames::Names shown = found.names;
            shown[5] = QStringLiteral("Fan");
            ChannelNames::saveChanges(path, {path}, found.names, shown);
        });
        std::printf("| %s | %.1f MB | %.1f ms | %.1f ms (read included) | %.1f MB |\n", label, contents.size() / 1e6,
                    start.milliseconds, end.milliseconds,
                    (std::max(start.peakKiB, end.peakKiB) - idle.peakKiB) / 1024.0);
    }
    QFile::remove(path);
    return 0;
}
