#include "tween/plugins/DropShadowFilterPlugin.h"

#include "rt/display/DropShadowFilter.h"

namespace tween {

const std::vector<std::string> DropShadowFilterPlugin::_propNames = {
    "distance", "angle", "color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout", "hideObject"};

bool DropShadowFilterPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    if (!useTarget(target)) return false;
    _type = isFilter<rt::DropShadowFilter>;
    const bool given = value.isObject();
    auto fresh = std::make_shared<rt::DropShadowFilter>(
        0, 45, 0x000000, 0, 0, 0, 1, rt::toInt32(filterSetting(value, "quality", 2)),
        given && value.get("inner").toBoolean(), given && value.get("knockout").toBoolean(),
        given && value.get("hideObject").toBoolean());
    initFilter(value, fresh, _propNames);
    return true;
}

}  // namespace tween
