#pragma once
// "hexColors": tweens 24-bit colour properties (0xRRGGBB) channel by
// channel, so that red to blue passes through purple rather than through
// every number in between. The value is an object of property -> end colour.
//
// The channels are not clamped: an ease that overshoots carries a channel
// past 0 or 255 into its neighbour, and an alpha byte above the colour is
// tweened as part of red. Both are kept as they are; callers tween plain
// 24-bit colours with eases that stay in range.
#include <vector>

#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class HexColorsPlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static const std::shared_ptr<PluginClass>& pluginClass() {
        return PluginClass::of<HexColorsPlugin>("HexColorsPlugin");
    }

    // One tweened colour: start channel values and their changes.
    struct ColorRecord {
        rt::ObjectPtr target;
        std::string name;
        double r, dr, g, dg, b, db;
    };

    HexColorsPlugin();
    std::string className() const override { return "HexColorsPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void setChangeFactor(double n) override;
    void killProps(const NameList& lookup) override;

    // Adds one colour property to tween from start to end (nothing when equal).
    void initColor(const rt::ObjectPtr& target, const std::string& propName, uint32_t start, uint32_t end);

    const std::vector<ColorRecord>& colors() const { return _colors; }

protected:
    std::vector<ColorRecord> _colors;
};

}  // namespace tween
