/*
 * Implements SimpleButton. Enabled filters state changes, drawing and bounds follow the current
 * state object, and hit tests follow only the hit-test state. pickLocal joins the two: a hit on a
 * disabled button passes through, while an enabled one picks the button itself. The subtree walk
 * visits only the button, never its state objects.
 */
#include "SimpleButton.h"

#include "PropertyNames.h"

namespace rt {

SimpleButton::SimpleButton(DisplayObjectPtr up, DisplayObjectPtr over, DisplayObjectPtr down, DisplayObjectPtr hit)
    : up_(std::move(up)), over_(std::move(over)), down_(std::move(down)), hit_(std::move(hit)) {}

void SimpleButton::setEnabled(bool v) {
    enabled_ = v;
    // Disabling also drops a current Over or Down state back to Up; enabling again does not bring
    // it back.
    if (!v) state_ = State::Up;
}

void SimpleButton::setState(State s) { state_ = enabled_ ? s : State::Up; }

const DisplayObjectPtr& SimpleButton::currentState() const {
    switch (state_) {
        case State::Over:
            return over_;
        case State::Down:
            return down_;
        case State::Up:
            break;
    }
    // Up, and any value outside the three enumerators, falls back to up_.
    return up_;
}

void SimpleButton::addContentBounds(BoundsBox& box, const MatrixData& m, bool withStrokes) const {
    // The state object's own matrix is combined with m before its content is added; a null state
    // adds nothing.
    if (const auto& s = currentState()) s->addContentBounds(box, MatrixData::multiply(s->matrix(), m), withStrokes);
}

bool SimpleButton::hitContent(const PointData& local, const PointData& global, bool shapeFlag) const {
    // Input and hit tests follow the hit-test state; a button without one takes no input.
    if (!hit_) return false;
    // local is mapped into the hit state's own space through the inverse of its matrix; global is
    // passed on unchanged.
    return hit_->hitContent(hit_->matrix().inverted().apply(local.x, local.y), global, shapeFlag);
}

DisplayObject::Pick SimpleButton::pickLocal(const PointData& local, const PointData& global) {
    // Always tests the filled shape (shapeFlag true), never the bounding box.
    if (!hitContent(local, global, true)) return {};
    if (!enabled_) return {PickKind::Pass, nullptr};
    return selfHit();
}

void SimpleButton::forEachInSubtree(const std::function<void(DisplayObject&)>& f) { f(*this); }

bool SimpleButton::getBuiltin(std::string_view n, Value& out) const {
    if (n == "upState") out = Value(up_);
    else if (n == "overState") out = Value(over_);
    else if (n == "downState") out = Value(down_);
    else if (n == "hitTestState") out = Value(hit_);
    else if (n == "enabled") out = enabled_;
    else if (n == "useHandCursor") out = useHandCursor_;
    else if (n == "trackAsMenu") out = trackAsMenu_;
    else return InteractiveObject::getBuiltin(n, out);
    return true;
}

bool SimpleButton::setBuiltin(std::string_view n, const Value& v) {
    if (n == "upState") up_ = v.as<DisplayObject>();
    else if (n == "overState") over_ = v.as<DisplayObject>();
    else if (n == "downState") down_ = v.as<DisplayObject>();
    else if (n == "hitTestState") hit_ = v.as<DisplayObject>();
    else if (n == "enabled") setEnabled(v.toBoolean());
    else if (n == "useHandCursor") useHandCursor_ = v.toBoolean();
    else if (n == "trackAsMenu") trackAsMenu_ = v.toBoolean();
    else return InteractiveObject::setBuiltin(n, v);
    return true;
}

bool SimpleButton::hasBuiltin(std::string_view n) const {
    return nameIn(n, {"upState", "overState", "downState", "hitTestState", "enabled", "useHandCursor",
                      "trackAsMenu"}) ||
           InteractiveObject::hasBuiltin(n);
}

}  // namespace rt
