#include "BoardKind.h"

#include <cstdint>
#include <dlfcn.h>

namespace BoardKind {

std::optional<quint32> query()
{
    using Call = std::uint32_t (*)();
    // The library is loaded with the program, so the global scope holds its calls.
    void *symbol = dlsym(RTLD_DEFAULT, "KRTUSB_BoardKind");
    if (!symbol)
        return std::nullopt;
    return reinterpret_cast<Call>(symbol)();
}

} // namespace BoardKind
