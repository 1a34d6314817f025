/*
 * blurFilter makes an unblurred filter with startingQuality(value) and hands it to initFilter with
 * blurX, blurY and quality.
 */
#include "tween/plugins/BlurFilterPlugin.h"

#include "rt/display/BlurFilter.h"

namespace tween {

const std::vector<std::string> BlurFilterPlugin::_propNames = {"blurX", "blurY", "quality"};

bool BlurFilterPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    // Declines the key when useTarget rejects the target.
    if (!useTarget(target)) return false;
    _type = isFilter<rt::BlurFilter>;
    auto fresh = std::make_shared<rt::BlurFilter>(0, 0, startingQuality(value));
    initFilter(value, fresh, _propNames);
    return true;
}

}  // namespace tween
