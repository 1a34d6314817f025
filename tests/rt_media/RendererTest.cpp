// Pixel checks on small renders: transforms, group alpha, masks, smoothing,
// colour transforms, buttons, what is not drawn, and the raster cache.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestUtil.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/DropShadowFilter.h"
#include "rt/display/Shape.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/Sprite.h"

namespace {

using marbek::testing::blue;
using marbek::testing::green;
using marbek::testing::red;
using marbek::testing::SmallStage;

// The square sits at (x, y) in the shape's own coordinates. Callers place the shape with
// setX/setY, so the square's corner and the shape's origin need not coincide.
std::shared_ptr<rt::Shape> square(double x, double y, double size, uint32_t color) {
    auto s = rt::Shape::make();
    s->graphics()->beginFill(color);
    s->graphics()->drawRect(x, y, size, size);
    s->graphics()->endFill();
    return s;
}

// The square spans -10..10 around its origin. Placed at (50, 50) and turned 45 degrees, its
// corners reach 10·√2 ≈ 14 px along the axes, so (50, 37) and (62, 50) fall inside. (41, 41) and
// (58, 58) are 18 or more px from the centre counting both axes, so they now fall outside.
TEST(Renderer, RotatedRectangleCoversItsTurnedArea) {
    SmallStage s(100, 100);
    auto sq = square(-10, -10, 20, 0xFF0000);
    sq->setX(50);
    sq->setY(50);
    sq->setRotation(45);
    s.stage->addChild(sq);
    s.render();
    EXPECT_EQ(0xFFFF0000u, s.at(50, 50));
    EXPECT_EQ(0xFFFF0000u, s.at(50, 37)) << "a corner now points up (reaches 14 px)";
    EXPECT_EQ(0xFFFF0000u, s.at(62, 50));
    EXPECT_EQ(0xFFFFFFFFu, s.at(41, 41)) << "the unturned square's corner is empty";
    EXPECT_EQ(0xFFFFFFFFu, s.at(58, 58));
}

TEST(Renderer, GraphicsFillsEvenOddStrokesAndBitmapFills) {
    SmallStage s(60, 30);
    auto shape = rt::Shape::make();
    auto g = shape->graphics();
    g->beginFill(0x00FF00);
    g->drawRect(0, 0, 20, 20);
    g->drawRect(5, 5, 10, 10);  // inside the same fill: a hole
    g->endFill();
    g->lineStyle(0, 0xFF0000);  // a hairline: one device pixel whatever the scale
    g->moveTo(0, 25.5);
    g->lineTo(20, 25.5);
    auto tile = rt::BitmapData::make(2, 2, false, 0xFF0000FF);
    tile->setPixel32(1, 1, 0xFFFFFF00);
    // lineStyle is called with no arguments before the bitmap fill, so the rectangle's edge pixel
    // (30, 0) shows the tile and not a stroke.
    g->lineStyle();
    g->beginBitmapFill(tile);
    g->drawRect(30, 0, 20, 20);
    g->endFill();
    s.stage->addChild(shape);
    s.render();
    EXPECT_EQ(0xFF00FF00u, s.at(2, 2));
    EXPECT_EQ(0xFFFFFFFFu, s.at(10, 10)) << "the overlap of one fill is a hole";
    // The hairline at y 25.5 runs through the middle of pixel row 25, so that row is fully red
    // while row 23 stays white.
    EXPECT_EQ(0xFFFF0000u, s.at(10, 25));
    EXPECT_EQ(0xFFFFFFFFu, s.at(10, 23));
    // The 2 x 2 tile repeats from the drawing's origin.
    EXPECT_EQ(0xFF0000FFu, s.at(30, 0));
    // The tile's offset is the pixel's offset from x 30, taken mod 2. (31, 1) and (41, 11) both
    // land on tile pixel (1, 1), which is yellow. (42, 11) lands on (0, 1), which keeps the blue
    // the BitmapData was made with.
    EXPECT_EQ(0xFFFFFF00u, s.at(31, 1));
    EXPECT_EQ(0xFFFFFF00u, s.at(41, 11));
    EXPECT_EQ(0xFF0000FFu, s.at(42, 11));
}

// Alpha applies to the group as a whole. Blue at 0.5 over white gives red ≈ 128 and blue 255, and
// the overlap from x 10 to 20 comes out the same, not darker.
TEST(Renderer, TranslucentContainerBlendsAsOnePiece) {
    SmallStage s(40, 20);
    auto group = rt::Sprite::make();
    group->addChild(square(0, 0, 20, 0x0000FF));
    group->addChild(square(10, 0, 20, 0x0000FF));  // overlaps the first from x 10 to 20
    group->setAlpha(0.5);
    s.stage->addChild(group);
    s.render();
    const uint32_t single = s.at(5, 10), overlap = s.at(15, 10);
    EXPECT_NEAR(128, red(single), 1);
    EXPECT_EQ(255, blue(single));
    EXPECT_EQ(single, overlap) << "children do not show through each other";
    EXPECT_EQ(0xFFFFFFFFu, s.at(35, 10));

    // A translucent leaf over another blends with what is beneath.
    auto top = square(0, 0, 10, 0xFF0000);
    top->setAlpha(0.25);
    s.stage->addChild(top);
    s.render();
    const uint32_t mixed = s.at(5, 5);
    // The pixel beneath is (128, 128, 255). Adding red at 0.25 gives red 0.25·255 + 0.75·128 ≈
    // 160, green 0.75·128 = 96 and blue 0.75·255 ≈ 191, each within 2.
    EXPECT_NEAR(0.25 * 255 + 0.75 * 128, red(mixed), 2);
    EXPECT_NEAR(0.75 * 128, green(mixed), 2);
    EXPECT_NEAR(0.75 * 255, blue(mixed), 2);
}

TEST(Renderer, MaskClipsABitmapAndIsNotDrawnItself) {
    SmallStage s(30, 30);
    auto bmp = rt::Bitmap::make(rt::BitmapData::make(20, 20, true, 0xFF00FF00));
    bmp->setX(5);
    bmp->setY(5);
    auto mask = square(0, 0, 10, 0xFF0000);  // red, but masks never show
    mask->setX(5);
    mask->setY(5);
    s.stage->addChild(bmp);
    s.stage->addChild(mask);
    // The mask square covers 5..15 on both axes, a corner of the bitmap's 5..25.
    bmp->setMask(mask);
    s.render();
    EXPECT_EQ(0xFF00FF00u, s.at(8, 8)) << "inside the mask";
    // (20, 20) and (20, 8) lie on the bitmap but outside the mask's 5..15, so the white stage
    // shows there.
    EXPECT_EQ(0xFFFFFFFFu, s.at(20, 20)) << "the bitmap outside the mask is clipped";
    EXPECT_EQ(0xFFFFFFFFu, s.at(20, 8));
    // Only the red mask drawn as content could make red exceed green by 10 or more. The green
    // bitmap and the white stage both pass this check.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_LT(red(s.at(x, y)) - green(s.at(x, y)), 10) << "red mask drawn at " << x << "," << y;
}

// A 2 x 1 bitmap, black then white, is scaled 10 times to cover x 0..19. Without smoothing the
// change falls exactly between x 9 and 10. With smoothing, at least four pixels of row 5 are greys
// strictly between 10 and 245.
TEST(Renderer, SmoothingBlendsNeighboursOnlyWhenOn) {
    auto bd = rt::BitmapData::make(2, 1, false);
    bd->setPixel32(0, 0, 0xFF000000);
    bd->setPixel32(1, 0, 0xFFFFFFFF);
    for (bool smooth : {false, true}) {
        // Each pass gets a fresh grey stage, so the two passes do not affect each other.
        SmallStage s(20, 10, 0x808080);
        auto bmp = rt::Bitmap::make(bd, "auto", smooth);
        bmp->setScaleX(10);
        bmp->setScaleY(10);
        s.stage->addChild(bmp);
        s.render();
        int greys = 0;
        for (int x = 0; x < 20; ++x) {
            const int v = red(s.at(x, 5));
            if (v > 10 && v < 245) ++greys;
        }
        if (smooth) EXPECT_GE(greys, 4) << "a ramp between the two pixels";
        else {
            EXPECT_EQ(0, greys) << "hard edge";
            EXPECT_EQ(0xFF000000u, s.at(9, 5));
            EXPECT_EQ(0xFFFFFFFFu, s.at(10, 5));
        }
    }
}

// Traced from 0x80C040: red 0x80·0.5 = 0x40, green 0xC0·1 + 20 = 212 = 0xD4, blue 0x40·2 − 8 = 120
// = 0x78.
TEST(Renderer, ColourTransformIsAppliedPerPixel) {
    SmallStage s(10, 10, 0x000000);
    auto sq = square(0, 0, 10, 0x80C040);
    rt::ColorTransformData ct;
    ct.redMultiplier = 0.5;
    ct.greenMultiplier = 1;
    ct.blueMultiplier = 2;
    ct.greenOffset = 20;
    ct.blueOffset = -8;
    sq->setColorTransform(ct);
    s.stage->addChild(sq);
    s.render();
    const uint32_t p = s.at(5, 5);
    EXPECT_EQ(0x40, red(p));
    EXPECT_EQ(0xD4, green(p));
    EXPECT_EQ(0x78, blue(p));

    // A full tint (what `color` sets) replaces the colour, keeping the shape.
    rt::ColorTransformData tint;
    tint.setColor(0x123456);
    sq->setColorTransform(tint);
    s.render();
    EXPECT_EQ(0xFF123456u, s.at(5, 5));
}

// A hidden leaf, a leaf at alpha 0 and a group at alpha 0 are all skipped. stats().objects staying
// 0 shows they are not drawn at all, rather than drawn fully transparent.
TEST(Renderer, InvisibleAndTransparentObjectsDrawNothing) {
    SmallStage s(10, 10);
    auto hidden = square(0, 0, 10, 0xFF0000);
    hidden->setVisible(false);
    auto clear = square(0, 0, 10, 0x00FF00);
    clear->setAlpha(0);
    auto group = rt::Sprite::make();
    group->addChild(square(0, 0, 10, 0x0000FF));
    group->setAlpha(0);
    for (auto o : std::vector<rt::DisplayObjectPtr>{hidden, clear, group}) s.stage->addChild(o);
    s.render();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(0xFFFFFFFFu, s.at(x, y));
    EXPECT_EQ(0u, s.renderer.stats().objects);
}

// The square passed third is blue and is the one shown in the Down state. The red first square
// shows before any state is set.
TEST(Renderer, ButtonShowsTheStateOfThePointer) {
    SmallStage s(20, 20);
    auto button = rt::SimpleButton::make(square(0, 0, 20, 0xFF0000), square(0, 0, 20, 0x00FF00),
                                         square(0, 0, 20, 0x0000FF), square(0, 0, 20, 0));
    s.stage->addChild(button);
    s.render();
    EXPECT_EQ(0xFFFF0000u, s.at(10, 10));
    button->setState(rt::SimpleButton::State::Down);
    s.render();
    EXPECT_EQ(0xFF0000FFu, s.at(10, 10));
}

TEST(Renderer, DropShadowFilterDrawsBeyondTheObject) {
    SmallStage s(40, 40);
    auto sq = square(10, 10, 10, 0xFF0000);
    // The shadow, 8 px along 45 degrees, is offset about 8·cos 45° ≈ 5.66 px on each axis. It
    // spans roughly 15.7..25.7, so (23, 23) lies in it, past the square's 10..20.
    sq->setFilters(rt::Value(rt::Array::make({rt::Value(std::make_shared<rt::DropShadowFilter>(8, 45, 0x000000, 1, 0, 0))})));
    s.stage->addChild(sq);
    s.render();
    EXPECT_EQ(0xFFFF0000u, s.at(12, 12));
    EXPECT_EQ(0xFF000000u, s.at(23, 23)) << "the shadow, 8 px along 45 degrees";
    EXPECT_EQ(0xFFFFFFFFu, s.at(5, 5));
}

TEST(Renderer, StaticShapesAreCachedAndStillRedrawnWhenTheyChange) {
    SmallStage s(30, 30);
    auto circle = rt::Shape::make();
    circle->graphics()->beginFill(0x336699);
    circle->graphics()->drawCircle(15, 15, 10);
    circle->setX(0.25);  // a fraction of a pixel, as tweens leave things
    s.stage->addChild(circle);
    s.render();
    std::vector<uint32_t> direct;
    for (int i = 0; i < 30 * 30; ++i) direct.push_back(s.at(i % 30, i / 30));
    // Unchanged frames are not drawn at all; make the renderer draw them to
    // see the cache at work.
    s.renderer.invalidate();
    s.render();
    s.renderer.invalidate();
    s.render();
    // After three drawn frames the shape has been rasterised once and reused at least once. The
    // copy must match the first, direct frame pixel for pixel, even with the 0.25 px offset.
    EXPECT_EQ(1u, s.renderer.cache().rasterised());
    EXPECT_GE(s.renderer.cache().hits(), 1u);
    for (int i = 0; i < 30 * 30; ++i) ASSERT_EQ(direct[size_t(i)], s.at(i % 30, i / 30)) << "cached copy differs at " << i;

    // Moving by whole pixels reuses the copy; changing the drawing does not.
    circle->setX(3.25);
    s.render();
    EXPECT_EQ(1u, s.renderer.cache().rasterised());
    EXPECT_EQ(direct[15 * 30 + 10], s.at(13, 15));
    // Changing the drawing must drop the cached copy. (15, 15) is also inside the moved circle, so
    // a stale copy would show blue there, not red.
    circle->graphics()->clear();
    circle->graphics()->beginFill(0xFF0000);
    circle->graphics()->drawRect(0, 0, 30, 30);
    s.render();
    EXPECT_EQ(0xFFFF0000u, s.at(15, 15));
}

}  // namespace

namespace {

// A rectangle of `w` x `h` filled with a gradient laid over exactly that rectangle.
std::shared_ptr<rt::Shape> gradientRect(const std::string& type, double w, double h, std::vector<uint32_t> colors,
                                        std::vector<double> alphas) {
    auto s = rt::Shape::make();
    // Dividing w and h by 1638.4 and centring at (w/2, h/2) maps a span of 1638.4 units around the
    // origin onto 0..w by 0..h.
    const rt::MatrixData box{w / 1638.4, 0, 0, h / 1638.4, w / 2, h / 2};
    // The ratios 0 and 255 put the two colours at the two ends of the box.
    s->graphics()->beginGradientFill(type, colors, alphas, {0, 255}, &box);
    s->graphics()->drawRect(0, 0, w, h);
    s->graphics()->endFill();
    return s;
}

}  // namespace

TEST(Renderer, LinearGradientRunsAcrossItsBox) {
    SmallStage s(200, 20);
    s.stage->addChild(gradientRect("linear", 200, 20, {0xFF0000, 0x0000FF}, {1, 1}));
    s.render();
    EXPECT_GE(red(s.at(1, 10)), 250);
    EXPECT_LE(blue(s.at(1, 10)), 5);
    EXPECT_GE(blue(s.at(198, 10)), 250);
    EXPECT_LE(red(s.at(198, 10)), 5);
    // Halfway across the 200 px, red and blue should each be about 128, within 4.
    EXPECT_NEAR(red(s.at(100, 10)), 128, 4);
    EXPECT_NEAR(blue(s.at(100, 10)), 128, 4);
    EXPECT_EQ(s.at(50, 2), s.at(50, 17)) << "a horizontal gradient is the same down a column";
}

// Green fades from alpha 1 at the centre to alpha 0 at the rim. At (50, 75), half the radius out,
// about half the white stage shows through, so red falls between 100 and 160.
TEST(Renderer, RadialGradientFadesFromTheCentreWithItsAlphas) {
    SmallStage s(100, 100);
    s.stage->addChild(gradientRect("radial", 100, 100, {0x00FF00, 0x00FF00}, {1, 0}));
    s.render();
    // opaque green in the middle, the white stage at the rim of the circle and beyond
    EXPECT_GE(green(s.at(50, 50)), 250);
    EXPECT_LE(red(s.at(50, 50)), 8);
    EXPECT_GE(red(s.at(50, 99)), 245);
    EXPECT_GE(red(s.at(1, 1)), 250);
    const int halfway = red(s.at(50, 75));
    EXPECT_GT(halfway, 100);
    EXPECT_LT(halfway, 160);
}
