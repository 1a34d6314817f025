#include "framework/RectangleUtils.h"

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
    double divisor = 1.0;
    if (up) {
        if (factor >= 0.5) return std::ceil(factor);
        while (1.0 / (divisor + 1) > factor) ++divisor;
    } else {
        if (factor >= 1.0) return std::floor(factor);
        while (1.0 / divisor > factor) ++divisor;
    }
    return 1.0 / divisor;
}

}  // namespace marbek
