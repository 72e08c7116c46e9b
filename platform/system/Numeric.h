#pragma once

#include <cmath>

// The system's numeric rules: integer division truncates toward zero (C++'s
// own '/'), and real-to-integer conversion rounds halves to the even neighbour.
namespace Numeric {

inline int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value)); // default rounding mode: to nearest, ties to even
}

inline int divTrunc(int a, int b) { return a / b; }

} // namespace Numeric
