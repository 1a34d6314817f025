#pragma once
// A display object's transform. It reads through to its object: `matrix`
// and `colorTransform` hand out copies and take copies when assigned, so a
// changed copy shows only once it is assigned back.
#include <memory>

#include "ColorTransform.h"
#include "Matrix.h"
#include "Rectangle.h"

namespace rt {

class DisplayObject;

class Transform : public ScriptObject {
public:
    explicit Transform(std::shared_ptr<DisplayObject> target) : target_(std::move(target)) {}

    std::string className() const override { return "Transform"; }
    bool isDynamic() const override { return false; }

    std::shared_ptr<Matrix> matrix() const;
    void setMatrix(const Matrix& m);
    std::shared_ptr<ColorTransform> colorTransform() const;
    void setColorTransform(const ColorTransform& ct);
    std::shared_ptr<Matrix> concatenatedMatrix() const;
    std::shared_ptr<ColorTransform> concatenatedColorTransform() const;
    // The object's bounds in the root's space, in whole pixels.
    std::shared_ptr<Rectangle> pixelBounds() const;
    const std::shared_ptr<DisplayObject>& target() const { return target_; }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    std::shared_ptr<DisplayObject> target_;
};

using TransformPtr = std::shared_ptr<Transform>;

}  // namespace rt
