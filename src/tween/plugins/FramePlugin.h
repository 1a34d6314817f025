#pragma once
// "frame": plays a movie clip to a frame in whole steps. Each render rounds
// the tweened frame (halves away from zero) and stops the clip on it, so a
// playing clip is held by the tween. A number is the end frame; a text such
// as "5" is a relative amount (5 frames ahead). Targets that are not movie
// clips, and values that are not numbers, are declined.
#include <memory>

#include "rt/display/MovieClip.h"
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class FramePlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() { return PluginClass::of<FramePlugin>("FramePlugin"); }

    FramePlugin();
    std::string className() const override { return "FramePlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void setChangeFactor(double n) override;

    // The frame being tweened (the elementary tween writes it, rounded).
    int frame = 0;

protected:
    // This plug-in as the target of its own elementary tween. The pointer does
    // not own: the plug-in holds its tweens, and a tween holding the plug-in
    // back would keep both alive for ever.
    rt::ObjectPtr selfAsTarget() { return rt::ObjectPtr(rt::ObjectPtr(), this); }

    bool getBuiltin(std::string_view name, rt::Value& out) const override;
    bool setBuiltin(std::string_view name, const rt::Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

    rt::MovieClipPtr _target;
};

}  // namespace tween
