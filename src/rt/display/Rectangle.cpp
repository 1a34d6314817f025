/*
 * Implements Rectangle's set operations and by-name properties. intersection and unionWith return
 * new rectangles and leave both operands alone, while inflate edits this one in place. The
 * property table maps left and top to x and y, and derives right, bottom and the Point-valued
 * corners and size; writing an edge keeps the opposite edge fixed.
 */
#include "Rectangle.h"

#include <algorithm>

#include "PropertyNames.h"

namespace rt {

std::string Rectangle::toString() const {
    return "(x=" + numberToString(x) + ", y=" + numberToString(y) + ", w=" + numberToString(width) +
           ", h=" + numberToString(height) + ")";
}

bool Rectangle::containsRect(const Rectangle& r) const {
    // An empty r is never contained, even when its position lies inside this rectangle.
    if (r.isEmpty()) return false;
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

std::shared_ptr<Rectangle> Rectangle::intersection(const Rectangle& r) const {
    if (isEmpty() || r.isEmpty()) return make();
    const double l = std::max(x, r.x), t = std::max(y, r.y);
    const double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
    // Rectangles that only touch count as not meeting: (0,0,10,10) and (10,0,5,5) give rr = l =
    // 10, so the result is empty.
    if (rr <= l || b <= t) return make();
    return make(l, t, rr - l, b - t);
}

std::shared_ptr<Rectangle> Rectangle::unionWith(const Rectangle& r) const {
    // An empty side is ignored rather than stretched to: the union of (5,5,0,0) and (0,0,2,2) is
    // (0,0,2,2).
    if (isEmpty()) return r.clone();
    if (r.isEmpty()) return clone();
    const double l = std::min(x, r.x), t = std::min(y, r.y);
    return make(l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t);
}

void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    // dx is added on both sides: inflate(1, 0) on x=0, width=10 gives x=-1, width=12.
    width += 2 * dx;
    y -= dy;
    height += 2 * dy;
}

bool Rectangle::getBuiltin(std::string_view name, Value& out) const {
    if (name == "x" || name == "left") out = x;
    else if (name == "y" || name == "top") out = y;
    else if (name == "width") out = width;
    else if (name == "height") out = height;
    else if (name == "right") out = right();
    else if (name == "bottom") out = bottom();
    else if (name == "topLeft") out = Value(Point::make(x, y));
    else if (name == "bottomRight") out = Value(Point::make(right(), bottom()));
    else if (name == "size") out = Value(Point::make(width, height));
    else return false;
    return true;
}

bool Rectangle::setBuiltin(std::string_view name, const Value& v) {
    // The value is converted before any name is matched, so toNumber runs even for a name that
    // ends up returning false.
    const double n = v.toNumber();
    if (name == "x") x = n;
    else if (name == "y") y = n;
    else if (name == "width") width = n;
    else if (name == "height") height = n;
    // Moving an edge keeps the opposite edge where it is.
    else if (name == "left") width += x - n, x = n;
    else if (name == "top") height += y - n, y = n;
    else if (name == "right") width = n - x;
    else if (name == "bottom") height = n - y;
    else if (name == "topLeft" || name == "bottomRight" || name == "size") {
        auto p = v.as<Point>();
        if (!p) throw TypeError("Parameter " + std::string(name) + " must be a Point.", 2007);
        // topLeft set to (2,3) on (0,0,10,10) gives (2,3,8,7); the bottom-right corner stays at
        // (10,10).
        if (name == "topLeft") width += x - p->x, height += y - p->y, x = p->x, y = p->y;
        else if (name == "bottomRight") width = p->x - x, height = p->y - y;
        else width = p->x, height = p->y;
    } else return false;
    return true;
}

bool Rectangle::hasBuiltin(std::string_view name) const {
    return nameIn(name, {"x", "y", "width", "height", "left", "top", "right", "bottom", "topLeft", "bottomRight", "size"});
}

}  // namespace rt
