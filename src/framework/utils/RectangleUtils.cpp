/*
 * Fits, bounds, intersects and normalizes rectangles as static steps that each write into the
 * caller's rectangle or a new one. fit picks one uniform factor from the two axis ratios by scale
 * mode, may snap it through nextSuitableScaleFactor, then centres the scaled size in the target.
 */
#include "framework/utils/RectangleUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "framework/utils/MatrixUtils.h"
#include "framework/utils/ScaleModes.h"
#include "rt/core/Errors.h"

namespace marbek {

std::shared_ptr<rt::Rectangle> RectangleUtils::fit(const rt::Rectangle& rectangle, const rt::Rectangle& into,
                                                   const std::string& scaleMode, bool pixelPerfect,
                                                   std::shared_ptr<rt::Rectangle> resultRect) {
    // The mode is checked before anything else, so an invalid mode leaves resultRect untouched.
    if (!ScaleModes::isValid(scaleMode)) throw rt::ArgumentError("Invalid scaleMode: " + scaleMode);
    if (!resultRect) resultRect = rt::Rectangle::make();

    // Example: 100x50 into 400x300 gives fx 4 and fy 6; showAll takes 4 (400x200, 50 from the
    // top), noBorder takes 6 (600x300, x offset -100, spilling over the sides), and "none" keeps 1
    // and only centres.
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

std::shared_ptr<rt::Rectangle> RectangleUtils::getBounds(const rt::Rectangle& rectangle, const rt::Matrix& matrix,
                                                         std::shared_ptr<rt::Rectangle> resultRect) {
    if (!resultRect) resultRect = rt::Rectangle::make();
    // The extremes start at opposite ends of the double range, so the first corner sets all four.
    double minX = std::numeric_limits<double>::max(), maxX = -std::numeric_limits<double>::max();
    double minY = minX, maxY = maxX;
    auto corner = rt::Point::make();
    // All four corners are needed because under rotation or skew any of them can be the extreme on
    // an axis.
    for (const auto& [x, y] : {std::pair{rectangle.x, rectangle.y}, std::pair{rectangle.x, rectangle.bottom()},
                               std::pair{rectangle.right(), rectangle.y}, std::pair{rectangle.right(), rectangle.bottom()}}) {
        MatrixUtils::transformCoords(matrix, x, y, corner);
        minX = std::min(minX, corner->x);
        maxX = std::max(maxX, corner->x);
        minY = std::min(minY, corner->y);
        maxY = std::max(maxY, corner->y);
    }
    resultRect->x = minX;
    resultRect->y = minY;
    resultRect->width = maxX - minX;
    resultRect->height = maxY - minY;
    return resultRect;
}

std::shared_ptr<rt::Rectangle> RectangleUtils::intersect(const rt::Rectangle& rect1, const rt::Rectangle& rect2,
                                                         std::shared_ptr<rt::Rectangle> resultRect) {
    if (!resultRect) resultRect = rt::Rectangle::make();
    const double left = std::max(rect1.x, rect2.x), right = std::min(rect1.right(), rect2.right());
    const double top = std::max(rect1.y, rect2.y), bottom = std::min(rect1.bottom(), rect2.bottom());
    // Only a real gap empties the result: rectangles that just touch give a zero-width or
    // zero-height rectangle on the shared edge.
    if (left > right || top > bottom) {
        resultRect->x = resultRect->y = resultRect->width = resultRect->height = 0;
    } else {
        resultRect->x = left;
        resultRect->y = top;
        resultRect->width = right - left;
        resultRect->height = bottom - top;
    }
    return resultRect;
}

void RectangleUtils::normalize(rt::Rectangle& rect) {
    if (rect.width < 0) {
        rect.width = -rect.width;
        // Example: x 10 and width -4 become x 6 and width 4.
        rect.x -= rect.width;
    }
    if (rect.height < 0) {
        rect.height = -rect.height;
        rect.y -= rect.height;
    }
}

double RectangleUtils::nextSuitableScaleFactor(double factor, bool up) {
    // Above the thresholds the factor is rounded to a whole number in the asked direction; upwards
    // this already starts at 0.5, so 0.7 becomes 1.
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
    // Example with factor 0.3: the start divisor is 2. Downwards, 1/2 and 1/3 are both above 0.3,
    // so the divisor reaches 4 and 0.25 is returned. Upwards, 1/3 is above 0.3 but 1/4 is not, so
    // the loop stops at 3 and 1/3 is returned.
    for (int step = 0; step < 4; ++step) {
        if (!(up ? 1.0 / (divisor + 1) > factor : 1.0 / divisor > factor)) break;
        ++divisor;
    }
    return 1.0 / divisor;
}

}  // namespace marbek
