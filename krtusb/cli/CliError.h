#pragma once

#include "ExitStatus.h"

#include <QtGlobal>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace krtusb {

// A command line that cannot be carried out as typed.
class CliError : public std::runtime_error
{
public:
    explicit CliError(const std::string &message);
};

// A well-formed command the board refuses in its present state, such as
// renaming an attached device.
class Refusal : public std::runtime_error
{
public:
    explicit Refusal(const std::string &message);
};

// The tool's texts in the user's language. A source is English, marked
// with QT_TRANSLATE_NOOP("krtusb", ...) where it is written.
std::string phrase(std::string_view source);
// The message of `source` with %1, %2, ... replaced by the words given, in
// one pass: a word keeps any % it holds.
std::string message(const char *source, std::initializer_list<std::string> words);

} // namespace krtusb
