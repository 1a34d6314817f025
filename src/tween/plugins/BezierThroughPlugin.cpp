/*
 * bezierThrough shares BezierPlugin's init and differs only by passing through = true; a value
 * that is not an array declines the key.
 */
#include "tween/plugins/BezierThroughPlugin.h"

namespace tween {

BezierThroughPlugin::BezierThroughPlugin() { propName = "bezierThrough"; }

bool BezierThroughPlugin::onInitTween(const rt::ObjectPtr&, const rt::Value& value, Tween& tween) {
    auto points = value.asArray();
    if (!points) return false;
    init(tween, *points, true);
    return true;
}

}  // namespace tween
