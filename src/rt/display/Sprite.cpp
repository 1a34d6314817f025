/*
 * Sprite makes its graphics on first request, so a sprite never asked for them has none, and its
 * bounds and hits then add nothing. By name, graphics is read-only, while buttonMode and
 * useHandCursor accept any value as a boolean.
 */
#include "Sprite.h"

#include "PropertyNames.h"

namespace rt {

const GraphicsPtr& Sprite::graphics() {
    if (!graphics_) graphics_ = std::make_shared<Graphics>();
    return graphics_;
}

void Sprite::addOwnBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const {
    if (graphics_) box.addBox(graphics_->bounds(withStrokes), m);
}

bool Sprite::hitOwnContent(const PointData& local, bool shapeFlag) const {
    if (!graphics_) return false;
    if (shapeFlag) return graphics_->hitFill(local.x, local.y);
    const BoundsBox& b = graphics_->bounds(true);
    // Without shapeFlag the test uses the stroked bounds, edges included.
    return !b.empty && local.x >= b.xMin && local.x <= b.xMax && local.y >= b.yMin && local.y <= b.yMax;
}

bool Sprite::getBuiltin(std::string_view n, Value& out) const {
    // Reading graphics by name creates them when absent, hence the const_cast: a script read can
    // change the sprite.
    if (n == "graphics") out = Value(const_cast<Sprite*>(this)->graphics());
    else if (n == "buttonMode") out = buttonMode_;
    else if (n == "useHandCursor") out = useHandCursor_;
    else return DisplayObjectContainer::getBuiltin(n, out);
    return true;
}

bool Sprite::setBuiltin(std::string_view n, const Value& v) {
    if (n == "buttonMode") buttonMode_ = v.toBoolean();
    else if (n == "useHandCursor") useHandCursor_ = v.toBoolean();
    else if (n == "graphics") throwReadOnly(n, className());
    else return DisplayObjectContainer::setBuiltin(n, v);
    return true;
}

bool Sprite::hasBuiltin(std::string_view n) const {
    return nameIn(n, {"graphics", "buttonMode", "useHandCursor"}) || DisplayObjectContainer::hasBuiltin(n);
}

}  // namespace rt
