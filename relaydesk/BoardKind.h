#pragma once

#include <QtGlobal>
#include <optional>

namespace BoardKind {

// What the library's KRTUSB_BoardKind answers, or nothing when the library
// in use lacks the call. Looked up at run time, not linked: the maker's
// library, which can stand in for libkrtusb, has only the four device calls.
std::optional<quint32> query();

} // namespace BoardKind
