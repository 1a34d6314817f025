#pragma once
// "endArray": tweens the numbers of an array (the target) towards the
// numbers of another (the value), entry by entry, in place. Entries that are
// equal, entries of the target that are null or undefined, entries beyond
// the shorter array and holes of the end array are left alone.
#include <memory>
#include <vector>

#include "tween/plugins/ArrayTweenInfo.h"
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class EndArrayPlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<EndArrayPlugin>("EndArrayPlugin");
    }

    EndArrayPlugin();
    std::string className() const override { return "EndArrayPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void setChangeFactor(double n) override;

    // Tweens start (changed in place) towards end.
    void init(const std::shared_ptr<rt::Array>& start, const rt::Array& end);

    const std::vector<ArrayTweenInfo>& info() const { return _info; }

protected:
    std::shared_ptr<rt::Array> _a;
    std::vector<ArrayTweenInfo> _info;
};

}  // namespace tween
