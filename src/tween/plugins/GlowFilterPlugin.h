#pragma once
// "glowFilter": tweens a glow filter of a display object. A new glow
// starts white, transparent and unblurred, so it fades in towards the values.
#include <string>
#include <vector>

#include "tween/plugins/FilterPlugin.h"

namespace tween {

class GlowFilterPlugin : public FilterPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() { return PluginClass::of<GlowFilterPlugin>("GlowFilterPlugin"); }
    // The filter properties this plug-in tweens (or sets at once), in order.
    static const std::vector<std::string> _propNames;

    GlowFilterPlugin() {
        propName = "glowFilter";
        overwriteProps = {"glowFilter"};
    }
    std::string className() const override { return "GlowFilterPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
};

}  // namespace tween
