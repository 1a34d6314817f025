#pragma once
// "removeTint": with true, tweens a display object's colour transform back
// to no tint (transparency unchanged). It is the tint plug-in under another key.
#include "tween/plugins/TintPlugin.h"

namespace tween {

class RemoveTintPlugin : public TintPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<RemoveTintPlugin>("RemoveTintPlugin");
    }

    RemoveTintPlugin() { propName = "removeTint"; }
    std::string className() const override { return "RemoveTintPlugin"; }
};

}  // namespace tween
