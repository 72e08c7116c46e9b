/*
 * Binds a fixed list of exports at run time into one process-wide table and calls the driver
 * through it. LoadDriverLibrary fills the table, and GetNumCards looks its pointer up there by
 * name on each call, so a complete load has to come first.
 */
#include "LLKRTWDM.h"

#include "DynamicLibrary.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace LLKRTWDM {

namespace {

struct Binding
{
    std::array<DynamicLibrary::Entry, kEntryNames.size()> entries{};
    bool available = false;
    int loads = 0;
};

Binding &binding()
{
    static Binding state;
    return state;
}

DynamicLibrary::Entry entry(std::string_view exportName)
{
    const auto it = std::find(kEntryNames.begin(), kEntryNames.end(), exportName);
    // The table runs parallel to kEntryNames, so a name's index there is its slot here. An
    // unlisted name gives null, just like an export that was not found.
    return it == kEntryNames.end() ? nullptr : binding().entries[std::size_t(it - kEntryNames.begin())];
}

} // namespace

void LoadDriverLibrary()
{
    Binding &state = binding();
    if (state.available)
        return;
    DynamicLibrary library(QString::fromLatin1(kLibraryName));
    if (!library.IsLoaded())
        return;
    ++state.loads;
    for (std::size_t i = 0; i < kEntryNames.size(); ++i)
        state.entries[i] = library.Resolve(std::string(kEntryNames[i]).c_str());
    // A single null slot keeps this false, so the next call gets past the early return.
    state.available = std::all_of(state.entries.begin(), state.entries.end(), [](auto e) { return e != nullptr; });
}

bool DriverAvailable() { return binding().available; }

bool EntryFound(std::string_view exportName) { return entry(exportName) != nullptr; }

int LibraryLoads() { return binding().loads; }

qint32 GetNumCards()
{
    if (!DriverAvailable())
        throw std::logic_error("The PCI driver library is not available: GetNumCards cannot be called");
    using Function = qint32 (*)();
    return reinterpret_cast<Function>(entry("GetNumCards"))();
}

} // namespace LLKRTWDM
