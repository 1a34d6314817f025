#pragma once
// "tint": tints a display object towards a solid 24-bit colour (offsets to
// the colour's bytes, colour multipliers to 0); null tweens back to no tint.
// Transparency is never changed. One elementary tween per colour-transform
// field that differs; each render writes them into the object's current
// colour transform and assigns it back (display objects hand out copies).
// Targets that are not display objects are declined.
//
// "removeTint" and "colorTransform" share this machinery; all three report
// the one property "tint", so a newer one on an object overwrites an older.
#include <array>
#include <string_view>

#include "rt/display/ColorTransform.h"
#include "rt/display/Transform.h"
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class TintPlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() { return PluginClass::of<TintPlugin>("TintPlugin"); }

    // The eight fields of a colour transform, multipliers then offsets.
    static constexpr std::array<std::string_view, 8> _props = {
        "redMultiplier", "greenMultiplier", "blueMultiplier", "alphaMultiplier",
        "redOffset",     "greenOffset",     "blueOffset",     "alphaOffset"};

    TintPlugin();
    std::string className() const override { return "TintPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void setChangeFactor(double n) override;

    // One elementary tween (target: start) per field in which start and end differ.
    void init(const rt::ColorTransformPtr& start, const rt::ColorTransform& end);

protected:
    rt::TransformPtr _transform;
};

}  // namespace tween
