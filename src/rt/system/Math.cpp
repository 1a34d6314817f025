#include "Math.h"

#include <cmath>
#include <memory>
#include <random>

#include "ResetStatic.h"

namespace rt {

namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

RandomSource& source() {
    static RandomSource s;
    return s;
}

// A test's scripted source ends with the test.
const ResetStatic resetsSource{[] { source() = {}; }};

double defaultRandom() {
    // 53 random bits: uniform in [0, 1).
    return static_cast<double>(engine()() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace

double Math::random() {
    auto& s = source();
    if (!s) return defaultRandom();
    double v = s();
    // Keep the contract [0, 1) even for a careless script.
    if (!(v >= 0)) v = 0;
    if (v >= 1) v = std::nextafter(1.0, 0.0);
    return v;
}

double Math::round(double x) {
    // floor(x + 0.5) itself would round the sum: 0.49999999999999994 would
    // give 1, and 2^52 + 1 would give 2^52 + 2. Compare the fraction instead.
    const double f = std::floor(x);
    return x - f >= 0.5 ? f + 1 : f;
}

double Math::max(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::nan("");
    return a > b ? a : b;
}

double Math::min(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::nan("");
    return a < b ? a : b;
}

RandomSource setRandomSource(RandomSource s) {
    RandomSource old = std::move(source());
    source() = std::move(s);
    return old;
}

void seedRandom(uint64_t seed) { engine().seed(seed); }

RandomSource scriptedRandom(std::vector<double> values) {
    auto state = std::make_shared<std::pair<std::vector<double>, size_t>>(std::move(values), 0);
    return [state] {
        if (state->first.empty()) return 0.0;
        double v = state->first[state->second % state->first.size()];
        ++state->second;
        return v;
    };
}

}  // namespace rt
