// The registry file reader: any file, any key; reading a value gives text
// or one of the two documented errors.
#include "FuzzSupport.h"
#include "RegistryFile.h"

#include <QStringList>
#include <stdexcept>

namespace {

// The key the program reads, the first key line of the input, and value
// names picked from the raw text.
void probesOf(const QByteArray &data, QStringList &keys, QStringList &values)
{
    keys = {QStringLiteral("Software\\KORVEL\\VARNSignals")};
    values = {QStringLiteral("Signal0"), QString()};
    for (const QByteArray &line : data.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(u'[') && keys.size() < 2)
            keys.append(text.mid(1, text.indexOf(u']') - 1).replace(QStringLiteral("\\\\"), QStringLiteral("\\")));
        else if (text.startsWith(u'"') && values.size() < 32)
            values.append(text.mid(1, text.indexOf(u'"', 1) - 1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzSupport::inputFile(data, size, QStringLiteral("user.reg"));
    QStringList keys;
    QStringList values;
    probesOf(FuzzSupport::bytesOf(data, size), keys, values);
    for (const QString &keyPath : keys) {
        const std::optional<RegistryKey> key = RegistryFile::openCurrentUserKey(keyPath, path);
        if (!key)
            continue;
        for (const QString &name : values) {
            try {
                const QString text = key->readString(name);
                if (text.contains(QChar(0)))
                    FuzzSupport::fail("a string value holds a zero character");
            } catch (const std::runtime_error &) {
                // "Invalid data type" or "Failed to get data": the documented outcomes.
            }
        }
    }
    return 0;
}
