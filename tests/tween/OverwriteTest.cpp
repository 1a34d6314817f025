// Overwrite management: what a new tween does to the older tweens of its
// target, in each mode and against each kind of sibling.
#include "TweenTestSupport.h"
#include "tween/SimpleTimeline.h"

using namespace tween;
using namespace marbek::testing;

class OverwriteTest : public TweenTest {
protected:
    void SetUp() override {
        TweenTest::SetUp();
        ExtendedTween::initClass();
    }
    static rt::ObjectPtr frameVars(std::initializer_list<std::pair<const char*, rt::Value>> props, int overwrite,
                                   double delay = 0) {
        auto v = obj(props);
        v->set("useFrames", true);
        v->set("overwrite", overwrite);
        if (delay) v->set("delay", delay);
        return v;
    }
};

// Siblings: A moves x and y, D moves z, both from frame 0; C moves w and is
// created after the new tween B, which moves x (or x and y) from frame 5.
TEST_F(OverwriteTest, ModesAgainstTheKindsOfSiblings) {
    struct Case {
        int mode;
        bool bMovesY;
        bool aDisabled, dDisabled, cDisabled;
        bool aKeepsX, aKeepsY;
    } cases[] = {
        {OverwriteManager::NONE, false, false, false, false, true, true},
        {OverwriteManager::ALL_IMMEDIATE, false, true, true, false, false, false},
        {OverwriteManager::AUTO, false, false, false, false, false, true},
        {OverwriteManager::AUTO, true, true, false, false, false, false},
        {OverwriteManager::CONCURRENT, false, true, true, true, false, false},
        {OverwriteManager::ALL_ONSTART, false, true, true, true, false, false},
        {OverwriteManager::PREEXISTING, false, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.bMovesY ? " with y" : ""));
        auto target = obj({{"x", 0}, {"y", 0}, {"z", 0}, {"w", 0}});
        auto a = Tween::to(target, 20, frameVars({{"x", 100}, {"y", 100}}, 0));
        auto d = Tween::to(target, 20, frameVars({{"z", 100}}, 0));
        auto bVars = frameVars({{"x", -100}}, c.mode, 5);
        if (c.bMovesY) bVars->set("y", -100);
        auto b = Tween::to(target, 10, bVars);
        auto cTween = Tween::to(target, 20, frameVars({{"w", 100}}, 0));
        frames(5);
        // B initialises only when its delay has passed (at its first local time above 0).
        if (c.mode != OverwriteManager::ALL_IMMEDIATE) {
            EXPECT_FALSE(a->gc);
            EXPECT_TRUE(a->propTweenLookup.has("x"));
        }
        frames(1);
        ASSERT_TRUE(b->initted);
        EXPECT_EQ(a->gc, c.aDisabled);
        EXPECT_EQ(d->gc, c.dDisabled);
        EXPECT_EQ(cTween->gc, c.cDisabled);
        EXPECT_FALSE(b->gc);
        if (!c.aDisabled) {
            EXPECT_EQ(a->propTweenLookup.has("x"), c.aKeepsX);
            EXPECT_EQ(a->propTweenLookup.has("y"), c.aKeepsY);
        }
        if (c.mode == OverwriteManager::AUTO) {
            ASSERT_TRUE(a->_overwrittenProps);
            EXPECT_TRUE(hasName(*a->_overwrittenProps, "x"));
        }
        frames(9);  // frame 15: B's last render, after every older tween's
        EXPECT_EQ(num(target, "x"), -100);
    }
}

// Two tweens of one property made in the same frame initialise in the same
// render, the older first: the newer takes the property from the older.
TEST_F(OverwriteTest, SameFrameTweensTheNewerWins) {
    auto target = obj({{"x", 0}});
    auto older = ExtendedTween::to(target, 10, obj({{"x", 100}, {"useFrames", true}}));
    auto newer = ExtendedTween::to(target, 10, obj({{"x", -100}, {"useFrames", true}}));
    frames(1);
    EXPECT_TRUE(older->gc);
    EXPECT_FALSE(newer->gc);
    frames(9);
    EXPECT_EQ(num(target, "x"), -100);
}

// A zero-duration tween does not overwrite a tween that starts with it, but
// does overwrite one that started earlier.
TEST_F(OverwriteTest, ZeroDurationTweenSparesASiblingStartingWithIt) {
    struct Case {
        int mode;
        int framesBefore;
        bool runningDisabled, runningKeepsX;
    } cases[] = {
        {OverwriteManager::AUTO, 0, false, true},
        {OverwriteManager::CONCURRENT, 0, false, true},
        {OverwriteManager::AUTO, 3, false, false},
        {OverwriteManager::CONCURRENT, 3, true, false},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " after " << c.framesBefore << " frames");
        auto target = obj({{"x", 0}, {"y", 0}});
        auto running = Tween::to(target, 10,
                                 obj({{"x", 100}, {"y", 100}, {"useFrames", true}, {"immediateRender", true}}));
        ASSERT_TRUE(running->initted);
        frames(c.framesBefore);
        auto zero = Tween::to(target, 0, obj({{"x", 50}, {"useFrames", true}, {"overwrite", c.mode}}));
        ASSERT_TRUE(zero->initted);
        EXPECT_EQ(running->gc, c.runningDisabled);
        if (!c.runningDisabled) {
            EXPECT_EQ(running->propTweenLookup.has("x"), c.runningKeepsX);
        }
    }
}

// A sibling under another timeline is compared on the common root, unless
// that timeline is paused.
TEST_F(OverwriteTest, CousinUnderAnotherTimelineIsSparedOnlyWhenItsTimelineIsPaused) {
    for (bool pausedParent : {false, true}) {
        SetUp();
        SCOPED_TRACE(pausedParent);
        auto target = obj({{"x", 0}});
        auto timeline = SimpleTimeline::make(rt::Value(obj({})));
        auto cousin = Tween::to(target, 10, obj({{"x", 100}, {"timeline", rt::Value(timeline)}}));
        if (pausedParent) timeline->pause();
        rt::Loop::instance().advance(500);
        auto newer = Tween::to(target, 1, obj({{"x", -100}}));
        rt::Loop::instance().advance(100);
        ASSERT_TRUE(newer->initted);
        EXPECT_EQ(cousin->propTweenLookup.has("x") || !cousin->initted, pausedParent);
        EXPECT_EQ(cousin->_overwrittenProps.has_value() && hasName(*cousin->_overwrittenProps, "x"), !pausedParent);
    }
}

// Plug-in entries: a path of x and y is one record for both names, so a new
// path takes the whole plug-in; a rotation is its own record.
TEST_F(OverwriteTest, PluginRecordsAreOverwrittenByName) {
    auto target = obj({{"x", 0}, {"y", 0}, {"rotation", 0}});
    auto pathVars = [](double x, double y) {
        return rt::Value(rt::Array::make({rt::Value(obj({{"x", x}, {"y", y}}))}));
    };
    auto first = ExtendedTween::to(target, 20, obj({{"bezierThrough", pathVars(100, 100)}, {"useFrames", true}}));
    frames(5);
    auto second = ExtendedTween::to(target, 10, obj({{"bezierThrough", pathVars(0, 0)}, {"useFrames", true}}));
    frames(1);
    EXPECT_TRUE(first->gc);
    frames(9);
    EXPECT_EQ(num(target, "x"), 0);
    EXPECT_EQ(num(target, "y"), 0);

    auto both = ExtendedTween::to(target, 20,
                                  obj({{"bezier", pathVars(100, 100)},
                                       {"shortRotation", rt::Value(obj({{"rotation", 90}}))},
                                       {"useFrames", true}}));
    frames(5);
    ExtendedTween::to(target, 10, obj({{"shortRotation", rt::Value(obj({{"rotation", 0}}))}, {"useFrames", true}}));
    frames(1);
    EXPECT_FALSE(both->gc);
    EXPECT_FALSE(both->propTweenLookup.has("rotation"));
    EXPECT_TRUE(both->propTweenLookup.has("x") && both->propTweenLookup.has("y"));
    ExtendedTween::to(target, 10,
                      obj({{"bezierThrough", rt::Value(rt::Array::make({rt::Value(obj({{"x", -50}}))}))},
                           {"useFrames", true}}));
    frames(1);
    EXPECT_FALSE(both->gc);
    EXPECT_FALSE(both->propTweenLookup.has("x"));
    EXPECT_TRUE(both->propTweenLookup.has("y"));
    frames(14);
    EXPECT_EQ(num(target, "x"), -50);
    EXPECT_EQ(num(target, "y"), 100);
    EXPECT_EQ(num(target, "rotation"), 0);
}
