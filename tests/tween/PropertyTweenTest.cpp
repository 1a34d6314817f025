// Property tweens: absolute and relative values, from, zero-duration and
// immediate renders, start values read late, kills and the list of tweens
// by target.
#include "TweenTestSupport.h"

using namespace tween;
using namespace marbek::testing;

class PropertyTweenTest : public TweenTest {};

TEST_F(PropertyTweenTest, NumbersAreEndValuesAndOtherValuesRelativeAmounts) {
    struct Case {
        rt::Value value;
        double end;
    } cases[] = {{100, 100}, {"100", 130}, {"-10", 20}, {-10.5, -10.5}, {true, 31}};
    for (const auto& c : cases) {
        auto target = obj({{"x", 30}});
        Tween::to(target, 3, obj({{"x", c.value}, {"useFrames", true}}));
        frames(3);
        EXPECT_EQ(num(target, "x"), c.end) << c.value;
    }
}

TEST_F(PropertyTweenTest, FromRendersTheGivenValuesAtOnceAndTweensBack) {
    auto target = obj({{"alpha", 0.8}});
    auto vars = obj({{"alpha", 0}, {"useFrames", true}, {"ease", linear()}});
    Tween::from(target, 4, vars);
    EXPECT_EQ(num(target, "alpha"), 0);
    EXPECT_TRUE(vars->get("runBackwards").toBoolean());
    frames(2);
    EXPECT_DOUBLE_EQ(num(target, "alpha"), 0.4);
    frames(2);
    EXPECT_DOUBLE_EQ(num(target, "alpha"), 0.8);
}

TEST_F(PropertyTweenTest, ZeroDurationAndImmediateRenders) {
    struct Case {
        const char* name;
        double duration;
        rt::Value delay;
        rt::Value immediateRender;
        std::vector<std::string> atConstruction;
        bool disabledAtConstruction;
        double xAtConstruction;
        std::vector<std::string> afterFrames;
    } cases[] = {
        {"zero, no delay", 0, 0, rt::Value(), {"start", "update", "complete"}, true, 100,
         {"start", "update", "complete"}},
        {"zero, delayed", 0, 3, rt::Value(), {}, false, 0, {"start", "update", "complete"}},
        {"zero, delayed, immediate", 0, 3, true, {"start", "update", "complete"}, true, 100,
         {"start", "update", "complete"}},
        // Not rendered at construction, but its start has passed by the first frame.
        {"zero, immediate false", 0, 0, false, {}, false, 0, {"start", "update", "complete"}},
        {"one, immediate", 10, 0, true, {"update"}, false, 0, {"update", "start", "update", "update", "update"}},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        auto target = obj({{"x", 0}});
        CallLog log;
        auto vars = obj({{"x", 100},
                         {"useFrames", true},
                         {"delay", c.delay},
                         {"onStart", log.recorder("start")},
                         {"onUpdate", log.recorder("update")},
                         {"onComplete", log.recorder("complete")}});
        if (!c.immediateRender.isUndefined()) vars->set("immediateRender", c.immediateRender);
        auto tw = Tween::to(target, c.duration, vars);
        EXPECT_EQ(log.calls, c.atConstruction);
        EXPECT_EQ(tw->gc, c.disabledAtConstruction);
        EXPECT_EQ(num(target, "x"), c.xAtConstruction);
        frames(2);
        if (c.delay.toNumber() > 0 && !c.immediateRender.toBoolean()) {
            EXPECT_EQ(log.calls, c.atConstruction) << "nothing before the delay ends";
        }
        frames(1);
        EXPECT_EQ(log.calls, c.afterFrames);
    }
}

TEST_F(PropertyTweenTest, StartValuesAreReadWhenTheTweenStarts) {
    auto target = obj({{"x", 0}});
    Tween::to(target, 10, obj({{"x", 100}, {"useFrames", true}, {"delay", 5}, {"ease", linear()}}));
    frames(3);
    target->set("x", 50);
    frames(7);  // frame 10: half way
    EXPECT_EQ(num(target, "x"), 75);
}

TEST_F(PropertyTweenTest, KillVarsStopsNamedPropertiesAndAnEmptiedTweenIsDisabledByKillTweensOf) {
    auto target = obj({{"x", 0}, {"y", 0}});
    auto tw = Tween::to(target, 10, obj({{"x", 100}, {"y", 100}, {"useFrames", true}, {"ease", linear()}}));
    frames(2);
    tw->killVars(rt::Value(obj({{"x", true}})));
    ASSERT_TRUE(tw->_overwrittenProps);
    EXPECT_EQ(*tw->_overwrittenProps, NameList{"x"});
    frames(2);
    EXPECT_EQ(num(target, "x"), 20);
    EXPECT_EQ(num(target, "y"), 40);
    EXPECT_FALSE(tw->gc);
    Tween::killTweensOf(target, false, obj({{"y", true}}));
    EXPECT_TRUE(tw->gc);
    frames(1);
    EXPECT_EQ(num(target, "y"), 40);
}

TEST_F(PropertyTweenTest, KillTweensOfWithCompleteRendersEachLiveTweenToItsEnd) {
    auto target = obj({{"x", 0}, {"y", 0}});
    CallLog log;
    auto a = Tween::to(target, 10,
                       obj({{"x", 100}, {"useFrames", true}, {"overwrite", 0}, {"onComplete", log.recorder("a")}}));
    auto b = Tween::to(target, 20,
                       obj({{"y", 50}, {"useFrames", true}, {"overwrite", 0}, {"onComplete", log.recorder("b")}}));
    frames(1);
    Tween::killTweensOf(target, true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"b", "a"}));  // newest first
    EXPECT_EQ(num(target, "x"), 100);
    EXPECT_EQ(num(target, "y"), 50);
    EXPECT_TRUE(a->gc && b->gc);
    EXPECT_FALSE(Tween::masterList.find(target.get()));
}

// A completion callback that starts the next move of the same object: the
// new tween stays listed for the object, so a later kill still finds it.
TEST_F(PropertyTweenTest, KillTweensOfKeepsATweenStartedByACompletionCallback) {
    ExtendedTween::initClass();  // overwrite mode AUTO: new tweens join the target's list
    auto target = obj({{"x", 0}});
    TweenPtr next;
    Tween::to(target, 10, obj({{"x", 100}, {"useFrames", true}, {"onComplete", rt::fn([&] {
                                   next = Tween::to(target, 10, obj({{"x", 0}, {"useFrames", true}}));
                               })}}));
    frames(1);
    Tween::killTweensOf(target, true);
    ASSERT_TRUE(next);
    const auto* listed = Tween::masterList.find(target.get());
    ASSERT_TRUE(listed);
    EXPECT_EQ(*listed, MasterList::Tweens{next});
    Tween::killTweensOf(target);
    EXPECT_TRUE(next->gc);
    EXPECT_FALSE(Tween::masterList.find(target.get()));
}

TEST_F(PropertyTweenTest, RefusedTweenLeavesNothingBehind) {
    Tween::to(obj({}), 0, obj({}));  // the clock
    const auto rootFirst = Tween::rootTimeline->_firstChild;
    for (const rt::Value& target : {rt::Value::null(), rt::Value(), rt::Value(5)}) {
        EXPECT_THROW(Tween::to(target, 1, obj({{"x", 1}})), rt::TypeError);
    }
    try {
        Tween::to(rt::Value::null(), 1, obj({}));
    } catch (const rt::TypeError& e) {
        EXPECT_STREQ(e.what(), "Cannot tween a null object.");
    }
    EXPECT_THROW(Tween::to(obj({}), 1, rt::Value::null()), rt::TypeError);
    EXPECT_EQ(Tween::rootTimeline->_firstChild, rootFirst);
    EXPECT_EQ(Tween::masterList.size(), 1u);
}

TEST_F(PropertyTweenTest, DelayedCallCallsWithParamsAndCanBeKilled) {
    std::vector<int> got;
    auto call = rt::fn([&](int a, int b) { got = {a, b}; });
    Tween::delayedCall(3, call, rt::Value(rt::Array::make({7, 8})), true);
    frames(2);
    EXPECT_TRUE(got.empty());
    frames(1);
    EXPECT_EQ(got, (std::vector<int>{7, 8}));

    got.clear();
    Tween::delayedCall(3, call, rt::Value(rt::Array::make({1, 2})), true);
    Tween::killDelayedCallsTo(call);
    frames(5);
    EXPECT_TRUE(got.empty());
}

TEST_F(PropertyTweenTest, ReservedKeysAreNeverTweened) {
    auto target = obj({{"x", 0}, {"data", 5}, {"delay", 5}});
    Tween::to(target, 2, obj({{"x", 10}, {"data", 9}, {"useFrames", true}}));
    frames(2);
    EXPECT_EQ(num(target, "x"), 10);
    EXPECT_EQ(num(target, "data"), 5);
    EXPECT_TRUE(Tween::isReservedKey("timeScale"));
    EXPECT_FALSE(Tween::isReservedKey("timeScale", true));
}

// A tween of a tween animates its timeScale instead of taking it as its own.
TEST_F(PropertyTweenTest, TweenOfATweenTweensItsTimeScale) {
    ExtendedTween::initClass();
    auto inner = ExtendedTween::to(obj({{"x", 0}}), 100, obj({{"x", 100}, {"useFrames", true}}));
    auto outer = Tween::to(inner, 4, obj({{"timeScale", 3}, {"useFrames", true}, {"ease", linear()}}));
    EXPECT_EQ(outer->cachedTimeScale, 1);
    frames(2);
    EXPECT_DOUBLE_EQ(inner->timeScale(), 2);
}

// A tween that leaves its timeline lets go of its old neighbour there: the
// tween of a tween holds its target, and the target, had it kept its link to
// the tween after it, would hold that tween back, so neither would ever go.
TEST_F(PropertyTweenTest, FinishedTweenOfATweenAndItsTargetAreFreed) {
    ExtendedTween::initClass();
    std::weak_ptr<ExtendedTween> innerGone;
    std::weak_ptr<Tween> outerGone;
    {
        auto inner = ExtendedTween::to(obj({{"x", 0}}), 2, obj({{"x", 100}, {"useFrames", true}}));
        auto outer = Tween::to(inner, 4, obj({{"timeScale", 3}, {"useFrames", true}}));
        innerGone = inner;
        outerGone = outer;
    }
    frames(8);
    ASSERT_TRUE(outerGone.lock() && outerGone.lock()->gc);  // both ran to their end
    Tween::masterList.clear();                                 // the only other holder of finished tweens
    EXPECT_TRUE(outerGone.expired());
    EXPECT_TRUE(innerGone.expired());
}

// The reserved keys as scripts read them: each option key maps to 1, and a
// tweened property is not among them.
TEST(ReservedProps, OptionKeysMapToOneAndPropertiesAreAbsent) {
    const auto& reserved = tween::Tween::_reservedProps;
    for (const char* key : {"ease", "delay", "onComplete", "timeScale", "repeatDelay", "reversed"})
        EXPECT_EQ(reserved->get(key), rt::Value(1)) << key;
    for (const char* key : {"x", "alpha", "tint"}) EXPECT_TRUE(reserved->get(key).isUndefined()) << key;
}
