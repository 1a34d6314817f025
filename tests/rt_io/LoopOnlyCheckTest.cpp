// Loop-only entry points called from a worker stop a checking build with a
// message naming the call and the thread.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rt/core/EventDispatcher.h"
#include "rt/core/LoopThread.h"
#include "rt/display/Sprite.h"
#include "rt/system/BackgroundWork.h"
#include "rt/pictures/PictureCache.h"
#include "rt/system/Loop.h"

namespace {

// Pairs the call's name, which is also the start of the expected death message, with a lambda that
// makes that loop-only call.
struct LoopOnlyCall {
    const char* call;
    std::function<void()> make;
};

TEST(LoopOnlyCheckTest, ACallFromAWorkerStopsTheProgramNamingCallAndThread) {
    // Without RT_LOOP_THREAD_CHECKS there is nothing to die from, so every EXPECT_DEATH below
    // would fail; the test is skipped instead.
    if (!RT_LOOP_THREAD_CHECKS) GTEST_SKIP() << "release builds leave the check out";
    // The threadsafe style re-runs the test binary for each death statement, which suits a child
    // that starts a worker thread of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const LoopOnlyCall calls[] = {
        {"EventDispatcher::dispatchEvent",
         [] { std::make_shared<rt::EventDispatcher>()->dispatchEvent(std::make_shared<rt::Event>("x")); }},
        {"DisplayObjectContainer::addChildAt",
         [] { rt::Sprite::make()->addChild(rt::Sprite::make()); }},
        {"PictureCache::add", [] { rt::PictureCache::instance().add(rt::SharedBytes(), 1, 1, "p"); }},
    };
    for (const LoopOnlyCall& c : calls) {
        SCOPED_TRACE(c.call);
        // In the child the loop is reset, the call runs inside a background task, and waitIdle
        // blocks until that task ends, so the check fires before the child could exit normally.
        EXPECT_DEATH(
            {
                rt::Loop::instance().resetForTests();
                rt::background::run("calls the loop", [&c] {
                    c.make();
                    return rt::background::Answer();
                });
                rt::background::waitIdle(60000);
            },
            std::string(c.call) + " is loop-only but was called on thread \"background work\"");
    }
}

TEST(LoopOnlyCheckTest, TheSameCallsOnTheLoopsThreadPass) {
    rt::Loop::instance().resetForTests();
    auto parent = rt::Sprite::make();
    parent->addChild(rt::Sprite::make());
    EXPECT_EQ(1, parent->numChildren());
    EXPECT_TRUE(rt::onLoopThread());
    bool onWorker = true;
    rt::background::run("asks", [&] {
        // Recorded from the worker: it must be false there while the test's own thread reports
        // true, so the check tells the two threads apart.
        onWorker = rt::onLoopThread();
        return rt::background::Answer();
    });
    ASSERT_TRUE(rt::background::waitIdle(60000));
    EXPECT_FALSE(onWorker);
    rt::Loop::instance().resetForTests();
}

}  // namespace
