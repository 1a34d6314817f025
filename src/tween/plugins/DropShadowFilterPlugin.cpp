#include "tween/plugins/DropShadowFilterPlugin.h"

#include "rt/display/DropShadowFilter.h"

namespace tween {

const std::vector<std::string> DropShadowFilterPlugin::_propNames = {
    "distance", "angle", "color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout", "hideObject"};

bool DropShadowFilterPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    if (!useTarget(target)) return false;
    _type = isFilter<rt::DropShadowFilter>;
    auto fresh = std::make_shared<rt::DropShadowFilter>(0, 45);
    // A shadow starts at strength 1 and tweens to the strength it is given.
    startUnseen(*fresh, value, 0x000000, 1);
    fresh->hideObject = filterFlag(value, "hideObject");
    initFilter(value, fresh, _propNames);
    return true;
}

}  // namespace tween
