/*
 * Builds the end colour transform of a "colorTransform" tween and passes start and end to the
 * inherited init. The start comes from a display object's transform or from a bare colour
 * transform. Named fields and "tint"/"color" are copied onto a copy of the start first. Then at
 * most one shortcut is applied over the result, checked in the fixed order tintAmount, exposure,
 * brightness, whatever order the keys were given in.
 */
#include "tween/plugins/ColorTransformPlugin.h"

#include <algorithm>
#include <cmath>

#include "rt/display/DisplayObject.h"

namespace tween {

namespace {

// A setting that applies: present and a number.
bool setting(const rt::Value& value, const char* key, double& out) {
    // A null or missing key, or one that is not a number (such as "abc"), gives false, so the next
    // shortcut in the chain is tried instead.
    const rt::Value v = value.get(key);
    if (v.isNullish()) return false;
    out = v.toNumber();
    return !std::isnan(out);
}

bool isField(std::string_view name) {
    return std::find(TintPlugin::_props.begin(), TintPlugin::_props.end(), name) != TintPlugin::_props.end();
}

}  // namespace

bool ColorTransformPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    rt::ColorTransformPtr start;
    // For a display object the start is read from its transform, and that transform is kept in
    // _transform.
    if (auto object = std::dynamic_pointer_cast<rt::DisplayObject>(target)) {
        _transform = object->transform();
        start = _transform->colorTransform();
    } else if (auto bare = std::dynamic_pointer_cast<rt::ColorTransform>(target)) {
        start = bare;
    } else {
        // Any other kind of target is declined.
        return false;
    }

    // The end begins as the start's data, so every field the value does not name keeps its current
    // value.
    rt::ColorTransform end(start->value);
    if (value.isObject()) {
        for (const std::string& p : value.object()->keys()) {
            const rt::Value v = value.get(p);
            if (p == "tint" || p == "color") {
                if (!v.isNullish()) end.setColor(static_cast<uint32_t>(v.toInt32()));
            } else if (p == "tintAmount" || p == "exposure" || p == "brightness") {
                // The shortcuts are skipped here and applied after the loop, because tintAmount
                // reads the multipliers that "tint" and the fields may have just set.
                continue;
            } else if (isField(p)) {
                end.set(p, rt::Value(v.toNumber()));
            }
        }

        rt::ColorTransformData& e = end.value;
        double a = 0, x = 0, b = 0;
        if (setting(value, "tintAmount", a)) {
            // Worked example: multipliers all 0 give untinted 1 and ratio a; with a = 0.5 the
            // offsets halve and the multipliers become 0.5.
            const double untinted = 1 - (e.redMultiplier + e.greenMultiplier + e.blueMultiplier) / 3;
            // Without a tint colour (multipliers averaging 1) there is nothing
            // to scale: the offsets stay, rather than becoming NaN.
            if (untinted != 0) {
                const double ratio = a / untinted;
                e.redOffset *= ratio;
                e.greenOffset *= ratio;
                e.blueOffset *= ratio;
            }
            e.redMultiplier = e.greenMultiplier = e.blueMultiplier = 1 - a;
        } else if (setting(value, "exposure", x)) {
            // x = 2 gives offsets 255 (white), x = 0 gives -255 (black), and x = 1 gives 0.
            e.redOffset = e.greenOffset = e.blueOffset = 255 * (x - 1);
            e.redMultiplier = e.greenMultiplier = e.blueMultiplier = 1;
        } else if (setting(value, "brightness", b)) {
            // b = 0.5 gives offsets max(0, -127.5) = 0 and multipliers 0.5. b = 1.5 gives offsets
            // 127.5 and multipliers 0.5.
            e.redOffset = e.greenOffset = e.blueOffset = std::max(0.0, (b - 1) * 255);
            e.redMultiplier = e.greenMultiplier = e.blueMultiplier = 1 - std::abs(b - 1);
        }
    }
    init(start, end);
    return true;
}

}  // namespace tween
