#pragma once

#include <cstdint>

// Seeded pseudo-random numbers of our own, so that every run on every machine
// draws the same picture.
class XorShift
{
public:
    explicit XorShift(std::uint64_t seed);

    std::uint64_t next();
    double uniform(double low, double high);
    // Roughly standard normal, built from uniforms only (no libm involved).
    double gaussian();

private:
    std::uint64_t state;
};
