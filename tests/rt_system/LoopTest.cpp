// The frame loop and the virtual clock: frame order, tasks, hooks, pump,
// advance, frame rate, quit and error containment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/core/EventDispatcher.h"
#include "rt/core/Trace.h"
#include "rt/system/Loop.h"
#include "rt/system/Timer.h"

namespace {

struct LoopTest : ::testing::Test {
    rt::Loop& loop = rt::Loop::instance();
    std::vector<std::string> errors;
    void SetUp() override {
        loop.resetForTests();
        rt::setTraceSink([this](const std::string& l) { errors.push_back(l); });
    }
    void TearDown() override {
        rt::setTraceSink({});
        loop.resetForTests();
    }
};

TEST_F(LoopTest, FramePhasesRunInOrder) {
    std::vector<std::string> log;
    auto d = std::make_shared<rt::EventDispatcher>();
    d->addEventListener(rt::Event::ENTER_FRAME, rt::fn([&](rt::Event&) { log.push_back("enterFrame"); }));
    loop.addFrameHook(rt::FramePhase::Render, [&] { log.push_back("render"); });
    loop.addFrameHook(rt::FramePhase::Timelines, [&] { log.push_back("timelines"); });
    loop.addFrameHook(rt::FramePhase::Input, [&] { log.push_back("input"); });
    loop.addFrameHook(rt::FramePhase::Poll, [&] { log.push_back("poll"); });
    loop.addFrameHook(rt::FramePhase::AfterFrame, [&] { log.push_back("after"); });
    loop.setFrameRate(50);  // 20 ms frames
    auto timer = rt::Timer::make(20, 1);
    timer->addEventListener("timer", rt::fn([&](rt::Event&) { log.push_back("timer"); }));
    loop.post([&] { log.push_back("task"); });
    loop.pump();  // frame at 0
    timer->start();  // due at 20, exactly with the next frame: fires in its timer step
    loop.post([&] { log.push_back("task"); });
    log.push_back("|");
    loop.pump();
    EXPECT_EQ((std::vector<std::string>{"poll", "task", "input", "enterFrame", "timelines", "render", "after", "|",
                                        "poll", "task", "timer", "input", "enterFrame", "timelines", "render",
                                        "after"}),
              log);
}

TEST_F(LoopTest, PumpMovesTheVirtualClockOneFrameAtATime) {
    EXPECT_TRUE(loop.clock().isVirtual());
    EXPECT_EQ(0, rt::getTimer());
    loop.pump();  // the first frame is due at once
    EXPECT_EQ(0, rt::getTimer());
    EXPECT_EQ(1u, loop.frameCount());
    loop.setFrameRate(50);
    loop.pump();
    EXPECT_EQ(20, rt::getTimer());
    loop.pump();
    EXPECT_EQ(40, rt::getTimer());
    EXPECT_EQ(3u, loop.frameCount());
}

TEST_F(LoopTest, AdvanceRunsFramesAtTheFrameIntervalAndStopsAtTheTarget) {
    loop.setFrameRate(60);
    std::vector<int> frameTimes;
    loop.addFrameHook(rt::FramePhase::AfterFrame, [&] { frameTimes.push_back(rt::getTimer()); });
    loop.advance(100);
    // Frames at 0, 16.67, 33.33, 50, 66.67, 83.33, 100.
    EXPECT_EQ((std::vector<int>{0, 16, 33, 50, 66, 83, 100}), frameTimes);
    EXPECT_EQ(100, rt::getTimer());
    loop.advance(10);
    EXPECT_EQ(110, rt::getTimer());
    EXPECT_EQ(7u, loop.frameCount());
    loop.advance(6.7);  // crosses 116.67
    EXPECT_EQ(8u, loop.frameCount());
}

TEST_F(LoopTest, ChangingTheFrameRateTakesEffectFromTheLastFrame) {
    loop.pump();  // frame at 0
    loop.setFrameRate(10);
    EXPECT_DOUBLE_EQ(100, loop.nextFrameTime());
    loop.advance(250);
    EXPECT_EQ(3u, loop.frameCount());  // 0, 100, 200
    EXPECT_DOUBLE_EQ(10, loop.frameRate());
    loop.setFrameRate(0);  // clamped
    EXPECT_DOUBLE_EQ(0.01, loop.frameRate());
    loop.setFrameRate(5000);
    EXPECT_DOUBLE_EQ(1000, loop.frameRate());
}

TEST_F(LoopTest, TasksPostedByTasksRunLaterInTheSameStepBeforeTheTimers) {
    // A chain of tasks (a load started by the completion of another) ends in
    // one frame: each link after every task queued before it, none inside the
    // post() that queued it, and all of them before the frame's timers.
    std::vector<std::string> ran;
    loop.setFrameRate(50);
    loop.pump();  // frame at 0
    auto timer = rt::Timer::make(20, 1);
    timer->addEventListener("timer", rt::fn([&](rt::Event&) { ran.push_back("timer"); }));
    timer->start();
    loop.post([&] {
        ran.push_back("a1");
        loop.post([&] {
            ran.push_back("a2");
            loop.post([&] { ran.push_back("a3"); });
            ran.push_back("a2 posted");
        });
        ran.push_back("a1 posted");
    });
    loop.post([&] { ran.push_back("b1"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(2u, loop.pendingTasks());
    loop.pump();
    EXPECT_EQ((std::vector<std::string>{"a1", "a1 posted", "b1", "a2", "a2 posted", "a3", "timer"}), ran);
    EXPECT_EQ(0u, loop.pendingTasks());
}

TEST_F(LoopTest, ATaskThatPostsItselfForeverCannotHoldTheFrame) {
    int runs = 0, renders = 0;
    std::function<void()> again = [&] {
        ++runs;
        loop.post(again);
    };
    loop.addFrameHook(rt::FramePhase::Render, [&] { ++renders; });
    loop.post(again);
    loop.pump();
    EXPECT_EQ(rt::Loop::MAX_TASK_ROUNDS, runs);
    EXPECT_EQ(1, renders);
    EXPECT_EQ(1u, loop.pendingTasks());  // the rest waits for the next frame
    loop.pump();
    EXPECT_EQ(2 * rt::Loop::MAX_TASK_ROUNDS, runs);
    EXPECT_EQ(2, renders);
    loop.resetForTests();  // drops the queued task before `again` goes out of scope
}

TEST_F(LoopTest, QuitEndsTheTaskRoundsButNotTheRoundRunning) {
    std::vector<int> ran;
    loop.post([&] {
        ran.push_back(1);
        loop.quit(3);
        loop.post([&] { ran.push_back(3); });
    });
    loop.post([&] { ran.push_back(2); });
    loop.pump();
    EXPECT_EQ((std::vector<int>{1, 2}), ran);
    EXPECT_EQ(1u, loop.pendingTasks());
}

TEST_F(LoopTest, ExceptionsInTasksHooksAndListenersAreLoggedAndTheLoopGoesOn) {
    int after = 0;
    loop.post([] { throw rt::RangeError("bad task"); });
    loop.post([&] { ++after; });
    loop.addFrameHook(rt::FramePhase::Render, [] { throw std::runtime_error("bad hook"); });
    loop.addFrameHook(rt::FramePhase::Render, [&] { ++after; });
    auto t = rt::Timer::make(5, 1);
    t->addEventListener("timer", rt::fn([](rt::Event&) { throw rt::Error("bad timer"); }));
    t->addEventListener("timerComplete", rt::fn([&](rt::Event&) { ++after; }));
    t->start();
    loop.advance(20);
    EXPECT_EQ(3 + 1, after);  // task, two frames of the second hook, the complete listener
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_NE(std::string::npos, all.find("bad task"));
    EXPECT_NE(std::string::npos, all.find("bad hook"));
    EXPECT_NE(std::string::npos, all.find("bad timer"));
}

TEST_F(LoopTest, HooksAddedOrRemovedDuringAFrameTakeEffectNextFrame) {
    int a = 0, b = 0;
    rt::FrameHookId idB = 0;
    loop.addFrameHook(rt::FramePhase::Input, [&] {
        ++a;
        if (!idB) idB = loop.addFrameHook(rt::FramePhase::Input, [&] { ++b; });
    });
    loop.pump();
    EXPECT_EQ(1, a);
    EXPECT_EQ(0, b);
    loop.pump();
    EXPECT_EQ(1, b);
    loop.removeFrameHook(idB);
    loop.pump();
    EXPECT_EQ(1, b);
    EXPECT_EQ(3, a);
}

TEST_F(LoopTest, PumpInsideAFrameIsRefused) {
    int frames = 0;
    loop.addFrameHook(rt::FramePhase::Input, [&] {
        ++frames;
        loop.pump();
        loop.advance(100);
    });
    loop.pump();
    EXPECT_EQ(1, frames);
    EXPECT_EQ(2u, errors.size());
}

TEST_F(LoopTest, QuitStopsAdvanceAndRun) {
    loop.addFrameHook(rt::FramePhase::AfterFrame, [&] {
        if (loop.frameCount() == 3) loop.quit(7);
    });
    loop.advance(1000);
    EXPECT_TRUE(loop.quitRequested());
    EXPECT_EQ(7, loop.exitCode());
    EXPECT_EQ(3u, loop.frameCount());
    loop.run([] { return true; });  // returns at once
    EXPECT_EQ(3u, loop.frameCount());
    loop.clearQuit();
    int n = 0;
    loop.run([&] { return ++n <= 4; });  // virtual clock: frames back to back
    EXPECT_EQ(7u, loop.frameCount());
}

TEST_F(LoopTest, ResetForTestsKeepsOnlyHooksThatSurviveResets) {
    int kept = 0, dropped = 0, resets = 0;
    auto keptId = loop.addFrameHook(rt::FramePhase::Timelines, [&] { ++kept; }, true);
    loop.addFrameHook(rt::FramePhase::Timelines, [&] { ++dropped; });
    auto handlerId = loop.addResetHandler([&] { ++resets; });
    auto t = rt::Timer::make(10);
    t->start();
    loop.post([] {});
    loop.advance(50);
    loop.quit(1);
    loop.resetForTests();
    EXPECT_EQ(1, resets);
    EXPECT_FALSE(t->running());
    EXPECT_EQ(0u, loop.pendingTasks());
    EXPECT_EQ(0, rt::getTimer());
    EXPECT_FALSE(loop.quitRequested());
    EXPECT_EQ(0u, loop.frameCount());
    loop.pump();
    EXPECT_EQ(5, kept);
    EXPECT_EQ(4, dropped);
    loop.removeFrameHook(keptId);
    loop.removeResetHandler(handlerId);
}

TEST_F(LoopTest, RealClockPumpRunsAFrameNowAndRunSleepsBetweenFrames) {
    loop.clock().useReal();
    loop.setFrameRate(100);  // 10 ms frames
    std::vector<double> at;
    loop.addFrameHook(rt::FramePhase::AfterFrame, [&] { at.push_back(loop.lastFrameTime()); });
    loop.run([&] { return at.size() < 4; });
    ASSERT_EQ(4u, at.size());
    // A late frame lets the next one start at once, but each frame is due at
    // least one interval after the one before was due: the fourth frame
    // starts at least three intervals after the first (an upper bound would
    // make the test flaky).
    EXPECT_GE(at[3] - at[0], 30.0);
}

TEST_F(LoopTest, WallTimeIsSettableAndMovesWithTheVirtualClock) {
    loop.clock().setWallTime(1420070400000.0);  // 2015-01-01 00:00 UTC
    loop.advance(1500);
    EXPECT_DOUBLE_EQ(1420070401500.0, loop.clock().wallTime());
}

}  // namespace
