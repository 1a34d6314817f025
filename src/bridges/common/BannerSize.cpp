/*
 * Splits a native "W_H" size text into two numbers at its underscores.
 */
#include "bridges/common/BannerSize.h"

#include <cmath>

#include "rt/core/Value.h"

namespace marbek {

std::pair<double, double> splitSize(const std::string& text) {
    const size_t sep = text.find('_');
    const double first = rt::parseInt(text.substr(0, sep), 10);
    if (sep == std::string::npos) return {first, NAN};
    const size_t next = text.find('_', sep + 1);
    // Text after a second "_" is ignored: "728_90_x" gives 728 and 90, while "728" alone gives 728
    // and NaN.
    return {first, rt::parseInt(text.substr(sep + 1, next == std::string::npos ? std::string::npos : next - sep - 1), 10)};
}

}  // namespace marbek
