#pragma once

#include "Backend.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace krtusb {

// A backend other than the virtual board, as a configuration line names
// it: "KEYWORD INDEX WORDS...". A new backend is a file with its class and
// a row in the table of BackendKinds.cpp.
struct BackendKind
{
    std::string_view keyword;
    // Throws std::invalid_argument, naming what is wrong, for words the
    // backend cannot use; the configuration is then refused.
    void (*check)(const std::vector<std::string> &words);
    std::unique_ptr<Backend> (*make)(int32_t index, const std::vector<std::string> &words);
};

// Nothing for a keyword no backend has.
const BackendKind *findBackendKind(std::string_view keyword);

// "'device' or 'remote'": the keywords a line can start with.
std::string backendKeywords();

} // namespace krtusb
