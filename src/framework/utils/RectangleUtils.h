#pragma once
// Fitting one rectangle into another: scaled uniformly by the scale mode and
// centred. The stage fitting measures the screen with it.
#include <memory>
#include <string>

#include "rt/display/Matrix.h"
#include "rt/display/Rectangle.h"

namespace marbek {

class RectangleUtils {
public:
    RectangleUtils() = delete;  // static operations only

    // rectangle scaled by the mode's factor and centred in into. With
    // pixelPerfect the factor is moved to the next whole factor (or 1/n below
    // 1) downwards for "showAll" and upwards for "noBorder". The result goes
    // into resultRect when given, else into a new rectangle. An unknown mode is
    // an ArgumentError "Invalid scaleMode: " + mode.
    static std::shared_ptr<rt::Rectangle> fit(const rt::Rectangle& rectangle, const rt::Rectangle& into,
                                              const std::string& scaleMode = "showAll", bool pixelPerfect = false,
                                              std::shared_ptr<rt::Rectangle> resultRect = nullptr);

    // The axis-aligned bounds of the rectangle's four corners transformed by
    // matrix, into resultRect when given.
    static std::shared_ptr<rt::Rectangle> getBounds(const rt::Rectangle& rectangle, const rt::Matrix& matrix,
                                                    std::shared_ptr<rt::Rectangle> resultRect = nullptr);
    // The overlap of the two; an empty rectangle (0, 0, 0, 0) when they do not
    // meet.
    static std::shared_ptr<rt::Rectangle> intersect(const rt::Rectangle& rect1, const rt::Rectangle& rect2,
                                                    std::shared_ptr<rt::Rectangle> resultRect = nullptr);
    // Turns a negative width or height positive, moving x or y so that the
    // rectangle covers the same area.
    static void normalize(rt::Rectangle& rect);

private:
    static double nextSuitableScaleFactor(double factor, bool up);
};

}  // namespace marbek
