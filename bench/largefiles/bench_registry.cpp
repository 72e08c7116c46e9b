// Time and memory of reading relaydesk's key from a large registry file,
// as relaydesk does at start when it has no names file yet.
//
//   bench_registry FOLDER [MEGABYTES]
//
// Writes FOLDER/user.reg of about MEGABYTES (250) MB: many keys of ten
// values each, the wanted key last, so that the whole file is read. Then
// reads the key three times and prints a Markdown table row: the file size,
// the median time of a read and how much the peak resident memory grew
// while reading.
#include "RegistryFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

namespace {

const QString keyPath = QStringLiteral("Software\\KORVEL\\VARNSignals");

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool writeLargeUserReg(const QString &path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    file.write("WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n");
    for (qint64 keyNumber = 0; file.size() < megabytes * 1024 * 1024; ++keyNumber) {
        chunk +=
            "\n[Software\\\\Filler\\\\Key" + QByteArray::number(keyNumber) + "] 1700000000\n#time=1d9c0e5a1b2c3d4\n";
        for (int value = 0; value < 10; ++value)
            chunk += "\"Value" + QByteArray::number(value) + "\"=\"some setting text that fills a line\"\n";
        if (chunk.size() > (1 << 20)) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    chunk += "\n[Software\\\\KORVEL\\\\VARNSignals] 1700000001\n";
    for (int index = 0; index < 32; ++index)
        chunk += "\"Signal" + QByteArray::number(index) + "\"=\"Channel " + QByteArray::number(index) + "\"\n";
    return file.write(chunk) == chunk.size() && file.flush();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_registry FOLDER [MEGABYTES]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/user.reg");
    const qint64 megabytes = argc > 2 ? std::atoll(argv[2]) : 250;
    if (!writeLargeUserReg(path, megabytes)) {
        std::fprintf(stderr, "bench_registry: cannot write %s\n", qPrintable(path));
        return 1;
    }
    const long before = peakResidentKilobytes();
    std::vector<qint64> times;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        const std::optional<RegistryKey> key = RegistryFile::openCurrentUserKey(keyPath, path);
        times.push_back(timer.elapsed());
        if (!key || key->readString(QStringLiteral("Signal31")) != QStringLiteral("Channel 31")) {
            std::fprintf(stderr, "bench_registry: the key at the end of the file was not read\n");
            return 1;
        }
    }
    std::sort(times.begin(), times.end());
    const long growth = peakResidentKilobytes() - before;
    std::printf("| `user.reg`, key at the end | %.0f MB | %lld ms | %.1f MB |\n",
                QFile(path).size() / (1024.0 * 1024.0), static_cast<long long>(times[1]), growth / 1024.0);
    QFile::remove(path);
    return 0;
}
