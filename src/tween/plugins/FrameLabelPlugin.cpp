/*
 * Resolves a label to its frame by scanning the timeline's labels from last to first, then tweens
 * the plug-in's own "frame" field from the current frame. The stepping and the stopping of the
 * clip are left to FramePlugin's render.
 */
#include "tween/plugins/FrameLabelPlugin.h"

namespace tween {

FrameLabelPlugin::FrameLabelPlugin() { propName = "frameLabel"; }

bool FrameLabelPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(target);
    if (!clip) return false;
    _target = clip;
    frame = clip->currentFrame();
    int endFrame = frame;
    if (const rt::TimelinePtr& timeline = clip->timeline()) {
        const std::string label = value.toString();
        const auto& labels = timeline->labels;
        for (size_t i = labels.size(); i-- > 0;) {
            if (labels[i].name == label) {
                endFrame = labels[i].frame;
                break;
            }
        }
    }
    // A missing label, or one on the current frame, adds no tween, yet the plug-in is still
    // accepted.
    if (endFrame != frame) addTween(selfAsTarget(), "frame", frame, rt::Value(endFrame), "frame");
    return true;
}

}  // namespace tween
