/*
 * Steps a 64-bit state and derives uniform and bell-shaped values from it.
 */
#include "XorShift.h"

// A zero state would stay zero forever.
XorShift::XorShift(std::uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) { }

std::uint64_t XorShift::next()
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1Dull;
}

double XorShift::uniform(double low, double high)
{
    // The top 53 bits fill a double exactly, giving 0 up to but excluding 1.
    const double unit = static_cast<double>(next() >> 11) * 0x1.0p-53;
    return low + (high - low) * unit;
}

double XorShift::gaussian()
{
    double sum = 0.0;
    for (int i = 0; i < 12; ++i)
        sum += uniform(0.0, 1.0);
    // Twelve uniforms have mean 6 and variance 1, so results stay within 6 of zero.
    return sum - 6.0;
}
