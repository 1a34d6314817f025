#pragma once
// The runtime's Math functions whose rules differ from <cmath>, and the
// injectable random source behind Math.random().
//
// Math::random() answers a number in [0, 1) from the current source: by
// default a PRNG seeded once from the system (or by seedRandom). Tests install
// scripted values with setRandomSource / scriptedRandom.
#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

using RandomSource = std::function<double()>;

struct Math {
    static double random();
    // round(x) = floor(x + 0.5): -2.5 rounds to -2.
    static double round(double x);
    // NaN in, NaN out (std::max and std::min do not promise that).
    static double max(double a, double b);
    static double min(double a, double b);
};

// Installs a source (an empty function restores the default PRNG); answers the previous one.
RandomSource setRandomSource(RandomSource source);
// Re-seeds the default PRNG (deterministic runs).
void seedRandom(uint64_t seed);
// A source answering the values in turn, then again from the first.
RandomSource scriptedRandom(std::vector<double> values);

}  // namespace rt
