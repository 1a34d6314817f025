// The easing equations, as plain functions and as function values.
#include "TweenTestSupport.h"

using namespace tween;
using namespace marbek::testing;

namespace {

struct EaseCase {
    const char* name;
    const rt::FunctionPtr& value;
    double (*plain)(double, double, double, double);
    double atHalf;  // t = 0.5, b = 0, c = 1, d = 1
};

double defaultEase(double t, double b, double c, double d) { return Tween::easeOut(t, b, c, d); }
double backIn(double t, double b, double c, double d) { return Back::easeIn(t, b, c, d); }
double backOut(double t, double b, double c, double d) { return Back::easeOut(t, b, c, d); }
double backInOut(double t, double b, double c, double d) { return Back::easeInOut(t, b, c, d); }
double elasticIn(double t, double b, double c, double d) { return Elastic::easeIn(t, b, c, d); }
double elasticOut(double t, double b, double c, double d) { return Elastic::easeOut(t, b, c, d); }
double elasticInOut(double t, double b, double c, double d) { return Elastic::easeInOut(t, b, c, d); }

double call(const rt::FunctionPtr& f, rt::Args args) { return f->call(args).toNumber(); }

}  // namespace

TEST(EasingTest, EveryEaseStartsAtBEndsAtBPlusCAndHasItsMidpoint) {
    const EaseCase cases[] = {
        {"default", Tween::easeOut(), defaultEase, 0.75},
        {"Back.easeIn", Back::easeIn(), backIn, -0.0876975},
        {"Back.easeOut", Back::easeOut(), backOut, 1.0876975},
        {"Back.easeInOut", Back::easeInOut(), backInOut, 0.5},
        {"Elastic.easeIn", Elastic::easeIn(), elasticIn, -0.015625},
        {"Elastic.easeOut", Elastic::easeOut(), elasticOut, 1.015625},
        {"Elastic.easeInOut", Elastic::easeInOut(), elasticInOut, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.plain(0.5, 0, 1, 1), c.atHalf, 1e-12);
        EXPECT_NEAR(call(c.value, {0.5, 0, 1, 1}), c.atHalf, 1e-12);
        if (c.plain == defaultEase) {
            // The default ease is only ever asked for a ratio (b = 0, c = 1).
            EXPECT_EQ(c.plain(0, 0, 1, 2), 0);
            EXPECT_EQ(c.plain(2, 0, 1, 2), 1);
            continue;
        }
        EXPECT_NEAR(c.plain(0, 10, -20, 2), 10, 1e-12);
        EXPECT_NEAR(c.plain(2, 10, -20, 2), -10, 1e-12);
        EXPECT_NEAR(call(c.value, {2, 10, -20, 2}), -10, 1e-12);
        // The native entry point is the same ease.
        auto native = std::dynamic_pointer_cast<EaseFunction>(c.value);
        ASSERT_TRUE(native);
        EXPECT_EQ(native->fast()(0.3, 0, 1, 1), c.plain(0.3, 0, 1, 1));
    }
    EXPECT_EQ(Back::easeOut(), Back::easeOut());  // one identity per ease
}

TEST(EasingTest, ExtraArgumentsReachTheEquations) {
    EXPECT_DOUBLE_EQ(call(Back::easeOut(), {0.5, 0, 1, 1, 0}), 0.875);
    EXPECT_DOUBLE_EQ(Back::easeIn(0.5, 0, 1, 1, 0), 0.125);
    // Amplitude 2 and period 0.5 instead of the defaults.
    EXPECT_NEAR(call(Elastic::easeOut(), {0.5, 0, 1, 1, 2, 0.5}), 0.96875, 1e-12);
    // A zero or missing period falls back to 0.3 d, whatever d is.
    EXPECT_EQ(Elastic::easeOut(1.5, 0, 1, 3, 0, 0), Elastic::easeOut(1.5, 0, 1, 3, 0, 0.9));
}

TEST(EasingTest, ElasticSwingsShrinkByEightPerPeriod) {
    for (double u : {0.2, 0.35, 0.5}) {
        const double now = Elastic::easeOut(u, 0, 1, 1) - 1;
        const double onePeriodLater = Elastic::easeOut(u + 0.3, 0, 1, 1) - 1;
        EXPECT_NEAR(now / onePeriodLater, 8, 1e-9) << u;
    }
    EXPECT_GT(Elastic::easeOut(0.1, 0, 1, 1), 1);  // past the end early on
}
