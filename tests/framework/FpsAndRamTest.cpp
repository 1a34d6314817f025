// The developer overlay: refresh, wheel, removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/system/FpsAndRam.h"
#include "rt/display/Stage.h"
#include "rt/system/Loop.h"

using namespace marbek;

namespace {

// Raises hex2css and reads the overlay's text fields and graph, so the test can inspect the
// overlay's state.
struct Probe : FpsAndRam {
    using FpsAndRam::hex2css;
    const std::string& fpsText() const { return xml.fps; }
    const std::string& msText() const { return xml.ms; }
    const std::string& memText() const { return xml.mem; }
    bool hasGraph() const { return graph != nullptr; }
};

struct FpsAndRamTest : ::testing::Test {
    std::shared_ptr<rt::Stage> stage;
    // A 640×960 stage at 60 frames per second is the rate the wheel cases start from.
    void SetUp() override {
        rt::Loop::instance().resetForTests();
        stage = rt::Stage::create(640, 960);
        stage->setFrameRate(60);
    }
    void TearDown() override { rt::Loop::instance().resetForTests(); }
    // Processing input right away runs the wheel handler before wheel returns.
    void wheel(int delta) {
        stage->wheel(10, 10, delta);
        stage->processInput();
    }
};

TEST_F(FpsAndRamTest, FirstFrameOnTheStageRefreshesAtOnceThenOnceASecond) {
    auto& loop = rt::Loop::instance();
    // Moves the clock past zero before the overlay exists, so the first refresh cannot hang on the
    // clock's start value.
    loop.advance(1500);
    auto overlay = FpsAndRam::create<Probe>();
    stage->addChild(overlay);
    EXPECT_EQ(overlay->fpsText(), "FPS:");
    loop.pump();
    // The first frame refreshes at once, with no frames counted yet against the target of 60.
    EXPECT_EQ(overlay->fpsText(), "FPS: 0 / 60");
    EXPECT_EQ(overlay->memText().rfind("MEM: ", 0), 0u);
    EXPECT_NE(overlay->memText(), "MEM: NaN");
    loop.advance(900);
    // At 900 units after that frame, the one-second refresh has not yet come.
    EXPECT_EQ(overlay->fpsText(), "FPS: 0 / 60") << "refreshed within the second";
    loop.advance(200);
    const std::string shown = overlay->fpsText();
    ASSERT_EQ(shown.rfind("FPS: ", 0), 0u);
    const int counted = std::stoi(shown.substr(5));
    // At 1100 units after the first frame, about one second of 60 frames has been counted. The 59
    // to 62 range allows for where the frame ticks fall.
    EXPECT_GE(counted, 59);
    EXPECT_LE(counted, 62);
}

TEST_F(FpsAndRamTest, WheelStepsChangeTheFrameRate) {
    auto overlay = FpsAndRam::create<Probe>();
    stage->addChild(overlay);
    struct Case {
        int delta;
        double rate;
    };
    // Each delta's effect, from the rate before it: +6 raises the rate by 2, −3 lowers it by 1, +4
    // leaves it, −6 lowers it by 2, +3 raises it by 1. The text after the slash follows each
    // change.
    for (const auto& c : std::vector<Case>{{6, 62}, {-3, 61}, {4, 61}, {-6, 59}, {3, 60}}) {
        wheel(c.delta);
        EXPECT_EQ(stage->frameRate(), c.rate) << "delta " << c.delta;
        EXPECT_EQ(overlay->fpsText().substr(overlay->fpsText().rfind('/')), "/ " + rt::numberToString(c.rate));
    }
}

// Removal drops the graph, the children and both listeners, so the ms text stops changing. Adding
// the overlay again rebuilds the graph and the wheel handler.
TEST_F(FpsAndRamTest, RemovalStopsAllWorkAndAddingStartsAgain) {
    auto& loop = rt::Loop::instance();
    auto overlay = FpsAndRam::create<Probe>();
    stage->addChild(overlay);
    loop.advance(100);
    stage->removeChild(overlay);
    EXPECT_FALSE(overlay->hasGraph());
    EXPECT_EQ(overlay->numChildren(), 0);
    EXPECT_FALSE(overlay->hasEventListener("enterFrame"));
    EXPECT_FALSE(overlay->hasEventListener("mouseWheel"));
    const std::string before = overlay->msText();
    loop.advance(100);
    EXPECT_EQ(overlay->msText(), before);
    stage->addChild(overlay);
    EXPECT_TRUE(overlay->hasGraph());
    wheel(6);
    EXPECT_EQ(stage->frameRate(), 62);
}

TEST(FpsAndRamColours, CssTextHasNoLeadingZeros) {
    // Colours are written in hex with no zero padding, so 0x00ff00 becomes "#ff00".
    EXPECT_EQ(Probe::hex2css(0x00ff00), "#ff00");
    EXPECT_EQ(Probe::hex2css(0xffff00), "#ffff00");
    EXPECT_EQ(Probe::hex2css(0x000033), "#33");
    EXPECT_EQ(Probe::hex2css(Colors().memmax), "#ff0070");
}

}  // namespace
