#pragma once

#include <string>
#include <string_view>

namespace krtusb {

// Text for a terminal with its control characters written as escapes
// ("\x1b", "\n"), so that a quoted file line cannot drive the terminal.
// Valid UTF-8 is kept, except the C1 controls U+0080 to U+009F; bytes that
// are not UTF-8 are escaped too.
std::string printableText(std::string_view text);

} // namespace krtusb
