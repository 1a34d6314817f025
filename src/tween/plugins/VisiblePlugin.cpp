/*
 * Switches a target's visibility at the tween's end. onInitTween keeps the target, the tween and
 * both visibilities, and setChangeFactor writes one of the two on each render.
 */
#include "tween/plugins/VisiblePlugin.h"

#include "tween/Tween.h"

namespace tween {

VisiblePlugin::VisiblePlugin() {
    propName = "visible";
    overwriteProps = {"visible"};
}

bool VisiblePlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) {
    _target = target;
    _tween = tween.selfTween();
    _initVal = target->get("visible").toBoolean();
    _visible = value.toBoolean();
    return true;
}

void VisiblePlugin::setChangeFactor(double n) {
    const std::shared_ptr<Tween> tw = _tween.lock();
    // A tween that no longer exists counts as not being at an end, so the starting visibility is
    // written.
    const bool atAnEnd = tw && (tw->cachedTime == tw->cachedDuration || tw->cachedTime == 0);
    // Example: an ease that reaches a factor of 1 halfway through still writes _initVal.
    _target->set("visible", rt::Value(n == 1 && atAnEnd ? _visible : _initVal));
}

}  // namespace tween
