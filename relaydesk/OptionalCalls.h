#pragma once

#include <QtGlobal>
#include <chrono>
#include <optional>

// The library's calls beyond the four device calls, looked up at run time,
// not linked: the maker's library, which can stand in for libkrtusb, has
// only the four.
namespace OptionalCalls {

// What KRTUSB_BoardKind answers, or nothing when the library lacks it.
std::optional<quint32> boardKind();

// KRTUSB_SetLockWait for the calling thread, when the library has it
// (the maker's library does not wait for other programs).
void limitLockWait(std::chrono::milliseconds wait);

} // namespace OptionalCalls
