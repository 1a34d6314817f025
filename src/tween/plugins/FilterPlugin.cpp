/*
 * Finds or adds one filter in a display object's filter list and sorts the requested properties
 * into colour tweens (through a HexColorsPlugin), values set at once, and plain numeric tweens. On
 * each render it applies those tweens, writes the filter back at _index and reassigns the list.
 * _type must be set by the subclass before initFilter, since it decides which list entries count
 * as the plug-in's kind. With "remove", the completion hook splices the filter out of the list.
 */
#include "tween/plugins/FilterPlugin.h"

#include <cmath>

#include "tween/plugins/HexColorsPlugin.h"

namespace tween {

namespace {

bool isColorProperty(const std::string& p) { return p == "color" || p == "highlightColor" || p == "shadowColor"; }

bool isSetAtOnce(const std::string& p) {
    return p == "quality" || p == "inner" || p == "knockout" || p == "hideObject";
}

}  // namespace

double filterSetting(const rt::Value& value, const char* key, double fallback) {
    if (!value.isObject()) return fallback;
    const double n = value.get(key).toNumber();
    // Zero counts as missing: a quality of 0 gives the fallback, which is 2 for startingQuality.
    return n == 0 || std::isnan(n) ? fallback : n;
}

int startingQuality(const rt::Value& value) { return rt::toInt32(filterSetting(value, "quality", 2)); }

bool filterFlag(const rt::Value& value, const char* key) { return value.isObject() && value.get(key).toBoolean(); }

void startUnseen(rt::ColoredBlurFilter& filter, const rt::Value& value, uint32_t color, double strength) {
    using namespace rt::filterdetail;
    // Only the low 24 bits are kept, and strength and quality pass through the clamp helpers.
    filter.color = color & 0xFFFFFF;
    filter.alpha = 0;
    filter.blurX = filter.blurY = 0;
    filter.strength = clampStrength(strength);
    filter.quality = clampQuality(rt::Value(startingQuality(value)));
    filter.inner = filterFlag(value, "inner");
    filter.knockout = filterFlag(value, "knockout");
}

bool FilterPlugin::useTarget(const rt::ObjectPtr& target) {
    _target = std::dynamic_pointer_cast<rt::DisplayObject>(target);
    return _target != nullptr;
}

void FilterPlugin::initFilter(const rt::Value& props, const rt::BitmapFilterPtr& defaultFilter,
                              const std::vector<std::string>& propNames) {
    std::shared_ptr<rt::Array> filters = _target->filters();
    const bool propsIsFilter = props.as<rt::BitmapFilter>() != nullptr;
    // When props is itself a filter or not an object, the options are read from an empty object,
    // so "index", "addFilter" and "remove" are all absent.
    const rt::Value extras = propsIsFilter || !props.isObject() ? rt::Value(rt::Object::make()) : props;
    const rt::Value givenIndex = extras.get("index");
    const auto length = static_cast<int>(filters->length());

    _index = -1;
    if (!givenIndex.isNullish()) {
        _index = givenIndex.toInt32();
    } else {
        // Searching from the end makes the last filter of the kind win.
        for (int i = length; i-- > 0;) {
            if (_type(filters->getIndex(static_cast<size_t>(i)))) {
                _index = i;
                break;
            }
        }
    }
    // A given index that points at a filter of another kind still counts as in the list, and that
    // filter is then tweened.
    const bool inList = _index >= 0 && _index < length && !filters->getIndex(static_cast<size_t>(_index)).isNullish();
    if (!inList || extras.get("addFilter").looseEquals(rt::Value(true))) {
        _index = givenIndex.isNullish() ? length : givenIndex.toInt32();
        // A position outside the list appends: a gap would make the list unassignable.
        if (_index < 0 || _index > length) _index = length;
        filters->setIndex(static_cast<size_t>(_index), rt::Value(defaultFilter));
        // The list is reassigned so that the added filter takes effect on the object.
        _target->setFilters(rt::Value(filters));
    }
    // _filter is read back from the list entry, so it is the object that was actually placed
    // there.
    _filter = filters->getIndex(static_cast<size_t>(_index)).as<rt::BitmapFilter>();

    if (extras.get("remove").looseEquals(rt::Value(true))) {
        _remove = true;
        // The hook lives in this object and is only called through it.
        onComplete = [this] { onCompleteTween(); };
    }

    for (size_t i = propNames.size(); i-- > 0;) {
        const std::string& p = propNames[i];
        // A filter of another kind (taken by "index") lacks some properties: those are left alone.
        if (!props.has(p) || !_filter->has(p)) continue;
        const rt::Value current = _filter->get(p);
        const rt::Value end = props.get(p);
        // Equal start and end values add no tween at all.
        if (current.looseEquals(end)) continue;
        if (isColorProperty(p)) {
            auto colors = std::make_shared<HexColorsPlugin>();
            colors->initColor(_filter, p, current.toUint32(), end.toUint32());
            // The record drives the colour plug-in's changeFactor from 0 to 1; setChangeFactor
            // writes that property with the render's factor.
            _tweens.push_back(std::make_shared<PropTween>(colors, "changeFactor", 0, 1, p, false, nullptr, 0));
        } else if (isSetAtOnce(p)) {
            _filter->set(p, end);
        } else {
            addTween(_filter, p, current.toNumber(), end, p);
        }
    }
}

bool FilterPlugin::isOurKind(const rt::Value& entry) const {
    // A filter of our own kind is matched with _type. Otherwise matching is by class name, the
    // same name as the filter that "index" took.
    if (_type(rt::Value(_filter))) return _type(entry);
    // A filter of another kind, taken by "index": look for that kind, so
    // that it never takes the place of a filter of ours.
    auto f = entry.as<rt::BitmapFilter>();
    return f && f->className() == _filter->className();
}

void FilterPlugin::setChangeFactor(double n) {
    std::shared_ptr<rt::Array> filters = _target->filters();
    // A colour record's target is a colour plug-in, which takes n as its factor.
    for (size_t i = _tweens.size(); i-- > 0;) {
        const PropTween& pt = *_tweens[i];
        // Each record is written as start + change × n.
        pt.target->set(pt.property, rt::Value(pt.start + pt.change * n));
    }
    const auto length = static_cast<int>(filters->length());
    if (_index < 0 || _index >= length || !isOurKind(filters->getIndex(static_cast<size_t>(_index)))) {
        // The list changed since the tween began: find the filter again by its kind.
        _index = length;
        for (int i = length; i-- > 0;) {
            if (isOurKind(filters->getIndex(static_cast<size_t>(i)))) {
                _index = i;
                break;
            }
        }
    }
    filters->setIndex(static_cast<size_t>(_index), rt::Value(_filter));
    _target->setFilters(rt::Value(filters));
}

void FilterPlugin::onCompleteTween() {
    if (!_remove) return;
    std::shared_ptr<rt::Array> filters = _target->filters();
    const auto length = static_cast<int>(filters->length());
    // The remembered position is tried first, then the last filter of the kind. When neither
    // matches, the list is left as it was but is still reassigned.
    if (_index >= 0 && _index < length && isOurKind(filters->getIndex(static_cast<size_t>(_index)))) {
        filters->splice(_index, 1);
    } else {
        for (int i = length; i-- > 0;) {
            if (isOurKind(filters->getIndex(static_cast<size_t>(i)))) {
                filters->splice(i, 1);
                break;
            }
        }
    }
    _target->setFilters(rt::Value(filters));
}

}  // namespace tween
