// Batches with a stagger, queries of the live tweens, bulk kills, pauses and
// the global time scale.
#include "PluginTestSupport.h"
#include "rt/display/Sprite.h"

using namespace tween;
using namespace marbek::testing;

class ControlsTest : public PluginsTest {
protected:
    // Converts object pointers into values, the form the batch functions take for their targets.
    static std::vector<rt::Value> targets(const std::vector<rt::ObjectPtr>& objects) {
        return std::vector<rt::Value>(objects.begin(), objects.end());
    }
};

// Delay 2 with a stagger of 3 gives starts at frames 2, 5 and 8. Each tween lasts 4 frames, so
// they complete at 6, 9 and 12. onCompleteAll fires in frame 12, after the last tween's own
// callback.
TEST_F(ControlsTest, AllToStaggersAndCallsOnCompleteAllAfterTheLast) {
    std::vector<rt::ObjectPtr> objects = {obj({{"x", 0}}), obj({{"x", 0}}), obj({{"x", 0}})};
    std::vector<std::pair<std::string, double>> calls;  // (what, frame)
    // Records the callback's name with its first parameter and the root frame at the moment of the
    // call.
    auto own = rt::fn([&](const rt::Args& a) { calls.emplace_back("own " + a.at(0).toString(), Tween::rootFrame); });
    std::vector<ExtendedTweenPtr> tweens;
    auto all = rt::fn([&](const rt::Args& a) {
        calls.emplace_back("all " + a.at(0).toString(), Tween::rootFrame);
        // When onCompleteAll runs, every tween of the batch must already be finished.
        for (auto& t : tweens) EXPECT_TRUE(t->gc);
    });
    auto vars = frameVars({{"x", 100}, {"delay", 2}, {"onComplete", rt::Value(own)},
                           {"onCompleteParams", rt::Value(rt::Array::make({"p"}))}});
    // The arguments are targets, duration 4, the shared vars, stagger 3, then onCompleteAll and
    // its parameter array.
    tweens = ExtendedTween::allTo(targets(objects), 4, rt::Value(vars), 3, rt::Value(all),
                                  rt::Value(rt::Array::make({"q"})));
    ASSERT_EQ(tweens.size(), 3u);
    const double delays[] = {2, 5, 8};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tweens[i]->delay(), delays[i]);
        EXPECT_EQ(tweens[i]->target, objects[i]);
    }
    EXPECT_EQ(vars->get("delay").toNumber(), 2) << "the caller's options are copied, not changed";
    // Each tween's vars hold the very same callback object, not a wrapper.
    EXPECT_EQ(tweens[0]->vars->get("onComplete").asFunction(), own);
    frames(12);
    using Call = std::pair<std::string, double>;
    EXPECT_EQ(calls, (std::vector<Call>{{"own p", 6}, {"own p", 9}, {"own p", 12}, {"all q", 12}}));
    // The last target, started at frame 8, reaches its end value in frame 12.
    EXPECT_EQ(num(objects[2], "x"), 100);
}

TEST_F(ControlsTest, AllFromAndAllFromTo) {
    std::vector<rt::ObjectPtr> objects = {obj({{"x", 100}}), obj({{"x", 100}})};
    auto vars = frameVars({{"x", 0}});
    // A from-tween renders its start at once, so both objects drop to 0. With stagger 1 and 2
    // frames each, both are back at 100 within 3 frames.
    ExtendedTween::allFrom(targets(objects), 2, rt::Value(vars), 1);
    EXPECT_EQ(num(objects[0], "x"), 0) << "rendered at once";
    EXPECT_EQ(num(objects[1], "x"), 0);
    // allFrom writes runBackwards into the caller's own vars object.
    EXPECT_TRUE(vars->get("runBackwards").toBoolean());
    frames(3);
    EXPECT_EQ(num(objects[0], "x"), 100);
    EXPECT_EQ(num(objects[1], "x"), 100);

    std::vector<rt::ObjectPtr> others = {obj({{"x", 7}}), obj({{"x", 7}})};
    auto from = obj({{"x", 0}, {"immediateRender", true}});
    // No stagger is given, so both tweens run together from 0 to 50 over 2 frames.
    auto tweens = ExtendedTween::allFromTo(targets(others), 2, rt::Value(from), rt::Value(frameVars({{"x", 50}})));
    // The immediateRender in the from object puts 0 in place before any frame runs.
    EXPECT_EQ(num(others[1], "x"), 0);
    // Both tweens get the same from object as startAt, not one copy each.
    EXPECT_EQ(tweens[0]->vars->get("startAt").object(), from);
    EXPECT_EQ(tweens[1]->vars->get("startAt").object(), from);
    frames(1);
    // One frame of two gives 25.
    EXPECT_EQ(num(others[0], "x"), 25);
    frames(1);
    EXPECT_EQ(num(others[1], "x"), 50);
}

TEST_F(ControlsTest, QueriesListLiveTweensNewestFirst) {
    auto a = obj({{"x", 0}, {"y", 0}});
    auto b = obj({{"x", 0}});
    EXPECT_TRUE(ExtendedTween::getTweensOf(rt::Value(a)).empty());
    EXPECT_FALSE(ExtendedTween::isTweening(rt::Value(a)));

    // overwrite 0 keeps earlier tweens of a alive when later ones are made on the same target.
    auto a1 = ExtendedTween::to(rt::Value(a), 10, rt::Value(frameVars({{"x", 10}, {"overwrite", 0}})));
    auto b1 = ExtendedTween::to(rt::Value(b), 10, rt::Value(frameVars({{"x", 10}})));
    auto a2 = ExtendedTween::to(rt::Value(a), 10, rt::Value(frameVars({{"y", 10}, {"overwrite", 0}})));
    auto a3 = ExtendedTween::to(rt::Value(a), 10, rt::Value(frameVars({{"y", 5}, {"overwrite", 0}})));
    a2->kill();
    // The killed a2 is left out, and a's tweens come newest first.
    EXPECT_EQ(ExtendedTween::getTweensOf(rt::Value(a)), (std::vector<TweenPtr>{a3, a1}));
    // b1 was made before a3, yet it comes after both tweens of a, so this list is not in overall
    // creation order.
    EXPECT_EQ(ExtendedTween::getAllTweens(), (std::vector<TweenPtr>{a3, a1, b1}));

    // Starting now counts as tweening; a tween that starts later does not, until it runs.
    EXPECT_TRUE(ExtendedTween::isTweening(rt::Value(a)));
    auto later = obj({{"x", 0}});
    // With delay 3 and 4 frames it starts at frame 3 and ends at frame 7, well inside the 14
    // frames run below.
    ExtendedTween::to(rt::Value(later), 4, rt::Value(frameVars({{"x", 1}, {"delay", 3}})));
    EXPECT_FALSE(ExtendedTween::isTweening(rt::Value(later)));
    frames(4);
    EXPECT_TRUE(ExtendedTween::isTweening(rt::Value(later)));
    frames(10);
    EXPECT_FALSE(ExtendedTween::isTweening(rt::Value(later)));
    // The 10-frame tweens of a and b have also ended by now, so nothing is left.
    EXPECT_TRUE(ExtendedTween::getAllTweens().empty());
}

TEST_F(ControlsTest, KillAllSelectsTweensAndDelayedCalls) {
    // When both flags are false, everything is killed, the same as when both are true.
    struct Case {
        bool tweens, delayedCalls;
        bool tweensKilled, callsKilled;
    } cases[] = {{true, true, true, true}, {true, false, true, false}, {false, true, false, true}, {false, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tweens " << c.tweens << ", delayed calls " << c.delayedCalls);
        SetUp();
        CallLog log;
        // One tween and one delayed call are made through each class, to show that killAll reaches
        // all four.
        auto t1 = ExtendedTween::to(rt::Value(obj({{"x", 0}})), 10, rt::Value(frameVars({{"x", 1}})));
        auto t2 = Tween::to(rt::Value(obj({{"x", 0}})), 10, rt::Value(frameVars({{"x", 1}})));
        auto d1 = ExtendedTween::delayedCall(5, rt::Value(log.recorder("d1")), rt::Value::null(), true);
        auto d2 = Tween::delayedCall(5, rt::Value(log.recorder("d2")), rt::Value::null(), true);
        frames(1);
        ExtendedTween::killAll(false, c.tweens, c.delayedCalls);
        EXPECT_EQ(t1->gc, c.tweensKilled);
        EXPECT_EQ(t2->gc, c.tweensKilled);
        EXPECT_EQ(d1->gc, c.callsKilled);
        EXPECT_EQ(d2->gc, c.callsKilled);
        frames(10);
        // Ten more frames pass the 5-frame delay, so each surviving call fires exactly once.
        EXPECT_EQ(log.calls.size(), c.callsKilled ? 0u : 2u);
    }
}

TEST_F(ControlsTest, KillAllCompletingRunsCallbacksAndDisablesReversedTweens) {
    CallLog log;
    auto target = obj({{"x", 0}});
    auto tw = ExtendedTween::to(rt::Value(target), 10,
                                rt::Value(frameVars({{"x", 100}, {"onComplete", rt::Value(log.recorder("done"))}})));
    // This delayed call is due in 50 frames, long after the tween would end.
    auto call = ExtendedTween::delayedCall(50, rt::Value(log.recorder("call")), rt::Value::null(), true);
    // A reversed tween is not finished by rendering it to its end.
    auto back = obj({{"x", 0}});
    auto reversed = ExtendedTween::to(rt::Value(back), 10, rt::Value(frameVars({{"x", 100}})));
    frames(5);
    reversed->reverse();
    // Completing rather than just killing: the tween renders to x 100 and fires onComplete, and
    // the delayed call fires too, with its record coming before the tween's.
    ExtendedTween::killAll(true);
    EXPECT_EQ(num(target, "x"), 100);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"call", "done"}));
    EXPECT_TRUE(tw->gc);
    EXPECT_TRUE(call->gc);
    // The reversed tween, at 5 of 10 frames, is still rendered to its forward end of 100 and then
    // stays there.
    EXPECT_EQ(num(back, "x"), 100);
    EXPECT_TRUE(reversed->gc);
    frames(3);
    EXPECT_EQ(num(back, "x"), 100) << "a killed tween does not run back";
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST_F(ControlsTest, KillChildTweensOfTouchesOnlyDisplayObjectsInside) {
    struct Case {
        bool complete;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complete ? "completing" : "killing");
        SetUp();
        // child sits inside parent and grandchild inside child; outside and plain are not in the
        // tree.
        auto parent = rt::Sprite::make();
        auto child = rt::Sprite::make();
        auto grandchild = rt::Sprite::make();
        auto outside = rt::Sprite::make();
        parent->addChild(child);
        child->addChild(grandchild);
        auto plain = obj({{"x", 0}});
        auto onParent = ExtendedTween::to(rt::Value(parent), 10, rt::Value(frameVars({{"x", 100}})));
        auto onChild = ExtendedTween::to(rt::Value(child), 10, rt::Value(frameVars({{"x", 100}})));
        auto onGrandchild = ExtendedTween::to(rt::Value(grandchild), 10, rt::Value(frameVars({{"x", 100}})));
        auto onOutside = ExtendedTween::to(rt::Value(outside), 10, rt::Value(frameVars({{"x", 100}})));
        auto onPlain = ExtendedTween::to(rt::Value(plain), 10, rt::Value(frameVars({{"x", 100}})));
        // After 2 of 10 frames every x is 20.
        frames(2);
        // Even with the child's tween reversed, completing it still sends it to 100.
        onChild->reverse();
        ExtendedTween::killChildTweensOf(parent, c.complete);
        EXPECT_TRUE(onChild->gc);
        EXPECT_TRUE(onGrandchild->gc);
        EXPECT_FALSE(onParent->gc);
        EXPECT_FALSE(onOutside->gc);
        EXPECT_FALSE(onPlain->gc);
        // Killing leaves the children where they were at 20; completing renders them to 100.
        const double end = c.complete ? 100 : 20;
        EXPECT_EQ(grandchild->x(), end);
        EXPECT_EQ(child->x(), end);
        frames(2);
        EXPECT_EQ(child->x(), end) << "stays where it was left";
        // The parent's own tween keeps running: 4 of 10 frames gives 40.
        EXPECT_EQ(parent->x(), 40);
    }
}

TEST_F(ControlsTest, PauseAllAndResumeAllShiftTweensByThePause) {
    CallLog log;
    auto target = obj({{"x", 0}});
    auto tw = ExtendedTween::to(rt::Value(target), 10, rt::Value(frameVars({{"x", 100}})));
    auto call = ExtendedTween::delayedCall(6, rt::Value(log.recorder("call")), rt::Value::null(), true);
    frames(3);
    // 3 of 10 frames gives 30.
    EXPECT_EQ(num(target, "x"), 30);
    ExtendedTween::pauseAll();
    EXPECT_TRUE(tw->paused());
    EXPECT_TRUE(call->paused());
    // Five paused frames move nothing, and the call does not fire.
    frames(5);
    EXPECT_EQ(num(target, "x"), 30);
    EXPECT_TRUE(log.calls.empty());
    ExtendedTween::resumeAll();
    frames(1);
    // One frame after resume is the 4th running frame of 10, so x is 40; counting the paused
    // frames as well would give frame 9.
    EXPECT_EQ(num(target, "x"), 40) << "no jump over the pause";
    frames(1);
    EXPECT_TRUE(log.calls.empty());
    frames(1);
    // The call had 3 running frames before the pause and needs 3 more after the resume, so it
    // fires on the third frame.
    EXPECT_EQ(log.calls.size(), 1u) << "the call is due 6 frames of running after its start";
    frames(2);
    // 3 + 1 + 1 + 1 + 2 = 8 running frames of 10, so x is 80.
    EXPECT_EQ(num(target, "x"), 80);

    // The flags choose which kind is paused.
    ExtendedTween::pauseAll(true, false);
    // This call is made after the tween-only pause, so it is paused only by the second pauseAll,
    // which covers delayed calls alone.
    auto dc = ExtendedTween::delayedCall(1, rt::Value(log.recorder("second")), rt::Value::null(), true);
    ExtendedTween::pauseAll(false, true);
    EXPECT_TRUE(tw->paused());
    EXPECT_TRUE(dc->paused());
    // Resuming tweens only leaves the delayed call paused.
    ExtendedTween::resumeAll(true, false);
    EXPECT_FALSE(tw->paused());
    EXPECT_TRUE(dc->paused());
}

TEST_F(ControlsTest, GlobalTimeScaleSpeedsTimeWithoutAJump) {
    EXPECT_EQ(ExtendedTween::globalTimeScale(), 1);
    // A scale of 0 is stored as 0.0001, both as the global setting and on the frames root.
    ExtendedTween::setGlobalTimeScale(0);
    ASSERT_TRUE(Tween::rootTimeline) << "setting the scale sets the clock up";
    EXPECT_EQ(ExtendedTween::globalTimeScale(), 0.0001);
    EXPECT_EQ(Tween::rootFramesTimeline->cachedTimeScale, 0.0001);
    ExtendedTween::setGlobalTimeScale(1);

    // In frames: 4 of 10 frames done, then twice as fast.
    auto target = obj({{"x", 0}});
    auto tw = ExtendedTween::to(rt::Value(target), 10, rt::Value(frameVars({{"x", 100}})));
    frames(4);
    // The speed is doubled after 4 of 10 frames.
    ExtendedTween::setGlobalTimeScale(2);
    // Re-renders the frames root at the time it now reports under the new scale, to check that the
    // change itself does not move the playhead.
    Tween::rootFramesTimeline->renderTime(
        (Tween::rootFrame - Tween::rootFramesTimeline->cachedStartTime) * Tween::rootFramesTimeline->cachedTimeScale);
    EXPECT_EQ(num(target, "x"), 40) << "the root's time is unchanged at the moment of the change";
    frames(1);
    // One frame at double speed covers two frames of the tween, 6 of 10, so x is 60; the next two
    // frames reach 10 of 10.
    EXPECT_EQ(num(target, "x"), 60);
    frames(2);
    EXPECT_EQ(num(target, "x"), 100);
    EXPECT_TRUE(tw->gc);
    ExtendedTween::setGlobalTimeScale(1);

    // In seconds: half of one second done, the other half then takes a quarter second.
    auto secs = obj({{"x", 0}});
    int doneAt = -1;
    ExtendedTween::to(rt::Value(secs), 1,
                      rt::Value(obj({{"x", 100}, {"ease", linear()}, {"onComplete", rt::fn([&] { doneAt = rt::getTimer(); })}})));
    const int startedAt = rt::getTimer();
    while (rt::getTimer() - startedAt < 500) frames(1);
    const double before = num(secs, "x");
    const int changedAt = rt::getTimer();
    // Doubling the speed halfway through a 1 s tween measured in real milliseconds.
    ExtendedTween::setGlobalTimeScale(2);
    frames(1);
    EXPECT_GT(num(secs, "x"), before);
    // If frames are 1000/60 ms apart, as the tolerance below assumes, one doubled frame moves x by
    // about 3.3 of 100.
    EXPECT_LT(num(secs, "x"), before + 5) << "one frame at double speed, not a jump";
    while (doneAt < 0 && rt::getTimer() - changedAt < 2000) frames(1);
    // The rest of the second takes half its real time: changed at 500 ms after the start, (1000 −
    // 500) / 2 = 250 ms.
    const double remaining = (1000 - (changedAt - startedAt)) / 2.0;
    // The tolerance allows one frame of 1000/60 ms plus 1 ms for whole-millisecond timer readings.
    EXPECT_NEAR(doneAt - changedAt, remaining, 1000.0 / 60 + 1);
}
