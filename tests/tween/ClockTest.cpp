// The engine's clock: root timelines driven by the frame loop, the frames
// timeline, the periodic sweep of the list of tweens by target, and walks
// that survive callbacks changing the list under them.
#include <functional>
#include <memory>

#include "rt/core/Trace.h"
#include "rt/display/Sprite.h"

#include "TweenTestSupport.h"

using namespace tween;
using namespace marbek::testing;

class ClockTest : public TweenTest {};

TEST_F(ClockTest, FirstTweenSetsUpTheClockAndFramesCountFromOne) {
    EXPECT_TRUE(std::isnan(Tween::rootFrame));
    EXPECT_FALSE(Tween::rootTimeline);
    auto target = obj({{"x", 0}});
    Tween::to(target, 1, obj({{"x", 1}}));
    ASSERT_TRUE(Tween::rootTimeline);
    EXPECT_EQ(Tween::rootFrame, 0);
    EXPECT_TRUE(Tween::rootTimeline->autoRemoveChildren);
    EXPECT_TRUE(Tween::rootFramesTimeline->autoRemoveChildren);
    EXPECT_EQ(Tween::overwriteManager, &Tween::plainOverwriteRecord);
    frames(1);
    EXPECT_EQ(Tween::rootFrame, 1);
}

// A tween of d seconds ends on the first frame at least d after its start,
// wherever between frames it was created.
TEST_F(ClockTest, SecondsTweenEndsOnFirstFrameAtLeastItsDurationAfterItsStart) {
    struct Case {
        int framesBefore;
        double duration;
    } cases[] = {{0, 0.5}, {7, 0.5}, {3, 1.25}, {1, 0.01}};
    for (const auto& c : cases) {
        SetUp();
        Tween::to(obj({}), 0, obj({}));  // sets the clock up at time 0
        frames(c.framesBefore);
        auto target = obj({{"x", 0}});
        int completedAt = -1;
        auto tw = Tween::to(target, c.duration,
                            obj({{"x", 100}, {"onComplete", rt::fn([&] { completedAt = rt::getTimer(); })}}));
        // Elapsed seconds since the tween's start at a frame's clock reading.
        auto elapsed = [&](int ms) { return ms * 0.001 - Tween::rootTimeline->cachedStartTime - tw->cachedStartTime; };
        int previousFrameMs = -1;
        for (int i = 0; i < 1000 && completedAt < 0; ++i) {
            frames(1);
            if (completedAt < 0) previousFrameMs = rt::getTimer();
        }
        SCOPED_TRACE(c.framesBefore);
        ASSERT_GE(completedAt, 0);
        EXPECT_GE(elapsed(completedAt), c.duration);
        if (previousFrameMs >= 0) {
            EXPECT_LT(elapsed(previousFrameMs), c.duration);
        }
        EXPECT_EQ(num(target, "x"), 100);
        EXPECT_TRUE(tw->gc);
    }
}

TEST_F(ClockTest, FramesTweenCountsFrames) {
    auto target = obj({{"x", 0}});
    auto tw = Tween::to(target, 10, obj({{"x", 100}, {"useFrames", true}, {"ease", linear()}}));
    frames(4);
    EXPECT_DOUBLE_EQ(num(target, "x"), 40);
    frames(5);
    EXPECT_FALSE(tw->gc);
    frames(1);
    EXPECT_TRUE(tw->gc);
    EXPECT_EQ(num(target, "x"), 100);
}

// Finished tweens stay listed by target until the next 60th frame; the list
// holds the target, so a tween of an otherwise forgotten object still runs.
TEST_F(ClockTest, TweenHoldsItsTargetUntilTheSweepAfterItEnds) {
    std::weak_ptr<rt::Object> weak;
    {
        auto target = obj({{"x", 0}});
        weak = target;
        Tween::to(target, 5, obj({{"x", 50}, {"useFrames", true}}));
    }
    frames(5);
    auto alive = weak.lock();
    ASSERT_TRUE(alive);
    EXPECT_EQ(num(alive, "x"), 50);
    EXPECT_TRUE(Tween::masterList.find(alive.get()));
    frames(54);  // frame 59
    EXPECT_TRUE(Tween::masterList.find(alive.get()));
    frames(1);  // frame 60: the sweep
    EXPECT_FALSE(Tween::masterList.find(alive.get()));
    alive.reset();
    EXPECT_TRUE(weak.expired());
}

// Callbacks run inside the walk over the timeline's children; whatever they
// do to the list, the walk goes on with the right children.
TEST_F(ClockTest, WalkSurvivesCallbacksThatChangeTheList) {
    enum Action { KillNext, KillSelf, KillNextAndAppend, KillAllOfNextTarget };
    for (Action action : {KillNext, KillSelf, KillNextAndAppend, KillAllOfNextTarget}) {
        SetUp();
        auto a = obj({{"x", 0}}), b = obj({{"x", 0}}), c = obj({{"x", 0}}), d = obj({{"x", 0}});
        TweenPtr ta, tb, tc, td;
        auto onUpdate = rt::fn([&] {
            if (num(a, "x") != 30) return;
            switch (action) {
                case KillNext: tb->kill(); break;
                case KillSelf: ta->kill(); break;
                case KillNextAndAppend:
                    tb->kill();
                    td = Tween::to(d, 10, obj({{"x", 100}, {"useFrames", true}, {"ease", linear()}}));
                    break;
                case KillAllOfNextTarget: Tween::killTweensOf(b); break;
            }
        });
        auto vars = [&](rt::FunctionPtr update) {
            return obj({{"x", 100}, {"useFrames", true}, {"ease", linear()}, {"onUpdate", update}});
        };
        ta = Tween::to(a, 10, vars(onUpdate));
        tb = Tween::to(b, 10, vars(nullptr));
        tc = Tween::to(c, 10, vars(nullptr));
        frames(3);
        SCOPED_TRACE(action);
        const bool bKilled = action != KillSelf;
        EXPECT_EQ(num(b, "x"), bKilled ? 20 : 30);
        EXPECT_EQ(num(c, "x"), 30);
        frames(1);
        EXPECT_EQ(num(a, "x"), action == KillSelf ? 30 : 40);
        EXPECT_EQ(num(c, "x"), 40);
        // Appended during frame 3 before the walk reached the old last child:
        // it starts at frame 3 and moves from frame 4 on.
        if (td) {
            EXPECT_EQ(num(d, "x"), 10);
        }
    }
}

// Tweens that nothing but the engine holds, killed by a callback during the
// walk (the next one, the calling one itself, or both with a completion run
// first): the walk goes on over the children it still has, and the killed
// tweens are released once the frame's walk is over.
TEST_F(ClockTest, TweensKilledDuringTheWalkAreReleasedAfterIt) {
    enum Action { KillNextTarget, KillOwnTarget, CompleteBoth };
    for (Action action : {KillNextTarget, KillOwnTarget, CompleteBoth}) {
        SetUp();
        SCOPED_TRACE(action);
        auto a = obj({{"x", 0}}), b = obj({{"x", 0}}), c = obj({{"x", 0}});
        std::weak_ptr<Tween> wa, wb;
        bool aliveInCallback = false;
        auto onUpdate = rt::fn([&] {
            if (num(a, "x") != 30) return;
            if (action != KillOwnTarget) Tween::killTweensOf(b, action == CompleteBoth);
            if (action != KillNextTarget) Tween::killTweensOf(a, action == CompleteBoth);
            aliveInCallback = !wa.expired() && !wb.expired();
        });
        auto vars = [&](rt::FunctionPtr update) {
            return obj({{"x", 100}, {"useFrames", true}, {"ease", linear()}, {"onUpdate", update}});
        };
        wa = Tween::to(a, 10, vars(onUpdate));
        wb = Tween::to(b, 10, vars(nullptr));
        Tween::to(c, 10, vars(nullptr));
        frames(3);
        EXPECT_TRUE(aliveInCallback);
        EXPECT_EQ(wa.expired(), action != KillNextTarget);
        EXPECT_EQ(wb.expired(), action != KillOwnTarget);
        // A completed tween was rendered to its end before it was killed.
        EXPECT_EQ(num(a, "x"), action == CompleteBoth ? 100 : 30);
        EXPECT_EQ(num(b, "x"), action == CompleteBoth ? 100 : action == KillNextTarget ? 20 : 30);
        EXPECT_EQ(num(c, "x"), 30);
        frames(1);
        EXPECT_EQ(num(a, "x"), action == KillNextTarget ? 40 : action == CompleteBoth ? 100 : 30);
        EXPECT_EQ(num(c, "x"), 40);
    }
}

// A child appended during the walk is rendered in the same walk when the
// walk has not yet passed the old last child.
TEST_F(ClockTest, ChildAppendedDuringTheWalkIsRenderedOnlyBeforeTheOldLastChild) {
    for (bool appendedByLast : {false, true}) {
        SetUp();
        SCOPED_TRACE(appendedByLast);
        auto a = obj({{"x", 0}}), c = obj({{"x", 0}}), d = obj({{"x", 0}});
        ExtendedTweenPtr added;
        auto append = rt::fn([&] {
            if (!added) added = ExtendedTween::to(d, 10, obj({{"x", 100}, {"useFrames", true}}));
        });
        auto vars = [&](bool appends) {
            auto v = obj({{"x", 100}, {"useFrames", true}});
            if (appends) v->set("onUpdate", append);
            return v;
        };
        Tween::to(a, 10, vars(!appendedByLast));
        Tween::to(c, 10, vars(appendedByLast));
        frames(1);
        ASSERT_TRUE(added);
        EXPECT_EQ(added->initted, !appendedByLast);
    }
}

// A callback that throws is logged; the other root timeline still runs,
// so the two clocks stay in step.
TEST_F(ClockTest, ThrowingCallbackIsLoggedAndTheFramesClockGoesOn) {
    std::vector<std::string> logged;
    auto previous = rt::setTraceSink([&](const std::string& line) { logged.push_back(line); });
    auto seconds = obj({{"x", 0}}), counted = obj({{"x", 0}});
    Tween::to(seconds, 1, obj({{"x", 1}, {"onUpdate", rt::fn([] { throw rt::Error("update failed"); })}}));
    Tween::to(counted, 10, obj({{"x", 100}, {"useFrames", true}, {"ease", linear()}}));
    frames(4);
    rt::setTraceSink(previous);
    EXPECT_EQ(Tween::rootFrame, 4);
    EXPECT_EQ(num(counted, "x"), 40);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("update failed"), std::string::npos);
}

TEST_F(ClockTest, SettingStartTimeMovesTheTweenToTheEndOfTheList) {
    auto target = obj({{"x", 0}});
    auto first = Tween::to(target, 10, obj({{"x", 100}, {"useFrames", true}, {"overwrite", 0}, {"ease", linear()}}));
    auto second = Tween::to(target, 10, obj({{"x", -100}, {"useFrames", true}, {"overwrite", 0}, {"ease", linear()}}));
    frames(1);
    // Both start in frame 1, the later one from the value the earlier one
    // has just written (10): it writes last and wins.
    EXPECT_EQ(num(target, "x"), -1);
    first->setStartTime(first->startTime() - 1);
    EXPECT_EQ(Tween::rootFramesTimeline->_firstChild, second);
    EXPECT_EQ(Tween::rootFramesTimeline->_lastChild.lock(), first);
    frames(1);
    EXPECT_EQ(num(target, "x"), 30);
}

// A walk over a long list, longer than the walk looks ahead, while a callback
// halfway kills tweens it has passed long ago or just now, or tweens far
// ahead, and appends tweens: every survivor moves each frame, the killed ones
// stay where they were and are released once the walk is over, and the
// appended ones start with the walk that added them. The next frames walk
// the changed list.
TEST_F(ClockTest, LongWalkSurvivesKillsBehindAndFarAheadAndAppends) {
    constexpr int kCount = 30, kKiller = 15;
    struct Case {
        const char* name;
        std::function<bool(int)> killed;
        bool appends;
    } cases[] = {
        {"passed long ago", [](int i) { return i <= 5; }, false},
        {"just passed", [](int i) { return i >= 10 && i < kKiller; }, false},
        {"far ahead", [](int i) { return i >= 20; }, false},
        {"every other", [](int i) { return i % 2 == 0; }, true},
        {"none, appending", [](int) { return false; }, true},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<rt::Sprite>> sprites, appended;
        std::vector<std::weak_ptr<ExtendedTween>> tweens;
        auto move = [](const std::shared_ptr<rt::Sprite>& s) {
            return ExtendedTween::to(rt::Value(s), 10, frameVars({{"x", 100}}));
        };
        const auto killerTarget = obj({{"x", 0}});
        auto onUpdate = rt::fn([&] {
            if (num(killerTarget, "x") != 30) return;
            for (int i = 0; i < kCount; ++i)
                if (c.killed(i)) ExtendedTween::killTweensOf(rt::Value(sprites[size_t(i)]));
            if (!c.appends) return;
            for (int i = 0; i < kCount; ++i) {
                appended.push_back(rt::Sprite::make());
                move(appended.back());
            }
        });
        for (int i = 0; i < kCount; ++i) {
            if (i == kKiller) {
                auto killerVars = frameVars({{"x", 100}});
                killerVars->set("onUpdate", onUpdate);
                ExtendedTween::to(rt::Value(killerTarget), 10, killerVars);
            }
            sprites.push_back(rt::Sprite::make());
            tweens.push_back(move(sprites.back()));
        }
        frames(3);  // the callback acts in this frame, at x 30
        ASSERT_EQ(appended.size(), c.appends ? size_t(kCount) : size_t(0));
        for (int i = 0; i < kCount; ++i) {
            SCOPED_TRACE(i);
            // Before the callback every tween moved to 30; after it, only the survivors.
            EXPECT_EQ(sprites[size_t(i)]->x(), i < kKiller || !c.killed(i) ? 30 : 20);
            EXPECT_EQ(tweens[size_t(i)].expired(), c.killed(i));
        }
        frames(2);
        for (int i = 0; i < kCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sprites[size_t(i)]->x(), c.killed(i) ? (i < kKiller ? 30 : 20) : 50);
        }
        // Appended at frame 3, before the walk reached the old last child.
        for (const auto& s : appended) EXPECT_EQ(s->x(), 20);
    }
}
