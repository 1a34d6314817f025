#pragma once
// The base of the filter plug-ins: tweens one bitmap filter of a display
// object's filter list. It finds the last filter of its kind in the list (or
// the one at "index"), or adds a new one with the plug-in's starting values;
// tweens the filter's numeric properties (colours channel by channel); and
// puts the filter back into the list and assigns the list on every render,
// since display objects hand filter lists out as copies. If other code
// reorders the list meanwhile, the filter is found again by its kind.
//
// Options of the value object (not when the value is itself a filter, whose
// properties are then just the end values):
//   "index"      the filter's position in the list
//   "addFilter"  true: always add a new filter
//   "remove"     true: take the filter out of the list when the tween completes
//
// Targets that are not display objects have no filter list and are declined.
#include <memory>
#include <string>
#include <vector>

#include "rt/display/BitmapFilter.h"
#include "rt/display/ColoredBlurFilter.h"
#include "rt/display/DisplayObject.h"
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class FilterPlugin : public TweenPlugin {
public:
    static constexpr double VERSION = 2.03;
    static constexpr double API = 1.0;

    // Answers whether a list entry is a filter of the plug-in's kind.
    using FilterType = bool (*)(const rt::Value& entry);
    template <class F>
    static bool isFilter(const rt::Value& entry) {
        return entry.as<F>() != nullptr;
    }

    FilterPlugin() = default;
    std::string className() const override { return "FilterPlugin"; }

    void setChangeFactor(double n) override;

    const rt::BitmapFilterPtr& filter() const { return _filter; }
    int index() const { return _index; }

protected:
    // Takes the target when it is a display object.
    bool useTarget(const rt::ObjectPtr& target);
    // Finds or adds the filter and sets up the tweens of propNames towards props.
    void initFilter(const rt::Value& props, const rt::BitmapFilterPtr& defaultFilter,
                    const std::vector<std::string>& propNames);
    // The completion hook with "remove": the filter leaves the list.
    void onCompleteTween();
    // Whether a list entry is of the kind of the filter being tweened.
    bool isOurKind(const rt::Value& entry) const;

    rt::DisplayObjectPtr _target;
    FilterType _type = nullptr;
    rt::BitmapFilterPtr _filter;
    int _index = -1;
    bool _remove = false;
};

// A setting of the value object with a fallback: a missing, zero or
// non-numeric setting gives the fallback.
double filterSetting(const rt::Value& value, const char* key, double fallback);
// The quality a filter added by a tween starts with: the value's, or 2.
int startingQuality(const rt::Value& value);
// A flag of the value object; false when the value is no object.
bool filterFlag(const rt::Value& value, const char* key);
// A glow or drop shadow added by a tween starts unseen (no alpha, no blur) in
// `color` at `strength`, with the value's quality, inner and knockout, which
// are set at once rather than tweened.
void startUnseen(rt::ColoredBlurFilter& filter, const rt::Value& value, uint32_t color, double strength);

}  // namespace tween
