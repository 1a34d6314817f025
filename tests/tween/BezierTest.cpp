// Path plug-ins: segments from value lists, placing the target for a ratio,
// rounding, orientation, and path ends that survive re-initialisation.
#include "TweenTestSupport.h"
#include "tween/plugins/BezierPlugin.h"

using namespace tween;
using namespace marbek::testing;

namespace {

using Segs = BezierPlugin::Segments;

// Wraps the given objects in an rt::Array as one Value, the list form that the "bezier" and
// "bezierThrough" keys take.
rt::Value points(std::initializer_list<std::shared_ptr<rt::Object>> pts) {
    auto a = rt::Array::make();
    for (auto& p : pts) a->push(rt::Value(p));
    return rt::Value(a);
}

}  // namespace

class BezierTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        // Runs after the base SetUp. Cases that call SetUp() again repeat both steps.
        ExtendedTween::initClass();
    }
    // A linear ten-frame tween, so the plug-in's factor is frame / 10.
    static ExtendedTweenPtr path(const rt::ObjectPtr& target, const char* key, rt::Value pts,
                                 std::initializer_list<std::pair<const char*, rt::Value>> extra = {}) {
        // The extra options go in first, so the key, useFrames and linear ease set afterwards
        // replace any entry of the same name in extra.
        auto v = obj(extra);
        v->set(key, pts);
        v->set("useFrames", true);
        v->set("ease", linear());
        return ExtendedTween::to(target, 10, v);
    }
};

// Each case lists the values, the through flag and the expected segments as (start, control, end)
// triples. With five plain values, the middle points become controls, and the joins fall halfway
// between neighbouring controls: (10+20)/2 = 15 and (20+30)/2 = 25. Two values give one segment
// with its control at the midpoint, 50.
TEST(ParseBeziersTest, SegmentsFromValueLists) {
    struct Case {
        std::vector<double> values;
        bool through;
        Segs segments;
    } cases[] = {
        {{0, 100}, false, {{0, 50, 100}}},
        {{0, 100, 0}, false, {{0, 100, 0}}},
        {{0, 10, 20, 30, 40}, false, {{0, 10, 15}, {15, 20, 25}, {25, 30, 40}}},
        {{0, 100}, true, {{0, 50, 100}}},
        {{0, 100, 0}, true, {{0, 100, 100}, {100, 100, 0}}},
        {{0, 10, 30, 20}, true, {{0, 2.5, 10}, {10, 17.5, 30}, {30, 42.5, 20}}},
    };
    for (const auto& c : cases) {
        NamedMap<std::vector<double>> props;
        props.set("x", c.values);
        props.set("y", c.values);
        // x and y get the same list and are parsed into separate entries, so the result must hold
        // exactly two entries, each with the same segments.
        auto out = BezierPlugin::parseBeziers(props, c.through);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(*out.find("x"), c.segments) << c.values.size() << " values, through " << c.through;
        EXPECT_EQ(*out.find("y"), c.segments);
    }
}

TEST_F(BezierTest, TargetFollowsThePathForTheRatio) {
    struct Case {
        const char* name;
        const char* key;
        rt::Value pts;
        rt::Value endOption;
        double start;
        std::vector<std::pair<int, double>> xAtFrame;
    } cases[] = {
        {"control point, no end", "bezier", points({obj({{"x", 100}})}), rt::Value(), 0, {{5, 50}, {10, 100}}},
        {"control point and end", "bezier", points({obj({{"x", 100}})}), 0, 0, {{5, 50}, {10, 0}}},
        {"through point and end", "bezierThrough", points({obj({{"x", 100}})}), 0, 0,
         {{3, 3 * (2 * 0.4 * 100 + 0.6 * 100) / 5}, {5, 100}, {10, 0}}},
        {"two segments", "bezierThrough", points({obj({{"x", 100}}), obj({{"x", 0}})}), rt::Value(), 0,
         {{2, 64}, {5, 100}, {10, 0}}},
        {"text is relative to the start", "bezier", points({obj({{"x", "50"}})}), rt::Value(), 10,
         {{5, 35}, {10, 60}}},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        auto target = obj({{"x", c.start}});
        // With no end option, the single point is the path's end, reached on a straight segment.
        // So "control point, no end" is 50 at frame 5.
        ExtendedTweenPtr tw = c.endOption.isUndefined() ? path(target, c.key, c.pts)
                                                        : path(target, c.key, c.pts, {{"x", c.endOption}});
        // frames() advances relative to the last call, so only the gap since the previous checked
        // frame is run.
        int at = 0;
        for (auto [frame, x] : c.xAtFrame) {
            frames(frame - at);
            at = frame;
            EXPECT_NEAR(num(target, "x"), x, 1e-9) << "frame " << frame;
        }
    }
}

// The plug-in is reached through cachedPT1 after one frame, once the tween has initialised and
// created it.
TEST_F(BezierTest, RoundedPathWritesWholeNumbersButTheExactEnd) {
    auto target = obj({{"x", 0}});
    auto tw = path(target, "bezier", points({obj({{"x", 33.3}})}), {{"x", 100.5}});
    frames(1);
    auto* plugin = dynamic_cast<BezierPlugin*>(tw->cachedPT1->plugin());
    ASSERT_TRUE(plugin);
    plugin->round = true;
    // Frames 2 to 9 must write integers. Frame 10 must still write 100.5 exactly.
    for (int f = 2; f < 10; ++f) {
        frames(1);
        EXPECT_TRUE(target->get("x").isInt()) << f;
    }
    frames(1);
    EXPECT_EQ(num(target, "x"), 100.5);
}

TEST_F(BezierTest, OrientationFacesAlongThePath) {
    struct Case {
        rt::Value orient;
        double rotation;
    } cases[] = {{true, 45}, {rt::Value(rt::Array::make({rt::Value(rt::Array::make({"x", "y", "rotation", 90}))})), 135}};
    for (const auto& c : cases) {
        SetUp();
        auto target = obj({{"x", 0}, {"y", 0}, {"rotation", 0}});
        path(target, "bezierThrough", points({obj({{"x", 100}, {"y", 100}})}), {{"orientToBezier", c.orient}});
        frames(4);
        EXPECT_NEAR(num(target, "rotation"), c.rotation, 1e-9);
        // A through path with one point and no end parses to (0, 50, 100), so linear frame 4 gives
        // 40.
        EXPECT_NEAR(num(target, "x"), 40, 1e-9);
    }
}

// The end value given in the options belongs to the path for the life of the
// tween: initialising again (invalidate, updateTo) still ends there.
TEST_F(BezierTest, PathEndSurvivesReinitialisation) {
    enum How { Invalidate, UpdateTo };
    for (How how : {Invalidate, UpdateTo}) {
        SetUp();
        SCOPED_TRACE(how);
        auto target = obj({{"x", 0}, {"y", 0}});
        auto vars = obj({{"x", 0}, {"useFrames", true}, {"ease", linear()}});
        vars->set("bezierThrough", points({obj({{"x", 100}})}));
        auto tw = ExtendedTween::to(target, 10, vars);
        frames(5);
        // Frame 5 is the through point, 100. The path ends at the x 0 given in vars.
        EXPECT_NEAR(num(target, "x"), 100, 1e-9);
        if (how == Invalidate) {
            frames(5);
            EXPECT_EQ(num(target, "x"), 0);
            tw->invalidate();
            tw->restart();
            frames(10);
        } else {
            tw->updateTo(rt::Value(obj({{"y", 10}})));
            frames(5);
            EXPECT_EQ(num(target, "y"), 10);
        }
        // Both branches must end at the vars' x of 0 again. vars keeps its "x", and the tween
        // still claims it.
        EXPECT_EQ(num(target, "x"), 0);
        EXPECT_TRUE(vars->has("x"));
        EXPECT_TRUE(hasName(tw->claimedVars(), "x"));
    }
}

// A number under "bezier" is not taken as a path. It is tweened as an ordinary property to 10, and
// x stays put.
TEST_F(BezierTest, NonArrayValueIsDeclined) {
    auto target = obj({{"x", 0}, {"bezier", 0}});
    ExtendedTween::to(target, 2, obj({{"bezier", 10}, {"useFrames", true}}));
    frames(2);
    EXPECT_EQ(num(target, "bezier"), 10);
    EXPECT_EQ(num(target, "x"), 0);
}
