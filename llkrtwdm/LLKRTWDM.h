#pragma once

#include <QtGlobal>

#include <array>
#include <string_view>

// Run-time binding of the maker's PCI driver library. The program is not
// linked against it, so it starts and works where the library is absent.
// The library is loaded by its bare name "krtwdm" (libkrtwdm.so on this
// system, found through the dynamic loader's search path) and is never
// unloaded. It counts as available only when it exports all of its entry
// points.
namespace LLKRTWDM {

inline constexpr char kLibraryName[] = "krtwdm";

// The export names looked up, in lookup order (exact, case-sensitive).
inline constexpr std::array<std::string_view, 33> kEntryNames = {
    "GetNumCards",
    "QueryCardInfo",
    "QueryBARBase",
    "WaitForIRQ",
    "COSWaitForIRQ",
    "WDGHandleIRQ",
    "AbortRequest",
    "CloseCard",
    "WDGInit",
    "WDGSetTimeout",
    "WDGSetResetDuration",
    "WDGPet",
    "WDGReadTemp",
    "WDGReadStatus",
    "WDGStart",
    "WDGStop",
    "EmergencyReboot",
    "InPortB",
    "OutPortB",
    "InPort",
    "OutPort",
    "InPortL",
    "OutPortL",
    "InPortDWord",
    "OutPortDWord",
    "RelInPortB",
    "RelOutPortB",
    "RelInPort",
    "RelOutPort",
    "RelInPortL",
    "RelOutPortL",
    "RelInPortDWord",
    "RelOutPortDWord",
};

// Loads the library and looks up every entry point, unless it is bound
// already. A missing library or missing names are not errors: the binding
// just stays unavailable, and a later call tries again.
void LoadDriverLibrary();

// True once the library was loaded with all of its entry points.
bool DriverAvailable();

// Whether the last lookup found that export (it may be found while the
// library as a whole is unavailable).
bool EntryFound(std::string_view exportName);

// How often the library has been loaded; the loads are never undone.
int LibraryLoads();

// Number of installed cards the library handles. Only callable while
// DriverAvailable(); otherwise throws std::logic_error.
qint32 GetNumCards();

} // namespace LLKRTWDM
