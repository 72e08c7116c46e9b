#pragma once

#include <QLibrary>
#include <QString>

// A shared library loaded at run time by its bare name ("krtwdm"), through
// the system's normal library search: on this system the dynamic loader's
// search path, where the name becomes libkrtwdm.so. The program's own
// folder is not searched. The library is never unloaded: destroying this
// object leaves it mapped until the process ends.
class DynamicLibrary
{
public:
    using Entry = void (*)();

    explicit DynamicLibrary(const QString &bareName);

    bool IsLoaded() const { return m_loaded; }
    // The exported function of that exact name, or null when there is none.
    Entry Resolve(const char *exportName);

private:
    QLibrary m_library;
    bool m_loaded;
};
