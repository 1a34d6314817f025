// Platform detection, stage fitting, activation and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/system/JDispatcher.h"
#include "framework/system/JEvent.h"
#include "framework/system/JSystemContorl.h"
#include "framework/utils/RectangleUtils.h"
#include "rt/display/Sprite.h"
#include "rt/system/NativeApplication.h"
#include "support/FrameworkFixture.h"

using namespace marbek;
using marbek::testing::FrameworkTest;

namespace {

// Each test gets a fresh configuration from the fixture. Tests that loop call SetUp again for each
// case.
struct PlatformTest : FrameworkTest {
    // The root container on a stage of the given screen, with the platform measured.
    std::shared_ptr<rt::Sprite> measure(int w, int h) {
        auto root = rt::Sprite::make();
        stage(w, h)->addChild(root);
        // system(root) measures the screen and writes JConfig, after root has been placed on the
        // stage.
        ctrl->SystemContorl()->system(root);
        return root;
    }
};

// These are the JConfig values before anything has been measured: 960x640, manufacturer 0 and a
// NaN ratio.
TEST_F(PlatformTest, ConfigurationBeforeTheScreenIsMeasured) {
    EXPECT_EQ(JConfig::STAGE_WIDTH, 960);
    EXPECT_EQ(JConfig::STAGE_HEIGTH, 640);
    EXPECT_EQ(JConfig::MANUFACTURER, 0);
    EXPECT_TRUE(std::isnan(JConfig::STAGE_ASPECT_RATIO));
}

TEST_F(PlatformTest, FittedScreenSetsTheStageVariables) {
    struct Case {
        int w, h;
        int width, height;
        double ratio;
    };
    // STAGE_WIDTH and STAGE_HEIGTH are the fitted screen size as integers. For these screens
    // STAGE_ASPECT_RATIO is either 3 or 4.
    const std::vector<Case> cases = {
        {640, 960, 640, 960, 3},     {640, 1136, 640, 1136, 4},   {1536, 2048, 1536, 2048, 3},
        {2048, 1536, 1536, 2048, 3},  // portrait is forced
        {1125, 2436, 1125, 2435, 4},  // the fitted height is 2435.9999999999995 before truncation
        {720, 1280, 720, 1280, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetUp();  // a fresh registry and configuration: the controller is measured once per run
        measure(c.w, c.h);
        EXPECT_EQ(JConfig::STAGE_WIDTH, c.width);
        EXPECT_EQ(JConfig::STAGE_HEIGTH, c.height);
        EXPECT_EQ(JConfig::STAGE_ASPECT_RATIO, c.ratio);
    }
}

TEST_F(PlatformTest, ContentIsScaledToTheWidthOrTheHeightAndCentred) {
    struct Case {
        int w, h, contentH;
        double scale, x, y;
    };
    // In the first case, fitting the width would take scale 1536/640 = 2.4 and a height of 2304,
    // which is taller than 2048. The height is fitted instead. In the third case, 960 content on a
    // 1136 screen keeps scale 1 and is centred at y = (1136 - 960) / 2 = 88.
    const std::vector<Case> cases = {
        {1536, 2048, 960, 2048.0 / 960, 85.5, 0},  // too high at full width: fit the height
        {640, 1136, 1136, 1, 0, 0},
        {640, 1136, 960, 1, 0, 88},
        {640, 960, 960, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " content " + std::to_string(c.contentH));
        SetUp();
        measure(c.w, c.h);
        auto layer = rt::Sprite::make();
        // The content is 640 wide and contentH high. Scale and position are written onto the layer
        // itself.
        ctrl->SystemContorl()->fitScreen(layer, 640, c.contentH);
        EXPECT_DOUBLE_EQ(layer->scaleX(), c.scale);
        EXPECT_DOUBLE_EQ(layer->scaleY(), c.scale);
        EXPECT_DOUBLE_EQ(layer->x(), c.x);
        EXPECT_DOUBLE_EQ(layer->y(), c.y);
    }
}

TEST_F(PlatformTest, PlatformCodesByDevice) {
    struct Case {
        const char* device;
        int code;
        bool ios, android;
    };
    // Each device maps to one manufacturer code: ios 1, android 2, desktop 3. isIOS and isAndroid
    // must agree with that code.
    for (const auto& c : std::vector<Case>{{"ios", 1, true, false}, {"android", 2, false, true}, {"desktop", 3, false, false}}) {
        SCOPED_TRACE(c.device);
        SetUp();
        // The device is chosen before the measuring call that reads it.
        useDevice(c.device);
        measure(640, 960);
        EXPECT_EQ(JConfig::MANUFACTURER, c.code);
        EXPECT_EQ(ctrl->SystemContorl()->isIOS(), c.ios);
        EXPECT_EQ(ctrl->SystemContorl()->isAndroid(), c.android);
    }
}

TEST_F(PlatformTest, FitModesAndTheirRefusal) {
    // 100x50 fitted into 300x300. showAll takes scale 3, giving 300x150 at y = (300 - 150) / 2 =
    // 75. noBorder takes scale 6, giving 600x300 at x = -150. none keeps 100 wide and centres it
    // at x = 100.
    const rt::Rectangle content(0, 0, 100, 50), into(0, 0, 300, 300);
    auto all = RectangleUtils::fit(content, into, "showAll");
    EXPECT_DOUBLE_EQ(all->width, 300);
    EXPECT_DOUBLE_EQ(all->height, 150);
    EXPECT_DOUBLE_EQ(all->y, 75);
    auto border = RectangleUtils::fit(content, into, "noBorder");
    EXPECT_DOUBLE_EQ(border->width, 600);
    EXPECT_DOUBLE_EQ(border->x, -150);
    auto none = RectangleUtils::fit(content, into, "none");
    EXPECT_DOUBLE_EQ(none->width, 100);
    EXPECT_DOUBLE_EQ(none->x, 100);
    // The final true asks for pixel-perfect steps, so a scale of 0.7 drops to 1/2.
    auto perfect = RectangleUtils::fit(rt::Rectangle(0, 0, 100, 100), rt::Rectangle(0, 0, 70, 70), "showAll", true);
    EXPECT_DOUBLE_EQ(perfect->width, 50);  // 0.7 goes down to 1/2
    try {
        // Modes other than the three above are refused with ArgumentError.
        RectangleUtils::fit(content, into, "stretch");
        FAIL() << "an unknown mode was accepted";
    } catch (const rt::ArgumentError& e) {
        EXPECT_STREQ(e.what(), "Invalid scaleMode: stretch");
    }
}

TEST(PixelPerfectFit, FactorsStepToWholeNumbersOrUnitFractionsAndAlwaysEnd) {
    struct Case {
        const char* mode;
        double into;  // side of the square target; the content is 100 x 100
        double side;  // side of the result
    };
    const std::vector<Case> cases = {
        {"showAll", 70, 50},           // 0.7 down to 1/2
        {"showAll", 30, 25},           // 0.3 down to 1/4
        {"showAll", 250, 200},         // 2.5 down to 2
        {"noBorder", 30, 100.0 / 3},   // 0.3 up to 1/3
        {"noBorder", 40, 50},          // 0.4 up to 1/2
        {"noBorder", 70, 100},         // 0.7 up to 1
        {"noBorder", 250, 300},        // 2.5 up to 3
        {"showAll", 0, 0},             // an empty target: no 1/n fits below 0
        {"noBorder", 0, 0},
        {"showAll", 1e-9, 1e-9},       // 1/100000000000 without counting to it
        {"noBorder", 1e-9, 100 / (1e11 - 1)},  // up: the first 1/n whose next one is not above 1e-11
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " into " + std::to_string(c.into));
        // The content is always 100x100 at the origin, so the result's width equals its scale
        // times 100.
        auto r = RectangleUtils::fit(rt::Rectangle(0, 0, 100, 100), rt::Rectangle(0, 0, c.into, c.into), c.mode, true);
        // A relative tolerance, so the 1e-9 cases are checked as strictly as the large ones.
        EXPECT_NEAR(r->width, c.side, c.side * 1e-12);
        EXPECT_NEAR(r->height, c.side, c.side * 1e-12);
        // The result is always centred horizontally in the target.
        EXPECT_NEAR(r->x, (c.into - c.side) * 0.5, 1e-12);
    }
}

TEST_F(PlatformTest, ActivationGivesOneBusEventEachAfterTheHook) {
    auto sys = ctrl->SystemContorl();
    std::string log;
    auto onActive = rt::fn([&] { log += "A"; });
    auto onDeactive = rt::fn([&] { log += "D"; });
    auto bus = JDispatcher::getInstance();
    bus->addEvent(JEvent::SYSTEM_ACTIVE, onActive);
    bus->addEvent(JEvent::SYSTEM_DEACTIVE, onDeactive);
    auto app = rt::NativeApplication::nativeApplication();
    // The first setActive(false) adds nothing to the log: a call that does not change the state
    // fires no event. true then false give "AD".
    app->setActive(false);
    app->setActive(true);  // no hooks set: still one bus event
    app->setActive(false);
    // Once set, each hook runs just before the bus event for the same change, which gives "aA" and
    // then "dD".
    sys->activate(rt::fn([&] { log += "a"; }));
    sys->deactivate(rt::fn([&] { log += "d"; }));
    app->setActive(true);
    app->setActive(false);
    EXPECT_EQ(log, "ADaAdD");
    bus->removeEvent(JEvent::SYSTEM_ACTIVE, onActive);
    bus->removeEvent(JEvent::SYSTEM_DEACTIVE, onDeactive);
}

TEST_F(PlatformTest, BackKeyTwiceWithinTwoSecondsEndsTheApplication) {
    struct Case {
        double gap;
        bool ends;
    };
    // The gap between the two back presses falls just under or just over two seconds.
    for (const auto& c : std::vector<Case>{{1900, true}, {2100, false}}) {
        SCOPED_TRACE(c.gap);
        SetUp();
        useDevice("android");
        auto sys = ctrl->SystemContorl();
        int backHooks = 0;
        sys->backBtn(rt::fn([&] { ++backHooks; }));
        auto app = rt::NativeApplication::nativeApplication();
        auto& loop = rt::Loop::instance();
        // dispatchKeyDown returns false when the default action has been cancelled.
        EXPECT_FALSE(app->dispatchKeyDown(JSystemContorl::BACK_KEY));  // the default action is cancelled
        loop.advance(c.gap);
        app->dispatchKeyDown(JSystemContorl::BACK_KEY);
        EXPECT_EQ(loop.quitRequested(), c.ends);
        // When the app ends, the second press quits and does not run the hook, so the count is 1.
        // Otherwise both presses reach the hook, so it is 2.
        EXPECT_EQ(backHooks, c.ends ? 1 : 2);
        // Key code 37 is not BACK_KEY, so it must not reach the hook.
        app->dispatchKeyDown(37);  // another key: nothing
        EXPECT_EQ(backHooks, c.ends ? 1 : 2);
        // The quit flag is cleared so that the next case starts without it.
        loop.clearQuit();
    }
}

TEST_F(PlatformTest, KeepScreenOnOnlyWhereTheToolkitOffersIt) {
    int calls = 0;
    struct Case {
        int manufacturer;
        bool withTool;
        int expected;
    };
    // Only manufacturer 2 with a tool present calls the tool. Every other combination must do
    // nothing and must not throw.
    const std::vector<Case> cases = {{2, false, 0}, {2, true, 1}, {1, true, 0}, {3, true, 0}, {0, true, 0}};
    for (const auto& c : cases) {
        calls = 0;
        // The code is set directly, with no measuring step.
        JConfig::MANUFACTURER = c.manufacturer;
        JSystemContorl::setKeepScreenOnTool(c.withTool ? std::function<void()>([&] { ++calls; }) : nullptr);
        EXPECT_NO_THROW(ctrl->SystemContorl()->setIdleTimerDisabled());
        EXPECT_EQ(calls, c.expected) << "platform " << c.manufacturer;
    }
    // This clears the static tool, whose lambda refers to this test's local calls.
    JSystemContorl::setKeepScreenOnTool(nullptr);
}

}  // namespace
