/*
 * bevelFilter builds a default bevel with startingQuality(value) and hands it to FilterPlugin's
 * initFilter together with the value and the listed property names.
 */
#include "tween/plugins/BevelFilterPlugin.h"

#include "rt/display/BevelFilter.h"

namespace tween {

const std::vector<std::string> BevelFilterPlugin::_propNames = {
    "distance", "angle", "highlightColor", "highlightAlpha", "shadowColor",
    "shadowAlpha", "blurX", "blurY",        "strength",       "quality"};

bool BevelFilterPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    // When useTarget rejects the target, the plug-in declines and the key is tweened as an
    // ordinary property.
    if (!useTarget(target)) return false;
    _type = isFilter<rt::BevelFilter>;
    auto fresh = std::make_shared<rt::BevelFilter>(0, 0, 0xFFFFFF, 0.5, 0x000000, 0.5, 2, 2, 0,
                                                   startingQuality(value), "inner", false);
    initFilter(value, fresh, _propNames);
    return true;
}

}  // namespace tween
