// One-shot delayed calls on the runtime's virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/utils/CountTime.h"
#include "rt/system/Loop.h"

using namespace marbek;

namespace {

// Resets the loop's virtual clock and timers before and after each test, so a timer left over
// cannot fire in another test.
struct CountTimeTest : ::testing::Test {
    void SetUp() override { rt::Loop::instance().resetForTests(); }
    void TearDown() override { rt::Loop::instance().resetForTests(); }
};

// The params array is spread as the call's arguments. Missing arguments arrive as undefined, and
// null params give none.
TEST_F(CountTimeTest, CallsLaterOnceWithTheParametersSpread) {
    struct Case {
        const char* what;
        double delay;
        rt::Value params;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"two parameters", 100, rt::Value(rt::Array::make({"a", 2})), "a|2|undefined"},
        {"no parameters", 100, rt::Value::null(), "undefined|undefined|undefined"},
        {"zero delay", 0, rt::Value(rt::Array::make({"z"})), "z|undefined|undefined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& loop = rt::Loop::instance();
        std::vector<std::string> calls;
        auto f = rt::fn([&](rt::Value a, rt::Value b, rt::Value x) {
            calls.push_back(a.toString() + "|" + b.toString() + "|" + x.toString());
        });
        CountTime(c.delay, f, c.params);
        EXPECT_TRUE(calls.empty()) << "called inside the constructor";
        // Stops one unit short of the due time. For a delay of 100 the clock moves 99, then 2
        // more, so the call comes at 101.
        loop.advance(c.delay > 0 ? c.delay - 1 : 0);
        // At delay 0 the call may already have come, so the early check only runs when a gap
        // before the due time exists.
        if (c.delay > 1) {
            EXPECT_TRUE(calls.empty()) << "called before its time";
        }
        loop.advance(2);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0], c.expected);
        loop.advance(1000);
        EXPECT_EQ(calls.size(), 1u) << "called more than once";
        // A one-shot timer leaves nothing running once it has fired.
        EXPECT_EQ(loop.runningTimers(), 0u);
    }
}

// Each call schedules the next one, at 1000, 2000 and 3000 virtual units, so 3500 units give 3
// ticks.
TEST_F(CountTimeTest, AFunctionCanRearmItself) {
    auto& loop = rt::Loop::instance();
    int ticks = 0;
    std::shared_ptr<rt::FunctionPtr> tick = std::make_shared<rt::FunctionPtr>();
    *tick = rt::fn([&ticks, weak = std::weak_ptr<rt::FunctionPtr>(tick)] {
        ++ticks;
        if (auto t = weak.lock()) CountTime(1000, *t);
    });
    CountTime(1000, *tick);
    loop.advance(3500);
    EXPECT_EQ(ticks, 3);
}

}  // namespace
