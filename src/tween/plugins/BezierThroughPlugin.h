#pragma once
// "bezierThrough": as "bezier", but the path passes through every given
// point; the control points are worked out so that segments meet smoothly.
#include "tween/plugins/BezierPlugin.h"

namespace tween {

class BezierThroughPlugin : public BezierPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<BezierThroughPlugin>("BezierThroughPlugin");
    }

    BezierThroughPlugin();
    std::string className() const override { return "BezierThroughPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
};

}  // namespace tween
