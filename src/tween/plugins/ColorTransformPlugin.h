#pragma once
// "colorTransform": tweens any of the eight fields of a display object's
// colour transform, with shortcuts. The value is an object of field -> end
// value, plus any of:
//   "tint" / "color"  a 24-bit colour to tint to (fully, or by "tintAmount")
//   "tintAmount"      0..1, how much of that tint
//   "exposure"        1 unchanged, 0 black, 2 white (offsets move, multipliers 1)
//   "brightness"      1 unchanged, 0 black, 2 white (multipliers shrink too)
// Of tintAmount, exposure and brightness only the first given applies.
//
// The target may also be a bare ColorTransform, which is then changed in place.
#include "tween/plugins/TintPlugin.h"

namespace tween {

class ColorTransformPlugin : public TintPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<ColorTransformPlugin>("ColorTransformPlugin");
    }

    ColorTransformPlugin() { propName = "colorTransform"; }
    std::string className() const override { return "ColorTransformPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
};

}  // namespace tween
