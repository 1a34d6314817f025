#pragma once
// "shortRotation": turns angle properties the short way round. The value is
// an object of property -> end angle (a text is a relative amount), with
// "useRadians" to work in radians. The end reached is start + the shortest
// difference, not the angle as given (350 from 10 is reached as -10).
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class ShortRotationPlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<ShortRotationPlugin>("ShortRotationPlugin");
    }

    ShortRotationPlugin();
    std::string className() const override { return "ShortRotationPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void initRotation(const rt::ObjectPtr& target, const std::string& propName, double start, double end,
                      bool useRadians = false);
};

}  // namespace tween
