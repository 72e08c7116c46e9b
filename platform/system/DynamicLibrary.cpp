/*
 * Loads once, at construction; after a failure Resolve() returns null without trying again.
 */
#include "DynamicLibrary.h"

DynamicLibrary::DynamicLibrary(const QString &bareName) : m_library(bareName)
{
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    m_loaded = m_library.load();
}

DynamicLibrary::Entry DynamicLibrary::Resolve(const char *exportName)
{
    return m_loaded ? m_library.resolve(exportName) : nullptr;
}
