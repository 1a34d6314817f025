#pragma once
// "volume": tweens the volume of a target's sound transform (a sound
// channel's, for instance). Sound transforms are handed out as copies, so
// the changed copy is assigned back on every render. Declined for a value
// that is not a number, for a target with a "volume" property of its own
// (the ordinary property tween handles it) and for a target without a sound
// transform.
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class VolumePlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() { return PluginClass::of<VolumePlugin>("VolumePlugin"); }

    VolumePlugin();
    std::string className() const override { return "VolumePlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void setChangeFactor(double n) override;

protected:
    rt::ObjectPtr _target;
    // Our copy of the target's sound transform.
    rt::ObjectPtr _st;
};

}  // namespace tween
