#pragma once
// Fitting one rectangle into another: scaled uniformly by the scale mode and
// centred. The stage fitting measures the screen with it.
#include <memory>
#include <string>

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

private:
    static double nextSuitableScaleFactor(double factor, bool up);
};

}  // namespace marbek
