/*
 * Shape gives all its content to one Graphics, made in the constructor and never replaced: bounds
 * are the graphics' box transformed by m, and hits use either that box or the fill.
 */
#pragma once
// A display object that only draws: its graphics, no children, no input of
// its own (input over it goes to its interactive parent).
#include "DisplayObject.h"
#include "Graphics.h"

namespace rt {

class Shape : public DisplayObject {
public:
    Shape() : graphics_(std::make_shared<Graphics>()) {}
    static std::shared_ptr<Shape> make() { return std::make_shared<Shape>(); }

    std::string className() const override { return "Shape"; }
    const GraphicsPtr& graphics() const { return graphics_; }

    void addContentBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const override {
        box.addBox(graphics_->bounds(withStrokes), m);
    }
    // Without shapeFlag the test is the stroked bounding box, edges included; with it, only the
    // filled area counts. The global point is ignored.
    bool hitContent(const PointData& local, const PointData&, bool shapeFlag) const override {
        if (!shapeFlag) {
            const BoundsBox& b = graphics_->bounds(true);
            return !b.empty && local.x >= b.xMin && local.x <= b.xMax && local.y >= b.yMin && local.y <= b.yMax;
        }
        return graphics_->hitFill(local.x, local.y);
    }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override {
        if (name == "graphics") {
            out = Value(graphics_);
            return true;
        }
        return DisplayObject::getBuiltin(name, out);
    }
    // graphics can be read by name; there is no setBuiltin override here, so writes are handled by
    // DisplayObject.
    bool hasBuiltin(std::string_view name) const override {
        return name == "graphics" || DisplayObject::hasBuiltin(name);
    }

private:
    GraphicsPtr graphics_;
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace rt
