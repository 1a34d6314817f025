#pragma once
// "roundProps": writes the named properties of the tween as whole numbers
// (halves away from zero). The value is an array of property names. Once
// every property of the tween is set up, this plug-in (priority -1, so it
// runs after every other record) takes over the tween's ordinary records of
// those names and writes them itself with rounding; a plug-in that animates
// one of the names is told to round instead.
//
//   {"x", 200}, {"y", 80}, {"roundProps", rt::Array::make({"x", "y"})}
#include <memory>

#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class RoundPropsPlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<RoundPropsPlugin>("RoundPropsPlugin");
    }

    RoundPropsPlugin();
    std::string className() const override { return "RoundPropsPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;

    // Takes over one property: tweened here from start by change, rounded.
    void add(const rt::ObjectPtr& object, const std::string& propName, double start, double change);

protected:
    // The "onInitAllProps" hook: moves or marks the records of the names.
    void _initAllProps();
    // Unlinks a record from the owning tween's list (and tells its plug-in).
    void _removePropTween(const PropTweenPtr& propTween);

    // The owning tween holds this plug-in: held weakly to avoid a cycle.
    std::weak_ptr<Tween> _tween;
};

}  // namespace tween
