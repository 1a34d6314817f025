/*
 * Clamps filter properties to the ranges the filters accept. Out-of-range values are pinned to the
 * nearest bound.
 */
#include "BitmapFilter.h"

#include <algorithm>
#include <cmath>

namespace rt::filterdetail {

static double clamp(double v, double lo, double hi) {
    // NaN cannot be ordered, so it is sent to the lower bound explicitly.
    if (std::isnan(v)) return lo;
    return std::min(hi, std::max(lo, v));
}

double clampAlpha(double v) { return clamp(v, 0, 1); }
double clampBlur(double v) { return clamp(v, 0, 255); }
double clampStrength(double v) { return clamp(v, 0, 255); }
int clampQuality(const Value& v) { return std::clamp(v.toInt32(), 0, 15); }
uint32_t rgb(const Value& v) { return v.toUint32() & 0xFFFFFF; }

}  // namespace rt::filterdetail
