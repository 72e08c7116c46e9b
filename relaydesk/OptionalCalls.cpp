#include "OptionalCalls.h"

#include <cstdint>
#include <dlfcn.h>

namespace OptionalCalls {

namespace {

template <typename Call> Call lookUp(const char *name)
{
    // The library is loaded with the program, so the global scope holds its calls.
    return reinterpret_cast<Call>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

std::optional<quint32> boardKind()
{
    const auto call = lookUp<std::uint32_t (*)()>("KRTUSB_BoardKind");
    if (!call)
        return std::nullopt;
    return call();
}

void limitLockWait(std::chrono::milliseconds wait)
{
    if (const auto call = lookUp<std::uint32_t (*)(std::uint32_t)>("KRTUSB_SetLockWait"))
        call(static_cast<std::uint32_t>(wait.count()));
}

} // namespace OptionalCalls
