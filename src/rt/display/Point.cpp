/*
 * Implements Point's value methods and its by-name properties: scripts read x, y and the derived
 * length, write x and y through toNumber, and get a read-only error for length. Any other name
 * returns false, so the caller's own lookup handles it.
 */
#include "Point.h"

#include <cmath>

#include "PropertyNames.h"

namespace rt {

std::string Point::toString() const { return "(x=" + numberToString(x) + ", y=" + numberToString(y) + ")"; }

double Point::length() const { return std::sqrt(x * x + y * y); }

// Divides by the length before multiplying by thickness: (3,4) with thickness 10 has length 5 and
// becomes (6,8).
void Point::normalize(double thickness) {
    const double len = length();
    if (len == 0) return;
    x = x / len * thickness;
    y = y / len * thickness;
}

double Point::distance(const Point& a, const Point& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::shared_ptr<Point> Point::interpolate(const Point& a, const Point& b, double f) {
    // Measured from b toward a: with a=(4,0), b=(0,0) and f=0.25 the result is (1,0).
    return make(b.x + f * (a.x - b.x), b.y + f * (a.y - b.y));
}

std::shared_ptr<Point> Point::polar(double len, double angle) {
    return make(len * std::cos(angle), len * std::sin(angle));
}

bool Point::getBuiltin(std::string_view name, Value& out) const {
    if (name == "x") out = x;
    else if (name == "y") out = y;
    else if (name == "length") out = length();
    else return false;
    return true;
}

bool Point::setBuiltin(std::string_view name, const Value& v) {
    if (name == "x") x = v.toNumber();
    else if (name == "y") y = v.toNumber();
    else if (name == "length") throwReadOnly(name, className());
    else return false;
    return true;
}

bool Point::hasBuiltin(std::string_view name) const { return nameIn(name, {"x", "y", "length"}); }

}  // namespace rt
