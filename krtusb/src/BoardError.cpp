/*
 * Keeps the message in std::runtime_error, where what() finds it, and the status beside it.
 */
#include "BoardError.h"

namespace krtusb {

BoardError::BoardError(uint32_t status, const std::string &message) : std::runtime_error(message), m_status(status) { }

} // namespace krtusb
