/*
 * Turns angles the short way round. onInitTween reads each property's end from the value object,
 * and initRotation adds one record from the current angle to start plus the shortest signed
 * difference.
 */
#include "tween/plugins/ShortRotationPlugin.h"

#include <cmath>

namespace tween {

ShortRotationPlugin::ShortRotationPlugin() { propName = "shortRotation"; }

bool ShortRotationPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    if (value.isNumber()) return false;
    // Anything that is neither a number nor an object is accepted with no records, so it changes
    // nothing.
    if (!value.isObject()) return true;  // nothing to turn
    const bool useRadians = value.get("useRadians").looseEquals(rt::Value(true));
    for (const std::string& p : value.object()->keys()) {
        if (p == "useRadians") continue;
        const double start = target->get(p).toNumber();
        const rt::Value v = value.get(p);
        // A number is an absolute end; any other value is converted to a number and added to the
        // current angle.
        const double end = v.isNumber() ? v.toNumber() : target->get(p).toNumber() + v.toNumber();
        initRotation(target, p, start, end, useRadians);
    }
    return true;
}

void ShortRotationPlugin::initRotation(const rt::ObjectPtr& target, const std::string& p, double start, double end,
                                       bool useRadians) {
    const double cap = useRadians ? 6.283185307179586 : 360;
    // Remainders keep the sign of the dividend (quotient truncated toward zero).
    double dif = std::fmod(end - start, cap);
    // A difference whose size reaches half a turn is moved one turn toward zero. From 10 to 350,
    // fmod(340, 360) is 340 and fmod(340, 180) is 160, so dif becomes -20 and the end is -10. A
    // difference of exactly 180 becomes -180.
    if (dif != std::fmod(dif, cap * 0.5)) dif = dif < 0 ? dif + cap : dif - cap;
    addTween(target, p, start, rt::Value(start + dif), p);
    overwriteProps.push_back(p);
}

}  // namespace tween
