#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the input as bytes or in a file, for readers
// that take a path, and the way to report a failed check. Needs QtCore only.
namespace FuzzSupport {

// Writes the input into a file of this process (named `name`, in a
// temporary folder) and returns its path.
QString inputFile(const std::uint8_t *data, std::size_t size, const QString &name);

inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// Ends the run so that libFuzzer records the input as a crash.
[[noreturn]] void fail(const char *what);

} // namespace FuzzSupport
