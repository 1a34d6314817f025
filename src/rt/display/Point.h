#pragma once
// A point with x and y, as scripts see it (properties by name, value methods).
#include <memory>

#include "GeomData.h"
#include "rt/core/Value.h"

namespace rt {

class Point : public ScriptObject {
public:
    explicit Point(double x = 0, double y = 0) : x(x), y(y) {}
    static std::shared_ptr<Point> make(double x = 0, double y = 0) { return std::make_shared<Point>(x, y); }
    static std::shared_ptr<Point> make(PointData p) { return std::make_shared<Point>(p.x, p.y); }

    std::string className() const override { return "Point"; }
    bool isDynamic() const override { return false; }
    std::string toString() const override;

    double x, y;

    PointData data() const { return {x, y}; }
    double length() const;
    std::shared_ptr<Point> clone() const { return make(x, y); }
    std::shared_ptr<Point> add(const Point& v) const { return make(x + v.x, y + v.y); }
    std::shared_ptr<Point> subtract(const Point& v) const { return make(x - v.x, y - v.y); }
    bool equals(const Point& o) const { return x == o.x && y == o.y; }
    // Scales the point so that its length becomes `thickness` (a zero point stays put).
    void normalize(double thickness);
    void offset(double dx, double dy) { x += dx, y += dy; }
    void setTo(double nx, double ny) { x = nx, y = ny; }
    void copyFrom(const Point& o) { x = o.x, y = o.y; }

    static double distance(const Point& a, const Point& b);
    // f = 1 gives a, f = 0 gives b.
    static std::shared_ptr<Point> interpolate(const Point& a, const Point& b, double f);
    static std::shared_ptr<Point> polar(double len, double angle);

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;
};

using PointPtr = std::shared_ptr<Point>;

}  // namespace rt
