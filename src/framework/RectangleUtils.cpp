#include "framework/RectangleUtils.h"

#include <algorithm>
#include <cmath>

#include "framework/ScaleModes.h"
#include "rt/core/Errors.h"

namespace marbek {

std::shared_ptr<rt::Rectangle> RectangleUtils::fit(const rt::Rectangle& rectangle, const rt::Rectangle& into,
                                                   const std::string& scaleMode, bool pixelPerfect,
                                                   std::shared_ptr<rt::Rectangle> resultRect) {
    if (!ScaleModes::isValid(scaleMode)) throw rt::ArgumentError("Invalid scaleMode: " + scaleMode);
    if (!resultRect) resultRect = rt::Rectangle::make();

    const double fx = into.width / rectangle.width;
    const double fy = into.height / rectangle.height;
    double factor = 1.0;
    if (scaleMode == ScaleModes::SHOW_ALL) {
        factor = fx < fy ? fx : fy;
        if (pixelPerfect) factor = nextSuitableScaleFactor(factor, false);
    } else if (scaleMode == ScaleModes::NO_BORDER) {
        factor = fx > fy ? fx : fy;
        if (pixelPerfect) factor = nextSuitableScaleFactor(factor, true);
    }

    const double width = rectangle.width * factor;
    const double height = rectangle.height * factor;
    resultRect->x = into.x + (into.width - width) * 0.5;
    resultRect->y = into.y + (into.height - height) * 0.5;
    resultRect->width = width;
    resultRect->height = height;
    return resultRect;
}

double RectangleUtils::nextSuitableScaleFactor(double factor, bool up) {
    if (up && factor >= 0.5) return std::ceil(factor);
    if (!up && factor >= 1.0) return std::floor(factor);
    // No 1/n lies at or below a factor that is not above 0 (an empty target, a
    // mirrored rectangle): counting divisors would never end, so the factor
    // stays as it is.
    if (factor <= 0) return factor;
    // Start just below the answer, about 1/factor, instead of counting up from
    // 1: a tiny target would otherwise cost one step per divisor. Every
    // divisor below the start still passes the test, so the result is the same.
    double divisor = std::max(1.0, std::floor(1.0 / factor) - 1);
    for (int step = 0; step < 4; ++step) {
        if (!(up ? 1.0 / (divisor + 1) > factor : 1.0 / divisor > factor)) break;
        ++divisor;
    }
    return 1.0 / divisor;
}

}  // namespace marbek
