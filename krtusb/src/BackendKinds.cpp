/*
 * Looks up a backend by the keyword that starts a configuration line, in one constant table that
 * also supplies the keyword list for error messages.
 */
#include "BackendKinds.h"

#include "RemoteBoard.h"

#include <array>

namespace krtusb {

namespace {

constexpr std::array kKinds{
    BackendKind{"remote", &RemoteBoard::check, &RemoteBoard::make},
};

} // namespace

const BackendKind *findBackendKind(std::string_view keyword)
{
    for (const BackendKind &kind : kKinds)
        if (kind.keyword == keyword)
            return &kind;
    return nullptr;
}

std::string backendKeywords()
{
    std::string text = "'device'";
    // Only the last keyword is joined with "or"; earlier ones follow a comma.
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        text += std::string(i + 1 == kKinds.size() ? " or '" : ", '") + std::string(kKinds[i].keyword) + "'";
    return text;
}

} // namespace krtusb
