#pragma once
// "dropShadowFilter": tweens a drop-shadow filter of a display object. A
// new shadow starts black, transparent, unblurred and at distance 0.
#include <string>
#include <vector>

#include "tween/plugins/FilterPlugin.h"

namespace tween {

class DropShadowFilterPlugin : public FilterPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() { return PluginClass::of<DropShadowFilterPlugin>("DropShadowFilterPlugin"); }
    // The filter properties this plug-in tweens (or sets at once), in order.
    static const std::vector<std::string> _propNames;

    DropShadowFilterPlugin() {
        propName = "dropShadowFilter";
        overwriteProps = {"dropShadowFilter"};
    }
    std::string className() const override { return "DropShadowFilterPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
};

}  // namespace tween
