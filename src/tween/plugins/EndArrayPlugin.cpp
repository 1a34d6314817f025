/*
 * Records the start and the change of each differing entry, keyed by index, and on each render
 * writes start + change × factor back into the target array, rounding when round is set.
 */
#include "tween/plugins/EndArrayPlugin.h"

namespace tween {

EndArrayPlugin::EndArrayPlugin() {
    propName = "endArray";
    overwriteProps = {"endArray"};
}

bool EndArrayPlugin::onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween&) {
    auto start = std::dynamic_pointer_cast<rt::Array>(target);
    auto end = value.asArray();
    // A target that is not an array, or a value that is not one, is declined.
    if (!start || !end) return false;
    init(start, *end);
    return true;
}

void EndArrayPlugin::init(const std::shared_ptr<rt::Array>& start, const rt::Array& end) {
    _a = start;
    // Walks from the last index of the end array down, so the records are stored in descending
    // index order.
    for (size_t i = end.length(); i-- > 0;) {
        const rt::Value from = start->getIndex(i);
        const rt::Value to = end.getIndex(i);
        // A missing end value is no destination: tweening towards it would
        // write NaN into the array.
        if (from.isNullish() || to.isNullish() || from.looseEquals(to)) continue;
        const double s = from.toNumber();
        // Example: from 2 to 10 stores start 2 and change 8; a factor of 0.5 then writes 6.
        _info.emplace_back(static_cast<uint32_t>(i), s, to.toNumber() - s);
    }
}

void EndArrayPlugin::setChangeFactor(double n) {
    for (size_t i = _info.size(); i-- > 0;) {
        const ArrayTweenInfo& e = _info[i];
        const double v = e.start + e.change * n;
        _a->setIndex(e.index, round ? rt::Value(rt::roundHalfAway(v)) : rt::Value(v));
    }
}

}  // namespace tween
