/*
 * Exposes a display object's matrix, colour transform and bounds to scripts. Each getter builds a
 * new Matrix, ColorTransform or Rectangle from the target's current state. Each setter copies the
 * given object's data into the target. Apart from its target, the Transform holds no state of its
 * own.
 */
#include "Transform.h"

#include <cmath>

#include "DisplayObject.h"
#include "PropertyNames.h"

namespace rt {

// Matrix::make builds a new object, so later changes to it do not reach the target until it is
// assigned back.
std::shared_ptr<Matrix> Transform::matrix() const { return Matrix::make(target_->matrix()); }

void Transform::setMatrix(const Matrix& m) { target_->setMatrix(m.data()); }

std::shared_ptr<ColorTransform> Transform::colorTransform() const {
    return ColorTransform::make(target_->colorTransform());
}

void Transform::setColorTransform(const ColorTransform& ct) { target_->setColorTransform(ct.value); }

std::shared_ptr<Matrix> Transform::concatenatedMatrix() const { return Matrix::make(target_->concatenatedMatrix()); }

std::shared_ptr<ColorTransform> Transform::concatenatedColorTransform() const {
    return ColorTransform::make(target_->concatenatedColorTransform());
}

std::shared_ptr<Rectangle> Transform::pixelBounds() const {
    RectData r = target_->boundsIn(nullptr);
    const double l = std::floor(r.x), t = std::floor(r.y);
    return Rectangle::make(l, t, std::ceil(r.right()) - l, std::ceil(r.bottom()) - t);
}

bool Transform::getBuiltin(std::string_view name, Value& out) const {
    if (name == "matrix") out = Value(matrix());
    else if (name == "colorTransform") out = Value(colorTransform());
    else if (name == "concatenatedMatrix") out = Value(concatenatedMatrix());
    else if (name == "concatenatedColorTransform") out = Value(concatenatedColorTransform());
    else if (name == "pixelBounds") out = Value(pixelBounds());
    else return false;
    return true;
}

bool Transform::setBuiltin(std::string_view name, const Value& v) {
    if (name == "matrix") {
        auto m = v.as<Matrix>();
        // If the value gives no Matrix, a TypeError is thrown and the target is left unchanged.
        if (!m) throw TypeError("Parameter value must be non-null.", 2007);
        setMatrix(*m);
    } else if (name == "colorTransform") {
        auto ct = v.as<ColorTransform>();
        if (!ct) throw TypeError("Parameter value must be non-null.", 2007);
        setColorTransform(*ct);
    } else if (nameIn(name, {"concatenatedMatrix", "concatenatedColorTransform", "pixelBounds"})) {
        throwReadOnly(name, className());
    } else {
        return false;
    }
    return true;
}

bool Transform::hasBuiltin(std::string_view name) const {
    return nameIn(name, {"matrix", "colorTransform", "concatenatedMatrix", "concatenatedColorTransform", "pixelBounds"});
}

}  // namespace rt
