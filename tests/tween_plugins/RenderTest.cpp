// What the player sees: a tinted, a blurred and a glowing square drawn by
// the renderer after their tweens, one pixel check each.
#include "PluginTestSupport.h"
#include "rt/display/Shape.h"
#include "rt/display/Stage.h"
#include "rt/render/Renderer.h"

using namespace tween;
using namespace marbek::testing;

namespace {

// Channel extractors for the renderer's 0xAARRGGBB pixels, matching the opaque 0xFFFF0000 expected
// below.
int red(uint32_t p) { return int((p >> 16) & 0xFF); }
int green(uint32_t p) { return int((p >> 8) & 0xFF); }
int blue(uint32_t p) { return int(p & 0xFF); }

}  // namespace

class RenderTest : public PluginsTest {
protected:
    // A white 60 x 60 stage with a solid blue square over 20..40 on both axes: (30, 30) is inside
    // it, and (41, 30) and (43, 30) are just past its right edge.
    void SetUp() override {
        PluginsTest::SetUp();
        stage = rt::Stage::create(60, 60);
        stage->setColor(0xFFFFFF);
        square = rt::Shape::make();
        square->graphics()->beginFill(0x0000FF);
        square->graphics()->drawRect(20, 20, 20, 20);
        square->graphics()->endFill();
        stage->addChild(square);
    }
    void TearDown() override {
        stage.reset();
        PluginsTest::TearDown();
    }
    // Renders the whole stage on each call, so a read shows the state after the latest frames()
    // call.
    uint32_t pixel(int x, int y) {
        renderer.renderStage(*stage, 60, 60);
        return renderer.frame().row(y)[x];
    }

    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Shape> square;
    rt::Renderer renderer;
};

// Halfway from blue to red gives about 127.5 in both red and blue, and the tolerance of 1 allows
// rounding either way; after the second frame the square is opaque pure red.
TEST_F(RenderTest, TintedSquare) {
    linearTween(square, 2, "tint", 0xFF0000);
    frames(1);
    const uint32_t half = pixel(30, 30);
    EXPECT_NEAR(red(half), 127.5, 1);
    EXPECT_EQ(green(half), 0);
    EXPECT_NEAR(blue(half), 127.5, 1);
    frames(1);
    EXPECT_EQ(pixel(30, 30), 0xFFFF0000u);
}

// A blur of 10 spreads blue past the edge: red at x = 41 falls below white, while blue, 255 in
// both white and the square, stays 255.
TEST_F(RenderTest, BlurredSquare) {
    EXPECT_EQ(pixel(41, 30), 0xFFFFFFFFu) << "just right of the square's edge";
    linearTween(square, 2, "blurFilter", rt::Value(obj({{"blurX", 10}, {"blurY", 10}})));
    frames(2);
    const uint32_t edge = pixel(41, 30);
    EXPECT_LT(red(edge), 240) << "blue spreads past the edge";
    EXPECT_GT(red(edge), 100);
    EXPECT_EQ(blue(edge), 255);
}

// A green glow of strength 2 brings green near full 3 px outside the square, while red and blue
// fall below white's 255.
TEST_F(RenderTest, GlowingSquare) {
    EXPECT_EQ(pixel(43, 30), 0xFFFFFFFFu) << "3 px right of the square";
    linearTween(square, 2, "glowFilter",
                rt::Value(obj({{"color", 0x00FF00}, {"alpha", 1}, {"blurX", 12}, {"blurY", 12}, {"strength", 2}})));
    frames(2);
    const uint32_t glow = pixel(43, 30);
    EXPECT_LT(red(glow), 200);
    EXPECT_LT(blue(glow), 200);
    EXPECT_GT(green(glow), 240);
}
