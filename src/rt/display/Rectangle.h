/*
 * Declares the rectangle scripts see: four public doubles with derived edges, set operations that
 * return new shared rectangles, and in-place editors such as offset, inflate, setTo and copyFrom.
 * The by-name property table is implemented in Rectangle.cpp.
 */
#pragma once
// A rectangle as scripts see it: x, y, width, height and the derived edges.
#include <memory>

#include "GeomData.h"
#include "Point.h"

namespace rt {

class Rectangle : public ScriptObject {
public:
    Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}
    static std::shared_ptr<Rectangle> make(double x = 0, double y = 0, double w = 0, double h = 0) {
        return std::make_shared<Rectangle>(x, y, w, h);
    }
    static std::shared_ptr<Rectangle> make(const RectData& r) { return make(r.x, r.y, r.width, r.height); }

    std::string className() const override { return "Rectangle"; }
    bool isDynamic() const override { return false; }
    std::string toString() const override;

    double x, y, width, height;

    RectData data() const { return {x, y, width, height}; }
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // The negated tests make a NaN width or height empty too, along with any zero or negative
    // size.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // Resets the position as well as the size, so an emptied rectangle sits at the origin.
    void setEmpty() { x = y = width = height = 0; }

    // Delegates to RectData::contains, so whether the edges count is decided by that type.
    bool contains(double px, double py) const { return data().contains(px, py); }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    // Builds a whole intersection rectangle only to test it; rectangles that merely touch do not
    // intersect, because their intersection is empty.
    bool intersects(const Rectangle& r) const { return !intersection(r)->isEmpty(); }
    // The common part; an empty rectangle (all zero) when they do not meet.
    std::shared_ptr<Rectangle> intersection(const Rectangle& r) const;
    // The smallest rectangle holding both; an empty one does not count.
    std::shared_ptr<Rectangle> unionWith(const Rectangle& r) const;
    void inflate(double dx, double dy);
    void offset(double dx, double dy) { x += dx, y += dy; }
    // Exact comparison of all four fields; a NaN in any field makes the rectangles unequal, even a
    // rectangle compared with itself.
    bool equals(const Rectangle& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    std::shared_ptr<Rectangle> clone() const { return make(x, y, width, height); }
    void setTo(double nx, double ny, double w, double h) { x = nx, y = ny, width = w, height = h; }
    void copyFrom(const Rectangle& r) { setTo(r.x, r.y, r.width, r.height); }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

using RectanglePtr = std::shared_ptr<Rectangle>;

}  // namespace rt
