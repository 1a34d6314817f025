// Timers: order of firing, ties, never synchronous, repeats, stop/reset/start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rt/core/Trace.h"
#include "rt/system/Loop.h"
#include "rt/system/Timer.h"
#include "rt/system/TimerEvent.h"

namespace {

struct TimerTest : ::testing::Test {
    // The loop is one shared instance. It is reset before and after each case, so timers and the
    // clock start from zero every time.
    rt::Loop& loop = rt::Loop::instance();
    std::vector<std::string> log;
    void SetUp() override { loop.resetForTests(); }
    void TearDown() override { loop.resetForTests(); }

    // logged makes a timer whose TIMER and TIMER_COMPLETE listeners append "name@ms" and "name
    // complete@ms" to log, so a case compares the whole firing order as strings. getTimer is read
    // inside the listener, where it gives the due time.
    rt::TimerPtr logged(const std::string& name, double delay, int repeat) {
        auto t = rt::Timer::make(delay, repeat);
        t->addEventListener(rt::TimerEvent::TIMER, rt::fn([this, name](rt::Event&) {
                                log.push_back(name + "@" + std::to_string(rt::getTimer()));
                            }));
        t->addEventListener(rt::TimerEvent::TIMER_COMPLETE, rt::fn([this, name](rt::Event&) {
                                log.push_back(name + " complete@" + std::to_string(rt::getTimer()));
                            }));
        return t;
    }
};

TEST_F(TimerTest, FiresInOrderOfDueTimeWithTiesInOrderOfCreation) {
    auto late = logged("late", 30, 1);
    auto b = logged("b", 10, 1);
    auto a = logged("a", 10, 1);  // created after b: fires after it at the same time
    auto early = logged("early", 5, 1);
    // Start order differs from creation order, yet b still fires before a at 10: ties follow
    // creation, not start.
    a->start();
    late->start();
    b->start();
    early->start();
    // advance(40) runs every due timer in due-time order. Each one-shot timer's complete event
    // follows its own tick directly, before the next timer fires.
    loop.advance(40);
    EXPECT_EQ((std::vector<std::string>{"early@5", "early complete@5", "b@10", "b complete@10", "a@10",
                                        "a complete@10", "late@30", "late complete@30"}),
              log);
}

TEST_F(TimerTest, ZeroDelayIsNeverSynchronous) {
    auto t = logged("t", 0, 1);
    t->start();
    // A zero delay fires nothing inside start; the timer only becomes running.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t->running());
    // Started from inside a timer listener, too.
    auto inner = logged("inner", 0, 1);
    auto outer = rt::Timer::make(0, 1);
    outer->addEventListener("timer", rt::fn([&](rt::Event&) {
                                inner->start();
                                // Records whether inner had ticked by the time outer's listener
                                // returns, which shows that a start inside a listener is deferred
                                // too.
                                log.push_back(inner->currentCount() == 0 ? "inner pending" : "inner ran");
                            }));
    outer->start();
    loop.pump();  // the frame at 0: nothing is due yet (a 0 ms delay counts as 1 ms)
    EXPECT_TRUE(log.empty());
    // t and outer are both due at 1. inner, started at 1 from outer's listener, is due at 2 and
    // still fires before the frame at 16.7.
    loop.pump();  // to the frame at 16.7, firing on the way
    EXPECT_EQ((std::vector<std::string>{"t@1", "t complete@1", "inner pending", "inner@2", "inner complete@2"}),
              log);
}

TEST_F(TimerTest, RepeatingTimerReArmsFromItsDueTimeAndCompletesAfterTheLastRepeat) {
    loop.setFrameRate(30);  // frames every 33.3 ms; the timer fires between them
    auto t = logged("t", 25, 3);
    t->start();
    // Each tick re-arms from its own due time (25, 50, 75), not from the frame that ran it. After
    // the third tick the complete event fires and the timer stops.
    loop.advance(200);
    EXPECT_EQ((std::vector<std::string>{"t@25", "t@50", "t@75", "t complete@75"}), log);
    EXPECT_FALSE(t->running());
    EXPECT_EQ(3, t->currentCount());
}

TEST_F(TimerTest, RepeatCountZeroRunsForever) {
    // With no repeat count the timer never completes: 10000 ms at 100 ms gives 100 ticks.
    auto t = rt::Timer::make(100);
    t->start();
    loop.advance(10000);
    EXPECT_EQ(100, t->currentCount());
    EXPECT_TRUE(t->running());
    loop.advance(50);
    // Two advances of 50 ms reach the tick due at 10100, so partial advances add up.
    loop.advance(50);
    EXPECT_EQ(101, t->currentCount());
}

TEST_F(TimerTest, GetTimerInsideAListenerReadsTheDueTime) {
    loop.pump();  // frame at 0
    // The clock stands at 3 after this, so the 7 ms timer started next is due at 10 and then at
    // 17.
    loop.advance(3);
    auto t = logged("t", 7, 2);
    t->start();  // due at 10 and 17, between frames at 16.67 and 33.3
    loop.advance(30);
    EXPECT_EQ((std::vector<std::string>{"t@10", "t@17", "t complete@17"}), log);
    // Outside a listener getTimer reads the loop clock, here 33 after advancing 30 ms from 3.
    EXPECT_EQ(33, rt::getTimer());
}

TEST_F(TimerTest, StopKeepsTheCountResetClearsItAndStartWaitsAFullDelay) {
    auto t = logged("t", 10, 0);
    t->start();
    loop.advance(25);
    // Ticks at 10 and 20 fall within the first 25 ms.
    EXPECT_EQ(2, t->currentCount());
    t->stop();
    EXPECT_FALSE(t->running());
    loop.advance(100);
    // While stopped the timer does not tick through 100 ms and keeps its count of 2.
    EXPECT_EQ(2, t->currentCount());
    t->start();  // at 125: next tick at 135
    t->start();  // already running: nothing
    // Restarting waits a full delay from 125 rather than resuming the earlier interval, so the one
    // tick in these 12 ms comes at 135.
    loop.advance(12);
    EXPECT_EQ(3, t->currentCount());
    EXPECT_EQ("t@135", log.back());
    // reset zeroes the count and stops the timer, and the loop then holds no running timers.
    t->reset();
    EXPECT_EQ(0, t->currentCount());
    EXPECT_FALSE(t->running());
    EXPECT_EQ(0u, loop.runningTimers());
}

TEST_F(TimerTest, StoppingInTheLastTickPreventsTimerComplete) {
    auto t = logged("t", 10, 2);
    t->addEventListener("timer", rt::fn([&](rt::Event&) {
                            // This listener was added after the logging one, so it runs second on
                            // each tick. Stopping on the second tick suppresses TIMER_COMPLETE, so
                            // only the two ticks are logged.
                            if (t->currentCount() == 2) t->stop();
                        }));
    t->start();
    loop.advance(50);
    EXPECT_EQ((std::vector<std::string>{"t@10", "t@20"}), log);
}

TEST_F(TimerTest, ResetAndStartFromTimerCompleteRunsAgain) {
    // The game's one-shot pattern: a complete listener that restarts its timer.
    auto t = logged("t", 10, 1);
    int completes = 0;
    t->addEventListener("timerComplete", rt::fn([&](rt::Event&) {
                            // Calling reset then start inside the complete listener arms a fresh
                            // 10 ms run. Three runs end with a complete at 30.
                            if (++completes < 3) {
                                t->reset();
                                t->start();
                            }
                        }));
    t->start();
    loop.advance(100);
    EXPECT_EQ(3, completes);
    EXPECT_EQ("t complete@30", log.back());
}

TEST_F(TimerTest, DelayAndRepeatCountChangesWhileRunning) {
    auto t = logged("t", 10, 0);
    t->start();
    loop.advance(15);
    t->setDelay(50);  // re-armed from now: due at 65
    // Ticks land at 10 and at 65.
    loop.advance(60);
    EXPECT_EQ((std::vector<std::string>{"t@10", "t@65"}), log);
    t->setRepeatCount(2);  // currentCount is 2: stops, no complete
    EXPECT_FALSE(t->running());
    // A negative delay in the constructor and an infinite delay in setDelay both throw RangeError.
    EXPECT_THROW(rt::Timer(-1), rt::RangeError);
    EXPECT_THROW(t->setDelay(std::numeric_limits<double>::infinity()), rt::RangeError);
}

TEST_F(TimerTest, ARunningTimerStaysAliveWithoutOtherOwners) {
    int fired = 0;
    {
        // The only outside owner goes out of scope at the end of this block. The running timer
        // still fires once and then leaves runningTimers.
        auto t = rt::Timer::make(10, 1);
        t->addEventListener("timerComplete", rt::fn([&](rt::Event&) { ++fired; }));
        t->start();
    }
    loop.advance(20);
    EXPECT_EQ(1, fired);
    EXPECT_EQ(0u, loop.runningTimers());
}

TEST_F(TimerTest, PropertiesByName) {
    auto t = rt::Timer::make(250, 4);
    rt::Value v(t);
    // Reading properties by name through Value reaches the same accessors as the methods. running
    // is read-only, so setting it throws ReferenceError.
    EXPECT_EQ(250, v["delay"].toNumber());
    EXPECT_EQ(4, v["repeatCount"].toInt32());
    EXPECT_EQ(0, v["currentCount"].toInt32());
    EXPECT_FALSE(v["running"].toBoolean());
    v.set("delay", 100);
    EXPECT_EQ(100, t->delay());
    EXPECT_THROW(v.set("running", true), rt::ReferenceError);
}

}  // namespace
