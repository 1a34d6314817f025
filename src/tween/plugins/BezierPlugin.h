#pragma once
// "bezier": moves the target along a path of quadratic segments, one chain of
// segments per property, all sharing the tween's ratio. The given points are
// control points: the path passes only through the start and the end. A
// property also named in the options ends at that value, which becomes the
// path's end; "orientToBezier" turns the target along the path.
//
//   {"bezier", rt::Array::make({rt::Object::make({{"x", 100}, {"y", 50}})})}
#include <array>
#include <vector>

#include "tween/NamedMap.h"
#include "tween/PluginClass.h"
#include "tween/TweenPlugin.h"

namespace tween {

class BezierPlugin : public TweenPlugin {
public:
    static constexpr double API = 1.0;
    static constexpr double _RAD2DEG = 57.29577951308232;
    static const std::shared_ptr<PluginClass>& pluginClass() { return PluginClass::of<BezierPlugin>("BezierPlugin"); }

    // [start, control, end]
    using Segment = std::array<double, 3>;
    using Segments = std::vector<Segment>;

    BezierPlugin();
    std::string className() const override { return "BezierPlugin"; }

    bool onInitTween(const rt::ObjectPtr& target, const rt::Value& value, Tween& tween) override;
    void setChangeFactor(double n) override;
    void killProps(const NameList& lookup) override;

    // Turns each property's values (start, one per point, possibly the end)
    // into segments. Through: the path passes through every value; otherwise
    // the values after the start are control points.
    static NamedMap<Segments> parseBeziers(const NamedMap<std::vector<double>>& props, bool through = false);
    static Segments parseBezier(const std::vector<double>& values, bool through = false);

    const NamedMap<Segments>& beziers() const { return _beziers; }

protected:
    void init(Tween& tween, const rt::Array& beziers, bool through);

    // An orientation entry: x, y and rotation property names, degrees to add, look-ahead.
    struct OrientEntry {
        std::string x, y, rotation;
        double add = 0;
        double lookAhead = 0.01;
    };

    rt::ObjectPtr _target;
    std::vector<OrientEntry> _orientData;
    bool _orient = false;
    rt::ObjectPtr _future;
    NamedMap<Segments> _beziers;
};

}  // namespace tween
