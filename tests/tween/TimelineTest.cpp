// Playhead control of a tween on its timeline: pause and resume, reverse,
// restart, duration changes and the paused setter's bookkeeping.
#include "TweenTestSupport.h"

using namespace tween;
using namespace marbek::testing;

class TimelineTest : public TweenTest {};

// While paused the playhead is the pause time minus the start time, and while running it is the
// current time minus the start time; the checks below follow both values through a pause, a seek
// and a resume.
TEST_F(TimelineTest, PauseShiftsStartByThePausedInterval) {
    auto target = obj({{"x", 0}});
    auto tw = Tween::to(target, 1, obj({{"x", 100}, {"ease", linear()}}));
    rt::Loop::instance().advance(250);  // frames 0 .. 250 ms
    // 250 ms of a 1 s linear tween from 0 to 100 gives 100 × 0.25 = 25.
    EXPECT_DOUBLE_EQ(num(target, "x"), 25);
    ASSERT_EQ(tw->cachedStartTime, 0);
    tw->pause();
    EXPECT_DOUBLE_EQ(tw->cachedPauseTime, 0.25);
    EXPECT_FALSE(tw->active);
    // Two seconds pass while paused, and the value must not move.
    rt::Loop::instance().advance(2000);
    EXPECT_DOUBLE_EQ(num(target, "x"), 25);
    // While paused the playhead is measured from the pause time.
    tw->setCurrentTime(0.5);
    EXPECT_DOUBLE_EQ(num(target, "x"), 50);
    // Seeking while paused moves the start so that pause time minus start equals the new playhead:
    // 0.25 − 0.5 = −0.25 s.
    EXPECT_DOUBLE_EQ(tw->cachedStartTime, 0.25 - 0.5);
    tw->resume();
    // Resuming adds the 2 s spent paused, −0.25 + 2 = 1.75, so the playhead carries on from 0.5 s
    // instead of jumping ahead by the length of the pause.
    EXPECT_DOUBLE_EQ(tw->cachedStartTime, 0.25 - 0.5 + 2.0);
    EXPECT_TRUE(std::isnan(tw->cachedPauseTime));
    rt::Loop::instance().advance(250);
    // A further 250 ms brings the playhead to 0.75 s, so x is 75.
    EXPECT_DOUBLE_EQ(num(target, "x"), 75);
}

TEST_F(TimelineTest, ReverseKeepsThePlayheadAndPlaysBackToZero) {
    auto target = obj({{"x", 0}});
    CallLog log;
    auto tw = Tween::to(target, 10,
                        obj({{"x", 100},
                             {"useFrames", true},
                             {"ease", linear()},
                             {"onComplete", log.recorder("complete")},
                             {"onReverseComplete", log.recorder("reverseComplete")}}));
    frames(6);
    tw->setReversed(true);
    // Reversing leaves the playhead where it was rather than mirroring it to the other end.
    EXPECT_EQ(tw->cachedTotalTime, 6);
    frames(1);
    // One frame backwards from 6 is 5 of 10 frames, so x is 50.
    EXPECT_EQ(num(target, "x"), 50);
    frames(4);
    // One frame short of zero, the tween is still live.
    EXPECT_FALSE(tw->gc);
    frames(1);
    EXPECT_EQ(num(target, "x"), 0);
    EXPECT_TRUE(tw->gc);
    // Reaching zero backwards fires only the reverse completion, never onComplete.
    EXPECT_EQ(log.calls, std::vector<std::string>{"reverseComplete"});
}

TEST_F(TimelineTest, RestartClearsReversedAndPausedAndJumpsToZeroSilently) {
    auto target = obj({{"x", 0}});
    CallLog log;
    auto tw = Tween::to(target, 10,
                        obj({{"x", 100}, {"useFrames", true}, {"ease", linear()}, {"onUpdate", log.recorder("update")}}));
    frames(4);
    tw->reverse(false);
    tw->pause();
    // Updates from the earlier frames are dropped, so the emptiness check below sees only what
    // restart itself triggers.
    log.calls.clear();
    tw->restart();
    EXPECT_FALSE(tw->reversed());
    EXPECT_FALSE(tw->paused());
    EXPECT_EQ(num(target, "x"), 0);
    EXPECT_TRUE(log.calls.empty());
    frames(3);
    // Three frames forwards again from zero is 3 of 10 frames, so x is 30.
    EXPECT_EQ(num(target, "x"), 30);
}

TEST_F(TimelineTest, CompletedTweenComesBackWhenPlayedAgain) {
    auto target = obj({{"x", 0}});
    auto tw = Tween::to(target, 5, obj({{"x", 100}, {"useFrames", true}, {"ease", linear()}}));
    frames(5);
    ASSERT_TRUE(tw->gc);
    // A completed tween is flagged for collection and taken off its timeline; restart has to clear
    // both and append it to the frames root again.
    EXPECT_TRUE(tw->cachedOrphan);
    tw->restart();
    EXPECT_FALSE(tw->gc);
    EXPECT_EQ(Tween::rootFramesTimeline->_lastChild.lock(), tw);
    frames(2);
    EXPECT_EQ(num(target, "x"), 40);
}

TEST_F(TimelineTest, SettingDurationKeepsTheFractionOfProgress) {
    auto target = obj({{"x", 0}});
    auto tw = Tween::to(target, 10, obj({{"x", 100}, {"useFrames", true}, {"ease", linear()}}));
    frames(4);
    tw->setDuration(20);
    // 4 of 10 frames is 40 %, and the same fraction of 20 frames is 8, so x stays 40.
    EXPECT_EQ(tw->cachedTotalTime, 8);
    EXPECT_EQ(num(target, "x"), 40);
    frames(2);
    // Two more frames make 10 of 20, so x is 50.
    EXPECT_EQ(num(target, "x"), 50);
}

TEST_F(TimelineTest, DelaySetterMovesTheStart) {
    auto target = obj({{"x", 0}});
    auto tw = Tween::to(target, 10, obj({{"x", 100}, {"useFrames", true}, {"delay", 2}, {"ease", linear()}}));
    EXPECT_EQ(tw->cachedStartTime, 2);
    tw->setDelay(5);
    EXPECT_EQ(tw->cachedStartTime, 5);
    EXPECT_EQ(tw->delay(), 5);
    frames(6);
    // x = 10 means exactly one frame of 10 has run past the new start at frame 5.
    EXPECT_EQ(num(target, "x"), 10);
}

// A tween placed in a timeline of the game's own through its vars is held by
// that timeline while its vars hold the timeline. The engine's reset takes
// every listed tween out of its timeline, so that neither outlives it, paused
// or running.
TEST_F(TimelineTest, ResetFreesATweenAndTheTimelineItsVarsName) {
    // Runs the same check once with the timeline playing and once with it paused.
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        std::weak_ptr<SimpleTimeline> timelineGone;
        std::weak_ptr<Tween> tweenGone;
        {
            // The test's own references end with this scope, so afterwards only the engine and the
            // timeline–tween pair keep either object alive.
            auto timeline = SimpleTimeline::make(rt::Value(obj({})));
            auto tw = Tween::to(obj({{"x", 0}}), 10, obj({{"x", 100}, {"timeline", rt::Value(timeline)}}));
            if (paused) timeline->pause();
            rt::Loop::instance().advance(100);
            timelineGone = timeline;
            tweenGone = tw;
        }
        ASSERT_FALSE(tweenGone.expired());  // still running in its timeline
        // The weak pointers show whether the reset really released both objects.
        resetEngineForTests();
        EXPECT_TRUE(tweenGone.expired());
        EXPECT_TRUE(timelineGone.expired());
    }
}
