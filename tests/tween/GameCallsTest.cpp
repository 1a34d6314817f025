// The tweens the game's screens make, on display objects: sliding through a
// point with an overshoot, fading in with automatic visibility, turning the
// short way round with a spring.
#include "TweenTestSupport.h"
#include "rt/display/Sprite.h"

using namespace tween;
using namespace marbek::testing;

class GameCallsTest : public TweenTest {
protected:
    // TweenTest::SetUp runs first, so the ExtendedTween class setup is applied on top of the base
    // reset and is not undone by it.
    void SetUp() override {
        TweenTest::SetUp();
        ExtendedTween::initClass();
    }
    // Wraps one {x, y} point in an array, the form the bezierThrough and bezier keys take here.
    static rt::Value through(double x, double y) {
        return rt::Value(rt::Array::make({rt::Value(obj({{"x", x}, {"y", y}}))}));
    }
};

// One point, no end in the options: a straight line, paced by the ease, past
// the point and back, ending exactly on it.
TEST_F(GameCallsTest, SlideThroughOnePointOvershootsAlongTheLineAndEndsExactly) {
    // The sprite starts at (40, 60). Because the options give no x or y end, the single point
    // (140, 260) decides where the slide finishes.
    auto panel = rt::Sprite::make();
    panel->setX(40);
    panel->setY(60);
    int completes = 0;
    ExtendedTween::to(panel, 0.5,
                      obj({{"bezierThrough", through(140, 260)},
                           {"ease", Back::easeOut()},
                           {"onComplete", rt::fn([&] { ++completes; })}}));
    double furthest = 0;
    // Forty single frames are expected to run past the 0.5 s duration, so the checks after the
    // loop see the finished tween.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        // From (40, 60) to (140, 260) y moves 200 while x moves 100, so every frame must keep y -
        // 60 = 2 * (x - 40). Any curve would break this equality.
        EXPECT_NEAR(panel->y() - 60, 2 * (panel->x() - 40), 1e-9);
        furthest = std::max(furthest, panel->x());
    }
    // Back.easeOut goes past 1 before settling, so x must exceed the 140 end. Passing 145 means at
    // least 5 of the 100 units of travel overshot.
    EXPECT_GT(furthest, 145);
    EXPECT_EQ(panel->x(), 140);
    EXPECT_EQ(panel->y(), 260);
    EXPECT_EQ(completes, 1);
}

TEST_F(GameCallsTest, PathWithFadeEndsOnTheControlPointFaded) {
    auto effect = rt::Sprite::make();
    int completes = 0;
    ExtendedTween::to(effect, 0.5,
                      obj({{"bezier", through(30, -80)}, {"alpha", 0}, {"onComplete", rt::fn([&] { ++completes; })}}));
    // 600 ms is past the 500 ms duration, so the path and the fade have both finished and
    // onComplete has fired once.
    rt::Loop::instance().advance(600);
    EXPECT_EQ(effect->x(), 30);
    EXPECT_EQ(effect->y(), -80);
    EXPECT_EQ(effect->alpha(), 0);
    EXPECT_EQ(completes, 1);
}

TEST_F(GameCallsTest, AutoAlphaShowsOnTheFirstVisibleFrameAndHidesOnlyAtZero) {
    auto dialog = rt::Sprite::make();
    dialog->setAlpha(0);
    dialog->setVisible(false);
    Tween::to(dialog, 0.5, obj({{"autoAlpha", 1}}));
    // The first rendered frame is at local time 0, where alpha is still 0, so autoAlpha leaves the
    // dialog hidden.
    frames(1);  // time 0: nothing drawn yet
    EXPECT_FALSE(dialog->visible());
    frames(1);
    EXPECT_GT(dialog->alpha(), 0);
    EXPECT_TRUE(dialog->visible());
    rt::Loop::instance().advance(500);
    EXPECT_EQ(dialog->alpha(), 1);

    Tween::to(dialog, 0.5, obj({{"autoAlpha", 0}}));
    // While alpha fades toward 0, the dialog must stay visible on every frame. It may only be
    // hidden once alpha reaches exactly 0.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        EXPECT_TRUE(dialog->visible()) << i;
    }
    rt::Loop::instance().advance(100);
    EXPECT_EQ(dialog->alpha(), 0);
    EXPECT_FALSE(dialog->visible());
}

TEST_F(GameCallsTest, ShortRotationToZeroFrom350TurnsTheShortWayWithASpring) {
    auto item = rt::Sprite::make();
    item->setRotation(350);
    // Elastic.easeOut swings past the end value before it settles.
    ExtendedTween::to(item, 1, obj({{"shortRotation", rt::Value(obj({{"rotation", 0}}))}, {"ease", Elastic::easeOut()}}));
    double widest = 0;
    for (int i = 0; i < 70; ++i) {
        frames(1);
        widest = std::max(widest, std::abs(item->rotation()));
    }
    // A turn the long way would pass through angles far above 20, so a widest absolute angle under
    // 20 shows a 10-degree turn plus spring.
    EXPECT_LT(widest, 20);  // never the long way round
    EXPECT_EQ(item->rotation(), 0);
}

TEST_F(GameCallsTest, ShortRotationReachesTheNearestEquivalentAngle) {
    // reached is start plus the nearest equivalent change, e.g. 10 to 350 is +340, taken as -20,
    // giving -10. A half turn of exactly 180 goes negative from 0 to 180 and positive from 0 to
    // -180. Text "90" is a relative amount, 10 + 90 = 100. In radians, 4.0 is more than pi from 0,
    // so 4.0 - 2pi is reached.
    struct Case {
        double start;
        rt::Value end;
        bool radians;
        double reached;
    } cases[] = {
        {10, 350, false, -10},      {0, 190, false, -170},     {0, 180, false, -180},
        {0, -180, false, 180},      {10, "90", false, 100},    {0, 3.0, true, 3.0},
        {0, 4.0, true, 4.0 - 6.283185307179586},
    };
    for (const auto& c : cases) {
        auto target = obj({{"rotation", c.start}});
        auto value = obj({{"rotation", c.end}});
        if (c.radians) value->set("useRadians", true);
        // With useFrames and a duration of 2, the frames(2) below end the tween, so the value read
        // is its final one.
        ExtendedTween::to(target, 2, obj({{"shortRotation", rt::Value(value)}, {"useFrames", true}}));
        frames(2);
        EXPECT_NEAR(num(target, "rotation"), c.reached, 1e-12) << c.start << " to " << c.end;
    }
}
