// Extended tweens: repeats, yoyo and repeat delays, changing destinations,
// speed and progress, start states and events.
#include "TweenTestSupport.h"

using namespace tween;
using namespace marbek::testing;

// Cases that loop call SetUp again for each pass, or reset the loop and engine directly, so no
// tween from an earlier pass runs on.
class ExtendedTweenTest : public TweenTest {};

TEST_F(ExtendedTweenTest, RepeatsFireWhenTheTotalTimePassesEachCycle) {
    auto target = obj({{"x", 0}});
    std::vector<int> repeatsAt;
    int completes = 0;
    // Each repeat records the root frame it fired on; the expected 11 and 21 show it fires on the
    // first frame past each boundary, not on frames 10 and 20.
    auto tw = ExtendedTween::to(target, 10, frameVars({{"x", 100}, {"repeat", 2}, {"onRepeat", rt::fn([&] {
                                                           repeatsAt.push_back(static_cast<int>(Tween::rootFrame));
                                                       })},
                                                       {"onComplete", rt::fn([&] { ++completes; })}}));
    // Two repeats of a 10-frame cycle: 10 × (2 + 1) = 30.
    EXPECT_EQ(tw->totalDuration(), 30);
    frames(20);
    EXPECT_EQ(tw->_cyclesComplete, 1);  // exactly on a boundary: the end of cycle 2
    EXPECT_EQ(num(target, "x"), 100);
    frames(5);
    // Frame 25 is 5 frames into the third cycle; x is 50 there, as these tests expect from options
    // made by frameVars.
    EXPECT_EQ(num(target, "x"), 50);
    frames(5);
    // Only two repeats fire, and the single completion comes at frame 30, when the tween is also
    // marked gc.
    EXPECT_EQ(repeatsAt, (std::vector<int>{11, 21}));
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(tw->gc);
}

TEST_F(ExtendedTweenTest, YoyoWithRepeatDelayHoldsThenRunsBackToTheStart) {
    auto target = obj({{"x", 0}});
    auto tw = ExtendedTween::to(target, 10,
                                frameVars({{"x", 100}, {"repeat", 1}, {"repeatDelay", 5}, {"yoyo", true}}));
    // 10 frames forward, a 5-frame repeat delay, then 10 frames back: 10 + 5 + 10 = 25.
    EXPECT_EQ(tw->totalDuration(), 25);
    struct Step {
        int frame;
        double x;
    } steps[] = {{5, 50}, {10, 100}, {12, 100}, {15, 100}, {20, 50}, {24, 10}, {25, 0}};
    int at = 0;
    // The steps are absolute frames: x rises to 100 by frame 10, holds through the delay to 15,
    // then falls through 50 at 20 and 10 at 24 to 0 at 25.
    for (const auto& s : steps) {
        // Only the difference from the last step is advanced, so each expectation is checked at
        // its absolute frame.
        frames(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(num(target, "x"), s.x, 1e-9) << "frame " << s.frame;
    }
    EXPECT_TRUE(tw->gc);
}

TEST_F(ExtendedTweenTest, RepeatForEverNeverCompletes) {
    auto target = obj({{"x", 0}});
    auto tw = ExtendedTween::to(target, 10, frameVars({{"x", 100}, {"repeat", -1}}));
    EXPECT_EQ(tw->repeat(), -1);
    // A tween that repeats without end reports 999999999999 as its total duration, and
    // setTotalDuration leaves that unchanged.
    EXPECT_EQ(tw->totalDuration(), 999999999999.0);
    tw->setTotalDuration(50);
    EXPECT_EQ(tw->totalDuration(), 999999999999.0);
    EXPECT_EQ(tw->duration(), 10);
    // 123 frames are 12 finished cycles of 10 and 3 frames into the 13th, so x is 30 and the tween
    // is never marked gc.
    frames(123);
    EXPECT_FALSE(tw->gc);
    EXPECT_NEAR(num(target, "x"), 30, 1e-9);
    EXPECT_EQ(tw->_cyclesComplete, 12);
}

// Total time 0 is the start of the first cycle: nothing repeats there, not
// when a delayed tween starts exactly on a frame, not when a reversed tween
// gets back to its start.
TEST_F(ExtendedTweenTest, NoRepeatAtTotalTimeZero) {
    // One pass reverses the tween back to its start and one runs it forwards; both pass through
    // total time 0.
    for (bool reverseBack : {false, true}) {
        SetUp();
        SCOPED_TRACE(reverseBack);
        auto target = obj({{"x", 0}});
        CallLog log;
        auto vars = frameVars({{"x", 100},
                               {"repeat", 2},
                               {"delay", 2},
                               {"onRepeat", log.recorder("repeat")},
                               {"onRepeatListener", log.recorder("repeat event")},
                               {"onReverseComplete", log.recorder("reverseComplete")}});
        auto tw = ExtendedTween::to(target, 10, vars);
        // With a delay of 2, the tween reaches local time exactly 0 at frame 2; it initialises
        // there but nothing repeats.
        frames(2);  // local time exactly 0: the tween initialises here
        EXPECT_TRUE(tw->initted);
        EXPECT_TRUE(log.calls.empty());
        if (reverseBack) {
            // Five frames forward, then reversed for five frames, brings x back to 0; only
            // onReverseComplete is heard, never a repeat.
            frames(5);
            tw->reverse();
            frames(5);
            EXPECT_EQ(num(target, "x"), 0);
            EXPECT_EQ(log.calls, std::vector<std::string>{"reverseComplete"});
        } else {
            // At frame 12 the total time is exactly 10, the end of cycle 1, and still nothing
            // repeats; the next frame brings the repeat.
            frames(10);
            EXPECT_TRUE(log.calls.empty());
            frames(1);
            // The onRepeat callback comes before the repeat event.
            EXPECT_EQ(log.calls, (std::vector<std::string>{"repeat", "repeat event"}));
        }
    }
}

TEST_F(ExtendedTweenTest, UpdateToAndSetDestination) {
    // Each case aims x at 200 when x is 50 at frame 5 of 10, in one of four ways.
    enum How { Smooth, ResetDuration, DestinationKeepingStart, DestinationResetting };
    struct Case {
        How how;
        double xAtFrame6;
        int endFrame;
    } cases[] = {{Smooth, 80, 10}, {ResetDuration, 65, 15}, {DestinationKeepingStart, 80, 10},
                 {DestinationResetting, 65, 15}};
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.how);
        auto target = obj({{"x", 0}});
        auto tw = ExtendedTween::to(target, 10, frameVars({{"x", 100}}));
        frames(5);
        ASSERT_EQ(num(target, "x"), 50);
        switch (c.how) {
            case Smooth: tw->updateTo(rt::Value(obj({{"x", 200}}))); break;
            case ResetDuration: tw->updateTo(rt::Value(obj({{"x", 200}})), true); break;
            case DestinationKeepingStart: tw->setDestination("x", 200); break;
            case DestinationResetting: tw->setDestination("x", 200, false); break;
        }
        EXPECT_EQ(num(target, "x"), 50);  // no jump
        frames(1);
        EXPECT_DOUBLE_EQ(num(target, "x"), c.xAtFrame6);
        // From frame 6 this advances to one frame before the end, so the tween must still be
        // running; the next frame must finish it at exactly 200.
        frames(c.endFrame - 7);
        EXPECT_FALSE(tw->gc);
        frames(1);
        EXPECT_TRUE(tw->gc);
        EXPECT_DOUBLE_EQ(num(target, "x"), 200);
    }
}

// An ease that reaches 1 before the end leaves no ratio to re-aim over: the
// new destination is taken as it is, never as a division by zero.
TEST_F(ExtendedTweenTest, UpdateToWhenTheEaseHasAlreadyReachedOne) {
    // This ease reaches 1 at half the duration: 2 × 5 / 10 = 1 at frame 5, and it stays there.
    auto early = rt::fn([](double t, double b, double c, double d) { return std::min(1.0, 2 * t / d) * c + b; });
    auto target = obj({{"x", 0}});
    auto tw = ExtendedTween::to(target, 10, obj({{"x", 100}, {"useFrames", true}, {"ease", early}}));
    frames(5);
    ASSERT_EQ(tw->ratio, 1);
    tw->updateTo(rt::Value(obj({{"x", 200}})));
    frames(1);
    EXPECT_EQ(num(target, "x"), 200);
    // The four frames left keep x at 200 and the tween still ends at frame 10.
    frames(4);
    EXPECT_EQ(num(target, "x"), 200);
    EXPECT_TRUE(tw->gc);
}

TEST_F(ExtendedTweenTest, TimeScaleChangesSpeedWithoutAJump) {
    auto target = obj({{"x", 0}});
    auto tw = ExtendedTween::to(target, 10, frameVars({{"x", 100}}));
    frames(4);
    // The local time is (root − start) × scale; keeping it at 4 with scale 2 moves the start to 4
    // − 4 / 2 = 2.
    tw->setTimeScale(2);
    EXPECT_EQ(tw->cachedStartTime, 2);  // local time at frame 4 is still 4
    frames(1);
    // Frame 5 gives (5 − 2) × 2 = 6 local frames, so x = 60, and the end at 10 arrives at frame 7.
    EXPECT_EQ(num(target, "x"), 60);
    frames(1);
    EXPECT_FALSE(tw->gc);
    frames(1);
    EXPECT_TRUE(tw->gc);
    tw->setTimeScale(0);
    // A time scale of 0 is stored as 0.0001.
    EXPECT_EQ(tw->timeScale(), 0.0001);
}

// currentProgress places the playhead without counting the repeat delay;
// currentTime counts it.
TEST_F(ExtendedTweenTest, ProgressAndCurrentTimeInALaterCycle) {
    auto target = obj({{"x", 0}});
    // A 10-frame cycle with a 5-frame delay puts cycle 2 at total time 15 and the total duration
    // at 25.
    auto tw = ExtendedTween::to(target, 10, frameVars({{"x", 100}, {"repeat", 1}, {"repeatDelay", 5}}));
    frames(18);
    ASSERT_EQ(tw->_cyclesComplete, 1);
    // Total time 18 lies 3 frames into cycle 2.
    EXPECT_NEAR(tw->currentTime(), 3, 1e-9);
    // Current time 5 in cycle 2 is total time 15 + 5 = 20, halfway through the cycle, so x is 50.
    tw->setCurrentTime(5);
    EXPECT_EQ(tw->totalTime(), 20);
    EXPECT_NEAR(num(target, "x"), 50, 1e-9);
    // Progress 0.5 counts only the cycle itself: 1 × 10 + 0.5 × 10 = 15, leaving out the 5-frame
    // delay.
    tw->setCurrentProgress(0.5);
    EXPECT_EQ(tw->totalTime(), 15);
    // Total progress 0.2 of 25 is total time 5, again halfway through a cycle.
    tw->setTotalProgress(0.2);
    EXPECT_EQ(tw->totalTime(), 5);
    EXPECT_NEAR(num(target, "x"), 50, 1e-9);
    EXPECT_NEAR(tw->currentProgress(), 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(tw->totalProgress(), 0.2);
}

TEST_F(ExtendedTweenTest, StartAtAndFromTo) {
    for (bool fromTo : {false, true}) {
        SetUp();
        auto target = obj({{"x", 50}});
        ExtendedTweenPtr tw;
        if (fromTo) tw = ExtendedTween::fromTo(target, 10, obj({{"x", 0}}), frameVars({{"x", 100}}));
        else tw = ExtendedTween::to(target, 10, frameVars({{"x", 100}, {"startAt", rt::Value(obj({{"x", 0}}))}}));
        EXPECT_EQ(num(target, "x"), 50);  // nothing before the tween initialises
        frames(1);
        // From 0 to 100 over 10 frames, frame 1 gives 10, and frame 5 brings x back to its
        // original 50.
        EXPECT_EQ(num(target, "x"), 10);
        frames(4);
        EXPECT_EQ(num(target, "x"), 50);
    }
}

TEST_F(ExtendedTweenTest, ListenersReceiveTweenEventsWithTheTweenAsTarget) {
    auto target = obj({{"x", 0}});
    std::vector<std::string> events;
    rt::ObjectPtr eventTarget;
    // One recorder listens for every event, logging each type and the target it was dispatched
    // from.
    auto record = rt::fn([&](const rt::Value& e) {
        auto ev = e.as<TweenEvent>();
        ASSERT_TRUE(ev);
        events.push_back(ev->type());
        eventTarget = ev->target();
    });
    auto tw = ExtendedTween::to(target, 3,
                                frameVars({{"x", 100},
                                           {"repeat", 1},
                                           {"onInitListener", record},
                                           {"onStartListener", record},
                                           {"onUpdateListener", record},
                                           {"onRepeatListener", record},
                                           {"onCompleteListener", record}}));
    // A 3-frame tween with one repeat runs 6 frames; the seventh adds nothing.
    frames(7);
    // Init and start come before the first change; on frame 4, the first of cycle 2, the change is
    // heard before the repeat, and complete follows the last change.
    EXPECT_EQ(events, (std::vector<std::string>{"init", "start", "change", "change", "change", "change", "repeat",
                                                "change", "change", "complete"}));
    EXPECT_EQ(eventTarget, tw);
}

TEST_F(ExtendedTweenTest, CompletingARunningTweenDispatchesCompleteOnce) {
    auto target = obj({{"x", 0}});
    CallLog log;
    auto tw = ExtendedTween::to(target, 10, frameVars({{"x", 100}, {"onComplete", log.recorder("callback")}}));
    tw->addEventListener(TweenEvent::COMPLETE, log.recorder("event"));
    frames(3);
    // Completing at frame 3 jumps x to 100 and calls the onComplete callback before the complete
    // event.
    tw->complete();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"callback", "event"}));
    EXPECT_EQ(num(target, "x"), 100);
}

TEST_F(ExtendedTweenTest, ZeroDurationTweenWithListenersDispatchesChangeThenComplete) {
    auto target = obj({{"x", 0}});
    CallLog log;
    ExtendedTween::to(target, 0,
                      obj({{"x", 5},
                           {"onUpdate", log.recorder("update")},
                           {"onUpdateListener", log.recorder("change")},
                           {"onCompleteListener", log.recorder("complete")}}));
    // A zero-duration tween finishes during construction: the update callback, then change, then
    // complete.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"update", "change", "complete"}));
    EXPECT_EQ(num(target, "x"), 5);
}

// "change" and "complete" are dispatched at construction only for a
// zero-duration tween that really finished there; otherwise its listeners
// hear them once, when it renders its end.
TEST_F(ExtendedTweenTest, ZeroDurationListenersHearCompleteOnceWhenTheTweenEnds) {
    // Each case lists every call heard since construction, since the log is never cleared.
    struct Case {
        const char* name;
        double delay;
        rt::Value immediateRender;
        std::vector<std::string> atConstruction;
        std::vector<std::string> afterFrames;
    } cases[] = {
        {"immediate", 0, rt::Value(), {"change", "complete"}, {"change", "complete"}},
        {"not immediate", 0, rt::Value(false), {}, {"change", "complete"}},
        {"delayed, immediate", 2, rt::Value(true), {"change", "complete"}, {"change", "complete"}},
        {"delayed", 2, rt::Value(), {}, {"change", "complete"}},
    };
    for (const auto& c : cases) {
        // The loop and engine are reset directly rather than through SetUp, so each case starts
        // with no tweens running.
        rt::Loop::instance().resetForTests();
        resetEngineForTests();
        auto target = obj({{"x", 0}});
        CallLog log;
        auto vars = obj({{"x", 5},
                         {"useFrames", true},
                         {"onUpdateListener", log.recorder("change")},
                         {"onCompleteListener", log.recorder("complete")}});
        if (c.delay) vars->set("delay", c.delay);
        // immediateRender is set only where a case gives it; otherwise the tween keeps its
        // default.
        if (!c.immediateRender.isUndefined()) vars->set("immediateRender", c.immediateRender);
        ExtendedTween::to(target, 0, rt::Value(vars));
        // A delayed or not-immediate tween hears nothing at construction, yet after four frames
        // each case has heard change and complete exactly once.
        EXPECT_EQ(log.calls, c.atConstruction) << c.name;
        frames(4);
        EXPECT_EQ(log.calls, c.afterFrames) << c.name;
        EXPECT_EQ(num(target, "x"), 5) << c.name;
    }
}

TEST_F(ExtendedTweenTest, EventForwardersAnswerFalseWithoutADispatcher) {
    auto tw = ExtendedTween::to(obj({{"x", 0}}), 10, frameVars({{"x", 1}}));
    // A tween with no listeners has no dispatcher, and every query and dispatch answers false.
    EXPECT_FALSE(tw->_dispatcher);
    EXPECT_FALSE(tw->hasEventListener("complete"));
    EXPECT_FALSE(tw->willTrigger("complete"));
    EXPECT_FALSE(tw->dispatchEvent(std::make_shared<TweenEvent>("complete")));
    auto listener = rt::fn([] {});
    // Adding a change listener creates the dispatcher and sets _hasUpdateListener, so renders
    // dispatch change events.
    tw->addEventListener("change", listener);
    EXPECT_TRUE(tw->_hasUpdateListener);
    EXPECT_TRUE(tw->hasEventListener("change"));
    tw->removeEventListener("change", listener);
    EXPECT_FALSE(tw->hasEventListener("change"));
}

// The queries answer extended tweens as TweenPtrs, and code holding any base
// handle adds its listeners there: every handle reaches the same listeners,
// which hear the run exactly as those added through the ExtendedTween do, and
// a listener removed through it is heard no more.
TEST_F(ExtendedTweenTest, ListenersAddedThroughAnyHandleHearTheSameEvents) {
    struct Heard {
        int start = 0, change = 0, complete = 0, removed = 0;
        bool hasComplete = false, triggersComplete = false;
    };
    // Each call builds a fresh engine and a 3-frame tween, adds listeners through the handle
    // handleOf returns, then runs six frames.
    auto listenThrough = [](auto handleOf) {
        rt::Loop::instance().resetForTests();
        resetEngineForTests();
        auto target = obj({{"x", 0}});
        auto tw = ExtendedTween::to(target, 3, frameVars({{"x", 100}}));
        auto handle = handleOf(tw, rt::Value(target));
        Heard heard;
        auto removed = rt::fn([&] { ++heard.removed; });
        handle->addEventListener(TweenEvent::START, rt::fn([&] { ++heard.start; }));
        handle->addEventListener(TweenEvent::UPDATE, rt::fn([&] { ++heard.change; }));
        handle->addEventListener(TweenEvent::COMPLETE, rt::fn([&] { ++heard.complete; }));
        // The listener added and then removed must never be heard.
        handle->addEventListener(TweenEvent::UPDATE, removed);
        handle->removeEventListener(TweenEvent::UPDATE, removed);
        // Both the extended tween and the handle must report the complete listener, whichever one
        // added it.
        heard.hasComplete =
            tw->hasEventListener(TweenEvent::COMPLETE) && handle->hasEventListener(TweenEvent::COMPLETE);
        heard.triggersComplete = tw->willTrigger(TweenEvent::COMPLETE) && handle->willTrigger(TweenEvent::COMPLETE);
        frames(6);
        return heard;
    };
    const Heard direct = listenThrough([](const ExtendedTweenPtr& tw, const rt::Value&) { return tw; });
    // Added through the ExtendedTween itself, the listeners hear one start, a change on each of
    // the 3 frames, and one complete.
    EXPECT_EQ(direct.start, 1);
    EXPECT_EQ(direct.change, 3);
    EXPECT_EQ(direct.complete, 1);

    const struct {
        const char* handle;
        Heard heard;
    } cases[] = {
        {"TweenPtr", listenThrough([](const ExtendedTweenPtr& tw, const rt::Value&) { return TweenPtr(tw); })},
        {"TweenCorePtr", listenThrough([](const ExtendedTweenPtr& tw, const rt::Value&) { return TweenCorePtr(tw); })},
        {"the dispatcher interface", listenThrough([](const ExtendedTweenPtr& tw, const rt::Value&) {
             return std::shared_ptr<rt::EventDispatcher>(tw);
         })},
        {"getTweensOf", listenThrough([](const ExtendedTweenPtr&, const rt::Value& target) {
             // The target has only this one tween, so the first answer from getTweensOf is the
             // same tween.
             return ExtendedTween::getTweensOf(target).at(0);
         })},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.heard.start, direct.start) << c.handle;
        EXPECT_EQ(c.heard.change, direct.change) << c.handle;
        EXPECT_EQ(c.heard.complete, direct.complete) << c.handle;
        EXPECT_EQ(c.heard.removed, 0) << c.handle;
        EXPECT_TRUE(c.heard.hasComplete) << c.handle;
        EXPECT_TRUE(c.heard.triggersComplete) << c.handle;
    }
}

// Extra ease arguments go through a proxy; initialising again (invalidate)
// keeps the proxy around the same ease.
TEST_F(ExtendedTweenTest, EaseParamsSurviveInvalidate) {
    // Each call makes a fresh one-element array, so the two tweens never share their easeParams.
    auto params = [] { return rt::Value(rt::Array::make({0})); };
    auto plain = ExtendedTween::to(obj({{"x", 0}}), 10, obj({{"x", 1}, {"useFrames", true}, {"easeParams", params()}}));
    auto back = ExtendedTween::to(obj({{"x", 0}}), 10,
                                  obj({{"x", 1}, {"useFrames", true}, {"ease", Back::easeOut()}, {"easeParams", params()}}));
    frames(5);
    EXPECT_DOUBLE_EQ(plain->ratio, 0.75);  // the default ease ignores extras
    EXPECT_DOUBLE_EQ(back->ratio, 0.875);  // s = 0: 1 - 0.5^3
    plain->invalidate();
    back->invalidate();
    frames(1);
    // Rendered again after invalidate, each ratio still matches its own ease at 6 of 10 frames,
    // with the extra 0 still reaching Back.easeOut.
    EXPECT_DOUBLE_EQ(plain->ratio, Tween::easeOut(6, 0, 1, 10));
    EXPECT_DOUBLE_EQ(back->ratio, Back::easeOut(6, 0, 1, 10, 0));
}

// Initialising again keeps every "change" listener hearing the renders: the
// ones given in the options and the ones added by addEventListener.
TEST_F(ExtendedTweenTest, ChangeListenersStillHearRendersAfterInvalidate) {
    struct Case {
        const char* name;
        bool inOptions;
    } cases[] = {{"added by addEventListener", false}, {"given in the options", true}};
    // One case adds the listener after construction and one passes it in the options; both must
    // keep hearing renders after invalidate.
    for (const auto& c : cases) {
        rt::Loop::instance().resetForTests();
        resetEngineForTests();
        int changes = 0;
        auto listener = rt::fn([&] { ++changes; });
        auto vars = frameVars({{"x", 100}});
        if (c.inOptions) vars->set("onUpdateListener", rt::Value(listener));
        auto tw = ExtendedTween::to(obj({{"x", 0}}), 10, rt::Value(vars));
        if (!c.inOptions) tw->addEventListener(TweenEvent::UPDATE, listener);
        frames(3);
        // One change per frame: 3 before invalidate and 5 after two more frames.
        EXPECT_EQ(changes, 3) << c.name;
        tw->invalidate();
        frames(2);
        EXPECT_EQ(changes, 5) << c.name;
    }
}

// A new destination given to a tween at (or within 0.2 % of) its end jumps
// there; a tween that was just reversed from its end goes on running back.
TEST_F(ExtendedTweenTest, UpdateToAtTheEndKeepsAReversedTweenRunning) {
    struct Case {
        const char* name;
        bool reversed;
        double xAfterUpdate;
        double xFiveFramesLater;
        bool gcThen;
    } cases[] = {{"finished forwards", false, 200, 200, true}, {"reversed from its end", true, 200, 100, false}};
    for (const auto& c : cases) {
        rt::Loop::instance().resetForTests();
        resetEngineForTests();
        auto target = obj({{"x", 0}});
        auto tw = ExtendedTween::to(target, 10, frameVars({{"x", 100}}));
        // Ten frames finish the 10-frame tween, which is marked gc before it is given its new
        // destination.
        frames(10);
        ASSERT_TRUE(tw->gc);
        if (c.reversed) tw->reverse();
        tw->updateTo(rt::Value(obj({{"x", 200}})));
        EXPECT_EQ(num(target, "x"), c.xAfterUpdate) << c.name;
        frames(5);
        EXPECT_DOUBLE_EQ(num(target, "x"), c.xFiveFramesLater) << c.name;
        EXPECT_EQ(tw->gc, c.gcThen) << c.name;
    }
}

// Both classes' from-tweens and delayed calls: options given plainly or
// through a vars builder run from their values back to the target's own,
// rendered at once unless told otherwise; a delayed call is never overwritten
// by a later tween of the same callback.
TEST_F(ExtendedTweenTest, FromTweensAndDelayedCallsOfBothClasses) {
    using Factory = std::function<void(const rt::Value&, double, const rt::Value&)>;
    struct Case {
        const char* what;
        // from is the class's from-tween factory; builder wraps the options under isGSVars and
        // vars; holdRender sets immediateRender to false.
        Factory from;
        bool builder;
        bool holdRender;
    };
    const Factory plainFrom = [](const rt::Value& t, double d, const rt::Value& v) { Tween::from(t, d, v); };
    const Factory extendedFrom = [](const rt::Value& t, double d, const rt::Value& v) { ExtendedTween::from(t, d, v); };
    const Case cases[] = {
        {"plain", plainFrom, false, false},
        {"plain, built", plainFrom, true, false},
        {"plain, held", plainFrom, false, true},
        {"extended", extendedFrom, false, false},
        {"extended, built", extendedFrom, true, false},
        {"extended, held", extendedFrom, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto target = obj({{"x", 100}});
        // These options run x from 0 back to the target's 100 over 2 frames, after a delay of 1.
        auto options = frameVars({{"x", 0}, {"delay", 1}});
        if (c.holdRender) options->set("immediateRender", false);
        const rt::Value given = c.builder ? rt::Value(obj({{"isGSVars", true}, {"vars", rt::Value(options)}}))
                                          : rt::Value(options);
        c.from(rt::Value(target), 2, given);
        // runBackwards is written into the options object itself, even when it arrived inside the
        // builder.
        EXPECT_TRUE(options->get("runBackwards").toBoolean());
        EXPECT_EQ(num(target, "x"), c.holdRender ? 100 : 0);
        frames(2);
        // Frame 2 is 1 frame into the 2-frame tween, so x is halfway back at 50, reaching 100 at
        // frame 3.
        EXPECT_EQ(num(target, "x"), 50);
        frames(1);
        EXPECT_EQ(num(target, "x"), 100);
    }

    std::vector<std::string> calls;
    auto call = rt::fn([&](const std::string& who) { calls.push_back(who); });
    // Both calls name the same callback with the same delay; both still fire, in the order they
    // were made.
    Tween::delayedCall(2, call, rt::Value(rt::Array::make({"plain"})), true);
    ExtendedTween::delayedCall(2, call, rt::Value(rt::Array::make({"extended"})), true);
    EXPECT_TRUE(calls.empty()) << "a delayed call is not rendered at once";
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"plain", "extended"}));
}

// A tween without length lies at one instant: rendered across it forwards it
// jumps to its end, rendered back across it to its start, each crossing once
// (its completion is announced only the first time), and renders that stay on
// one side of it change nothing.
TEST_F(ExtendedTweenTest, ZeroLengthTweensRenderOnceEachWayAcrossTheirInstant) {
    using Make = std::function<TweenPtr(const rt::Value&, const rt::Value&)>;
    const std::pair<const char*, Make> classes[] = {
        {"plain", [](const rt::Value& t, const rt::Value& v) -> TweenPtr { return Tween::to(t, 0, v); }},
        {"extended", [](const rt::Value& t, const rt::Value& v) -> TweenPtr { return ExtendedTween::to(t, 0, v); }},
    };
    struct Step {
        double time;
        double x;
        std::vector<std::string> calls;
    };
    // Each step renders the tween directly at that time: the first crossing to 0 gives x 5 with
    // update and complete; going back across gives 0 with update only; crossing forward again
    // gives 5 with update but no second complete; every other render changes nothing.
    const Step steps[] = {
        {-1, 0, {}},
        {0, 5, {"update", "complete"}},
        {0, 5, {}},
        {3, 5, {}},
        {-1, 0, {"update"}},
        {-2, 0, {}},
        {0, 5, {"update"}},
    };
    for (const auto& [name, make] : classes) {
        SCOPED_TRACE(name);
        auto target = obj({{"x", 0}});
        CallLog log;
        // immediateRender false keeps construction from rendering, so the first step starts from
        // an untouched x of 0.
        auto tw = make(rt::Value(target), rt::Value(obj({{"x", 5},
                                                         {"delay", 10},
                                                         {"immediateRender", false},
                                                         {"onUpdate", log.recorder("update")},
                                                         {"onComplete", log.recorder("complete")}})));
        for (const Step& s : steps) {
            SCOPED_TRACE(s.time);
            // The log is cleared before each step, so each step's expected calls are only those of
            // its own render.
            log.calls.clear();
            tw->renderTime(s.time);
            EXPECT_EQ(num(target, "x"), s.x);
            EXPECT_EQ(log.calls, s.calls);
        }
    }
}
