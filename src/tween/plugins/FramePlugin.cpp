/*
 * Tweens the plug-in's own "frame" field through an elementary tween that targets the plug-in
 * itself, and reads and writes that field through the builtin hooks. On every render it stops the
 * clip on the frame.
 */
#include "tween/plugins/FramePlugin.h"

#include <cmath>

namespace tween {

FramePlugin::FramePlugin() {
    propName = "frame";
    overwriteProps = {"frame", "frameLabel"};
    round = true;
}

bool FramePlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(target);
    // "5" converts to 5 and is accepted, but text that is not numeric gives NaN and is declined.
    if (!clip || std::isnan(value.toNumber())) return false;
    _target = clip;
    frame = clip->currentFrame();
    addTween(selfAsTarget(), "frame", frame, value, "frame");
    return true;
}

void FramePlugin::setChangeFactor(double n) {
    updateTweens(n);
    // This runs after updateTweens, so frame already holds this render's value.
    _target->gotoAndStop(frame);
}

bool FramePlugin::getBuiltin(std::string_view name, rt::Value& out) const {
    if (name != "frame") return TweenPlugin::getBuiltin(name, out);
    out = frame;
    return true;
}

bool FramePlugin::setBuiltin(std::string_view name, const rt::Value& v) {
    if (name != "frame") return TweenPlugin::setBuiltin(name, v);
    // toInt32 drops any fraction, so 4.7 becomes 4.
    frame = v.toInt32();
    return true;
}

bool FramePlugin::hasBuiltin(std::string_view name) const {
    return name == "frame" || TweenPlugin::hasBuiltin(name);
}

}  // namespace tween
