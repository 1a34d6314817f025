#pragma once
// "blurFilter": tweens a blur filter of a display object. A new blur
// starts unblurred.
#include <string>
#include <vector>

#include "tween/plugins/FilterPlugin.h"

namespace tween {

class BlurFilterPlugin : public FilterPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() { return PluginClass::of<BlurFilterPlugin>("BlurFilterPlugin"); }
    // The filter properties this plug-in tweens (or sets at once), in order.
    static const std::vector<std::string> _propNames;

    BlurFilterPlugin() {
        propName = "blurFilter";
        overwriteProps = {"blurFilter"};
    }
    std::string className() const override { return "BlurFilterPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
};

}  // namespace tween
