/*
 * Holds one column's drag state between the press, the per-frame follow and the release, and
 * computes where a released column comes to rest. press must come before follow does anything.
 * release glides the column with a tween built from restY. cancel clears the drag but keeps the
 * last step.
 */
#include "game/ui/base/DragScroll.h"

#include <cstdlib>

#include "rt/core/Value.h"
#include "tween/ExtendedTween.h"

namespace marbek {

double DragScroll::restY(double y, double height, int speedY, const Rests& rests) {
    if (y >= 0) return rests.top;
    // The checks run in order: a top at or below 0 always rests at top, before the bottom test is
    // reached.
    if (y < rests.bottomTest - height) return height < rests.bottomRest ? rests.top : rests.bottomRest - height;
    return y + speedY;
}

void DragScroll::press(int pointerY) {
    _isTouch = true;
    _touchY = pointerY;
}

void DragScroll::follow(int pointerY, rt::DisplayObject& column) {
    if (!_isTouch) return;
    _speedY = pointerY - _touchY;
    // Travel in both directions adds up: 5 px down then 5 px up counts 10, though the column is
    // back where it started.
    _isMoved = _isMoved + std::abs(_speedY);
    column.setY(column.y() + _speedY);
    _touchY = pointerY;
}

void DragScroll::release(const std::shared_ptr<rt::DisplayObject>& column, const Rests& rests, double seconds) {
    // The last frame's step survives the cancel, so restY still uses it.
    cancel();
    if (!column) return;
    const double target = restY(column->y(), column->height(), _speedY, rests);
    auto through = rt::Array::make({rt::Value(rt::Object::make({{"x", column->x()}, {"y", target}}))});
    tween::ExtendedTween::to(rt::Value(column), seconds, rt::Value(rt::Object::make({{"bezierThrough", rt::Value(through)}})));
}

void DragScroll::cancel() {
    _isTouch = false;
    _isMoved = 0;
}

}  // namespace marbek
