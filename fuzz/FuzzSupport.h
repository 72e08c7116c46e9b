#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What several fuzz targets share: the application object that widgets and
// text documents need, and a file holding the input for readers that take
// a path.
namespace FuzzSupport {

// Creates the application once, on the offscreen platform.
void ensureApplication();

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
