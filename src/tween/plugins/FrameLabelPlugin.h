#pragma once
// "frameLabel": plays a movie clip to the frame of a label, in whole steps as
// "frame" does. With repeated names the last label in the clip's list wins.
// A label the clip does not have leaves the clip where it is (and, since
// every render stops the clip on its frame, holds a playing clip there).
#include "tween/plugins/FramePlugin.h"

namespace tween {

class FrameLabelPlugin : public FramePlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<FrameLabelPlugin>("FrameLabelPlugin");
    }

    FrameLabelPlugin();
    std::string className() const override { return "FrameLabelPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
};

}  // namespace tween
