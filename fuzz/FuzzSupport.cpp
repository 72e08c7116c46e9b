/*
 * Puts fuzz input into a real file for readers that take a path, and aborts with a message when a
 * check fails.
 */
#include "FuzzSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

QString inputFile(const std::uint8_t *data, std::size_t size, const QString &name)
{
    // One folder serves the whole process; reusing a name overwrites the earlier input.
    static QTemporaryDir folder;
    if (!folder.isValid())
        fail("cannot create a temporary folder");
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        fail("cannot write the input file");
    return path;
}

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace FuzzSupport
