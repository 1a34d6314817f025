#pragma once
// "autoAlpha": tweens alpha and keeps the target invisible exactly while its
// alpha is 0, so a faded-out object stops taking input and drawing time.
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class AutoAlphaPlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<AutoAlphaPlugin>("AutoAlphaPlugin");
    }

    AutoAlphaPlugin();
    std::string className() const override { return "AutoAlphaPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void killProps(const NameList& lookup) override;
    void setChangeFactor(double n) override;

protected:
    rt::ObjectPtr _target;
    // Another tween took "visible" over: leave it alone.
    bool _ignoreVisible = false;
};

}  // namespace tween
