#include "tween/plugins/BezierPlugin.h"

#include <algorithm>
#include <cmath>

#include "tween/Tween.h"

namespace tween {

BezierPlugin::BezierPlugin() : _future(rt::Object::make()) {
    propName = "bezier";
}

bool BezierPlugin::onInitTween(const rt::ObjectPtr&, const rt::Value& value, Tween& tween) {
    auto points = value.asArray();
    if (!points) return false;
    init(tween, *points, false);
    return true;
}

void BezierPlugin::init(Tween& tween, const rt::Array& beziers, bool through) {
    _target = tween.target;
    rt::ObjectPtr options = tween.vars;
    if (options->get("isTV").looseEquals(rt::Value(true))) {
        rt::Value exposed = options->get("exposedVars");
        if (exposed.isObject()) options = exposed.object();
    }

    const rt::Value orient = options->get("orientToBezier");
    if (orient.looseEquals(rt::Value(true))) {
        _orientData = {OrientEntry{"x", "y", "rotation", 0, 0.01}};
        _orient = true;
    } else if (auto entries = orient.asArray()) {
        _orientData.clear();
        for (const rt::Value& e : entries->toVector()) {
            OrientEntry entry{e.at(0).toString(), e.at(1).toString(), e.at(2).toString()};
            const rt::Value add = e.at(3), ahead = e.at(4);
            entry.add = add.toBoolean() ? add.toNumber() : 0;
            entry.lookAhead = ahead.toBoolean() ? ahead.toNumber() : 0.01;
            _orientData.push_back(std::move(entry));
        }
        _orient = true;
    }

    // Each property's values: its start, then one per point that names it.
    // A text is relative to the start value, not to the previous point.
    NamedMap<std::vector<double>> props;
    for (const rt::Value& point : beziers.toVector()) {
        if (!point.isObject()) continue;
        for (const std::string& p : point.object()->keys()) {
            if (!props.has(p)) props.set(p, {_target->get(p).toNumber()});
            const rt::Value v = point.get(p);
            props.find(p)->push_back(v.isNumber() ? v.toNumber() : _target->get(p).toNumber() + v.toNumber());
        }
    }

    for (const std::string& p : props.keys()) {
        overwriteProps.push_back(p);
        const rt::Value end = options->get(p);
        if (end.isNullish()) continue;
        // The options' value is the path's end: the tween must not also
        // tween the property on its own. The key is claimed, not deleted, so
        // the end is still there when the tween initialises again.
        props.find(p)->push_back(end.isNumber() ? end.toNumber() : _target->get(p).toNumber() + end.toNumber());
        tween.killVars(NameList{p}, false);
        tween.claimVar(p);
    }

    _beziers = parseBeziers(props, through);
}

BezierPlugin::Segments BezierPlugin::parseBezier(const std::vector<double>& a, bool through) {
    Segments b;
    const size_t n = a.size();
    if (n < 2) return b;
    if (through) {
        if (n > 2) {
            b.push_back({a[0], a[1] - (a[2] - a[0]) / 4, a[1]});
            for (size_t i = 1; i < n - 1; ++i) {
                // Mirror the previous control through the shared point: no kink.
                const double c = b[i - 1][1];
                b.push_back({a[i], a[i] + (a[i] - c), a[i + 1]});
            }
        } else {
            b.push_back({a[0], (a[0] + a[1]) / 2, a[1]});
        }
    } else {
        if (n > 3) {
            b.push_back({a[0], a[1], (a[1] + a[2]) / 2});
            for (size_t i = 2; i < n - 2; ++i) b.push_back({b.back()[2], a[i], (a[i] + a[i + 1]) / 2});
            b.push_back({b.back()[2], a[n - 2], a[n - 1]});
        } else if (n == 3) {
            b.push_back({a[0], a[1], a[2]});
        } else {
            b.push_back({a[0], (a[0] + a[1]) / 2, a[1]});
        }
    }
    return b;
}

NamedMap<BezierPlugin::Segments> BezierPlugin::parseBeziers(const NamedMap<std::vector<double>>& props, bool through) {
    NamedMap<Segments> all;
    for (const auto& [p, values] : props.entries()) all.set(p, parseBezier(values, through));
    return all;
}

void BezierPlugin::setChangeFactor(double n) {
    _changeFactor = n;
    if (n == 1) {
        // The end is exact, never rounded.
        for (const auto& [p, segs] : _beziers.entries())
            if (!segs.empty()) _target->set(p, rt::Value(segs.back()[2]));
    } else {
        for (const auto& [p, segs] : _beziers.entries()) {
            if (segs.empty()) continue;
            const size_t s = segs.size();
            // Every segment takes an equal share of the ratio; outside 0..1 the
            // first and last segments are extended beyond their ends.
            size_t i = 0;
            if (n >= 1) i = s - 1;
            else if (n >= 0) i = std::min(static_cast<size_t>(rt::toInt32(static_cast<double>(s) * n)), s - 1);
            const double t = (n - static_cast<double>(i) * (1.0 / static_cast<double>(s))) * static_cast<double>(s);
            const Segment& b = segs[i];
            const double value = b[0] + t * (2 * (1 - t) * (b[1] - b[0]) + t * (b[2] - b[0]));
            if (round) _target->set(p, rt::Value(rt::roundHalfAway(value)));
            else _target->set(p, rt::Value(value));
        }
    }

    if (_orient) {
        // Where the target is now, then where it will be a little further on
        // (computed into a scratch object), gives the direction to face.
        auto current = rt::Object::make();
        for (size_t i = _orientData.size(); i-- > 0;) {
            current->set(_orientData[i].x, _target->get(_orientData[i].x));
            current->set(_orientData[i].y, _target->get(_orientData[i].y));
        }
        const rt::ObjectPtr realTarget = _target;
        const bool realRound = round;
        _target = _future;
        round = false;
        _orient = false;
        for (size_t i = _orientData.size(); i-- > 0;) {
            const OrientEntry& e = _orientData[i];
            setChangeFactor(n + e.lookAhead);
            const double dy = _future->get(e.y).toNumber() - current->get(e.y).toNumber();
            const double dx = _future->get(e.x).toNumber() - current->get(e.x).toNumber();
            realTarget->set(e.rotation, rt::Value(std::atan2(dy, dx) * _RAD2DEG + e.add));
        }
        _target = realTarget;
        round = realRound;
        _orient = true;
    }
}

void BezierPlugin::killProps(const NameList& lookup) {
    for (const std::string& p : _beziers.keys())
        if (hasName(lookup, p)) _beziers.erase(p);
    TweenPlugin::killProps(lookup);
}

}  // namespace tween
