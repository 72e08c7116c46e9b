// The profile file reader and writer: any file loads; a value written and
// saved reads back; every other value reads the same after the save.
#include "FuzzSupport.h"
#include "ProfileFile.h"

#include <QStringList>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using Probe = std::pair<QString, QString>; // section, key

// Section and key names to ask for, picked from the raw text without the
// reader's rules, so that the reader is also asked for near misses.
std::vector<Probe> probesOf(const QByteArray &data)
{
    std::vector<Probe> probes;
    QString section = QStringLiteral("names");
    for (const QByteArray &line : data.split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.contains(u'[')) {
            const qsizetype open = text.indexOf(u'[');
            section = text.mid(open + 1, text.indexOf(u']', open) - open - 1);
        }
        const qsizetype equals = text.indexOf(u'=');
        if (equals >= 0)
            probes.emplace_back(section, text.left(equals));
        if (probes.size() >= 64)
            break;
    }
    probes.emplace_back(section, QStringLiteral("Signal0"));
    return probes;
}

const QString kWrittenKey = QStringLiteral("FuzzKey");
const QString kWrittenValue = QStringLiteral("Caf\u00e9 \u00bd value");

bool isWrittenKey(const QString &key) { return key.trimmed().compare(kWrittenKey, Qt::CaseInsensitive) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = FuzzSupport::bytesOf(data, size);
    const QString path = FuzzSupport::inputFile(data, size, QStringLiteral("profile.ini"));
    ProfileFile profile(path);
    profile.load();

    const std::vector<Probe> probes = probesOf(bytes);
    QStringList before;
    for (const auto &[section, key] : probes) {
        const QString value = profile.readString(section, key, QStringLiteral("default"));
        if (value.size() > ProfileFile::maxValueLength)
            FuzzSupport::fail("a value longer than the platform's buffer");
        before.append(value);
    }

    QStringList sections{QStringLiteral("fuzz")};
    sections.append(probes.front().first);
    for (const QString &section : sections) {
        try {
            profile.writeString(section, kWrittenKey, kWrittenValue);
        } catch (const std::invalid_argument &) {
            // A name that cannot be written is refused; that is the rule.
        }
    }
    profile.save();

    ProfileFile reread(path);
    reread.load();
    if (reread.readString(QStringLiteral("fuzz"), kWrittenKey) != kWrittenValue)
        FuzzSupport::fail("a saved value does not read back");
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const auto &[section, key] = probes[i];
        if (!isWrittenKey(key) && reread.readString(section, key, QStringLiteral("default")) != before[qsizetype(i)])
            FuzzSupport::fail("saving changed a value the program did not write");
    }
    return 0;
}
