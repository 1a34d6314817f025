#include "tween/plugins/GlowFilterPlugin.h"

#include "rt/display/GlowFilter.h"

namespace tween {

const std::vector<std::string> GlowFilterPlugin::_propNames = {"color",    "alpha",   "blurX", "blurY",
                                                               "strength", "quality", "inner", "knockout"};

bool GlowFilterPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    if (!useTarget(target)) return false;
    _type = isFilter<rt::GlowFilter>;
    const bool given = value.isObject();
    auto fresh = std::make_shared<rt::GlowFilter>(
        0xFFFFFF, 0, 0, 0, filterSetting(value, "strength", 1), rt::toInt32(filterSetting(value, "quality", 2)),
        given && value.get("inner").toBoolean(), given && value.get("knockout").toBoolean());
    initFilter(value, fresh, _propNames);
    return true;
}

}  // namespace tween
