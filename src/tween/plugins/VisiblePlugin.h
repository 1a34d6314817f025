#pragma once
// "visible": sets the target's visibility at the end of the tween. Until the
// tween's last frame the target keeps the visibility it had when the tween
// started; a factor of 1 reached mid-tween by an overshooting ease does not
// count, only the tween's time standing at its end (or at 0, for a tween
// that runs backwards) does.
#include <memory>

#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class VisiblePlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<VisiblePlugin>("VisiblePlugin");
    }

    VisiblePlugin();
    std::string className() const override { return "VisiblePlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void setChangeFactor(double n) override;

protected:
    rt::ObjectPtr _target;
    // The owning tween holds this plug-in: held weakly to avoid a cycle.
    std::weak_ptr<Tween> _tween;
    bool _visible = false;
    bool _initVal = false;
};

}  // namespace tween
