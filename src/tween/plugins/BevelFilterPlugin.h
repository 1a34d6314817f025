#pragma once
// "bevelFilter": tweens a bevel filter of a display object. A new bevel
// starts flat (distance 0, strength 0) with half-transparent white and black.
#include <string>
#include <vector>

#include "tween/plugins/FilterPlugin.h"

namespace tween {

class BevelFilterPlugin : public FilterPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() { return PluginClass::of<BevelFilterPlugin>("BevelFilterPlugin"); }
    // The filter properties this plug-in tweens (or sets at once), in order.
    static const std::vector<std::string> _propNames;

    BevelFilterPlugin() {
        propName = "bevelFilter";
        overwriteProps = {"bevelFilter"};
    }
    std::string className() const override { return "BevelFilterPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
};

}  // namespace tween
