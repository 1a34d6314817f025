#include "tween/plugins/GlowFilterPlugin.h"

#include "rt/display/GlowFilter.h"

namespace tween {

const std::vector<std::string> GlowFilterPlugin::_propNames = {"color",    "alpha",   "blurX", "blurY",
                                                               "strength", "quality", "inner", "knockout"};

bool GlowFilterPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    if (!useTarget(target)) return false;
    _type = isFilter<rt::GlowFilter>;
    auto fresh = rt::GlowFilter::make();
    // A glow keeps the strength it is given from the start; a missing one starts at 1.
    startUnseen(*fresh, value, 0xFFFFFF, filterSetting(value, "strength", 1));
    initFilter(value, fresh, _propNames);
    return true;
}

}  // namespace tween
