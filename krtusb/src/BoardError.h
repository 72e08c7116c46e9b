#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace krtusb {

// A failed board operation: the status the device calls return, and a
// message for a person that says what went wrong.
class BoardError : public std::runtime_error
{
public:
    BoardError(uint32_t status, const std::string &message);

    uint32_t status() const noexcept { return m_status; }

private:
    uint32_t m_status;
};

} // namespace krtusb
