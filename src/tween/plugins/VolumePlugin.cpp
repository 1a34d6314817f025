/*
 * Tweens the volume of a target's sound transform. It keeps one copy of the transform, tweens that
 * copy's "volume" and assigns the copy back to the target on every render.
 */
#include "tween/plugins/VolumePlugin.h"

#include <cmath>

namespace tween {

VolumePlugin::VolumePlugin() {
    propName = "volume";
    overwriteProps = {"volume"};
}

bool VolumePlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    // A value whose number is NaN declines the plug-in.
    if (std::isnan(value.toNumber()) || target->has("volume") || !target->has("soundTransform")) return false;
    rt::ObjectPtr st = target->get("soundTransform").object();
    // A target whose sound transform reads null has nothing to tween.
    if (!st) return false;
    _target = target;
    _st = std::move(st);
    // The tween runs from the copy's current volume to the given value.
    addTween(_st, "volume", _st->get("volume").toNumber(), value, "volume");
    return true;
}

void VolumePlugin::setChangeFactor(double n) {
    updateTweens(n);
    // The copy is assigned after each update, because changing the copy alone does not reach the
    // target.
    _target->set("soundTransform", rt::Value(_st));
}

}  // namespace tween
